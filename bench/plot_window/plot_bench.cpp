// Compute > Plot 2D > Rectangular in the program's real window on an X server, with the Maple engine over Giac beside
// the program: a document holding $x^{2}$, the formula selected with the keyboard and plotted through the menu's
// command, again and again (each plot frame taken out again with Undo). Prints the time from the command to the
// frame that shows the plot (median and 95th percentile), after one plot that starts the engine.

#include "../window/bench_arguments.h"
#include "../window/bench_display.h"
#include "../window/bench_folders.h"
#include "../window/frame_clock.h"

#include "app/command_route.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "foundation/command_ids.h"
#include "foundation/path_name.h"
#include "platform/modal/modal_seam.h"
#include "view/document_view_factory.h"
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

constexpr int kPlots = 50;
constexpr auto kFrameLimit = 10s;
constexpr unsigned kPlotCommand = 7078;
// "The square " before the formula, and the steps over it: x, into the superscript and past its 2.
constexpr int kCharactersBefore = 11;
constexpr int kFormulaSteps = 3;
// The plot frame's block in the saved document.
const char kPlotBlock[] = "type \"MAPLEPLOT\";";

int Fail(const char* what) {
    std::fprintf(stderr, "plot_bench: %s\n", what);
    return 1;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The formula selected as a user selects it: from the start of the document, past the words, then shift+Right.
void SelectFormula(QWidget& frame) {
    QTest::keyClick(frame.windowHandle(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < kCharactersBefore; ++i)
        QTest::keyClick(frame.windowHandle(), Qt::Key_Right);
    for (int i = 0; i < kFormulaSteps; ++i)
        QTest::keyClick(frame.windowHandle(), Qt::Key_Right, Qt::ShiftModifier);
}

bool Contains(const std::string& path, const char* text) {
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

// Plot through the menu's command: the milliseconds to the frame that shows the plot; negative when no frame came, a
// message was shown, or the document did not change.
double TimePlot(CTesvikApp& app, CTesvikDoc& document, CFrameClock& clock, const bool& messageShown) {
    const auto since = Clock::now();
    app.GetCommandRoute().Execute(kPlotCommand);
    const auto shown = clock.WaitForFrame(since, kFrameLimit);
    if (!shown || messageShown || !document.IsContentModified()) {
        std::fprintf(stderr, "plot_bench: frame %d, message %d, changed %d\n", shown ? 1 : 0, messageShown ? 1 : 0,
                     document.IsContentModified() ? 1 : 0);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(*shown - since).count();
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<VirtualDisplay> display;
    if (!UseXDisplay(display))
        return Fail("no X server could be started (is Xvfb installed?)");
    BenchFolders folders("plot_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    const std::string path = folders.Path("docs/square.tex");
    std::ofstream(path) << "\\documentclass{article}\n\\begin{document}\nThe square $x^{2}$ here.\n\\end{document}\n";

    // Started as `tesvik FILE.tex`, beside the program's resources, filters, kernel library and Giac child; the
    // engine is the one of the settings' default.
    BenchArguments arguments({argc > 0 ? argv[0] : "plot_bench", path});
    CTesvikApp app(arguments.Count(), arguments.Values());
    app.SetViewFactory(MakeDocumentViewFactory());
    RegisterDialogs(app.GetDialogs());
    if (!app.InitInstance())
        return Fail("the program did not start");
    // A message box is a failed plot: it is noted and closed.
    bool messageShown = false;
    SetModalAnswerer([&messageShown](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            std::fprintf(stderr, "plot_bench: message %s\n", label->text().toUtf8().constData());
        messageShown = true;
        return static_cast<int>(QDialog::Rejected);
    });
    const auto& documents = app.GetDocTemplate()->GetDocuments();
    CTesvikDoc* document = documents.empty() ? nullptr : documents.front();
    CDocumentView* documentView = document ? document->FirstView() : nullptr;
    auto* view = documentView ? dynamic_cast<CTesvikView*>(documentView->GetWidget()) : nullptr;
    if (!view)
        return Fail("the document did not open in a view");
    int status = 0;
    {
        CFrameClock clock(*view);
        QWidget* frame = view->window();
        frame->activateWindow();
        if (!clock.WaitForFrame(Clock::now() - 1s, kFrameLimit) || !QTest::qWaitForWindowActive(frame))
            return Fail("the window was not shown");
        // The first plot starts the engine; it is not counted, and its frame is checked in the saved file.
        SelectFormula(*frame);
        if (TimePlot(app, *document, clock, messageShown) < 0)
            status = Fail("the first plot was not shown");
        else if (!document->OnSaveDocument(CPathName(path.c_str())) || !Contains(path, kPlotBlock))
            status = Fail("the saved document lacks the plot");
        std::vector<double> samples;
        for (int k = 0; k < kPlots && status == 0; ++k) {
            app.GetCommandRoute().Execute(ID_EDIT_UNDO);
            QCoreApplication::processEvents();
            SelectFormula(*frame);
            const double taken = TimePlot(app, *document, clock, messageShown);
            if (taken < 0)
                status = Fail("a plot was not shown");
            samples.push_back(taken);
        }
        if (status == 0) {
            std::sort(samples.begin(), samples.end());
            std::printf("plot: median %.0f ms, p95 %.0f ms\n", Percentile(samples, 0.5), Percentile(samples, 0.95));
        }
    }
    SetModalAnswerer(nullptr);
    app.ExitInstance();
    return status;
}
