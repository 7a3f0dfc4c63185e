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

bool isWindowsDeviceName(const QString& name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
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
    const QStringList parts = memberName.split(separators);
    if (parts.contains(QStringLiteral("..")))
        return QString();
    const QString& name = parts.last();
    if (name.isEmpty() || name == u"." || !hostHoldsName(name))
        return QString();
    return name;
}

QString LandingKey(const QString& restoredName)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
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
