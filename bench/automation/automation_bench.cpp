// The Application's `Name` read by another process over the session bus: the real program on a bus of its own, this
// program its client. Prints the median and 95th percentile round trip over 1,000 reads; fails above 5 ms median.

#include "automation/editor_on_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/automation-bench-XXXXXX"));
    CEditorOnBus editor(QFile::encodeName(folder.path()).toStdString());
    if (!folder.isValid() || !editor.Start({QStringLiteral("-Automation")})) {
        std::fprintf(stderr, "the program did not come up on the bus\n");
        return 1;
    }
    enum : int { READS = 1000 };
    const QString application_path = QStringLiteral("/Application");
    std::vector<double> times;
    times.reserve(READS);
    for (int i = 0; i < READS; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QVariant name = editor.Get(application_path, APPLICATION_INTERFACE, QStringLiteral("Name"));
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (name.toString() != QStringLiteral("Corvanta")) {
            std::fprintf(stderr, "read %d answered no name\n", i);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[READS / 2];
    std::printf("Name read over the bus: median %.3f ms, 95th percentile %.3f ms over %d reads (limit 5 ms)\n", median,
                times[READS * 95 / 100], READS);
    return median < 5.0 ? 0 : 1;
}
