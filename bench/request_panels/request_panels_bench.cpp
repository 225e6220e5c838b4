// The request panels and Replace All as the user meets them, offscreen, over the 100-page benchmark document: the
// index entry panel from its request to its first paint (median under 150 ms), and Replace All of a one-letter
// pattern from the button to the report (under 2 s). Prints the medians, the 95th percentile and the matches.

#include "../window/bench_document.h"
#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/tesvik_app.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/edit/replace_dlg.h"
#include "dialogs/framework/dlg_view.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/search_state.h"
#include "storage/document_host.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kRounds = 40;
constexpr int kWaitLimitMs = 2000;
constexpr double kPanelMedianLimitMs = 150.0;
constexpr double kReplaceAllLimitMs = 2000.0;

// The message boxes of the run answered at once: No to a question, the report kept.
class CQuietPresenter : public CMessageBoxPresenter {
public:
    MessageButton Present(const CMessageBox& box) override {
        last = box.m_text;
        return BUTTON_NO;
    }
    void Beep() override {}

    CCharString last;
};

// The framed dialog that opened last, or null.
CDlgView* LastFramedDialog() {
    CDlgView* last = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CDlgFrameWnd*>(widget); frame && frame->IsLive() && frame->isVisible())
            last = frame->GetDialog();
    return last;
}

void LetClosedGo() {
    QCoreApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Request to first paint of the index entry panel, each round closed again.
bool TimePanel(CTesvikView& view, std::vector<double>& samples) {
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        CCommandMessage request(CMD_INDEX_ENTRY_PROPERTIES, view.GetDocumentEngine());
        request.SetUnsigned(0, 1);
        request.SetString(2, "apple");
        clock.start();
        view.ExecuteRequest(request);
        CDlgView* panel = LastFramedDialog();
        if (!panel)
            return false;
        CFirstPaint paint;
        panel->installEventFilter(&paint);
        while (!paint.painted && clock.elapsed() < kWaitLimitMs)
            QCoreApplication::processEvents();
        if (!paint.painted)
            return false;
        samples.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        panel->removeEventFilter(&paint);
        panel->DestroyFramed();
        LetClosedGo();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("request_panels_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(argc > 0 ? argv[0] : "request_panels_bench",
                         folders.WriteDocument("pages.tex", MakeBenchDocument(kPages)), RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();
    CQuietPresenter presenter;
    // The program's message service, which the document's work reports through.
    CMessageService& messages = *MessageServiceOf(view->GetDocumentEngine());
    CMessageBoxPresenter* previous = messages.GetPresenter();
    messages.SetPresenter(&presenter);

    std::vector<double> panel;
    const bool panelsPainted = TimePanel(*view, panel);

    // Replace All from the document's start, as the dialog's button runs it.
    double replaceAll = 0.0;
    int32_t replaced = 0;
    auto* dialog = CReplaceDlg::Open(*view) ? dynamic_cast<CReplaceDlg*>(LastFramedDialog()) : nullptr;
    if (dialog) {
        LetClosedGo();
        const char* const texts[2] = {"k", "q"};
        for (int n = 0; n < 2; ++n) {
            CCommandMessage paste = dialog->Panes().MessageFor(n, CMD_PASTE);
            paste.SetInt(3, 1);
            paste.SetString(4, CCharString(texts[n]));
            dialog->Panes().SendToPane(n, paste);
        }
        QElapsedTimer clock;
        clock.start();
        dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
        replaceAll = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        replaced = dialog->GetSearchState().m_changedCount;
        dialog->DestroyFramed();
        LetClosedGo();
    }
    messages.SetPresenter(previous);
    if (!panelsPainted || panel.size() != static_cast<size_t>(kRounds))
        return Fail("the panel did not paint for every request");
    if (!dialog)
        return Fail("the replace dialog did not open");
    const double median = Median(panel);
    std::printf("index entry panel, request to first paint: median %.1f ms, 95th percentile %.1f ms (limit: median "
                "%.0f ms)\n",
                median, Percentile95(panel), kPanelMedianLimitMs);
    std::printf("replace all of \"k\" over %d pages: %d replaced in %.0f ms (limit %.0f ms); report: %s\n", kPages,
                static_cast<int>(replaced), replaceAll, kReplaceAllLimitMs, presenter.last.GetString());
    return median < kPanelMedianLimitMs && replaceAll < kReplaceAllLimitMs && replaced > 0 ? 0 : 1;
}
