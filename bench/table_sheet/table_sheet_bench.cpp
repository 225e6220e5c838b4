// The table property sheet as the user opens it, offscreen: from the table's request to the first paint of its first
// page, against a median of 150 ms; and the size preview of a 100 x 100 grid repainted, against a median of 16 ms.
// Prints the medians and the 95th percentiles.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/framework/property_sheet.h"
#include "dialogs/objects/grid_preview.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kWaitLimitMs = 2000;
constexpr double kSheetLimitMs = 150.0;
constexpr double kPreviewLimitMs = 16.0;
constexpr int kPreviewCount = 100;

// A median equal to the limit fails, so a sheet median of exactly 150.0 ms is too slow. The 95th
// percentile is printed but does not decide the result.
bool Report(const char* what, const std::vector<double>& samples, double limit) {
    const double median = Median(samples);
    std::printf("%s: median %.2f ms, 95th percentile %.2f ms (limit: median %.0f ms)\n", what, median,
                Percentile95(samples), limit);
    return median < limit;
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("table_sheet_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    // Qt reads this variable when the application object is constructed, so it has to be set
    // before that.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(
        argc > 0 ? argv[0] : "table_sheet_bench",
        folders.WriteDocument("table.tex",
                              "\\documentclass{article}\n\\begin{document}\nA line of text.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();

    QElapsedTimer clock;
    std::vector<double> sheetSamples;
    bool timedOut = false;
    // The user's first sight of the first page ends each round; Cancel sends nothing.
    SetModalAnswerer([&](QDialog& dialog) {
        // A dialog that is no property sheet, or a sheet without a first page, is rejected without
        // a sample; the count check after the rounds then fails the run.
        auto* sheet = dynamic_cast<CZJPropertySheet*>(&dialog);
        QWidget* page = sheet ? sheet->GetPage(0) : nullptr;
        if (!page)
            return static_cast<int>(QDialog::Rejected);
        const double time = ShowUntilFirstPaint(dialog, clock, kWaitLimitMs, page);
        timedOut = timedOut || time < 0;
        // A negative time means that no paint came within the limit. The elapsed time is stored in
        // its place, so the round still has its sample, and timedOut fails the run later.
        sheetSamples.push_back(time < 0 ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : time);
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    for (int round = 0; round < kRounds; ++round) {
        // One cell of a 3 x 2 table, as the table asks.
        std::array<uint16_t, 4> rect{0, 0, 1, 1};
        std::array<uint16_t, 4> lines{1, 1, 1, 1};
        CCommandMessage request(CMD_TABLE_PROPERTIES, nullptr);
        request.SetUnsigned(0, 1);
        // Two numbers packed into one value, 3 in the high 16 bits and 2 in the low: 196610.
        // Argument 3 packs 2 and 2 the same way, 131074.
        request.SetUnsigned(1, 3 * 65536 + 2);
        request.SetPointer(2, rect.data());
        request.SetUnsigned(3, 2 * 65536 + 2);
        request.SetPointer(4, lines.data());
        request.SetUnsigned(5, 0);
        // Started once the request is filled in, so that building it is not counted. The answerer
        // reads this same clock while ExecuteRequest runs.
        clock.start();
        view->ExecuteRequest(request);
    }
    SetModalAnswerer(nullptr);

    std::vector<double> previewSamples;
    {
        CGridPreview preview(nullptr, 1);
        preview.resize(240, 180);
        preview.SetLimits(kPreviewCount, kPreviewCount);
        preview.SetSize(kPreviewCount, kPreviewCount);
        preview.show();
        // Handles the events of showing the widget before the rounds, so that they do not fall
        // into the first sample.
        QCoreApplication::processEvents();
        for (int round = 0; round < kRounds; ++round) {
            clock.start();
            // repaint() paints before it returns, where update() would only queue a paint event
            // and leave almost nothing to time.
            preview.repaint();
            previewSamples.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    if (timedOut || sheetSamples.size() != static_cast<size_t>(kRounds))
        return Fail("the sheet did not paint for every request");
    // Both reports are made before the results are joined, so a slow sheet does not keep the
    // preview's figures from being printed.
    const bool sheetFast = Report("table sheet, request to first page painted", sheetSamples, kSheetLimitMs);
    const bool previewFast = Report("100 x 100 size preview, repaint", previewSamples, kPreviewLimitMs);
    return sheetFast && previewFast ? 0 : 1;
}
