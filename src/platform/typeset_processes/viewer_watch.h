#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <sys/types.h>
#include <vector>

// A previewer or print driver started in a session of its own, which may outlive this program. While this program
// runs the watch polls it for its end, so that it leaves no zombie and its failure reaches the user: an exit with a
// non-zero status calls the failure handler with the status and the last line the program wrote. The program's
// output goes to an unlinked file rather than a pipe, so that it never blocks on a full pipe nor dies writing to a
// closed one once this program has ended.
class CViewerWatch : public QObject {
public:
    using FailureHandler = std::function<void(int exitCode, const QString& lastLine)>;

    // Starts the program (the first argument is its path) in the folder, its input at end of file, and watches it
    // for the application's life; false with the error number when it could not be started.
    static bool Start(const std::vector<QByteArray>& arguments, const QByteArray& folder, int& error,
                      FailureHandler onFailure);
    ~CViewerWatch() override;

private:
    CViewerWatch(pid_t process, int output, FailureHandler onFailure);
    void Poll();
    // The last line of the output that is not blank.
    QString LastLine() const;

    pid_t m_process;
    int m_output;
    FailureHandler m_onFailure;
    QTimer m_timer;
};
