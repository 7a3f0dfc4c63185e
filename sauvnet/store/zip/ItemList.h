#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

// Wildcard match ('*' any run, '?' one character), without regard to case. A pattern
// ending in ".*" also matches a name without extension, so "*.*" matches every name.
bool WildcardMatch(const QString& pattern, const QString& name);

// A blank-separated list of names and patterns, as given to the decompressor.
class ItemList {
public:
    explicit ItemList(const QString& text);
    bool matches(const QString& name) const;
    bool isEmpty() const { return m_patterns.isEmpty(); }

private:
    QStringList m_patterns;
};

} // namespace sauvnet
