/*
 * Reads the command line into a StartOptions value without starting any window library.
 * parseStartOptions registers its own four options plus Qt's application options, so the latter
 * pass as known options instead of errors. It then checks in a fixed order: parse errors, help,
 * version, stray arguments, then the workspace and update-server values. The first problem found
 * returns at once as a UsageError with a message, and help or version win over anything checked
 * after them.
 */
#include "StartOptions.h"

#include "common/Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace rv318 {

namespace {

// Returned verbatim for -h or --help; it ends without a line end, as StartOptions::text requires.
const char kHelp[] =
    "Usage: rv318-configurator [--workspace DIR] [--update-server URL]\n"
    "The RV318-K205 configurator: communication settings, BACnet access tables and DMX\n"
    "start-up values of the DMX / BACnet Master gateway, compiled and loaded into it.\n"
    "\n"
    "Options:\n"
    "  --workspace DIR  keep Kelmar.xml, PROJECTS, LANGUAGE and MASTER in DIR\n"
    "                   (created when missing). Without it: the program's folder when\n"
    "                   it holds a file named \"portable\" or a Kelmar.xml, else the\n"
    "                   per-user data folder.\n"
    "  --update-server URL  ask this server (http://host[:port]) for new versions\n"
    "                   instead of the maker's\n"
    "  -h, --help       show this text\n"
    "  -v, --version    show the version\n"
    "\n"
    "Qt's options (-platform NAME, -style NAME, ...) are passed to Qt.";

// Qt's options that the application object reads itself: with a value, then without.
const char *const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "style",
                                       "stylesheet", "display", "qwindowgeometry", "qwindowtitle",
                                       "qwindowicon", "session", "geometry", "title"};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions o;
    QCommandLineParser parser;
    // "-platform xcb" as Qt spells its options; "-h" stays the one-letter help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption workspace(QStringLiteral("workspace"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption updateServer(QStringLiteral("update-server"), QString(), QStringLiteral("URL"));
    parser.addOptions({help, version, workspace, updateServer});
    // Qt's options are registered only so that the parser accepts them instead of failing on an
    // unknown option; their values are not read here.
    for (const char *name : kQtValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("VALUE")));
    for (const char *name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    auto refuse = [&](const QString &message) {
        o.action = StartOptions::UsageError;
        o.text = message;
        return o;
    };
    // An unknown option, or a value option without its value, makes parse fail; errorText carries
    // the parser's own message.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    // Help is checked before version, so "-h -v" gives the help text, and both come before the
    // positional check, so "-h extra" still shows help.
    if (parser.isSet(help)) {
        o.action = StartOptions::Help;
        o.text = QString::fromLatin1(kHelp);
        return o;
    }
    if (parser.isSet(version)) {
        o.action = StartOptions::Version;
        o.text = QStringLiteral("rv318-configurator ") + Software_Version;
        return o;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    // values() holds one entry per occurrence, so "--workspace a --workspace b" is refused rather
    // than silently taking one of them.
    if (parser.values(workspace).size() > 1)
        return refuse(QStringLiteral("--workspace given more than once"));
    if (parser.isSet(workspace)) {
        const QString dir = parser.value(workspace);
        if (dir.isEmpty())
            return refuse(QStringLiteral("--workspace needs a folder"));
        // A path that does not exist yet is accepted; only an existing path that is not a folder
        // is refused.
        const QFileInfo info(dir);
        if (info.exists() && !info.isDir())
            return refuse(QStringLiteral("--workspace %1: not a folder").arg(QDir::toNativeSeparators(dir)));
        // Relative paths become absolute against the current folder and are cleaned, e.g.
        // "ws/../ws" run from /home/u gives /home/u/ws.
        o.workspace = QDir::cleanPath(info.absoluteFilePath());
    }
    if (parser.isSet(updateServer)) {
        // StrictMode makes a badly formed URL invalid instead of repaired; "localhost:8080" parses
        // with "localhost" as its scheme and no host, so the empty-host check refuses it.
        const QUrl url(parser.value(updateServer), QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return refuse(QStringLiteral("--update-server needs a URL such as http://127.0.0.1:8080"));
        o.updateServer = url;
    }
    return o;
}

} // namespace rv318
