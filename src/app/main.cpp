#include "StartOptions.h"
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

    rv318::Globals globals;
    rv318::TFKelmareFirmWare window(globals, QDir::toNativeSeparators(ws.dir));
    QApplication::setApplicationDisplayName(rv318::Product_Code);
    // Centred on the screen, as every window of the configurator opens.
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
