#pragma once

#include "foundation/path_name.h"
#include "typeset/typeset_request.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <memory>

// One pass of an outside TeX program: its argument list handed to it as it stands (no shell), a bare program name
// found on PATH, the work folder as its current folder, its standard input at end of file. It runs in a process
// group of its own, so that stopping it stops whatever it started too. Its output is read as it comes.
class CTypesetProcess : public QObject {
public:
    CTypesetProcess();
    // A program still running is stopped.
    ~CTypesetProcess() override;

    // False with the error number (ENOENT a program that is not found, EACCES one that is no executable file) when
    // the program could not be started.
    bool Start(const CTypesetCommand& command, const CPathName& folder, const QProcessEnvironment& environment,
               int& error);
    bool IsRunning() const;
    // SIGTERM to the program's group now and SIGKILL to what is left of it 2 seconds later.
    void Stop();

    // Called once when the program has ended: a normal exit with its status, or not (a signal).
    std::function<void(bool normalExit, int exitCode)> onFinished;
    // Called with each complete line of output, standard output and error together.
    std::function<void(const QString& line)> onLine;

private:
    void ReadOutput();

    std::unique_ptr<QProcess> m_process;
    QByteArray m_partialLine;
    qint64 m_group = 0;
};

// The program of a command line: a name without a slash found on PATH, else the path as it stands; empty when no
// such program is found or no such file exists.
QString ResolveTypesetProgram(const CCharString& program);
// Starts a previewer or print driver detached: in a session of its own, it outlives this one. False with the error
// number. While this program runs the viewer is watched: its end with a non-zero exit status (a desktop opener that
// finds no program for the file) calls `onFailure` with the status and the last line of its output.
bool StartTypesetViewer(const CTypesetCommand& command, const CPathName& folder, int& error,
                        std::function<void(int exitCode, const QString& lastLine)> onFailure = {});
// The environment of the TeX programs: the folders listed first on TEXINPUTS, BIBINPUTS and BSTINPUTS (the
// programs' own search path after them).
QProcessEnvironment TypesetEnvironment(const CPathName& documentFolder, const CCharString& bibFolder,
                                       const CCharString& bibStyleFolder);
