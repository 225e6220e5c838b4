#include "view/view_engine_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/view_pictures.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

void EnsurePictureApplication() {
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// The engine's view with the program's fonts over a document of `paragraphs` paragraphs of body text, all selected.
class PictureBenchView : public TextEngineViewFixture {
public:
    explicit PictureBenchView(int paragraphs) : m_paragraphs(paragraphs) {}
    void TestBody() override {}
    void Start() {
        SetUp();
        for (int i = 3; i < m_paragraphs; ++i)
            Add("Body Text", "The quiet river carries small boats past the old harbour every morning of the year.");
        m_view = MakeView();
        CCommandMessage all(CMD_SELECT_ALL, m_document.GetDocumentHost());
        m_view->ExecuteRequest(all);
    }
    void Stop() { TearDown(); }
    CTesvikView& View() { return *m_view; }

private:
    int m_paragraphs;
};

// Copy as Picture of the selection: the markup copied, laid out, drawn as SVG, cut to its ink and drawn again.
void BM_CopySelectionAsPicture(benchmark::State& state) {
    EnsurePictureApplication();
    PictureBenchView view(static_cast<int>(state.range(0)));
    view.Start();
    for (auto _ : state) {
        auto picture =
            view.View().GetPictures().CopySelectionAsPicture(CViewPictures::GetPictureFormat(), CCharString());
        benchmark::DoNotOptimize(picture);
    }
    view.Stop();
}
// Three short paragraphs, and a page of fifty.
BENCHMARK(BM_CopySelectionAsPicture)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
