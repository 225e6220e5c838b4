// The program in its real window on an X server: a long LaTeX document opened as `tesvik FILE.tex` opens it, a caret
// placed in its middle by a click, and characters typed there one by one as a fast typist types them. Prints the
// time from each key to the frame that shows it (median and 95th percentile) and the time from start to the first
// painted page. Then the Edit menu's states are taken as the menu does before it shows (median over some showings),
// and the whole document is selected from the menu's command. Then the document itself goes in again at a caret in its
// middle through File > Insert File, its dialog answered with the file: the time to the frame that shows it. Last a
// document that is mathematics throughout opens in
// a second window, a page from its middle is shown, and the whole window is drawn again and again: the time a screen
// of dense mathematics takes to draw.

#include "bench_arguments.h"
#include "bench_display.h"
#include "bench_document.h"
#include "bench_failure.h"
#include "bench_folders.h"
#include "bench_timing.h"
#include "frame_clock.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/auto_subst_table.h"
#include "foundation/command_ids.h"
#include "foundation/path_name.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_content.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CFrameClock::Clock;

constexpr int kPages = 100;
constexpr int kKeys = 200;
// The pause between a frame and the next key: a typist of about fifteen characters a second.
constexpr auto kTypingPause = 50ms;
constexpr auto kFrameLimit = 5s;
const char kTypedText[] = "typing into the middle of a long document ";
// Typed in math: short words, which substitution looks at, of letters that no key holds (every key starts with q).
const char kTypedMath[] = "xy+zab+cde+fgh+ijk+lmn+opr+stu+vw+";
constexpr int kMathPages = 20;
constexpr int kDraws = 50;
// File > Insert File.
constexpr unsigned kInsertFileCommand = 6485;

// The value below which the fraction of the sorted samples lies (nearest rank).
double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Runs the event loop until the time.
void RunUntil(Clock::time_point when) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    if (wait <= 0ms)
        return;
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The menu bar's popup that holds the command; null when none does.
QMenu* PopupWith(QMainWindow& frame, unsigned command) {
    for (QAction* popup : frame.menuBar()->actions()) {
        if (!popup->menu())
            continue;
        for (const QAction* item : popup->menu()->actions()) {
            if (item->data().toUInt() == command)
                return popup->menu();
        }
    }
    return nullptr;
}

// The median time of the Edit menu's preparation before it shows: its entries' texts and states.
double EditMenuStates(CTesvikApp& app) {
    QMenu* edit = app.GetMainFrame() ? PopupWith(*app.GetMainFrame(), ID_EDIT_UNDO) : nullptr;
    if (!edit)
        return -1;
    std::vector<double> samples;
    for (int i = 0; i < 51; ++i) {
        const auto since = Clock::now();
        Q_EMIT edit->aboutToShow();
        samples.push_back(Milliseconds(Clock::now() - since));
    }
    std::sort(samples.begin(), samples.end());
    return Percentile(samples, 0.5);
}

// Types kKeys characters of the text, each after the pause; the time from each key to its frame, sorted. False
// when a key was never painted.
bool TypeKeys(QWidget& frame, CFrameClock& clock, const char* text, std::vector<double>& samples) {
    const size_t length = std::strlen(text);
    for (int k = 0; k < kKeys; ++k) {
        // The key comes after the pause; when the program was still busy then, the key waited for it.
        const auto due = Clock::now() + kTypingPause;
        RunUntil(due);
        QTest::keyClick(frame.windowHandle(), text[static_cast<size_t>(k) % length]);
        const auto shown = clock.WaitForFrame(due, kFrameLimit);
        if (!shown)
            return false;
        samples.push_back(Milliseconds(*shown - due));
    }
    std::sort(samples.begin(), samples.end());
    return true;
}

// 2,000 keys of two to four letters and digits, none of which the math typed contains, added to the program's table.
void FillSubstitutions(CTesvikApp& app) {
    CAutoSubstTable* table = app.GetAutoSubstTable();
    if (!table)
        return;
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 2000; ++i) {
        std::string key = "q";
        for (int n = i; key.size() < 2 || n > 0; n /= 36)
            key += digits[n % 36];
        table->MarkAdded(key.data(), static_cast<int>(key.size()), "$\\alpha+\\beta$");
    }
    table->BuildIndex();
}

