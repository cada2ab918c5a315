#pragma once
// What became of a program that Start_Program started and waited for.

#include <QString>

namespace rv318 {

struct ProgramRun {
    bool started = false;    // the program was started
    bool finished = false;   // it ended within the wait; false: still running when the wait ended
    bool crashed = false;    // it ended, but not by exiting (killed, or it crashed)
    int exitCode = -1;       // its exit status when it ended by exiting
    QString error;           // why it could not be started; empty when it was
    qint64 waitedMs = 0;     // how long the wait lasted

    bool succeeded() const { return finished && !crashed && exitCode == 0; }
};

} // namespace rv318
