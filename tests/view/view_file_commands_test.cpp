#include "view_engine_fixture.h"

#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "support/scripted_presenter.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QRegularExpression>
#include <fstream>
#include <sstream>

namespace {

// The English strings, a recorder of the boxes shown and the modal answerer, around the engine's view with the
// program's fonts; the view's first paragraph is "alpha beta gamma".
class FileCommandsViewTest : public TextEngineViewFixture {
protected:
    void SetUp() override {
        TextEngineViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        m_previousModule = GetResourceModule();
        SetResourceModule(&m_module);
        m_view = MakeView();
        // The fonts' notes of the view's start are not the tests' business.
        m_presenter.m_shown.clear();
    }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        m_view.reset();
        if (m_previousModule)
            SetResourceModule(m_previousModule);
        TextEngineViewFixture::TearDown();
    }

    // Selects the first `count` characters of the document.
    void SelectFromStart(int count) {
        for (int i = 0; i < count; ++i) {
            CCommandMessage extend(CMD_EXTEND_SELECTION, m_document.GetDocumentHost());
            extend.SetInt(0, CEditController::MOVE_RIGHT);
            m_view->ExecuteRequest(extend);
        }
        ASSERT_TRUE(m_view->GetEditor()->HasSelection());
    }
    std::string FirstBody() {
        CParaCursor cursor = CursorAt(1);
        CCharString text;
        m_content->GetPlainText(*cursor.GetReference(), text, true);
        return text.GetString();
    }
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
    CScriptedPresenter m_presenter;
};

// The answerer that chooses the paths in turn, each with OK, and cancels once they run out.
ModalAnswerer ChoosePaths(std::vector<std::string> paths, int* asked = nullptr) {
    auto queue = std::make_shared<std::vector<std::string>>(std::move(paths));
    return [queue, asked](QDialog& dialog) {
        if (asked)
            ++*asked;
        if (queue->empty())
            return static_cast<int>(QDialog::Rejected);
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(queue->front()));
        queue->erase(queue->begin());
        return static_cast<int>(QDialog::Accepted);
    };
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fragment saved from a selection is the selection's markup, and inserting it puts that text at the caret; a
// name with a character forbidden in fragment names is refused with a message, and nothing is written.
TEST_F(FileCommandsViewTest, AFragmentSavedFromTheSelectionIsInsertedBackAtTheCaret) {
    SelectFromStart(5);
    int asked = 0;
    SetModalAnswerer(ChoosePaths({Path("gr:eek.frg"), Path("greek.frg")}, &asked));
    m_view->OnSaveFragment();
    EXPECT_EQ(asked, 2) << "the refused name leaves the dialog up";
    EXPECT_FALSE(std::filesystem::exists(Path("gr:eek.frg")));
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{FormatResString(MSG_INVALID_ENTRY, Path("gr:eek.frg").c_str()).GetString()});
    EXPECT_EQ(ReadWhole(Path("greek.frg")), "alpha");
    EXPECT_EQ(FirstBody(), "alpha beta gamma");

    // The caret after the selection: the fragment goes in before " beta".
    CCommandMessage right(CMD_MOVE_RIGHT, m_document.GetDocumentHost());
    m_view->ExecuteRequest(right);
    SetModalAnswerer(ChoosePaths({Path("greek.frg")}));
    m_view->OnInsertFragment();
    EXPECT_EQ(FirstBody(), "alphaalpha beta gamma");

    // Cancelled: nothing changes.
    SetModalAnswerer(ChoosePaths({}));
    m_view->OnInsertFragment();
    EXPECT_EQ(FirstBody(), "alphaalpha beta gamma");
}

// The size an SVG drawing states, in millimetres.
QSizeF SvgMillimetres(const QByteArray& svg) {
    const QRegularExpression size(QStringLiteral("width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(svg));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

int InkOf(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

// Copy as Picture puts the selection's drawing on the clipboard as SVG, sized in millimetres as the view measures
// it, with a PNG of it that has the words' ink; the document stays as it was. Without a selection nothing changes.
TEST_F(FileCommandsViewTest, CopyAsPictureGivesAnSvgDrawingAndAPngOfTheSelection) {
    const bool modified = m_content->IsModified(Editor());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    m_view->OnCopyPicture();
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept")) << "no selection, no picture";

    SelectFromStart(10);
    const std::unique_ptr<CViewPicture> picture = m_view->CopySelectionAsPicture(CTesvikView::GetPictureFormat(), {});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->kind, CViewPicture::KIND_ENHANCED);
    const QSizeF millimetres = SvgMillimetres(picture->svg);
    EXPECT_NEAR(millimetres.width(), picture->himetric.width / 100.0, 0.005);
    EXPECT_NEAR(millimetres.height(), picture->himetric.height / 100.0, 0.005);
    // "alpha beta" at 12 units per pixel is some tens of pixels wide and about a line high.
    EXPECT_GT(picture->pixels.width(), 30);
    EXPECT_LT(picture->pixels.width(), 200);
    EXPECT_GT(picture->pixels.height(), 8);
    EXPECT_LT(picture->pixels.height(), 60);

    m_view->OnCopyPicture();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_EQ(SvgMillimetres(data->data(QStringLiteral("image/svg+xml"))), millimetres);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), picture->pixels);
    EXPECT_GT(InkOf(png), 40) << "the words' ink";
    // The drawing itself has the same ink, as another program renders it.
    QSvgRenderer renderer(data->data(QStringLiteral("image/svg+xml")));
    QImage rendered(picture->pixels, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    EXPECT_NEAR(InkOf(rendered), InkOf(png), InkOf(png) / 4 + 5) << "the drawing's ink";
    EXPECT_EQ(m_content->IsModified(Editor()), modified);
    EXPECT_EQ(FirstBody(), "alpha beta gamma");
    EXPECT_TRUE(ShownTexts().empty());
}

// A drawing that cannot be written to its file is reported, and there is no picture.
TEST_F(FileCommandsViewTest, APictureThatCannotBeWrittenIsReported) {
    SelectFromStart(5);
    EXPECT_EQ(m_view->CopySelectionAsPicture(CViewPicture::KIND_ENHANCED, Path("missing/a.svg").c_str()), nullptr);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{ResString(MSG_PICTURE_NOT_CREATED).GetString()});
    const std::unique_ptr<CViewPicture> written =
        m_view->CopySelectionAsPicture(CViewPicture::KIND_METAFILE, Path("a.svg").c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->mappingMode, CViewPicture::MAPPING_ANISOTROPIC);
    EXPECT_EQ(QByteArray::fromStdString(ReadWhole(Path("a.svg"))), written->svg);
}

} // namespace
