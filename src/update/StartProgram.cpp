#include "StartProgram.h"

#include "common/LangAdded.h"
#include "common/LangTable.h"
#include "common/WindowLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#  include <windows.h>
#endif

#if defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define RV318_LEAK_CHECKER 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#  define RV318_LEAK_CHECKER 1
#endif
#ifdef RV318_LEAK_CHECKER
#  include <sanitizer/lsan_interface.h>
#endif

namespace rv318 {

namespace {

QString langText(const LangTable *texts, int entry) { return texts ? texts->text(entry) : builtinLangText(entry); }

QString minutesAndSeconds(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The wait for a running program: what runs, the time elapsed and a busy bar. The user cannot
// close it; the wait ends it.
class ProgramWaitDialog final : public QDialog {
public:
    ProgramWaitDialog(QWidget *parent, const QString &program, int waitBoundMs, const LangTable *texts)
        : QDialog(parent), m_elapsedText(langText(texts, Msg_Wait_Elapsed)), m_bound(minutesAndSeconds(waitBoundMs))
    {
        setObjectName(QStringLiteral("ProgramWait"));
        setWindowTitle(langText(texts, Msg_Please_Wait_Caption));
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
        setWindowModality(Qt::ApplicationModal);
        applyWindowLook(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(10);
        auto *label = new QLabel(langText(texts, Msg_Please_Wait).arg(program), this);
        label->setObjectName(QStringLiteral("L_Wait"));
        layout->addWidget(label);
        auto *busy = new QProgressBar(this);
        busy->setObjectName(QStringLiteral("PB_Wait"));
        busy->setRange(0, 0);   // no measure of progress: a busy bar
        busy->setTextVisible(false);
        busy->setMinimumWidth(320);
        layout->addWidget(busy);
        m_elapsed = new QLabel(this);
        m_elapsed->setObjectName(QStringLiteral("L_Elapsed"));
        layout->addWidget(m_elapsed);
        showElapsed(0);
        setFixedSize(sizeHint());
    }

    void showElapsed(qint64 ms)
    {
        m_elapsed->setText(m_elapsedText.arg(minutesAndSeconds(ms), m_bound));
    }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    QString m_elapsedText;
    QString m_bound;
    QLabel *m_elapsed = nullptr;
};

// Why `program` could not be started, in the user's words where the file itself tells, else the
// system's.
QString startFailure(const QString &program, const QProcess &process, const LangTable *texts)
{
    const QFileInfo file(program);
    if (file.isAbsolute()) {
        if (!file.exists())
            return langText(texts, Msg_No_Such_Program);
        if (file.isDir())
            return langText(texts, Msg_Program_Is_Folder);
        if (!file.isExecutable())
            return langText(texts, Msg_Program_Not_Executable);
    }
    return process.errorString();
}

// The flasher's process object outlives the wait and, when the configurator quits first, the
// configurator: never freeing it is what keeps the flasher running.
void markIntendedLeak(QProcess *process)
{
#ifdef RV318_LEAK_CHECKER
    __lsan_ignore_object(process);
#else
    Q_UNUSED(process);
#endif
}

} // namespace

ProgramRun Start_Program(const QString &NomeSW, const QStringList &Parameter, ProgramWindow tipo, int waitBoundMs,
                         QWidget *parent, const LangTable *texts)
{
    ProgramRun run;
    if (NomeSW.isEmpty()) {
        run.error = langText(texts, Msg_No_Such_Program);
        return run;
    }
    // The process object lives on the heap and is never destroyed while the program runs:
    // QProcess's destructor kills its program, and a flasher stopped halfway through a transfer
    // can leave the device without firmware. A program that ends within the wait is deleted
    // with its exit status read. One still running when the wait ends keeps its process object,
    // which deletes itself when the program ends; it has no parent, so when the configurator
    // ends first nothing destroys it and the program goes on running on its own. No pipe joins
    // the two (the program writes to the configurator's own output and reads nothing), so the
    // program never stalls on a full pipe nor fails writing to one whose reader has gone.
    auto *process = new QProcess;
    process->setProgram(NomeSW);
    process->setArguments(Parameter);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const QFileInfo program(NomeSW);
    if (program.isAbsolute())
        process->setWorkingDirectory(program.absolutePath());
#ifdef Q_OS_WIN
    process->setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = tipo == ProgramWindow::Hidden ? SW_HIDE : SW_SHOWNORMAL;
    });
#else
    Q_UNUSED(tipo);
#endif

    QElapsedTimer clock;
    bool ended = false;
    bool failedToStart = false;
    // Declared after what its handlers write: it goes first, and its connections with it.
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, [&](int exitCode, QProcess::ExitStatus status) {
        ended = true;
        run.exitCode = exitCode;
        run.crashed = status == QProcess::CrashExit;
        loop.quit();
    });
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });

    clock.start();
    process->start();
    // The start itself is brief (the program is found and loaded); its failure is known here.
    process->waitForStarted(10000);
    if (failedToStart || (!ended && process->state() == QProcess::NotRunning)) {
        run.error = startFailure(NomeSW, *process, texts);
        delete process;
        return run;
    }
    run.started = true;

    if (!ended) {
        if (!parent)
            parent = QApplication::activeWindow();
        ProgramWaitDialog wait(parent, program.fileName(), waitBoundMs, texts);
        QTimer bound;
        bound.setSingleShot(true);
        bound.setTimerType(Qt::PreciseTimer);   // a coarse timer may end the wait 5 % early
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(int(std::max<qint64>(0, waitBoundMs - clock.elapsed())));
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &wait, [&] { wait.showElapsed(clock.elapsed()); });
        tick.start(250);
        wait.show();
        loop.exec();
        wait.hide();
    }
    run.waitedMs = clock.elapsed();

    if (failedToStart) {   // the start was still under way when the wait began, and failed
        run.started = false;
        run.error = startFailure(NomeSW, *process, texts);
        delete process;
        return run;
    }
    run.finished = ended;
    if (ended) {
        process->deleteLater();
    } else {
        // Left alive on purpose (see above): a leak checker is told so.
        markIntendedLeak(process);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                process->deleteLater();
        });
    }
    return run;
}

} // namespace rv318
