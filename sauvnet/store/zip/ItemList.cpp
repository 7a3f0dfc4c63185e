#include "store/zip/ItemList.h"

namespace sauvnet {

namespace {

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Iterative glob with one backtrack point: linear in practice, no recursion blow-up
// on patterns such as "*a*a*a*b".
bool glob(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool WildcardMatch(const QString& pattern, const QString& name)
{
    if (glob(pattern, name))
        return true;
    // The dossiers come from a system where "X.*" also finds "X" with no extension.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(u'.') && glob(QStringView(pattern).chopped(2), name);
}

ItemList::ItemList(const QString& text)
{
    for (QString item : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        item.remove(u'"');
        if (!item.isEmpty())
            m_patterns.append(item);
    }
}

bool ItemList::matches(const QString& name) const
{
    for (const QString& pattern : m_patterns)
        if (WildcardMatch(pattern, name))
            return true;
    return false;
}

} // namespace sauvnet
