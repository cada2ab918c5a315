// rv318: the configurator's file work without a display (compile, inspect, check, map, import-ede).

#include "Commands.h"
#include "common/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

using rv318::cli::CommandArgs;
using rv318::cli::Streams;

// One entry of the command table. name is matched against the command token, argument and help
// feed the help texts, and run does the work.
struct Command {
    const char *name;
    const char *argument;   // its one argument, as the usage line names it
    const char *help;       // what it does and its exit statuses, indented by six
    // run receives the json and strict flags and the single positional argument. Its return value
    // becomes the process exit status.
    int (*run)(const CommandArgs &, Streams);
};

// The table order is the order of the tool help. import-ede has no entry here: run() dispatches it
// before this table is searched, and toolHelp appends its text after these entries.
const Command kCommands[] = {
    {"compile", "CONFIG_DIR",
     "      Compiles the configuration folder as \"Update Device\" does and writes\n"
     "      CONFIG_DIR/bin/bank1.bin and bank2.bin. Prints the bank type, the record\n"
     "      count and both lengths. A folder that holds none of ParGen.xml,\n"
     "      BACnet_Master_Access.xml and DMX_Default_Values.xml is not a configuration.\n"
     "      Exit status: 0 done; 3 bank type outside 0..2 (files written);\n"
     "      2 a project file is not well-formed (nothing written); 1 any other failure.\n",
     rv318::cli::runCompile},
    {"inspect", "FILE_OR_CONFIG_DIR",
     "      Decodes bank1.bin and/or bank2.bin: a bank file, a configuration folder\n"
     "      (its bin folder is read) or the bin folder itself.\n"
     "      Exit status: 0 the images are sound; 1 a file is missing, has the wrong\n"
     "      size or a checksum that does not match.\n",
     rv318::cli::runInspect},
    {"check", "CONFIG_DIR",
     "      Runs the checks the windows run before they save: the communication\n"
     "      settings, the BACnet read and write tables, the DMX default values.\n"
     "      Prints each failure with its file, table, row and the window's message;\n"
     "      rows the access window could not keep (after a row without a key, or\n"
     "      beyond row 512) are failures too. Rows of the table the device gets that\n"
     "      share DMX channels, run past the channel count or have no readable\n"
     "      Position are warnings (see map); with --strict they are failures.\n"
     "      Writes nothing. A folder without a project file is not a configuration (1).\n"
     "      Exit status: 0 every check passed (warnings or not, unless --strict);\n"
     "      4 a check failed; 2 a project file is not well-formed; 1 any other failure.\n",
     rv318::cli::runCheck},
    {"map", "CONFIG_DIR",
     "      Prints the DMX channels each enabled row of the access table takes: the\n"
     "      read table when the gateway sends DMX, the write table when it receives.\n"
     "      One line per row: table, row, Mnemonic, object, Position, first channel\n"
     "      (channels count from 1, Position from 0), byte count, last channel and\n"
     "      the row's findings (shared channels, past the channel count, no\n"
     "      readable Position). Writes nothing.\n"
     "      Exit status: 0 done, findings or not; 2 a project file is not well-formed;\n"
     "      1 any other failure.\n",
     rv318::cli::runMap},
};

// This text is appended both to the tool help and to each command's help. The import-ede help
// shown by run() also appends it.
const char kOptions[] =
    "Options (before or after the command):\n"
    "  --json          print the result as one JSON object: command, ok, status,\n"
    "                  errors, warnings and notes (each with message and, where\n"
    "                  known, file), then what the command found\n"
    "  --strict        check: count the warnings as failures (exit status 4)\n"
    "  -h, --help      show this text (after a command: that command's help)\n"
    "  -v, --version   show the version\n"
    "\n"
    "Exit status 64: a usage error (unknown command or option, wrong arguments).\n";

// Only check shows [--strict]. For map the line is "rv318 map [--json] CONFIG_DIR".
QString usageLine(const Command &c)
{
    const bool strict = QLatin1String(c.name) == u"check";
    return QStringLiteral("rv318 %1 [--json]%2 %3")
        .arg(QLatin1String(c.name), strict ? QStringLiteral(" [--strict]") : QString(), QLatin1String(c.argument));
}

QString toolHelp()
{
    QString text = QStringLiteral("Usage: rv318 COMMAND [--json] ARGUMENT\n"
                                  "The RV318-K205 configurator's file work, without a display.\n\nCommands:\n");
    for (const Command &c : kCommands)
        text += QStringLiteral("  %1%2 %3\n")
                    .arg(QLatin1String(c.name),
                         QLatin1String(c.name) == u"check" ? QStringLiteral(" [--strict]") : QString(),
                         QLatin1String(c.argument)) +
                QLatin1String(c.help);
    // importEdeUsage starts with "rv318 ", and mid() removes it. The line then starts with two
    // blanks and the command name, like the table entries above.
    text += QStringLiteral("  ") + rv318::cli::importEdeUsage().mid(QStringLiteral("rv318 ").size()) + QLatin1Char('\n') +
            rv318::cli::importEdeHelp();
    return text + QLatin1Char('\n') + QLatin1String(kOptions);
}

