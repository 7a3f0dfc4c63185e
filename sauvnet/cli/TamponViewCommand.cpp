/*
 * Prints a Tampon.dat file to the console. The file is read and parsed into a TamponModel, printed
 * as an aligned table, then followed by its entry count and totals. A file that cannot be read
 * gives an error message and the failure exit code, and nothing goes to the standard output.
 */
#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "cli/TableText.h"
#include "transfer/TamponFile.h"
#include "transfer/TamponModel.h"

namespace sauvnet {

namespace {

// The viewer's status bar and its three total boxes, with the balance's warning.
QString totalsText(const TamponData& data)
{
    const TamponTotals& totals = data.totals;
    QString text = QString::number(data.count) + QStringLiteral(" écritures dans le fichier Tampon.dat\n\n")
                   + QStringLiteral("Total Entrées : ") + FormatAmount(totals.inflows) + u'\n'
                   + QStringLiteral("Total Sorties : ") + FormatAmount(totals.outflows) + u'\n'
                   + QStringLiteral("Solde : ") + FormatAmount(totals.balance());
    // The balance is printed either way; a negative one gets a warning after it.
    if (IsNegativeAmount(totals.balance()))
        text += QStringLiteral("  (Le solde est négatif)");
    return text + u'\n';
}

QString refusalText(const FileRead& file, const QString& path)
{
    // A file with too many entries is reported as not being a Tampon file; any other read failure
    // is reported as unreadable.
    if (file.status == FileReadStatus::TooLarge)
        return QStringLiteral("Le fichier %1 n'est pas un fichier Tampon : il dépasse %2 écritures.")
            .arg(path)
            .arg(kTamponMaxEntries);
    return QStringLiteral("Impossible de lire le fichier ") + path;
}

} // namespace

int TamponVoir(const ParsedCommand& command, const Console& console)
{
    const FileRead file = ReadTamponFile(command.argument);
    if (!file.ok()) {
        Write(console.err, refusalText(file, command.argument) + u'\n');
        return kExitFailed;
    }
    TamponModel model;
    model.setTampon(ParseTampon(file.bytes));
    Write(console.out, AlignedTable(model) + u'\n' + totalsText(model.tampon()));
    return kExitOk;
}

} // namespace sauvnet
