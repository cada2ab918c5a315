#pragma once
// Starting an external program (the flasher) and waiting for it without freezing the windows.

#include "ProgramRun.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace rv318 {

class LangTable;

// How the started program's window opens (the routine's `tipo`).
enum class ProgramWindow { Normal, Hidden };

// Starts `NomeSW` (the program) with the arguments `Parameter`, each passed as it is, never through
// a shell or a command line that splits them, in a normal or a hidden window (`tipo`). Then waits
// until it ends or `waitBoundMs` have passed, behind a modal dialog over `parent` that shows the
// time elapsed and a busy bar, keeps the windows painted and holds off user input. A program still
// running when the wait ends goes on running, also after the configurator has ended.
// Returns whether it started (and why not), whether it ended within the wait, and how.
// The dialog and the reasons take their texts from `texts` (the built-in ones when null).
ProgramRun Start_Program(const QString &NomeSW, const QStringList &Parameter, ProgramWindow tipo,
                         int waitBoundMs = 150000, QWidget *parent = nullptr, const LangTable *texts = nullptr);

} // namespace rv318
