// The property sheets as the user opens them, offscreen: document information, page setup and the program options,
// each from its command to the first paint of its first page, against a median of 150 ms. Prints the median and the
// 95th percentile of each.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/command_route.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/framework/framed_sheet.h"
#include "foundation/command_ids.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 30;
constexpr int kWaitLimitMs = 2000;
constexpr double kMedianLimitMs = 150.0;

// Waits for the first paint of the sheet's first page; the time since the clock started, or -1.
double TimeToPaint(CZJPropertySheet& sheet, const QElapsedTimer& clock) {
    QWidget* page = sheet.GetPage(sheet.GetActiveIndex());
    if (!page)
        return -1;
    return ShowUntilFirstPaint(sheet, clock, kWaitLimitMs, page);
}

CPSheetFramed* OpenFramedSheet() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->GetSheet() && frame->isVisible())
            return frame->GetSheet();
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("property_sheets_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(
        argc > 0 ? argv[0] : "property_sheets_bench",
        folders.WriteDocument("sheets.tex",
                              "\\documentclass{article}\n\\begin{document}\nA line of text.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();
    view->setFocus();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    std::vector<double> samples;
    bool failed = false;
    // A modal sheet's first sight ends its round; Cancel changes nothing.
    SetModalAnswerer([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CZJPropertySheet*>(&dialog);
        const double time = sheet ? TimeToPaint(*sheet, clock) : -1;
        failed = failed || time < 0;
        samples.push_back(time);
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    const struct {
        const char* name;
        unsigned command;
    } sheets[] = {{"document information", ID_DOCUMENT_INFO},
                  {"page setup", ID_FILE_PAGE_SETUP},
                  {"program options", ID_USER_SETUP}};
    bool fast = true;
    for (const auto& each : sheets) {
        samples.clear();
        for (int round = 0; round < kRounds; ++round) {
            clock.start();
            if (!program.App().GetCommandRoute().Execute(each.command)) {
                failed = true;
                break;
            }
            // The page setup sheet is modeless: it stands in its own frame once the command returns.
            if (CPSheetFramed* framed = OpenFramedSheet()) {
                const double time = TimeToPaint(*framed, clock);
                failed = failed || time < 0;
                samples.push_back(time);
                framed->reject();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        if (failed || samples.size() != static_cast<size_t>(kRounds)) {
            SetModalAnswerer(nullptr);
            return Fail(each.name);
        }
        const double median = Median(samples);
        std::printf("%s sheet, command to first page painted: median %.1f ms, 95th percentile %.1f ms "
                    "(limit: median %.0f ms)\n",
                    each.name, median, Percentile95(samples), kMedianLimitMs);
        fast = fast && median < kMedianLimitMs;
    }
    SetModalAnswerer(nullptr);
    return fast ? 0 : 1;
}
