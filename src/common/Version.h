#pragma once
// The configurator's version, as the About window, the command lines and the comment of every
// written project file show it. Set once, by the build (RV318_VERSION).

#include <QString>

namespace rv318 {

inline const QString Software_Version = QStringLiteral(RV318_VERSION);

} // namespace rv318
