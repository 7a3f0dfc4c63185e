#pragma once

#include <QIODevice>
#include <QString>

namespace sauvnet {

// The program's three standard streams. in is null when standard input is not a terminal:
// nobody is there to answer a question.
struct Console {
    QIODevice& out;
    QIODevice& err;
    QIODevice* in = nullptr;
    bool errIsTerminal = false; // live progress and step lines go there
};

// Writes text in the terminal's encoding; LF line ends.
void Write(QIODevice& device, const QString& text);
// Text of a message box as console lines: CR LF becomes LF, one final LF.
QString ConsoleLines(const QString& text);

} // namespace sauvnet
