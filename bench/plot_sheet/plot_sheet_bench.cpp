// The plot properties sheet as a plot frame's properties request opens it, offscreen: from the request to the first
// paint of its first page, against a median of 200 ms; Cancel ends each round. Prints the median and the 95th
// percentile.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/tesvik_app.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/framework/framed_sheet.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "graphics/frames/frame_placement.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "storage/document_host.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kWaitLimitMs = 2000;
constexpr double kSheetLimitMs = 200.0;

// The frame record a plot frame of x^2 hands over with its request.
std::unique_ptr<CFramePlacement> MakeRecord(CTesvikView& view) {
    auto record = std::make_unique<CFramePlacement>(nullptr, CFramePlacement::KIND_PLOT, nullptr);
    record->SetPlacementLetters("i");
    record->m_width = 216 << 16;
    record->m_height = 144 << 16;
    record->m_unit = 1;
    // The names of the plot's choices come from the program's resource library, as in a frame the program makes.
    record->m_plot =
        std::make_unique<CPlotRecord>(nullptr, nullptr, nullptr, ResourcesOf(AppServicesOf(view.GetDocumentEngine())));
    record->m_plot->SetPlotType(PT_RECTANGULAR_2D);
    record->m_plot->AddItemFromLatex(view.GetDocumentEngine(), "$x^{2}$", 7, nullptr);
    record->m_plot->InitDefaults(view.GetDocumentEngine(), PT_RECTANGULAR_2D);
    return record;
}

CPSheetFramed* OpenSheet() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->IsLive())
            return frame->GetSheet();
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("plot_sheet_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(
        argc > 0 ? argv[0] : "plot_sheet_bench",
        folders.WriteDocument(
            "plot.tex", "\\documentclass{article}\n\\begin{document}\nThe square $x^{2}$ here.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();

    QElapsedTimer clock;
    std::vector<double> samples;
    bool missed = false;
    // The answers go to a document without the frame: the records stay the benchmark's.
    std::vector<std::unique_ptr<CFramePlacement>> records;
    for (int round = 0; round < kRounds && !missed; ++round) {
        records.push_back(MakeRecord(*view));
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetPointer(1, records.back().get());
        clock.start();
        view->ExecuteRequest(request);
        CPSheetFramed* sheet = OpenSheet();
        QWidget* page = sheet ? sheet->GetPage(sheet->GetActiveIndex()) : nullptr;
        if (!page || !sheet->GetHostFrame()) {
            missed = true;
            break;
        }
        const double time = ShowUntilFirstPaint(*sheet->GetHostFrame(), clock, kWaitLimitMs, page);
        missed = time < 0;
        samples.push_back(time);
        sheet->CancelAll();
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (missed || samples.size() != static_cast<size_t>(kRounds))
        return Fail("the sheet did not paint for every request");
    const double median = Median(samples);
    std::printf("plot properties sheet, request to first page painted: median %.2f ms, 95th percentile %.2f ms "
                "(limit: median %.0f ms)\n",
                median, Percentile95(samples), kSheetLimitMs);
    return median < kSheetLimitMs ? 0 : 1;
}
