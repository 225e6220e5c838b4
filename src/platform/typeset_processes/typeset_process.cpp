/*
 * Runs outside programs in two ways. A TeX pass is a QProcess whose signals feed its output, cut
 * into lines, to one callback and its end to another, so the caller needs a running event loop
 * after a successful start; a viewer is handed to the watch, which starts it detached. Both
 * resolve the program first and report ENOENT when there is none. The environment for a pass is
 * built separately and passed in by the caller.
 */
#include "platform/typeset_processes/typeset_process.h"

#include "platform/code_pages/file_name_bytes.h"
#include "platform/typeset_processes/viewer_watch.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// How long a stopped program's group has to end before it is killed.
constexpr int kKillDelayMs = 2000;

// A negative process id makes kill address a whole group. Ids 0 and 1 are refused, as 0 would
// signal this program's own group and -1 every process it may signal.
void SignalGroup(qint64 group, int signal) {
    if (group > 1)
        ::kill(static_cast<pid_t>(-group), signal);
}

} // namespace

QString ResolveTypesetProgram(const CCharString& program) {
    const QString name = FileNameString(program);
    if (name.isEmpty())
        return QString();
    if (!name.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(name);
    return QFileInfo::exists(name) ? name : QString();
}

CTypesetProcess::CTypesetProcess() = default;

CTypesetProcess::~CTypesetProcess() {
    if (!IsRunning())
        return;
    Stop();
    // Nobody waits for the stopped program: its process object goes once it has ended.
    QProcess* process = m_process.release();
    // The handlers connected in Start capture this object, so they must be cut off before it goes
    // while the process lives on.
    QObject::disconnect(process, nullptr, this, nullptr);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

bool CTypesetProcess::Start(const CTypesetCommand& command, const CPathName& folder,
                            const QProcessEnvironment& environment, int& error) {
    const QString program = command.m_arguments.empty() ? QString() : ResolveTypesetProgram(command.m_arguments[0]);
    if (program.isEmpty()) {
        error = ENOENT;
        return false;
    }
    QStringList arguments;
    for (size_t i = 1; i < command.m_arguments.size(); ++i)
        arguments.append(FileNameString(command.m_arguments[i]));
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(FileNameString(folder.GetOsText()));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before the program is executed. The new group takes the child's process id
    // as its own id, which is why m_group can be filled from processId() below.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    QObject::connect(m_process.get(), &QProcess::readyRead, this, [this] { ReadOutput(); });
    // Output still unread is taken first and a last line without a newline is handed on, so that
    // onFinished comes after every line.
    QObject::connect(m_process.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ReadOutput();
        if (!m_partialLine.isEmpty() && onLine)
            onLine(QString::fromLocal8Bit(m_partialLine));
        m_partialLine.clear();
        if (onFinished)
            onFinished(status == QProcess::NormalExit, exitCode);
    });
    m_process->start();
    // Blocks until the program runs or has failed to, so that a failure is returned here through
    // the error number.
    if (!m_process->waitForStarted()) {
        error = m_process->error() == QProcess::FailedToStart ? EACCES : ENOEXEC;
        m_process.reset();
        return false;
    }
    m_group = m_process->processId();
    return true;
}

bool CTypesetProcess::IsRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

void CTypesetProcess::Stop() {
    if (!IsRunning())
        return;
    SignalGroup(m_group, SIGTERM);
    // What the program started may outlive it; the group is killed whatever is left of it then.
    const qint64 group = m_group;
    // The timer holds a copy of the group's id and not this object, so the kill still comes when
    // the object is destroyed within the delay.
    QTimer::singleShot(kKillDelayMs, [group] { SignalGroup(group, SIGKILL); });
}

void CTypesetProcess::ReadOutput() {
    m_partialLine += m_process->readAll();
    // A chunk may end in the middle of a line: "ab\ncd" gives the line "ab" and keeps "cd" until
    // more output or the end of the program completes it.
    for (qsizetype end = m_partialLine.indexOf('\n'); end >= 0; end = m_partialLine.indexOf('\n')) {
        const QByteArray line = m_partialLine.left(end);
        m_partialLine.remove(0, end + 1);
        if (onLine)
            onLine(QString::fromLocal8Bit(line).trimmed());
    }
}

bool StartTypesetViewer(const CTypesetCommand& command, const CPathName& folder, int& error,
                        std::function<void(int exitCode, const QString& lastLine)> onFailure) {
    const QString program = command.m_arguments.empty() ? QString() : ResolveTypesetProgram(command.m_arguments[0]);
    if (program.isEmpty()) {
        error = ENOENT;
        return false;
    }
    // The resolved path comes first, since the watch executes it without searching PATH.
    std::vector<QByteArray> arguments{QFile::encodeName(program)};
    for (size_t i = 1; i < command.m_arguments.size(); ++i)
        arguments.push_back(QFile::encodeName(FileNameString(command.m_arguments[i])));
    return CViewerWatch::Start(arguments, QFile::encodeName(FileNameString(folder.GetOsText())), error,
                               std::move(onFailure));
}

QProcessEnvironment TypesetEnvironment(const CPathName& documentFolder, const CCharString& bibFolder,
                                       const CCharString& bibStyleFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = documentFolder.IsEmpty() ? QString() : FileNameString(documentFolder.GetOsText());
    // With the folder "/d", the extra folder "/b" and the variable unset the value is "/d:/b:";
    // with "/x" set before, it is "/d:/b:/x:". With neither folder given the variable stays as it
    // was.
    const auto put = [&](const char* name, const CCharString& extra) {
        QStringList list;
        if (!folder.isEmpty())
            list.append(folder);
        if (!extra.IsEmpty())
            list.append(FileNameString(extra));
        if (list.isEmpty())
            return;
        // The empty last entry stands for the program's own search path; what the user set comes before it.
        const QString before = environment.value(QLatin1String(name));
        list.append(before);
        if (!before.isEmpty() && !before.endsWith(QLatin1Char(':')))
            list.append(QString());
        environment.insert(QLatin1String(name), list.join(QLatin1Char(':')));
    };
    put("TEXINPUTS", CCharString());
    put("BIBINPUTS", bibFolder);
    put("BSTINPUTS", bibStyleFolder);
    return environment;
}
