// rv318: the configurator's file work without a display (compile, inspect, check, import-ede).

#include "Commands.h"
#include "common/Version.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace rv318::cli {

CommandArgs splitArgs(const QStringList &args)
{
    CommandArgs r;
    for (const QString &a : args) {
        if (a == QLatin1String("--json"))
            r.json = true;
        else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            r.unknown << a;
        else
            r.positional << a;
    }
    return r;
}

void printJson(QTextStream &out, const QJsonObject &object)
{
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
}

} // namespace rv318::cli

namespace {

const char kUsage[] =
    "Usage: rv318 COMMAND [ARGUMENTS]\n"
    "The RV318-K205 configurator's file work, without a display.\n"
    "\n"
    "Commands:\n"
    "  compile CONFIG_DIR [--json]\n"
    "      Compiles the configuration folder as \"Update Device\" does and writes\n"
    "      CONFIG_DIR/bin/bank1.bin and bank2.bin. Prints the bank type, the record\n"
    "      count and both lengths.\n"
    "      Exit status: 0 done; 3 bank type outside 0..2 (files written);\n"
    "      2 a project file is not well-formed (nothing written); 1 any other failure.\n"
    "  inspect FILE_OR_CONFIG_DIR [--json]\n"
    "      Decodes bank1.bin and/or bank2.bin: a bank file, a configuration folder\n"
    "      (its bin folder is read) or the bin folder itself.\n"
    "      Exit status: 0 the images are sound; 1 a file is missing, has the wrong\n"
    "      size or a checksum that does not match.\n"
    "  check CONFIG_DIR [--json]\n"
    "      Runs the checks the windows run before they save: the communication\n"
    "      settings, the BACnet read and write tables, the DMX default values.\n"
    "      Prints each failure with its file, table, row and the window's message;\n"
    "      rows the access window could not keep (after a row without a key, or\n"
    "      beyond row 512) are failures too.\n"
    "      Exit status: 0 every check passed; 4 a check failed; 2 a project file\n"
    "      is not well-formed; 1 any other failure.\n"
    "\n"
    "Options:\n"
    "  --json          print the result as one JSON object\n"
    "  -h, --help      show this text\n"
    "  -v, --version   show the version\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rv318"));
    QCoreApplication::setApplicationVersion(rv318::Software_Version);

    QTextStream out(stdout);
    QTextStream err(stderr);
    rv318::cli::Streams io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        out << kUsage;
        return 0;
    }
    if (args.contains(u"--version"_qs) || args.contains(u"-v"_qs)) {
        out << "rv318 " << rv318::Software_Version << '\n';
        return 0;
    }
    if (args.isEmpty()) {
        err << kUsage;
        return 1;
    }
    const QString command = args.takeFirst();
    if (command == u"compile"_qs)
        return rv318::cli::runCompile(args, io);
    if (command == u"inspect"_qs)
        return rv318::cli::runInspect(args, io);
    if (command == u"check"_qs)
        return rv318::cli::runCheck(args, io);
    if (command == u"import-ede"_qs)
        return rv318::cli::runImportEde(args, io);
    err << "rv318: unknown command \"" << command << "\" (see rv318 --help)\n";
    return 1;
}
