#include "MemberName.h"

#include <QRegularExpression>

namespace {

bool HasForbiddenCharacter(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            return true;
    return false;
}

bool IsWindowsDeviceName(const QString& name)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace

bool IsPlainMemberName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || name == u"." || name == u"..")
        return false;
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    return !HasForbiddenCharacter(name) && !IsWindowsDeviceName(name);
}
