// The computation settings as the user meets them, offscreen, with the Maple engine over Giac beside the program:
// an engine change from the engine page (the engine stopped, started again and given one document's ten
// definitions) to the next answer, against a target of 2 s; and opening the document's computation settings sheet,
// against 150 ms. Prints the medians of some rounds.

#include "../window/bench_arguments.h"
#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_timing.h"

#include "app/document_view.h"
#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "compute/engines/computation_session.h"
#include "compute/engines/engine_factory.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/document_host.h"
#include "support/definitions_computation.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QComboBox>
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

constexpr int kRounds = 5;
constexpr int kDefinitions = 10;
// The engine choice's entries: none, Maple.
constexpr int kNoEngineEntry = 0;
constexpr int kMapleEntry = 1;
constexpr int kEnginePage = 2;
// A definition of a value.
constexpr int kValueKind = 1;

// The engine page of the user's sheet chooses the entry, and OK.
void ChooseEngine(int entry) {
    g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS, kEnginePage,
                       SETTINGS_LEVEL_USER);
    CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
    sheet.Create();
    sheet.GetPage(kEnginePage)->findChild<QComboBox*>("6132")->setCurrentIndex(entry);
    sheet.accept();
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("compute_settings_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string path = folders.Path("docs/definitions.tex").string();
    std::ofstream(path) << "\\documentclass{article}\n\\begin{document}\nDefinitions.\n\\end{document}\n";

    BenchArguments arguments({argc > 0 ? argv[0] : "compute_settings_bench", path});
    CTesvikApp app(arguments.Count(), arguments.Values());
    app.SetViewFactory(MakeDocumentViewFactory(app));
    int status = 0;
    CCasSession* programSession = g_CasSession;
    if (!app.InitInstance()) {
        status = Fail("the program did not start");
    } else if (CTesvikDoc* document = app.GetDocTemplate()->GetDocuments().empty()
                                          ? nullptr
                                          : app.GetDocTemplate()->GetDocuments().front();
               !document || !document->GetDocumentHost()) {
        status = Fail("the document did not open");
    } else {
        // The program's session over its settings with computations of stored definitions, until the computation
        // object joins.
        auto session = std::make_unique<CComputationSession>(
            g_Settings.get(), g_MessageService.get(), &app,
            CTrafficLog::ForProgram(g_Settings.get(), g_MessageService.get(), &app), &MakeProgramEngine,
            DefinitionsComputations({}));
        programSession = g_CasSession;
        g_CasSession = session.get();
        CDocumentHost* host = document->GetDocumentHost();
        const uint16_t docId = host->GetFlag();
        for (int i = 0; i < kDefinitions; ++i) {
            const std::string name = "a" + std::to_string(i);
            session->StoreDefinition("q" + std::to_string(docId) + name, kValueKind, name + "=" + std::to_string(i * i),
                                     0, 0, 0, docId, false);
        }
        // Maple chosen and running, as after a start with that choice.
        g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, CCasSession::ENGINE_MAPLE, SETTINGS_LEVEL_USER);
        if (!app.SelectEngine(CCasSession::ENGINE_MAPLE))
            status = Fail("the Maple engine did not start");
        std::vector<double> changeTimes;
        std::vector<double> sheetTimes;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            ChooseEngine(kNoEngineEntry);
            if (session->IsEngineRunning()) {
                status = Fail("choosing no engine left one running");
                break;
            }
            const auto start = BenchClock::now();
            ChooseEngine(kMapleEntry);
            CByteBuffer answer(("q" + std::to_string(docId) + "a9+1").c_str());
            const bool answered = session->IsEngineRunning() && session->Evaluate(answer, 1);
            changeTimes.push_back(Milliseconds(BenchClock::now() - start));
            if (!answered ||
                std::string(reinterpret_cast<const char*>(answer.GetData()), answer.GetLength()).find("82") ==
                    std::string::npos) {
                status = Fail("the definitions were not there for the next answer");
                break;
            }
            const auto sheetStart = BenchClock::now();
            {
                CDocCompSettingsDlg sheet(*document->GetPreamble(), nullptr);
                sheet.Create();
                sheet.show();
                QCoreApplication::processEvents();
                sheetTimes.push_back(Milliseconds(BenchClock::now() - sheetStart));
                sheet.reject();
            }
        }
        if (status == 0)
            std::printf("engine change to the next answer: %.0f ms (target 2000 ms); document settings sheet: %.1f ms "
                        "(target 150 ms)\n",
                        Median(changeTimes), Median(sheetTimes));
        session->StopEngine(session->GetActiveEngine());
        g_CasSession = programSession;
    }
    app.ExitInstance();
    return status;
}