QString commandHelp(const Command &c)
{
    return QStringLiteral("Usage: ") + usageLine(c) + QLatin1Char('\n') + QLatin1String(c.help) + QLatin1Char('\n') +
           QLatin1String(kOptions);
}

// The command is the first argument that is neither an option nor the value of import-ede's
// --address (the one option that takes a value).
qsizetype commandIndex(const QStringList &args)
{
    // The loop starts at 1 to skip the program name. "--" ends the options: the argument after it
    // is the command, or there is no command when nothing follows. A lone "-" counts as a command
    // and later fails as unknown. The value after --address is skipped under any command. Example:
    // rv318 --json --address x map dir gives index 4, "map".
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--")
            return i + 1 < args.size() ? i + 1 : -1;
        if (args.at(i) == u"--address") {
            ++i;
            continue;
        }
        if (!args.at(i).startsWith(u'-') || args.at(i) == u"-")
            return i;
    }
    return -1;
}

// The message, the usage line and a pointer to the help all go to io.err. The usage line is the
// command's own when the command is known, otherwise the generic one.
int usageError(Streams io, const QString &message, const Command *command)
{
    const QString usage = command ? usageLine(*command) : QStringLiteral("rv318 COMMAND [--json] ARGUMENT");
    const QString help = command ? QStringLiteral("rv318 %1 --help").arg(QLatin1String(command->name)) : QStringLiteral("rv318 --help");
    io.err << "rv318: " << message << '\n' << "Usage: " << usage << '\n' << "Try '" << help << "'.\n";
    return rv318::cli::Status_Usage;
}

int run(QStringList args, Streams io)
{
    const qsizetype at = commandIndex(args);
    const Command *command = nullptr;
    // For import-ede, the command token and the program name are removed and the rest goes to
    // runImportEde unparsed. Only -h and --help are handled here.
    if (at >= 0 && args.at(at) == u"import-ede") {
        // Two arguments and options of its own: it reads them itself.
        args.removeAt(at);
        args.removeFirst();
        if (args.contains(u"-h"_qs) || args.contains(u"--help"_qs)) {
            io.out << "Usage: " << rv318::cli::importEdeUsage() << '\n' << rv318::cli::importEdeHelp() << '\n'
                   << kOptions;
            return rv318::cli::Status_Done;
        }
        return rv318::cli::runImportEde(args, io);
    }
    if (at >= 0) {
        const QString name = args.at(at);
        for (const Command &c : kCommands)
            if (name == QLatin1String(c.name))
                command = &c;
        if (!command)
            return usageError(io, QStringLiteral("unknown command '%1'").arg(name), nullptr);
        // The command token is removed before parsing. Options may therefore stand before or after
        // it, and the positional arguments hold only the command's argument.
        args.removeAt(at);
    }

    // parse() treats the first entry as the program name and skips it. That is why args still
    // starts with it.
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption strict(QStringLiteral("strict"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({json, strict, help, version});
    if (!parser.parse(args))
        return usageError(io, parser.errorText(), command);
    // Help and version are handled before the check for a missing command. So "rv318 --help" works
    // alone, and --help after a command shows that command's help.
    if (parser.isSet(help)) {
        io.out << (command ? commandHelp(*command) : toolHelp());
        return rv318::cli::Status_Done;
    }
    if (parser.isSet(version)) {
        io.out << "rv318 " << rv318::Software_Version << '\n';
        return rv318::cli::Status_Done;
    }
    if (!command)
        return usageError(io, QStringLiteral("no command given"), nullptr);
    // --strict is rejected for every command but check, with that command's usage line.
    if (parser.isSet(strict) && QLatin1String(command->name) != u"check")
        return usageError(io, QStringLiteral("%1: --strict is an option of check only").arg(QLatin1String(command->name)),
                          command);
    const QStringList positional = parser.positionalArguments();
    // Exactly one positional argument is accepted. None gives "missing", and two or more give "one
    // ... only".
    if (positional.size() != 1)
        return usageError(io, positional.isEmpty() ? QStringLiteral("%1: missing %2").arg(QLatin1String(command->name), QLatin1String(command->argument))
                                                   : QStringLiteral("%1: one %2 only").arg(QLatin1String(command->name), QLatin1String(command->argument)),
                          command);
    return command->run(CommandArgs{parser.isSet(json), parser.isSet(strict), positional.constFirst()}, io);
}

} // namespace

int main(int argc, char *argv[])
{
    // QCoreApplication must exist before arguments() is called in the line that calls run.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rv318"));
    QCoreApplication::setApplicationVersion(rv318::Software_Version);

    // All output goes through these two streams, which are handed to run() as Streams.
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(QCoreApplication::arguments(), Streams{out, err});
}
