/*
 * Reads and edits Windows-style profile files as a list of lines. Each call reads the whole file,
 * finds the first section whose name matches without regard to case, then the first matching key
 * inside it. Reads return the unquoted value or the key names, cut to kMaxValueLength. Writes edit
 * only the one header, key line or section concerned, and write the list back only when something
 * changed. Lines that are neither headers nor entries, such as comments and blanks, pass through
 * unchanged.
 */
#include "core/IniFile.h"

#include "core/AnsiLines.h"

#include <QStringList>
#include <optional>

namespace sauvnet {

namespace {

// The profile-string reader copies into a 1024-character buffer.
constexpr qsizetype kMaxValueLength = 1023;

// A header is any line that starts with '[' once trimmed; the name ends at the first ']', or runs
// to the line's end without one: "[ Main ]" gives "Main", and so does "[Main".
std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

struct Entry {
    QString key;
    QString value;
};

// Headers and lines starting with ';' are never entries, even with an '=' in them; key and value
// split at the first '=' and are trimmed, so " a = b=c " gives key "a", value "b=c".
std::optional<Entry> entryOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || sectionName(line) || line.trimmed().startsWith(u';'))
        return std::nullopt;
    return Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [header, end) of the first section with that name: its header, then its body.
struct Section {
    qsizetype header = -1;
    qsizetype end = -1;
};

// Only the first section of a name counts, and it ends at the next header or the list's end, so a
// later section of the same name is never read nor edited.
std::optional<Section> findSection(const QStringList& lines, const QString& name)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto found = sectionName(lines[i]);
        if (!found || !sameName(*found, name))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

qsizetype findKey(const QStringList& lines, const Section& section, const QString& key)
{
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const auto entry = entryOf(lines[i]);
        if (entry && sameName(entry->key, key))
            return i;
    }
    return -1;
}

// Strips one pair of matching quotes only: 'x' gives x, while a value opening with one kind of
// quote and closing with the other, or a lone quote, stays as it is.
QString unquoted(const QString& value)
{
    const bool quoted =
        value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

QString keyNames(const QStringList& lines, const Section& section)
{
    QStringList names;
    for (qsizetype i = section.header + 1; i < section.end; ++i)
        if (const auto entry = entryOf(lines[i]))
            names << entry->key;
    // A section with no entries gives an empty string.
    return names.join(QChar(0));
}

// Where a new key goes: after the section's last non-blank line.
qsizetype insertionPoint(const QStringList& lines, const Section& section)
{
    qsizetype at = section.end;
    // Trailing blank lines stay after the new key, keeping the gap before the next header: with
    // a=1 at header+1, a blank at header+2 and end at header+3, the key goes in at header+2.
    while (at > section.header + 1 && lines[at - 1].trimmed().isEmpty())
        --at;
    return at;
}

bool setValue(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    const auto found = findSection(lines, section);
    if (!found) {
        // A missing section is appended, with its one key, at the end of the file.
        lines << u'[' + section + u']' << key + u'=' + value;
        return true;
    }
    // An existing key keeps its spelling as found in the file; only the text after '=' is
    // replaced.
    const qsizetype at = findKey(lines, *found, key);
    if (at < 0)
        lines.insert(insertionPoint(lines, *found), key + u'=' + value);
    else
        lines[at] = entryOf(lines[at])->key + u'=' + value;
    return true;
}

bool removeKey(QStringList& lines, const QString& section, const QString& key)
{
    const auto found = findSection(lines, section);
    const qsizetype at = found ? findKey(lines, *found, key) : -1;
    if (at < 0)
        return false;
    lines.removeAt(at);
    return true;
}

bool removeSection(QStringList& lines, const QString& section)
{
    const auto found = findSection(lines, section);
    if (!found)
        return false;
    lines.remove(found->header, found->end - found->header);
    return true;
}

} // namespace

// A missing section or key gives an empty string; an empty key lists the section's key names
// instead of a value.
QString ReadIni(const QString& iniPath, const QString& section, const QString& key)
{
    const QStringList lines = ReadAnsiLines(iniPath, kIniFileCap);
    const auto found = findSection(lines, section);
    if (!found)
        return {};
    if (key.isEmpty())
        return keyNames(lines, *found).left(kMaxValueLength);
    const qsizetype at = findKey(lines, *found, key);
    return at < 0 ? QString() : unquoted(entryOf(lines[at])->value).left(kMaxValueLength);
}

void WriteIni(const QString& iniPath, const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty())
        return; // nothing is cached, so the "flush" form has nothing to do
    // A file that is there but was not read (too large, not a regular file) is never
    // replaced by the one key written.
    const FileRead current = ReadRegularFile(iniPath, kIniFileCap);
    // An absent file reads as empty, so setting a key creates it.
    if (!current.ok() && current.status != FileReadStatus::Absent)
        return;
    QStringList lines = AnsiLines(current.bytes);
    // setValue always reports a change; removing a key or section that is not there leaves the
    // file unwritten.
    const bool changed = key.isEmpty()     ? removeSection(lines, section)
                         : value.isEmpty() ? removeKey(lines, section, key)
                                           : setValue(lines, section, key, value);
    if (changed)
        WriteAnsiLines(iniPath, lines);
}

} // namespace sauvnet
