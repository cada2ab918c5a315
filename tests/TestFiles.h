#pragma once
// Files for tests: the fixtures beside a test, reading a file whole, writing one.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

// A file of the fixtures folder beside the test.
inline QString fixture(const char *name) { return QStringLiteral(RV318_FIXTURES "/") + QLatin1String(name); }

// The bytes of a file; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` to `path`, making its folder first; true when all of them were written.
inline bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// put() that fails the calling test when the file cannot be written.
inline void writeFile(const QString &path, const QByteArray &bytes) { QVERIFY2(put(path, bytes), qPrintable(path)); }
