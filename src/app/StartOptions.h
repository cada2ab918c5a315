#pragma once
// The configurator's command line, read before any window library starts: --help and
// --version answer without a display, and a wrong option is refused before anything opens.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace rv318 {

struct StartOptions {
    enum Action { Run, Help, Version, UsageError };
    Action action = Run;
    QString workspace;   // --workspace DIR, absolute; empty when not given
    QUrl updateServer;   // --update-server URL; empty for the maker's server
    QString text;        // the help, the version line or the usage error, without a line end
};

// Exit status of a usage error, as every command line of this project uses it.
inline constexpr int Usage_Error_Status = 64;

// `arguments` as main() gets them, the program's name first. Qt's own options (-platform,
// -style, ...) are accepted and left to the application object.
StartOptions parseStartOptions(const QStringList &arguments);

} // namespace rv318
