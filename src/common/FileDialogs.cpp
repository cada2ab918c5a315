/*
 * Shows the open and save dialogs through Qt's static QFileDialog calls, unless another
 * FileDialogs object is installed. instance() checks the installed pointer on every call.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace rv318 {

namespace {

class PlatformFileDialogs final : public FileDialogs {
public:
    QString openFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFile(QWidget *parent, const QString &caption, const QString &file, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, file, filter);
    }
};

PlatformFileDialogs g_platform;
FileDialogs *g_installed = nullptr;

} // namespace

// The caller that installs an object keeps ownership of it and must install nullptr before that
// object is destroyed.
FileDialogs &FileDialogs::instance() { return g_installed ? *g_installed : g_platform; }

void FileDialogs::install(FileDialogs *dialogs) { g_installed = dialogs; }

} // namespace rv318
