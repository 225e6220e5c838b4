// The Application's properties read by other processes over the session bus: the real program on a bus of its own,
// this program its clients. Prints the median and 95th percentile round trip of 1,000 `Name` reads by one client
// (fails above 2 ms median), then the time 4 clients at once take for 250 `FullName` reads each (fails unless all
// 1,000 are answered within 30 s).

#include "automation/editor_on_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString APPLICATION_PATH = QStringLiteral("/Application");

// The median round trip of one client's reads of `Name`, in milliseconds; negative when a read went unanswered.
double MedianNameRead(CEditorOnBus& editor, int reads) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(reads));
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QVariant name = editor.Get(APPLICATION_PATH, APPLICATION_INTERFACE, QStringLiteral("Name"));
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (name.toString() != QStringLiteral("Corvanta")) {
            std::fprintf(stderr, "read %d answered no name\n", i);
            return -1.0;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("Name read over the bus: median %.3f ms, 95th percentile %.3f ms over %d reads (limit 2 ms)\n",
                times[times.size() / 2], times[times.size() * 95 / 100], reads);
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/automation-bench-XXXXXX"));
    CEditorOnBus editor(QFile::encodeName(folder.path()).toStdString());
    if (!folder.isValid() || !editor.Start({QStringLiteral("-Automation")})) {
        std::fprintf(stderr, "the program did not come up on the bus\n");
        return 1;
    }
    enum : int { READS = 1000, CLIENTS = 4, CLIENT_READS = 250, CONCURRENT_LIMIT_MS = 30000 };
    const double median = MedianNameRead(editor, READS);

    QElapsedTimer clock;
    clock.start();
    const int answered = CEditorOnBus::ReadAtOnce(editor.GetAddress(), CLIENTS, CLIENT_READS, APPLICATION_PATH,
                                                  APPLICATION_INTERFACE, QStringLiteral("FullName"));
    const qint64 elapsed = clock.elapsed();
    std::printf("FullName read by %d clients at once: %d of %d answered in %lld ms (limit %d ms)\n", CLIENTS, answered,
                CLIENTS * CLIENT_READS, static_cast<long long>(elapsed), CONCURRENT_LIMIT_MS);
    const bool fast = median >= 0.0 && median < 2.0;
    const bool all = answered == CLIENTS * CLIENT_READS && elapsed < CONCURRENT_LIMIT_MS;
    return fast && all ? 0 : 1;
}
