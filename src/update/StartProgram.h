#pragma once
// Starting an external program (the flasher) and waiting for it without freezing the windows.

#include <QString>
#include <QStringList>

class QWidget;

namespace rv318 {

class LangTable;

// How the started program's window opens (the routine's `tipo`).
enum class ProgramWindow { Normal, Hidden };

// Starts `NomeSW` (the program) with the arguments `Parameter`, each passed as it is, never through
// a shell or a command line that splits them, in a normal or a hidden window (`tipo`), detached
// so that it outlives the wait and the configurator. Then waits until it ends or `waitBoundMs`
// have passed, keeping the windows painted while a modal "please wait" box holds off user input.
// A program that cannot be started returns at once, silently. True when the program was started.
// The box takes its texts from `texts` (the built-in ones when null).
bool Start_Program(const QString &NomeSW, const QStringList &Parameter, ProgramWindow tipo,
                   int waitBoundMs = 150000, QWidget *parent = nullptr, const LangTable *texts = nullptr);

} // namespace rv318
