// Typeset > Preview end to end on a 20-page article in which one word was just typed: the export to the work copy,
// the formatter passes in the run dialog and a stand-in viewer started on the PDF. Against it, pdflatex run by hand
// on that exported file for as many passes. Prints both times and their ratio. Runs on Qt's offscreen platform.

#include "../window/bench_document.h"

#include "app/command_ids.h"
#include "app/document_view.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"
#include "typeset/dialogs/typeset_commands.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 20;
using Clock = std::chrono::steady_clock;

int Fail(const char* what) {
    std::fprintf(stderr, "typeset_bench: %s\n", what);
    return 1;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/typeset_bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return Fail("no temporary folder could be made");
    const std::filesystem::path root = pattern;
    for (const char* folder : {"home", "tmp", "config", "data", "runtime", "docs"})
        std::filesystem::create_directories(root / folder);
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    unsetenv("TMP");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string path = (root / "docs/article.tex").string();
    std::ofstream(path) << MakeBenchDocument(kPages);

    // Started as `tesvik FILE.tex`, beside the program's resources, settings and filters.
    std::vector<std::string> arguments = {argc > 0 ? argv[0] : "typeset_bench", path};
    std::vector<char*> programArgv;
    for (std::string& argument : arguments)
        programArgv.push_back(argument.data());
    programArgv.push_back(nullptr);
    int programArgc = static_cast<int>(arguments.size());
    CTesvikApp app(programArgc, programArgv.data());
    app.SetViewFactory(MakeDocumentViewFactory());
    int status = 0;
    if (!app.InitInstance()) {
        status = Fail("the program did not start");
    } else if (CTesvikDoc* document = app.GetActiveTesvikDoc(); !document || !document->FirstView()) {
        status = Fail("the document did not open in a view");
    } else {
        // The stand-in viewer does nothing.
        g_Settings->WriteValue(CSettingsKey(SECTION_PREVIEWERS, CSettingsKey::NO_INDEX, KEY_PREVIEWERS_ENTRY, 1),
                               CCharString("Stand-in,true,!true %f!,,!!!,!!!,!!!,,,,,"), SETTINGS_LEVEL_USER);
        QWidget* view = document->FirstView()->GetWidget();
        view->setFocus();
        QTest::keyClicks(view, "word ");
        QCoreApplication::processEvents();
        if (!document->IsModified()) {
            status = Fail("the typed word did not reach the document");
        } else {
            const auto start = Clock::now();
            RunTypesetCommand(*document, ID_TYPESET_PREVIEW);
            const double typeset = Milliseconds(Clock::now() - start);
            const std::filesystem::path work = root / "tmp" / ("tesvik-" + std::to_string(getuid())) / "kzr0000.tex";
            const int passes = document->GetPreamble()->GetPassCount();
            if (!std::filesystem::exists(work.parent_path() / "kzr0000.pdf")) {
                status = Fail("Preview made no PDF");
            } else {
                const auto byHandStart = Clock::now();
                for (int pass = 0; pass < passes && status == 0; ++pass) {
                    QProcess pdflatex;
                    pdflatex.setWorkingDirectory(QString::fromStdString(work.parent_path().string()));
                    pdflatex.start("pdflatex", {"-interaction=nonstopmode", "-file-line-error", "-no-shell-escape",
                                                QString::fromStdString(work.string())});
                    if (!pdflatex.waitForFinished(60000) || pdflatex.exitCode() != 0)
                        status = Fail("pdflatex by hand failed");
                }
                const double byHand = Milliseconds(Clock::now() - byHandStart);
                if (status == 0)
                    std::printf("typeset: %.0f ms, by hand: %.0f ms, ratio %.2f\n", typeset, byHand,
                                byHand > 0 ? typeset / byHand : 0.0);
            }
        }
    }
    app.ExitInstance();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
