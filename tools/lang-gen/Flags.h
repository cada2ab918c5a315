#pragma once
// The flag pictures of the shipped languages: 48 x 48, the flag on the window's background
// colour, which the options window shows see-through.

#include <QImage>
#include <QString>

namespace rv318 {

// The picture for `language` ("English", "Italiano", ... or "DefaultFlag"); a null image for
// a name without a flag.
QImage drawFlag(const QString &language);

} // namespace rv318
