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
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#  include <windows.h>
#else
#  include <QFile>
#  include <cerrno>
#  include <csignal>
#  include <sys/types.h>
#endif

namespace rv318 {

namespace {

// A "please wait" box that the user cannot close: the wait ends it, not the user.
class PleaseWaitDialog final : public QDialog {
public:
    PleaseWaitDialog(QWidget *parent, const QString &program, const LangTable *texts) : QDialog(parent)
    {
        auto text = [texts](int entry) { return texts ? texts->text(entry) : builtinLangText(entry); };
        setWindowTitle(text(Msg_Please_Wait_Caption));
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
        setModal(true);
        setWindowModality(Qt::ApplicationModal);
        applyWindowLook(this);
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(text(Msg_Please_Wait).arg(program), this);
        label->setObjectName(QStringLiteral("L_Wait"));
        layout->addWidget(label);
    }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Watches a detached process by its id; the process is not our child, so it cannot be waited for.
class ProcessWatch {
public:
    explicit ProcessWatch(qint64 pid)
    {
#ifdef Q_OS_WIN
        m_handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
#else
        m_pid = static_cast<pid_t>(pid);
#endif
    }
    ~ProcessWatch()
    {
#ifdef Q_OS_WIN
        if (m_handle)
            CloseHandle(m_handle);
#endif
    }
    ProcessWatch(const ProcessWatch &) = delete;
    ProcessWatch &operator=(const ProcessWatch &) = delete;

    bool running() const
    {
#ifdef Q_OS_WIN
        return m_handle && WaitForSingleObject(m_handle, 0) == WAIT_TIMEOUT;
#else
        if (::kill(m_pid, 0) != 0 && errno == ESRCH)
            return false;
#  ifdef Q_OS_LINUX
        // A finished process that nobody has reaped yet still answers kill(); its state is 'Z'.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
                return false;
        }
#  endif
        return true;
#endif
    }

private:
#ifdef Q_OS_WIN
    HANDLE m_handle = nullptr;
#else
    pid_t m_pid = 0;
#endif
};

} // namespace

bool Start_Program(const QString &NomeSW, const QStringList &Parameter, ProgramWindow tipo, int waitBoundMs, QWidget *parent,
                   const LangTable *texts)
{
    if (NomeSW.isEmpty())
        return false;
    QProcess process;
    process.setProgram(NomeSW);
    process.setArguments(Parameter);
    const QFileInfo program(NomeSW);
    if (program.isAbsolute())
        process.setWorkingDirectory(program.absolutePath());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = tipo == ProgramWindow::Hidden ? SW_HIDE : SW_SHOWNORMAL;
    });
#else
    Q_UNUSED(tipo);
#endif
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return false;

    QElapsedTimer started;
    started.start();
    ProcessWatch watch(pid);
    if (!watch.running())
        return true;

    if (!parent)
        parent = QApplication::activeWindow();
    PleaseWaitDialog wait(parent, program.fileName(), texts);
    wait.show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!watch.running() || started.elapsed() >= waitBoundMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    wait.hide();
    return true;
}

} // namespace rv318
