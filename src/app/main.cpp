#include "LanguageList.h"
#include "ShownProbe.h"
#include "StartOptions.h"
#include "UpdateCheck.h"
#include "UKelmareFirmWare.h"
#include "Workspace.h"
#include "common/Version.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line first: --help, --version and a refusal need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const rv318::StartOptions options = rv318::parseStartOptions(arguments);
    switch (options.action) {
    case rv318::StartOptions::Help:
    case rv318::StartOptions::Version:
        std::printf("%s\n", qPrintable(options.text));
        return 0;
    case rv318::StartOptions::UsageError:
        std::fprintf(stderr, "rv318-configurator: %s\nTry 'rv318-configurator --help'.\n", qPrintable(options.text));
        return rv318::Usage_Error_Status;
    case rv318::StartOptions::Run:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RV318-K205 Configurator"));
    QApplication::setOrganizationName(QStringLiteral("Tarvik"));
    QApplication::setApplicationVersion(rv318::Software_Version);
    QApplication::setDesktopFileName(QStringLiteral("com.tarvik.RV318Configurator"));

    const rv318::WorkspaceChoice ws = rv318::chooseWorkspace(
        options.workspace, QApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    if (!ws.error.isEmpty()) {
        std::fprintf(stderr, "rv318-configurator: %s\n", qPrintable(ws.error));
        return 1;
    }

    // A workspace of its own starts with the languages the program brings.
    rv318::copyMissingLanguageFiles(rv318::shippedLanguageDir(QApplication::applicationDirPath()),
                                    QDir(ws.dir).filePath(u"LANGUAGE"_qs));

    rv318::Globals globals;
    rv318::TFKelmareFirmWare window(globals, QDir::toNativeSeparators(ws.dir));
    if (!options.updateServer.isEmpty())
        window.updateCheck().setServer(options.updateServer);
    // No application display name: Qt would append it to every title, and the main window's
    // title is exactly its caption.
    // Centred on the screen, as every window of the configurator opens.
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    rv318::quitWhenShownIfAsked(&window);
    return app.exec();
}
