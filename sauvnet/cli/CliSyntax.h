#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

namespace sauvnet {

// The command line of sauvnet-cli: one command, then its options ("--name value",
// "--name=value" or a bare flag) and, for tampon-voir, one file.

// Why a value is not acceptable, or "" when it is.
using ValueCheck = QString (*)(const QString& value);

struct OptionDef {
    OptionDef(QString n, QString v, bool r, QString h, ValueCheck c = nullptr)
        : name(std::move(n)), valueName(std::move(v)), required(r), help(std::move(h)), check(c)
    {
    }
    QString name;      // without "--"
    QString valueName; // "" for a flag
    bool required;
    QString help;
    ValueCheck check;
};

struct ParsedCommand;
// Why a whole command line cannot run, once each option passed its own check; "" when it can.
using CommandCheck = QString (*)(const ParsedCommand& command);

struct CommandDef {
    CommandDef(QString n, QString s, QList<OptionDef> o, QString a = {}, CommandCheck c = nullptr)
        : name(std::move(n)), summary(std::move(s)), options(std::move(o)), argument(std::move(a)), check(c)
    {
    }
    QString name;
    QString summary;
    QList<OptionDef> options;
    QString argument; // the name of the one positional argument, "" when none
    CommandCheck check;
};

const QList<CommandDef>& CliCommands();
const CommandDef* FindCliCommand(const QString& name);

struct ParsedCommand {
    const CommandDef* def = nullptr; // null: no command (general help or error)
    QMap<QString, QString> values;   // given options; "" for flags
    QString argument;
    bool help = false;
    QString error; // a usage error, in French

    bool has(const QString& option) const { return values.contains(option); }
    QString value(const QString& option) const { return values.value(option); }
};

// args: the words after the program name.
ParsedCommand ParseCommandLine(const QStringList& args);

QString GeneralHelp();
QString CommandHelp(const CommandDef& def);

} // namespace sauvnet
