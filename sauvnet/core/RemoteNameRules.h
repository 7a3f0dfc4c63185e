#pragma once

#include <QString>
#include <optional>

namespace sauvnet {

// The dossier's number and title and the destination's code become one remote path,
// <cwd>/BilvaronBAK/<aga>/<number>-<title>.zip. A part holding "/" or "\" (a separator
// on some servers) or a control character, a part that is "." or "..", or one starting
// with "~" (the hidden uploads' prefix) could name another folder's file or another run's
// upload: no such part may reach a remote path. Accents, spaces, apostrophes and dots
// inside a name are ordinary characters.
bool IsRemoteNamePart(const QString& part);

enum class DossierField { Number, Title, Aga };

struct NameRefusal {
    DossierField field;
    QString message; // French, names the field and quotes its value
};

// The first of the three that cannot be part of a remote path, with the reason.
std::optional<NameRefusal> RemoteNamesRefusal(const QString& number, const QString& title, const QString& aga);
// The refusal of one field's value, whatever the value.
QString RemoteNameRefusalText(DossierField field, const QString& value);

} // namespace sauvnet