QPoint Centre(const ViewRect& rect) {
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

CTesvikView* FindDocumentView(CTesvikApp& app, CTesvikDoc*& document) {
    const auto& documents = app.GetDocTemplate()->GetDocuments();
    document = documents.empty() ? nullptr : documents.front();
    CDocumentView* view = document ? document->FirstView() : nullptr;
    return view ? dynamic_cast<CTesvikView*>(view->GetWidget()) : nullptr;
}

// The page in the middle of the document scrolled to, as a drag of the scroll bar's thumb does, and the caret placed
// by a click in the middle of the window.
bool PlaceCaretInMiddle(CTesvikView& view, CFrameClock& clock) {
    QScrollBar* bar = view.GetScrollBar(true);
    if (!bar)
        return false;
    auto since = Clock::now();
    bar->setSliderDown(true);
    bar->setSliderPosition((bar->minimum() + bar->maximum()) / 2);
    bar->setSliderDown(false);
    if (!clock.WaitForFrame(since, kFrameLimit))
        return false;
    since = Clock::now();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, Centre(view.GetClientRect()));
    return clock.WaitForFrame(since, kFrameLimit).has_value();
}

// Insert File of the file at a caret in the middle of the view's document, the dialog answered with the file: the
// milliseconds from the command to the frame that shows it; negative when the document's headings did not double.
double TimeInsertFile(CTesvikApp& app, CTesvikDoc& document, CTesvikView& view, CFrameClock& clock,
                      const std::string& path) {
    if (!PlaceCaretInMiddle(view, clock))
        return -1;
    SetModalAnswerer([path](QDialog& dialog) {
        auto* files = dynamic_cast<QFileDialog*>(&dialog);
        if (!files)
            return static_cast<int>(QDialog::Rejected);
        files->selectFile(QString::fromStdString(path));
        return static_cast<int>(QDialog::Accepted);
    });
    CDocContent* content = document.GetContent();
    const int before = content ? content->GetOutlineList().GetCount() : 0;
    const auto since = Clock::now();
    app.GetCommandRoute().Execute(kInsertFileCommand);
    const auto shown = clock.WaitForFrame(since, kFrameLimit * 6);
    SetModalAnswerer(nullptr);
    if (!shown || before == 0 || content->GetOutlineList().GetCount() != 2 * before)
        return -1;
    return Milliseconds(*shown - since);
}

