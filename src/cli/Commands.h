#pragma once
// The commands of the rv318 tool. Each gets its parsed arguments and returns the exit status.

#include <QStringList>
#include <QTextStream>

namespace rv318::cli {

// Exit statuses every command shares; the commands add their own (2, 3, 4) where they apply.
inline constexpr int Status_Done = 0;
inline constexpr int Status_Failed = 1;
inline constexpr int Status_Usage = 64;

// Where a command writes: the report to `out`, failures to `err`.
struct Streams {
    QTextStream &out;
    QTextStream &err;
};

struct CommandArgs {
    bool json = false;
    bool strict = false;  // check: warnings count as failures
    QString target;   // the one argument: the configuration folder or the file
};

// What compile and check say of a folder that holds none of the project files.
inline QString notAConfiguration(const QString &confPath)
{
    return QStringLiteral("%1: not a configuration (it holds none of ParGen.xml, BACnet_Master_Access.xml, "
                          "DMX_Default_Values.xml)")
        .arg(confPath);
}

int runCompile(const CommandArgs &args, Streams io);
int runInspect(const CommandArgs &args, Streams io);
int runCheck(const CommandArgs &args, Streams io);
int runMap(const CommandArgs &args, Streams io);
// import-ede reads its own arguments (two positionals and options with values): all but the
// command word, in the order given.
int runImportEde(const QStringList &args, Streams io);
// Its usage line and help text, for the tool's help.
QString importEdeUsage();
QString importEdeHelp();

} // namespace rv318::cli
