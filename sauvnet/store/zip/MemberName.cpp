/*
 * Decides which member names can become files here. RestoredName refuses absolute, drive-prefixed,
 * dotted-parent or control-character names and otherwise keeps only the last path part. LandingKey
 * gives the key two restored names collide on. IsPlainMemberName accepts only names that are valid
 * as they stand under Windows rules on every host.
 */
#include "store/zip/MemberName.h"

#include <QRegularExpression>
#include <QStringList>

namespace sauvnet {

namespace {

bool hasControlCharacter(QStringView name)
{
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

bool hasWindowsForbiddenCharacter(QStringView name)
{
    for (QChar c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            return true;
    return false;
}

// CON, PRN, AUX, NUL, COM1-9 or LPT1-9, alone or before a dot; checked by hand because
// lists run this on tens of thousands of names.
bool isWindowsDeviceName(QStringView name)
{
    const qsizetype dot = name.indexOf(u'.');
    const QStringView stem = dot < 0 ? name : name.first(dot);
    // The stem is the part before the first dot, so "com1.txt" is a device name but "CONSOLE" and
    // "COM0" are not.
    const auto is = [](QStringView text, QStringView device) { return text.compare(device, Qt::CaseInsensitive) == 0; };
    if (stem.size() == 3)
        return is(stem, u"CON") || is(stem, u"PRN") || is(stem, u"AUX") || is(stem, u"NUL");
    return stem.size() == 4 && (is(stem.first(3), u"COM") || is(stem.first(3), u"LPT")) && stem[3] >= u'1'
           && stem[3] <= u'9';
}

bool isWindowsFileName(const QString& name)
{
    return name.size() <= 255 && !name.endsWith(u'.') && !name.endsWith(u' ') && !hasWindowsForbiddenCharacter(name)
           && !isWindowsDeviceName(name);
}

// What the host's file system accepts as one name.
bool hostHoldsName(const QString& name)
{
#ifdef Q_OS_WIN
    return IsWindowsFileName(name);
#else
    return name.toUtf8().size() <= 255; // NAME_MAX of the usual file systems
#endif
}

bool hasDrivePrefix(const QString& name)
{
    // Only an ASCII letter followed by a colon counts, as in "C:x".
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter() && name[0].unicode() < 0x80;
}

bool isAbsolute(const QString& name)
{
    return name.startsWith(u'/') || name.startsWith(u'\\');
}

} // namespace

QString RestoredName(const QString& memberName)
{
    if (memberName.isEmpty() || hasControlCharacter(memberName) || isAbsolute(memberName) || hasDrivePrefix(memberName))
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Both slash kinds split the name, whichever system wrote the archive.
    const QStringList parts = memberName.split(separators);
    if (parts.contains(QStringLiteral("..")))
        return QString();
    // Example: "docs/report.txt" gives "report.txt". A name ending in a separator has an empty
    // last part and is refused.
    const QString& name = parts.last();
    if (name.isEmpty() || name == u"." || !hostHoldsName(name))
        return QString();
    return name;
}

QString LandingKey(const QString& restoredName)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // On these hosts, names differing only in case get the same key.
    return restoredName.toCaseFolded();
#else
    return restoredName;
#endif
}

bool IsPlainMemberName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !hasControlCharacter(name) && isWindowsFileName(name);
}

} // namespace sauvnet
