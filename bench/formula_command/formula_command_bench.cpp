#include "formula_command_bench.h"

#include "../window/bench_display.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/frame_clock.h"
#include "../window/message_boxes.h"

#include "app/command_route.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "foundation/command_ids.h"
#include "foundation/path_name.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CFrameClock::Clock;

constexpr auto kFrameLimit = 10s;

const char* g_name = "";

int Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", g_name, what);
    return 1;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The formula selected as a user selects it: from the start of the document, past the words, then shift+Right.
void SelectFormula(QWidget& frame, const FormulaCommandBench& bench) {
    QTest::keyClick(frame.windowHandle(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < bench.charactersBefore; ++i)
        QTest::keyClick(frame.windowHandle(), Qt::Key_Right);
    for (int i = 0; i < bench.formulaSteps; ++i)
        QTest::keyClick(frame.windowHandle(), Qt::Key_Right, Qt::ShiftModifier);
}

bool Contains(const std::string& path, const char* text) {
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

// The command through the menu's route: the milliseconds to the frame that shows its result; negative when no frame
// came, a message was shown, or the document did not change.
double TimeCommand(CTesvikApp& app, unsigned command, CTesvikDoc& document, CFrameClock& clock,
                   const bool& messageShown) {
    const auto since = Clock::now();
    app.GetCommandRoute().Execute(command);
    const auto shown = clock.WaitForFrame(since, kFrameLimit);
    if (!shown || messageShown || !document.IsContentModified()) {
        std::fprintf(stderr, "%s: frame %d, message %d, changed %d\n", g_name, shown ? 1 : 0, messageShown ? 1 : 0,
                     document.IsContentModified() ? 1 : 0);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(*shown - since).count();
}

} // namespace

int RunFormulaCommandBench(int argc, char** argv, const FormulaCommandBench& bench) {
    g_name = bench.name;
    std::unique_ptr<VirtualDisplay> display;
    if (!UseXDisplay(display))
        return Fail("no X server could be started (is Xvfb installed?)");
    BenchFolders folders(bench.name);
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    // Started as `tesvik FILE.tex`, beside the program's resources, filters, kernel library and Giac child; the
    // engine is the one of the settings' default.
    const std::string path = folders.WriteDocument(bench.file, bench.document);
    BenchProgram program(argc > 0 ? argv[0] : bench.name, path, RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    // A message box is a failed run: its text is printed and it is closed.
    bool messageShown = false;
    ReportMessageBoxes(g_name, messageShown);
    CTesvikView* view = &program.View();
    CTesvikApp& app = program.App();
    CTesvikDoc* document = app.GetDocTemplate()->GetDocuments().front();
    int status = 0;
    {
        CFrameClock clock(*view);
        QWidget* frame = view->window();
        frame->activateWindow();
        if (!clock.WaitForFrame(Clock::now() - 1s, kFrameLimit) || !QTest::qWaitForWindowActive(frame))
            return Fail("the window was not shown");
        // The first run starts the engine; it is not counted, and its result is checked in the saved file.
        SelectFormula(*frame, bench);
        if (TimeCommand(app, bench.command, *document, clock, messageShown) < 0)
            status = Fail("the first result was not shown");
        else if (!document->OnSaveDocument(CPathName(path.c_str())) || !Contains(path, bench.savedMark))
            status = Fail("the saved document lacks the first result");
        std::vector<double> samples;
        for (int k = 0; k < bench.runs && status == 0; ++k) {
            app.GetCommandRoute().Execute(ID_EDIT_UNDO);
            QCoreApplication::processEvents();
            SelectFormula(*frame, bench);
            const double taken = TimeCommand(app, bench.command, *document, clock, messageShown);
            if (taken < 0)
                status = Fail("a result was not shown");
            samples.push_back(taken);
        }
        if (status == 0) {
            std::sort(samples.begin(), samples.end());
            std::printf("%s: median %.0f ms, p95 %.0f ms\n", bench.label, Percentile(samples, 0.5),
                        Percentile(samples, 0.95));
        }
    }
    SetModalAnswerer(nullptr);
    return status;
}
