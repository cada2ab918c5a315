// The floor of the start-up benchmark: a bare Qt Widgets window of the main window's client size
// (694 × 440) with a few buttons and labels, built like the configurator and probed the same way.

#include "app/ShownProbe.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(694, 440);
    for (int row = 0; row < 5; ++row) {
        auto *label = new QLabel(QStringLiteral("Step %1").arg(row + 1), &window);
        label->move(16, 128 + row * 44);
        auto *button = new QPushButton(QStringLiteral("Button %1").arg(row + 1), &window);
        button->setGeometry(80, 112 + row * 44, 170, 36);
    }
    for (int i = 0; i < 3; ++i)
        (new QPushButton(&window))->setGeometry(516 + i * 58, 8, 50, 50);
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    rv318::quitWhenShownIfAsked(&window);
    return app.exec();
}
