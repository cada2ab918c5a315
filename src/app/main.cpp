#include "UKelmareFirmWare.h"
#include "LanguageList.h"
#include "UpdateCheck.h"
#include "Workspace.h"
#include "common/Version.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RV318-K205 Configurator"));
    QApplication::setOrganizationName(QStringLiteral("Tarvik"));
    QApplication::setApplicationVersion(rv318::Software_Version);

    const QStringList args = QApplication::arguments();
    if (args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        std::printf("Usage: rv318-configurator [--workspace DIR] [--update-server URL]\n"
                    "  --workspace DIR  keep Kelmar.xml, PROJECTS, LANGUAGE and MASTER in DIR\n"
                    "                   (default: the program's folder, or the per-user data\n"
                    "                   folder when the program's folder is not writable)\n"
                    "  --update-server URL  ask this server (http://host[:port]) for new versions\n"
                    "                   instead of the maker's\n");
        return 0;
    }
    if (args.contains(u"--version"_qs)) {
        std::printf("rv318-configurator %s\n", qPrintable(rv318::Software_Version));
        return 0;
    }
    const rv318::WorkspaceChoice ws = rv318::chooseWorkspace(
        args, QApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    if (!ws.error.isEmpty()) {
        std::fprintf(stderr, "rv318-configurator: %s\n", qPrintable(ws.error));
        return 2;
    }

    QUrl updateServer;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString value;
        if (a == u"--update-server" && i + 1 < args.size())
            value = args.at(i + 1);
        else if (a.startsWith(u"--update-server="))
            value = a.mid(16);
        else
            continue;
        updateServer = QUrl(value, QUrl::StrictMode);
        if (!updateServer.isValid() || updateServer.host().isEmpty()) {
            std::fprintf(stderr, "rv318-configurator: --update-server needs a URL such as http://127.0.0.1:8080\n");
            return 64;
        }
        break;
    }

    // A workspace of its own starts with the languages the program brings.
    rv318::copyMissingLanguageFiles(QDir(QApplication::applicationDirPath()).filePath(u"LANGUAGE"_qs),
                                    QDir(ws.dir).filePath(u"LANGUAGE"_qs));

    rv318::Globals globals;
    rv318::TFKelmareFirmWare window(globals, QDir::toNativeSeparators(ws.dir));
    if (!updateServer.isEmpty())
        window.updateCheck().setServer(updateServer);
    QApplication::setApplicationDisplayName(rv318::Product_Code);
    // Centred on the screen, as every window of the configurator opens.
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
