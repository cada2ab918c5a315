#pragma once
// A FileDialogs seam for tests: records every open dialog and answers from a queue.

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

    QStringList folders;   // the folder each dialog opened in
    QStringList filters;
    QStringList answers;   // the next files chosen; an empty text (or none left) cancels
};
