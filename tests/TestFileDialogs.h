#pragma once
// A FileDialogs seam for tests: records every open and save dialog and answers from a queue.

#include "common/FileDialogs.h"

#include <QStringList>

class RecordingFileDialogs final : public rv318::FileDialogs {
public:
    RecordingFileDialogs() { rv318::FileDialogs::install(this); }
    ~RecordingFileDialogs() override { rv318::FileDialogs::install(nullptr); }

    QString openFile(QWidget *, const QString &, const QString &folder, const QString &filter) override
    {
        folders << folder;
        filters << filter;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QString saveFile(QWidget *, const QString &, const QString &file, const QString &filter) override
    {
        proposed << file;
        filters << filter;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    QStringList folders;   // the folder each open dialog opened in
    QStringList proposed;  // the file each save dialog proposed
    QStringList filters;
    QStringList answers;   // the next files chosen to open; an empty text (or none left) cancels
    QStringList saveAnswers;  // the same for the save dialogs
};