// The math document opened in a window of its own, its middle page shown, and the whole client drawn kDraws times:
// the median and the 95th percentile of one drawing in milliseconds; false when it could not be shown.
bool TimeMathScreen(CTesvikApp& app, const std::string& path, double& median, double& p95) {
    CTesvikDoc* document = app.OpenDocumentFile(CPathName(path.c_str()));
    CDocumentView* documentView = document ? document->FirstView() : nullptr;
    auto* view = documentView ? dynamic_cast<CTesvikView*>(documentView->GetWidget()) : nullptr;
    if (!view)
        return false;
    CFrameClock clock(*view);
    if (!clock.WaitForFrame(Clock::now() - 1s, kFrameLimit * 6) || !PlaceCaretInMiddle(*view, clock))
        return false;
    const ViewRect client = view->GetClientRect();
    std::vector<double> samples;
    for (int k = 0; k < kDraws; ++k) {
        const auto start = Clock::now();
        view->OnDraw(client);
        samples.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(samples.begin(), samples.end());
    median = Percentile(samples, 0.5);
    p95 = Percentile(samples, 0.95);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const auto programStart = ProgramStart(argv);
    const auto mainStart = Clock::now();
    const double mainStartCpu = ProcessCpuMilliseconds();
    std::unique_ptr<VirtualDisplay> display;
    if (!UseXDisplay(display))
        return Fail("no X server could be started (is Xvfb installed?)");
    BenchFolders folders("window_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    const std::string path = folders.Path("docs/long.tex");
    std::ofstream(path) << MakeBenchDocument(kPages);

    // Started as `tesvik FILE.tex`: this program lies beside the program's resources, settings and filters.
    BenchArguments arguments({argc > 0 ? argv[0] : "window_bench", path});

    const auto start = Clock::now();
    const double startCpu = ProcessCpuMilliseconds();
    CTesvikApp app(arguments.Count(), arguments.Values());
    app.SetViewFactory(MakeDocumentViewFactory(app));
    if (!app.InitInstance())
        return Fail("the program did not start");
    CTesvikDoc* document = nullptr;
    CTesvikView* view = FindDocumentView(app, document);
    if (!view)
        return Fail("the document did not open in a view");
    int status = 0;
    {
        CFrameClock clock(*view);
        const auto firstPage = clock.WaitForFrame(start, kFrameLimit * 6);
        const double firstPageCpu = ProcessCpuMilliseconds();
        QWidget* frame = view->window();
        frame->activateWindow();
        if (!firstPage)
            status = Fail("the first page was never painted");
        else if (!QTest::qWaitForWindowActive(frame))
            status = Fail("the window did not become active");
        else if (!PlaceCaretInMiddle(*view, clock))
            status = Fail("no caret could be placed in the middle of the document");
        std::vector<double> samples;
        if (status == 0 && !TypeKeys(*frame, clock, kTypedText, samples))
            status = Fail("a typed key was never painted");
        if (status == 0 && !document->IsContentModified())
            status = Fail("the typed keys did not reach the document");
        if (status == 0) {
            std::printf("key to frame: median %.1f ms, p95 %.1f ms\n", Percentile(samples, 0.5),
                        Percentile(samples, 0.95));
            // From the program's start as a person starts it, its libraries' loading before main included (the
            // display and the document, made before the application object, left out), and the processor time the
            // process spent until then, which the machine's load does not lengthen.
            const double loading = Milliseconds(mainStart - programStart.wall);
            std::printf("start to first page: %.0f ms (loading before main %.0f ms), processor time %.0f ms\n",
                        loading + Milliseconds(*firstPage - start), loading,
                        mainStartCpu - programStart.cpuMilliseconds + firstPageCpu - startCpu);
            std::printf("Edit menu's states: median %.2f ms\n", EditMenuStates(app));
            // A copy of the whole document is refused: a copy holds less than 64 KB.
            const auto since = Clock::now();
            app.GetCommandRoute().Execute(ID_EDIT_SELECT_ALL);
            std::printf("select all: %.0f ms\n", Milliseconds(Clock::now() - since));
            // Math typed with 2,000 substitution keys in the table: each key walks their index.
            FillSubstitutions(app);
            QTest::keyClick(frame->windowHandle(), Qt::Key_End);
            QTest::keyClick(frame->windowHandle(), Qt::Key_M, Qt::ControlModifier);
            samples.clear();
            if (!TypeKeys(*frame, clock, kTypedMath, samples))
                status = Fail("a key typed in math was never painted");
            else
                std::printf("key to frame in math with 2,000 substitution keys: median %.1f ms, p95 %.1f ms\n",
                            Percentile(samples, 0.5), Percentile(samples, 0.95));
        }
        if (status == 0) {
            const std::string insertedPath = folders.Path("docs/inserted.tex");
            std::ofstream(insertedPath) << MakeBenchDocument(kPages);
            const double inserted = TimeInsertFile(app, *document, *view, clock, insertedPath);
            if (inserted < 0)
                status = Fail("Insert File did not put the document in");
            else
                std::printf("insert file of %d pages: %.0f ms\n", kPages, inserted);
        }
    }
    if (status == 0) {
        const std::string mathPath = folders.Path("docs/math.tex");
        std::ofstream(mathPath) << MakeMathBenchDocument(kMathPages);
        double median = 0;
        double p95 = 0;
        if (TimeMathScreen(app, mathPath, median, p95))
            std::printf("drawing a screen of mathematics: median %.2f ms, p95 %.2f ms\n", median, p95);
        else
            status = Fail("the math document was not shown");
    }
    // The typed text is not kept: the document closes with the program, unsaved, and its folder goes.
    app.ExitInstance();
    return status;
}
