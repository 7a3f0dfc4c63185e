#pragma once
class QTranslator;

namespace sauvnet {

// Qt's own texts (standard dialogs' buttons, context menus) in French like the rest of
// the windows; without the translation package they stay in English. The translator
// must live as long as the windows.
void LoadFrenchQtTexts(QTranslator& translator);

} // namespace sauvnet
