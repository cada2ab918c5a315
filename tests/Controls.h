#pragma once
// Reaches a window's control by its object name, the name the window's design gives it.
// A name that is not there is a mistake in the test: the test fails at the line that asked,
// and the run ends there, since nothing after it could be trusted.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtTest>

struct MissingControl {};

// The caller's file and line come from __builtin_FILE / __builtin_LINE (GCC, Clang and MSVC):
// std::source_location is not there with every compiler and standard library pair in use.
template<class T>
T *control(const QObject *parent, const QString &name, const char *file = __builtin_FILE(),
           int line = __builtin_LINE())
{
    if (parent)
        if (T *found = parent->findChild<T *>(name))
            return found;
    const QByteArray message = "no " + QByteArray(T::staticMetaObject.className()) + " named \"" + name.toUtf8()
                             + "\" in " + (parent ? parent->objectName().toUtf8() : QByteArray("nothing"));
    QTest::qFail(message.constData(), file, line);
    throw MissingControl{};
}

template<class T>
T *control(const QObject *parent, const char *name, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    return control<T>(parent, QString::fromLatin1(name), file, line);
}
