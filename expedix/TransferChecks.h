#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace sauvnet {

// The launcher's three fields as typed.
struct ExpedixFields {
    QString number; // NumDossierTxt
    QString title;  // IntituleDossierTxt
    QString tampon; // TamponTxt
};

// Where the focus goes after a refusal.
enum class ExpedixField { Transfer, Number, Title, Tampon };

struct Refusal {
    QString message;
    ExpedixField focus = ExpedixField::Transfer;
};

// Window caption and title of every message box.
QString ExpedixTitle();

// The checks before a transfer, in order (number and title present, usable in a remote
// name, then the Tampon file's three); the first that fails. Emptiness is tested on the
// text as typed.
std::optional<Refusal> CheckTransferFields(const ExpedixFields& fields, QChar separator);
// A path chosen in the file dialog (already trimmed): must be named Tampon.dat in any
// letter case and exist. An empty path passes.
std::optional<Refusal> CheckChosenTampon(const QString& path, QChar separator);

} // namespace sauvnet
