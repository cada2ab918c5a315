#pragma once
// Files for tests: the fixtures beside a test, reading a file whole, writing one, and a
// configuration of its own in a temporary program folder.

#include "common/Globals.h"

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

// Starts `g` afresh in the program folder `exeDir` with the configuration PROJECTS/<name> open:
// its folder made and its file paths set. False when the folder cannot be made.
inline bool openConfiguration(rv318::Globals &g, const QString &exeDir, const QString &name = QStringLiteral("Hall"))
{
    g = rv318::Globals();
    g.setExeDir(exeDir);
    g.Conf_Name = name;
    g.Conf_Path = QDir::toNativeSeparators(g.Projects_Dir + QLatin1Char('/') + name);
    if (!QDir().mkpath(g.Conf_Path))
        return false;
    g.Set_Files();
    return true;
}
