// The command line, read in-process: usage errors end with 2 before any work.
#include "cli/CliSyntax.h"
#include "cli/CliMain.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// The required dossier options, appended to a case so that only the part under test is wrong.
const QStringList kDossier = {"--numero", "P00123", "--intitule", "DUPONT"};

} // namespace

TEST(CliSyntax, UsageErrorsAreToldInFrenchWithExitTwo)
{
    struct Case {
        QStringList args;
        QString error;
    };
    // Each case pairs an argument list with the start of the message expected after "sauvnet-cli :
    // "; commands needing confirmation count as usage errors here, since the test console offers
    // no terminal.
    const Case cases[] = {
        {{}, "commande manquante"},
        {{"sauver"}, "commande inconnue : sauver"},
        {{"date", "--intitule", "DUPONT"}, "option manquante : --numero N"},
        {{"date", "--numero"}, "valeur manquante après --numero"},
        {{"date", "--numero", "", "--intitule", "T"}, "valeur vide pour --numero"},
        {QStringList{"date", "--type", "complet"} + kDossier, "option inconnue pour date : --type"},
        {QStringList{"date", "--numero", "P1"} + kDossier, "option répétée : --numero"},
        {QStringList{"date", "--aga", "AGA1"} + kDossier, "destinataire inconnu : AGA1"},
        {QStringList{"date", "--aga", "../AGA10"} + kDossier, "destinataire inconnu : ../AGA10"},
        {QStringList{"restaurer", "--dossier", "d", "--type", "tout", "--oui"} + kDossier,
         "type de transfert inconnu : tout"},
        {QStringList{"restaurer", "--dossier", "d", "--annee", "24", "--oui"} + kDossier,
         "année comptable invalide : 24"},
        {QStringList{"supprimer", "--oui=1"} + kDossier, "l'option --oui ne prend pas de valeur"},
        {QStringList{"supprimer"} + kDossier, "confirmation impossible sans terminal"},
        {QStringList{"tampon-recevoir", "--vers", "d"} + kDossier, "confirmation impossible sans terminal"},
        {QStringList{"date", "P00123"} + kDossier, "argument inattendu : P00123"},
        {{"tampon-voir"}, "FICHIER manquant"},
        {QStringList{"tampon-envoyer", "--numero=P00123", "--intitule=DUPONT"}, "option manquante : --fichier CHEMIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        // CliMain runs in-process on buffers; exit 2 with stdout left empty shows the error was
        // caught before any work.
        EXPECT_EQ(CliMain(c.args, Console{out, err}), 2);
        EXPECT_TRUE(QString::fromUtf8(err.data()).startsWith(QStringLiteral("sauvnet-cli : ") + c.error))
            << err.data().toStdString();
        EXPECT_TRUE(out.data().isEmpty());
    }
}

TEST(CliSyntax, ValuesAreTakenInBothSpellingsAndHelpWins)
{
    // Both --opt=value and --opt value are accepted, and a value is split off at the first '='
    // only, so "A = B" survives whole.
    const ParsedCommand p = ParseCommandLine({"restaurer", "--dossier=/compta/P00123", "--numero", "P00123",
                                              "--intitule=A = B", "--aga", "HorsAGA", "--oui"});
    EXPECT_EQ(p.error, QString());
    EXPECT_EQ(p.value("dossier"), QStringLiteral("/compta/P00123"));
    EXPECT_EQ(p.value("intitule"), QStringLiteral("A = B"));
    EXPECT_EQ(p.value("aga"), QStringLiteral("HorsAGA"));
    EXPECT_TRUE(p.has("oui"));
    EXPECT_FALSE(p.has("type"));

    // --help sets the help flag with no error, even though the required options are missing.
    const ParsedCommand help = ParseCommandLine({"restaurer", "--help"});
    EXPECT_TRUE(help.help);
    EXPECT_EQ(help.error, QString());
}

TEST(CliSyntax, EveryCommandHasItsHelp)
{
    // Each option must appear in its command's help as "--name VALUE" (or the bare name for a
    // flag) between two-space gaps, and each command must be listed in the general help.
    for (const CommandDef& def : CliCommands()) {
        SCOPED_TRACE(def.name.toStdString());
        const QString help = CommandHelp(def);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage : sauvnet-cli ") + def.name));
        for (const OptionDef& option : def.options) {
            const QString word = option.valueName.isEmpty() ? option.name : option.name + u' ' + option.valueName;
            EXPECT_TRUE(help.contains(QStringLiteral("\n  --%1  ").arg(word))) << option.name.toStdString();
        }
        EXPECT_TRUE(GeneralHelp().contains(QStringLiteral("\n  %1  ").arg(def.name)));
    }
}

TEST(CliSyntax, LongOptionStaysApartFromItsHelp)
{
    // Even a long option with a value name keeps two spaces before its help text, so the two never
    // run together.
    const CommandDef def(
        QStringLiteral("x"), QStringLiteral("y"),
        {{QStringLiteral("serveur-ftp"), QStringLiteral("HOTE[:PORT]"), true, QStringLiteral("aide")}});
    EXPECT_TRUE(CommandHelp(def).contains(QStringLiteral("\n  --serveur-ftp HOTE[:PORT]  aide\n")));
}

} // namespace sauvnet
