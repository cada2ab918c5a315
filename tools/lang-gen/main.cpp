// rv318-langgen english FILE   writes the English language file from the built-in texts
// rv318-langgen flags FOLDER   draws the flag pictures of the shipped languages into FOLDER
#include "Flags.h"
#include "LangTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exactly a mode and one path are accepted.
    if (args.size() != 3 || (args[1] != u"english" && args[1] != u"flags")) {
        std::fprintf(stderr, "usage: rv318-langgen english FILE | flags FOLDER\n");
        return 64;
    }
    if (args[1] == u"english") {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any old file intact.
        QSaveFile file(args[2]);
        if (!file.open(QIODevice::WriteOnly) || file.write(rv318::englishLanguageFile()) < 0 || !file.commit()) {
            std::fprintf(stderr, "rv318-langgen: %s: %s\n", qPrintable(args[2]), qPrintable(file.errorString()));
            return 1;
        }
        return 0;
    }
    const QDir dir(args[2]);
    // The names are UTF-8 bytes, and each escape ends a string piece so that the following letters
    // are not read as more hex digits.
    for (const char *name : {"English", "Italiano", "Deutsch", "Fran\xC3\xA7" "ais", "Espa\xC3\xB1ol", "DefaultFlag"}) {
        const QString language = QString::fromUtf8(name);
        const QString path = dir.filePath(language + QStringLiteral(".bmp"));
        // Writing stops at the first flag that fails, and the flags already saved are left in
        // place.
        if (!rv318::drawFlag(language).save(path, "BMP")) {
            std::fprintf(stderr, "rv318-langgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
