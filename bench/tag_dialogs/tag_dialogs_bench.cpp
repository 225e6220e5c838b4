// The tag appearance editor as the user opens it, offscreen, over a style of 200 tags more than the article's: from
// the command to the dialog's first paint, against a median of 150 ms; then OK with a changed tag over a document of
// about 100 pages: the change applied and every view laid out again, against 1 s. Prints the medians.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_styles.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/properties/tag_properties_dlg.h"
#include "foundation/command_ids.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kOpenRounds = 20;
constexpr int kOkRounds = 5;
constexpr int kExtraTags = 200;
constexpr int kParagraphs = 800; // about eight paragraphs of this length fill a page
constexpr int kWaitLimitMs = 2000;
constexpr double kOpenLimitMs = 150.0;
constexpr double kOkLimitMs = 1000.0;

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("tag_dialogs_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The article's style with many more tags, in a style folder of the run's own.
    const std::filesystem::path programPath = std::filesystem::absolute(argc > 0 ? argv[0] : "tag_dialogs_bench");
    if (!MakeBenchStyles(folders, programPath, kExtraTags, [](std::ostream& style, int i) {
            style << "Kind=Paragraph\nSize=" << 9 + i % 4 << "\nSpaceBefore=" << i % 7 << "\n";
        }))
        return Fail("the article style was not found beside the program");
    std::string text = "\\documentclass{article}\n\\begin{document}\n";
    for (int i = 0; i < kParagraphs; ++i)
        text += "\nParagraph " + std::to_string(i) +
                " tells how the quiet river carries small boats past the old harbour every morning, while the "
                "fishermen mend their nets and the gulls circle above the market square by the water.\n";
    text += "\n\\end{document}\n";
    BenchProgram program(programPath.string(), folders.WriteDocument("long.tex", text), RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    // The command runs over the active view, as after a click into the document's window.
    CTesvikView* view = &program.View();
    CTesvikDoc* document = program.App().GetDocTemplate()->GetDocuments().front();
    program.App().GetMainFrame()->show();
    QApplication::setActiveWindow(view->window());
    view->setFocus();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    std::vector<double> opened;
    bool timedOut = false;
    CancelModalsAtFirstPaint(clock, opened, timedOut, kWaitLimitMs);
    for (int round = 0; round < kOpenRounds; ++round) {
        clock.start();
        document->GetCommands().Run(ID_TAG_APPEARANCE);
    }

    // OK with the body text's size changed: the confirmation is answered OK, and the round ends once the views have
    // laid the document out again and the events are handled.
    std::vector<double> applied;
    int32_t size = 11;
    SetModalAnswerer([&](QDialog& dialog) {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog))
            return static_cast<int>(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes);
        auto* tags = dynamic_cast<CTagPropertiesDlg*>(&dialog);
        if (tags == nullptr)
            return static_cast<int>(QDialog::Rejected);
        CTagEditSession& session = tags->GetSession();
        session.SelectTag("Body Text");
        session.GetEdit().fontSize = ++size;
        session.GetEdit().fontSizeUnset = 0;
        session.NoteEdit();
        clock.start();
        tags->accept();
        return tags->result();
    });
    for (int round = 0; round < kOkRounds; ++round) {
        document->GetCommands().Run(ID_TAG_APPEARANCE);
        QCoreApplication::processEvents();
        applied.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    SetModalAnswerer(nullptr);
    if (timedOut || opened.size() != static_cast<size_t>(kOpenRounds))
        return Fail("the dialog did not paint for every command");
    const double openMedian = Median(opened);
    const double okMedian = Median(applied);
    std::printf("tag appearance dialog over %d more tags, command to first paint: median %.1f ms (limit %.0f ms)\n",
                kExtraTags, openMedian, kOpenLimitMs);
    std::printf("OK with a changed tag over %d paragraphs, to the views laid out: median %.1f ms (limit %.0f ms)\n",
                kParagraphs, okMedian, kOkLimitMs);
    return openMedian < kOpenLimitMs && okMedian < kOkLimitMs ? 0 : 1;
}
