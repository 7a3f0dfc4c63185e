/*
 * Decides whether the dossier number, title and destination code may become parts of a remote
 * path, and words the French refusal for the first that may not.
 */
#include "core/RemoteNameRules.h"

#include "core/TextRules.h"

#include <algorithm>

namespace sauvnet {

namespace {

bool isControl(QChar ch)
{
    // Only category Cc counts; format characters and other invisible ones pass.
    return ch.category() == QChar::Other_Control;
}

QString fieldName(DossierField field)
{
    switch (field) {
    case DossierField::Number: return QStringLiteral("Le numéro du dossier");
    case DossierField::Title: return QStringLiteral("L'intitulé du dossier");
    // Aga, and any value outside the enum, fall through to the destination code's name below.
    case DossierField::Aga: break;
    }
    return QStringLiteral("Le code du destinataire");
}

} // namespace

bool IsRemoteNamePart(const QString& part)
{
    // An empty part holds none of the refused forms and passes.
    return !part.contains(u'/') && !part.contains(u'\\') && std::none_of(part.cbegin(), part.cend(), isControl)
           && part != QLatin1String(".") && part != QLatin1String("..") && !part.startsWith(u'~');
}

QString RemoteNameRefusalText(DossierField field, const QString& value)
{
    // The value is quoted as a window or a terminal can show it.
    return QStringLiteral("%1 « %2 » ne peut pas servir de nom sur Internet : les caractères / et \\, les "
                          "caractères de contrôle, un ~ au début et les noms « . » et « .. » n'y sont pas admis.")
        .arg(fieldName(field), PrintableText(value));
}

std::optional<NameRefusal> RemoteNamesRefusal(const QString& number, const QString& title, const QString& aga)
{
    // The fields are checked in the order number, title, code; only the first refusal is returned.
    const std::pair<DossierField, const QString*> fields[] = {
        {DossierField::Number, &number}, {DossierField::Title, &title}, {DossierField::Aga, &aga}};
    for (const auto& [field, value] : fields)
        if (!IsRemoteNamePart(*value))
            return NameRefusal{field, RemoteNameRefusalText(field, *value)};
    return std::nullopt;
}

} // namespace sauvnet
