#pragma once

#include <QChar>
#include <QString>

namespace sauvnet {

// Typing and leaving rules of the launcher's fields. Pure text functions so that the
// form only wires them to key and focus events.

// Number field: which typed characters get through (digits and the blank). Editing keys
// such as backspace are not characters and always pass.
bool AcceptsNumberKey(QChar key);
// Number field on leaving: five digits from the numeric value, blanks ignored; the
// rightmost five when longer. An empty text stays empty.
QString PadDossierNumber(const QString& text);
// Title field: what a typed character becomes; a to z turn into capitals. Empty when the
// character cannot be stored in the job file's code page, so the key is swallowed.
QString TitleKeyText(QChar key);
// Leading and trailing blanks removed (blanks only, like the settings files expect).
QString TrimBlanks(const QString& text);

// File part of a path: after the last separator, one final separator ignored; empty when
// the path holds no separator.
QString FileNamePart(const QString& path, QChar separator);

} // namespace sauvnet
