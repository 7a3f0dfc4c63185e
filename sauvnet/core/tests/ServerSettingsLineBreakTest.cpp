// CR, LF or NUL in a setting would let Sauvnet.cfg send FTP commands of its own after the
// login: refused when the file is written and when it is read.
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "core/ServerSettingsFile.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const ServerSettings kGood{QStringLiteral("ftp.example.org"), QStringLiteral("compta"), QStringLiteral("secret"),
                           QStringLiteral("KEY")};

// Every field with each breaking character inside it, as an attacker would write them.
struct BadValue {
    const ServerField* field;
    QChar character;
    ServerSettings settings;
};

QList<BadValue> badValues()
{
    QList<BadValue> values;
    for (const ServerField& field : kServerFields)
        for (const QChar character : {QChar(u'\r'), QChar(u'\n'), QChar(0)}) {
            ServerSettings settings = kGood;
            settings.*field.value = QStringLiteral("a") + character + QStringLiteral("MKD BilvaronBAK/X");
            values.append({&field, character, settings});
        }
    return values;
}

std::string caseName(const BadValue& bad)
{
    return std::string(bad.field->option) + " with U+" + std::to_string(bad.character.unicode());
}

} // namespace

TEST(ServerSettingsLineBreak, RefusedWhenWrittenNamingTheOption)
{
    EXPECT_EQ(ServerSettingsProblem(kGood), QString());
    for (const BadValue& bad : badValues()) {
        const QString problem = ServerSettingsProblem(bad.settings);
        EXPECT_EQ(problem,
                  QStringLiteral("la valeur de %1 contient un retour chariot, un saut de ligne ou un caractère "
                                 "nul")
                      .arg(QLatin1String(bad.field->option)))
            << caseName(bad);
    }
}

TEST(ServerSettingsLineBreak, RefusedWhenReadNamingTheFieldAndNothingIsKept)
{
    for (const BadValue& bad : badValues()) {
        const TempDir dir;
        // Written as an older tool or a hand would, past the writers' check.
        dir.write(QStringLiteral("Sauvnet.cfg"), *EncodeServerSettings(bad.settings));
        RunState state;
        state.ProgramDir = dir.path();
        const QString refusal = ReadServerSettings(state);
        EXPECT_TRUE(refusal.startsWith(
            QStringLiteral("Le fichier Sauvnet.cfg est endommagé : le champ « %1 » ne se déchiffre pas en texte.")
                .arg(QString::fromUtf8(bad.field->name))))
            << caseName(bad) << refusal.toStdString();
        EXPECT_EQ(QStringList({state.FtpServer, state.FtpUser, state.FtpPassword, state.ZipKey}),
                  QStringList({{}, {}, {}, {}}))
            << caseName(bad);
    }
    const TempDir dir;
    dir.write(QStringLiteral("Sauvnet.cfg"), *EncodeServerSettings(kGood));
    RunState state;
    state.ProgramDir = dir.path();
    EXPECT_EQ(ReadServerSettings(state), QString());
    EXPECT_EQ(state.FtpPassword, kGood.password);
}

} // namespace sauvnet
