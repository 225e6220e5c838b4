// The compute menu's panels as the user opens them, offscreen, with the Maple engine over Giac beside the program:
// from the menu command (or the compute road's request) to the panel shown with its math pane holding the keyboard,
// against a 95th percentile of 100 ms. Prints the median and the 95th percentile of each panel and of all.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/framework/dlg_view.h"
#include "editing/range_compute.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/document_host.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kWaitLimitMs = 2000;

// The framed panel that is open, or null.
CDlgView* OpenPanel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CDlgFrameWnd*>(widget); frame && frame->IsLive() && frame->isVisible())
            return frame->GetDialog();
    return nullptr;
}

// Runs events until the panel is shown with its pane focused (a panel whose pane is hidden, such as fill matrix
// with a kind that needs no expression: with a field of its own focused); false when that does not come in time.
bool WaitForFocusedPane() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitLimitMs) {
        QCoreApplication::processEvents();
        CDlgView* panel = OpenPanel();
        CTesvikView* pane = panel ? panel->Panes().GetPaneView(0) : nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (pane && (pane->isVisible() ? focus == pane : focus && panel->isAncestorOf(focus)))
            return true;
    }
    return false;
}

// The offscreen platform cannot raise windows and says so at every panel; other messages go out as usual.
void DropRaiseNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support raise()")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void ClosePanel() {
    if (CDlgView* panel = OpenPanel())
        panel->Close(true);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Opening {
    const char* name;
    unsigned command; // 0: the request below
    int request;
};

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("compute_panels_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(DropRaiseNotices);
    BenchProgram program(
        argc > 0 ? argv[0] : "compute_panels_bench",
        folders.WriteDocument("panels.tex",
                              "\\documentclass{article}\n\\begin{document}\n$x^{2}y+xy+x$\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    int status = 0;
    CTesvikView* view = &program.View();
    SettingsOf(view->GetDocumentEngine())
        ->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, CCasSession::ENGINE_MAPLE, SETTINGS_LEVEL_USER);
    if (!program.App().SelectEngine(CCasSession::ENGINE_MAPLE)) {
        status = Fail("the Maple engine did not start");
    } else {
        const Opening openings[] = {
            {"power series", 7011, 0},       {"iterate", 7006, 0},
            {"change of variable", 7003, 0}, {"fill matrix", 7001, 0},
            {"vector basis", 7012, 0},       {"definitions", 7007, 0},
            {"engine function", 7088, 0},    {"collect's variable", 0, REQUEST_POLYNOMIAL_VARIABLES},
        };
        std::vector<double> all;
        for (const Opening& opening : openings) {
            std::vector<double> times;
            for (int round = 0; round < kRounds && status == 0; ++round) {
                QApplication::setActiveWindow(view->window());
                view->setFocus();
                QCoreApplication::processEvents();
                const auto start = BenchClock::now();
                if (opening.command != 0) {
                    view->GetCommands().Run(opening.command);
                } else {
                    CCommandMessage request(opening.request, view->GetDocumentEngine());
                    request.SetUnsigned(4, 20062);
                    view->ExecuteRequest(request);
                }
                if (!WaitForFocusedPane()) {
                    std::fprintf(stderr, "compute_panels_bench: %s: ", opening.name);
                    status = Fail("the panel did not show with its pane focused");
                }
                times.push_back(Milliseconds(BenchClock::now() - start));
                ClosePanel();
            }
            if (status != 0)
                break;
            all.insert(all.end(), times.begin(), times.end());
            std::printf("%-20s median %.1f ms, p95 %.1f ms\n", opening.name, Median(times), Percentile95(times));
        }
        if (status == 0)
            std::printf("command to panel with its pane focused: median %.1f ms, p95 %.1f ms (target p95 100 ms)\n",
                        Median(all), Percentile95(all));
        program.App().SelectEngine(CCasSession::ENGINE_NONE);
    }
    return status;
}
