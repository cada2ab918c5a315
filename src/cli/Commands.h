#pragma once
// The commands of the rv318 tool. Each takes its own arguments (after the command word) and
// returns the process exit status.

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

namespace rv318::cli {

// Where a command writes: the report to `out`, failures to `err`.
struct Streams {
    QTextStream &out;
    QTextStream &err;
};

int runCompile(const QStringList &args, Streams io);
int runInspect(const QStringList &args, Streams io);
int runCheck(const QStringList &args, Streams io);
int runImportEde(const QStringList &args, Streams io);

// Splits `args` into "--json" and the rest; anything else starting with "-" is returned in
// `unknown`.
struct CommandArgs {
    bool json = false;
    QStringList positional;
    QStringList unknown;
};
CommandArgs splitArgs(const QStringList &args);

// One compact JSON object and a line end.
void printJson(QTextStream &out, const QJsonObject &object);

} // namespace rv318::cli
