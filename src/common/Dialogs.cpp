/*
 * Shows the program's message boxes as modal QMessageBox calls, each titled with the application's
 * display name, unless another Dialogs object has been installed. instance() reads the installed
 * pointer on every call, so an install affects the next box shown. The default object lives for
 * the whole run.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace rv318 {

namespace {

class MessageBoxDialogs final : public Dialogs {
public:
    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    }
    bool question(QWidget *parent, const QString &text) override
    {
        // No is the default button, so pressing Enter on this box answers false.
        return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    void information(QWidget *parent, const QString &text) override
    {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    }
};

MessageBoxDialogs g_messageBoxes;
Dialogs *g_installed = nullptr;

} // namespace

Dialogs &Dialogs::instance() { return g_installed ? *g_installed : g_messageBoxes; }

void Dialogs::install(Dialogs *dialogs) { g_installed = dialogs; }

} // namespace rv318
