#pragma once
// The open-file and save-file dialogs go through this seam, as every message box goes through Dialogs, so
// tests can answer it and never block on a modal dialog.

#include <QString>

class QWidget;

namespace rv318 {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An open dialog over `folder` showing the files that `filter` (Qt's "Name (*.ext)" form)
    // selects: the chosen file, or an empty text when the user cancels.
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &folder,
                             const QString &filter) = 0;
    // A save dialog proposing `file` (a folder and a name): the chosen file, or an empty text
    // when the user cancels. The platform dialog asks before it replaces a file.
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &file,
                             const QString &filter) = 0;

    // The seam in use: the platform's dialog unless a test installed its own.
    static FileDialogs &instance();
    // Installs `dialogs` (not owned); nullptr restores the platform's dialog.
    static void install(FileDialogs *dialogs);
};

inline FileDialogs &fileDialogs() { return FileDialogs::instance(); }

} // namespace rv318
