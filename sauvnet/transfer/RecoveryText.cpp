/*
 * Turns what the start did with an interrupted restore into one French sentence for the user. None
 * gives an empty string, which means there is nothing to tell. The helpers make nouns and verbs
 * agree: files(1) gives "1 fichier" and files(3) gives "3 fichiers".
 */
#include "transfer/RecoveryText.h"

#include "store/zip/ZipArchive.h"

namespace sauvnet {

namespace {

QString files(int count)
{
    return count == 1 ? QStringLiteral("1 fichier") : QStringLiteral("%1 fichiers").arg(count);
}

QString unfinishedText(const ZipRecovery& r)
{
    // With one file left, the verb and pronoun are singular ("1 fichier n'a … il est conservé");
    // with two or more they are plural.
    const bool one = r.left == 1;
    return QStringLiteral("Restauration interrompue inachevée : %1 %2 pas pu être mis en place dans %3 ; %4 dans %5.")
        .arg(files(r.left), one ? QStringLiteral("n'a") : QStringLiteral("n'ont"), r.destination,
             one ? QStringLiteral("il est conservé") : QStringLiteral("ils sont conservés"), r.kept);
}

} // namespace

QString RecoveryText(const ZipRecovery& r)
{
    switch (r.outcome) {
    case ZipRecovery::Outcome::None: return {};
    case ZipRecovery::Outcome::Undone:
        return QStringLiteral("Restauration interrompue annulée : le dossier %1 est resté tel qu'il était.")
            .arg(r.destination);
    case ZipRecovery::Outcome::Completed:
        return QStringLiteral("Restauration interrompue terminée : le dossier %1 est entièrement restauré "
                              "(%2 mis en place à ce démarrage).")
            .arg(r.destination, files(r.placed));
    case ZipRecovery::Outcome::Unfinished: return unfinishedText(r);
    case ZipRecovery::Outcome::Damaged:
        return QStringLiteral("Journal de restauration endommagé : aucun fichier n'a été déplacé ; il est conservé "
                              "sous %1.")
            .arg(r.kept);
    }
    // Reached only for an outcome value outside the cases the switch lists.
    return {};
}

} // namespace sauvnet
