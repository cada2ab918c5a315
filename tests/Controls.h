#pragma once
// Reaches a window's control by its object name, the name the window's design gives it.
// A name that is not there is a mistake in the test: the test fails at the line that asked,
// and the run ends there, since nothing after it could be trusted.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtTest>

#include <source_location>

struct MissingControl {};

template<class T>
T *control(const QObject *parent, const QString &name,
           std::source_location where = std::source_location::current())
{
    if (parent)
        if (T *found = parent->findChild<T *>(name))
            return found;
    const QByteArray message = "no " + QByteArray(T::staticMetaObject.className()) + " named \"" + name.toUtf8()
                             + "\" in " + (parent ? parent->objectName().toUtf8() : QByteArray("nothing"));
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    throw MissingControl{};
}

template<class T>
T *control(const QObject *parent, const char *name, std::source_location where = std::source_location::current())
{
    return control<T>(parent, QString::fromLatin1(name), where);
}
