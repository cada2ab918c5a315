#pragma once
// A Dialogs seam for tests: records every message and answers questions from a queue.

#include "common/Dialogs.h"

#include <QStringList>

class RecordingDialogs final : public rv318::Dialogs {
public:
    RecordingDialogs() { rv318::Dialogs::install(this); }
    ~RecordingDialogs() override { rv318::Dialogs::install(nullptr); }

    void error(QWidget *, const QString &text) override { errors << text; }
    bool question(QWidget *, const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    void information(QWidget *, const QString &text) override { infos << text; }

    void clear() { errors.clear(); questions.clear(); infos.clear(); }

    QStringList errors;
    QStringList questions;
    QStringList infos;
    QList<bool> answers;     // next answers to questions; defaultAnswer when empty
    bool defaultAnswer = false;
};
