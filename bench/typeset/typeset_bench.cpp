// Typeset > Preview end to end on a 20-page article in which one word was just typed: the export to the work copy,
// the formatter passes in the run dialog and a stand-in viewer started on the PDF. Against it, pdflatex run by hand
// on that exported file for as many passes; the medians of some rounds. Prints both times and their ratio. Runs on
// Qt's offscreen platform.

#include "../window/bench_arguments.h"
#include "../window/bench_document.h"
#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_timing.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/typeset/typeset_commands.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 20;
// Rounds of a typed word, a preview and the passes by hand; the medians are compared.
constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv) {
    // A path TeX reads as it stands: no question is asked before the run.
    BenchFolders folders("typeset-bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string path = folders.Path("docs/article.tex").string();
    std::ofstream(path) << MakeBenchDocument(kPages);

    // Started as `tesvik FILE.tex`, beside the program's resources, settings and filters.
    BenchArguments arguments({argc > 0 ? argv[0] : "typeset_bench", path});
    CTesvikApp app(arguments.Count(), arguments.Values());
    app.SetViewFactory(MakeDocumentViewFactory(app));
    int status = 0;
    if (!app.InitInstance()) {
        status = Fail("the program did not start");
    } else if (CTesvikDoc* document = app.GetDocTemplate()->GetDocuments().empty()
                                          ? nullptr
                                          : app.GetDocTemplate()->GetDocuments().front();
               !document || !document->FirstView()) {
        status = Fail("the document did not open in a view");
    } else {
        // The stand-in viewer writes down the file it was started on.
        const std::filesystem::path viewer = folders.Path("view");
        std::ofstream(viewer) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$1.viewed\"\n";
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
        g_Settings->WriteValue(CSettingsKey(SECTION_PREVIEWERS, CSettingsKey::NO_INDEX, KEY_PREVIEWERS_ENTRY, 1),
                               CCharString(("Stand-in,view,!" + viewer.string() + " %f!,,!!!,!!!,!!!,,,,,").c_str()),
                               SETTINGS_LEVEL_USER);
        // The view gets the keyboard as after a click into its window.
        QWidget* view = document->FirstView()->GetWidget();
        view->window()->show();
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        const bool exposed = QTest::qWaitForWindowExposed(view->window());
        QCoreApplication::processEvents();
        if (!exposed)
            status = Fail("the document's window did not show");
        std::vector<double> typesetTimes;
        std::vector<double> byHandTimes;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            QTest::keyClicks(view, "word ");
            QCoreApplication::processEvents();
            if (!document->IsModified()) {
                status = Fail("the typed word did not reach the document");
                break;
            }
            const auto start = BenchClock::now();
            RunTypesetCommand(*document, ID_TYPESET_PREVIEW);
            typesetTimes.push_back(Milliseconds(BenchClock::now() - start));
            const int passes = document->GetPreamble()->GetSecondWord();
            // The work copy (in the temporary folder, TMPDIR) is the file whose PDF the viewer was started on.
            std::filesystem::path work;
            for (int wait = 0; wait < 100 && work.empty(); ++wait) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.Path("tmp")))
                    if (entry.path().extension() == ".viewed")
                        work = (entry.path().parent_path() / entry.path().stem()).replace_extension(".tex");
                if (work.empty())
                    QTest::qWait(20);
            }
            if (work.empty() || !std::filesystem::exists(std::filesystem::path(work).replace_extension(".pdf"))) {
                status = Fail("Preview started no viewer on a PDF");
                break;
            }
            std::filesystem::remove(std::filesystem::path(work).replace_extension(".pdf.viewed"));
            const auto byHandStart = BenchClock::now();
            for (int pass = 0; pass < passes && status == 0; ++pass) {
                QProcess pdflatex;
                pdflatex.setWorkingDirectory(QString::fromStdString(work.parent_path().string()));
                pdflatex.start("pdflatex", {"-interaction=nonstopmode", "-file-line-error", "-no-shell-escape",
                                            QString::fromStdString(work.string())});
                if (!pdflatex.waitForFinished(60000) || pdflatex.exitCode() != 0)
                    status = Fail("pdflatex by hand failed");
            }
            byHandTimes.push_back(Milliseconds(BenchClock::now() - byHandStart));
        }
        if (status == 0) {
            const double typeset = Median(typesetTimes);
            const double byHand = Median(byHandTimes);
            std::printf("typeset: %.0f ms, by hand: %.0f ms, ratio %.2f\n", typeset, byHand,
                        byHand > 0 ? typeset / byHand : 0.0);
        }
    }
    app.ExitInstance();
    return status;
}
