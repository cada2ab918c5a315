#pragma once
// Every message box of the program goes through this seam, so tests can replace it with a
// recorder and never block on a modal box.

#include <QString>

class QWidget;

namespace rv318 {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An error box with an OK button.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // A confirmation box with Yes and No; true for Yes.
    virtual bool question(QWidget *parent, const QString &text) = 0;
    // An information box with an OK button.
    virtual void information(QWidget *parent, const QString &text) = 0;

    // The seam in use: modal QMessageBoxes unless a test installed its own.
    static Dialogs &instance();
    // Installs `dialogs` (not owned); nullptr restores the message boxes.
    static void install(Dialogs *dialogs);
};

inline Dialogs &dialogs() { return Dialogs::instance(); }

} // namespace rv318
