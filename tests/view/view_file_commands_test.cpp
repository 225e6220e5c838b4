#include "view_engine_fixture.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "document/objects/device_picture.h"
#include "document/objects/object_factory.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/resource_module.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "platform/embedded_file/file_icon.h"
#include "platform/modal/modal_seam.h"
#include "platform/picture_filters/document_picture_filters.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/imaging_kit_filter.h"
#include "platform/picture_filters/qt_picture.h"
#include "storage/doc_content.h"
#include "view/menu_command_set.h"
#include "view/view_pictures.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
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
    m_view->GetMenuCommands().file.SaveFragment(ID_SAVE_FRAGMENT);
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
    m_view->GetMenuCommands().file.InsertFragment(ID_INSERT_FRAGMENT);
    EXPECT_EQ(FirstBody(), "alphaalpha beta gamma");

    // Cancelled: nothing changes.
    SetModalAnswerer(ChoosePaths({}));
    m_view->GetMenuCommands().file.InsertFragment(ID_INSERT_FRAGMENT);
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
    m_view->GetPictures().OnCopyPicture();
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept")) << "no selection, no picture";

    SelectFromStart(10);
    const std::unique_ptr<CViewPicture> picture =
        m_view->GetPictures().CopySelectionAsPicture(CViewPictures::GetPictureFormat(), {});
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

    m_view->GetPictures().OnCopyPicture();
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
    EXPECT_EQ(m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_ENHANCED, Path("missing/a.svg").c_str()),
              nullptr);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{ResString(MSG_PICTURE_NOT_CREATED).GetString()});
    const std::unique_ptr<CViewPicture> written =
        m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_METAFILE, Path("a.svg").c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->mappingMode, CViewPicture::MAPPING_ANISOTROPIC);
    EXPECT_EQ(QByteArray::fromStdString(ReadWhole(Path("a.svg"))), written->svg);
}

// The picture filter of the test's filter lists: every extension but ".xyz" is written, each by the kind its list
// entry names (wmf 1, svg 2, bmp 3, pcx 4), and the images it is asked to write are kept.
class ListedPictureFilter : public CImagePictureFilter {
public:
    using CImagePictureFilter::CImagePictureFilter;
    bool IsExportTarget(const CCharString& extension) const override { return extension != "xyz"; }
    int GetExportSourceForm(const CCharString& extension) const override {
        for (const auto& [name, kind] :
             {std::pair{"wmf", 1}, std::pair{"svg", 2}, std::pair{"bmp", 3}, std::pair{"pcx", 4}, std::pair{"xyz", 3}})
            if (extension == name)
                return kind;
        return 0;
    }
    bool WriteImage(const QImage& image, const CPathName& path) const override {
        s_written.emplace_back(path.GetOsText().GetString(), image);
        return true;
    }

    static std::vector<std::pair<std::string, QImage>> s_written;
};
std::vector<std::pair<std::string, QImage>> ListedPictureFilter::s_written;

std::unique_ptr<CPictureFilter> MakeListedFilter(const CFileTypeEntry& entry, int, int direction) {
    CCharString library;
    entry.GetField(2, library);
    return std::make_unique<ListedPictureFilter>(library, direction);
}

// The file commands' view with a settings store of the English schema and a graphics manager of the test's.
class PictureFilesViewTest : public FileCommandsViewTest {
protected:
    void SetUp() override {
        FileCommandsViewTest::SetUp();
        if (HasFatalFailure())
            return;
        const CByteBuffer* resource = m_module.FindData(CResourceModule::TYPE_RCDATA, 10003);
        ASSERT_NE(resource, nullptr);
        m_schema.Append(resource->GetData() + 2, resource->GetData()[0] | resource->GetData()[1] << 8);
        // The fixture's store stays alive for the document content, which keeps it; the test's store, of the English
        // schema, stands in as the program's until the test ends.
        m_fixtureSettings = std::move(g_Settings);
        g_Settings = std::make_unique<CSettingsStore>(
            &m_schema, &m_module, PathName("tesvik.ins"), CPathName(), "tesvik", "1.0",
            SettingsHiveFiles{PathName("machine.conf"), PathName("config"), CPathName()});
        int n = 1;
        for (const char* text : {"PNG picture,G,png,I,Native,.png", "JPEG picture,G,jpg,I,Native,.jpg"})
            AddFilter(SECTION_PICTURE_IMPORT_FILTERS, n++, text);
        for (const char* text :
             {"Metafile,G,wmf,E,Native,.wmf", "Drawing,G,svg,E,Native,.svg", "Bitmap,G,bmp,E,Native,.bmp",
              "Scaled,G,pcx,E,Native,.pcx", "Unwritten,G,xyz,E,Native,.xyz"})
            AddFilter(SECTION_PICTURE_EXPORT_FILTERS, n++, text);
        CGraphicsPlatform platform;
        platform.makeFilter = MakeListedFilter;
        platform.makeFilePicture = MakeFileIconPicture;
        StartManager(CPathName(), platform);
        std::filesystem::create_directories(Path("pictures"));
        // Pictures of 4 by 3 pixels, and a file of another type.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString(Path("pictures/Photo.PNG")), "PNG"));
        ASSERT_TRUE(picture.save(QString::fromStdString(Path("pictures/photo.jpg")), "JPEG"));
        std::ofstream(Path("pictures/notes.xyz")) << "picture";
        std::ofstream(Path("pictures/words.png")) << "words";
    }
    void TearDown() override {
        g_Settings = std::move(m_fixtureSettings);
        FileCommandsViewTest::TearDown();
        // After the document, whose store and frames let go of their pictures in it.
        m_manager.reset();
    }

    // The document's pictures live in a manager of the test's over the program folder, given to a store of the
    // document's.
    void StartManager(const CPathName& programFolder, const CGraphicsPlatform& platform) {
        // The store goes before its manager.
        m_content->SetGraphicsStore(nullptr);
        m_manager = std::make_unique<CGraphicsManager>(programFolder, Path("temp"), platform, g_Settings.get(),
                                                       g_MessageService.get());
        m_content->SetGraphicsStore(
            std::make_unique<CGraphicsStore>(m_manager.get(), g_Settings.get(), g_MessageService.get(), &m_app));
    }

    void AddFilter(int section, int n, const char* text) {
        CSettingsKey key(section, 0);
        key.SetKeyName(CCharString(std::to_string(n).c_str()));
        ASSERT_TRUE(g_Settings->WriteValue(key, CCharString(text), SETTINGS_LEVEL_USER));
    }
    std::string Remembered(int section, int key) const {
        CCharString text;
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    std::string ImportFolder(const char* filterName) const {
        CSettingsKey key(SECTION_PICTURE_IMPORT, 0);
        key.SetKeyName(filterName);
        CCharString text;
        g_Settings->ReadValue(key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }

    CByteBuffer m_schema;
    std::unique_ptr<CSettingsStore> m_fixtureSettings;
    std::unique_ptr<CGraphicsManager> m_manager;
};

// Import Picture asks for a picture frame of the chosen file: selector (13, 1), no picture, the picture's size as
// the frame's and as its own, the name in lower case and the path. The filter the file was chosen with and its folder
// are remembered, the all-pictures entry under its own name; a file no filter takes, or that holds no picture, is
// refused with a message naming its extension.
TEST_F(PictureFilesViewTest, ImportPictureAsksForAFrameOfTheFileAndRemembersTheFilterUsed) {
    const std::string allPictures = ResString(STRING_ALL_PICTURES).GetString();
    struct Case {
        const char* remembered; // {840,841} before the command
        const char* file;
        bool imported;
        const char* filterAfter;
        const char* folderUnder; // the section-840 value named for the choice; null: none written
    } const cases[] = {
        {"", "pictures/Photo.PNG", true, "All Pictures", "All Pictures"},
        {".png", "pictures/Photo.PNG", true, ".png", "PNG picture"},
        {".jpg", "pictures/photo.jpg", true, ".jpg", "JPEG picture"},
        {"All Pictures", "pictures/photo.jpg", true, "All Pictures", "All Pictures"},
        {".png", "pictures/notes.xyz", false, ".png", nullptr},
        {".jpg", "pictures/words.png", false, ".jpg", nullptr},
    };
    ASSERT_EQ(allPictures, "All Pictures");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        g_Settings->DeleteKey(CSettingsKey(SECTION_PICTURE_IMPORT, 0));
        g_Settings->SetString(SECTION_PICTURE_IMPORT, KEY_PICTURE_IMPORT_FILTER, c.remembered, SETTINGS_LEVEL_USER);
        m_presenter.m_shown.clear();
        SetModalAnswerer(ChoosePaths({Path(c.file)}));
        CCommandMessage message(CMD_COPY, nullptr);
        EXPECT_EQ(m_view->ChooseImportedPicture(message), c.imported);
        EXPECT_EQ(Remembered(SECTION_PICTURE_IMPORT, KEY_PICTURE_IMPORT_FILTER), c.filterAfter);
        for (const char* name : {"PNG picture", "JPEG picture", "All Pictures"})
            EXPECT_EQ(ImportFolder(name), c.folderUnder && std::string(c.folderUnder) == name ? Path("pictures") : "")
                << name;
        if (!c.imported) {
            const std::string extension = std::filesystem::path(c.file).extension().string();
            EXPECT_EQ(ShownTexts(),
                      std::vector<std::string>{FormatResString(MSG_NO_PICTURE_FILTER, extension.c_str()).GetString()});
            EXPECT_EQ(message.GetCode(), CMD_COPY);
            continue;
        }
        EXPECT_TRUE(ShownTexts().empty());
        EXPECT_EQ(message.GetCode(), CMD_INSERT_OBJECT);
        CValuePair selector;
        ASSERT_TRUE(message.GetPair(0, selector));
        EXPECT_EQ(selector.m_first, SELECT_FRAME);
        EXPECT_EQ(selector.m_second, 1);
        void* picture = &selector;
        EXPECT_TRUE(message.GetPointer(1, picture));
        EXPECT_EQ(picture, nullptr);
        // The frame's width, height and depth, and the picture's own width and height: 4 by 3 pixels at 96 to the
        // inch.
        const char* sizes[] = {"0.04167in", "0.03125in", "0in", "0.04167in", "0.03125in"};
        for (int slot = 2; slot <= 6; ++slot) {
            CCharString size;
            EXPECT_TRUE(message.GetString(slot, size));
            EXPECT_STREQ(size.GetString(), sizes[slot - 2]) << slot;
        }
        CCharString name;
        CCharString path;
        EXPECT_TRUE(message.GetString(7, name));
        EXPECT_TRUE(message.GetString(8, path));
        EXPECT_EQ(std::string(name.GetString()),
                  std::filesystem::path(c.file).filename().string() == "Photo.PNG" ? "photo.png" : "photo.jpg");
        EXPECT_EQ(std::string(path.GetString()), Path(c.file));
    }

    // Cancelled: nothing is asked for and nothing remembered.
    g_Settings->DeleteKey(CSettingsKey(SECTION_PICTURE_IMPORT, 0));
    SetModalAnswerer(ChoosePaths({}));
    CCommandMessage message(CMD_COPY, nullptr);
    EXPECT_FALSE(m_view->ChooseImportedPicture(message));
    EXPECT_EQ(Remembered(SECTION_PICTURE_IMPORT, KEY_PICTURE_IMPORT_FILTER), "");
    EXPECT_EQ(ImportFolder("PNG picture"), "");
}

// Import Picture's last filter is every file: a file no picture filter reads becomes a frame of its own, its name
// kept as it stands.
TEST_F(PictureFilesViewTest, ImportPictureTakesAnyFileThroughItsAllFilesFilter) {
    const std::string file = Path("pictures/Slides -a.odg");
    std::ofstream(file) << "PK";
    SetModalAnswerer([&file](QDialog& dialog) {
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(chooser.nameFilters().back(), QStringLiteral("All files (*)"));
        chooser.selectNameFilter(chooser.nameFilters().back());
        chooser.selectFile(QString::fromStdString(file));
        return static_cast<int>(QDialog::Accepted);
    });
    m_presenter.m_shown.clear();
    CCommandMessage message(CMD_COPY, nullptr);
    ASSERT_TRUE(m_view->ChooseImportedPicture(message));
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(message.GetCode(), CMD_INSERT_OBJECT);
    CCharString name;
    CCharString path;
    EXPECT_TRUE(message.GetString(7, name));
    EXPECT_TRUE(message.GetString(8, path));
    EXPECT_STREQ(name.GetString(), "slides -a.odg");
    EXPECT_EQ(std::string(path.GetString()), file);
}

// Import Picture opens in the document's folder with every kind of picture shown; the next time, in the folder the
// last picture came from.
TEST_F(PictureFilesViewTest, ImportPictureOpensInTheDocumentsFolderWithEveryPictureKind) {
    std::filesystem::create_directories(Path("elsewhere"));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("elsewhere/blue.png")), "PNG"));
    m_document.m_path = CPathName::FromNative(CCharString(Path("pictures/paper.tex").c_str()));
    const std::string allPictures = ResString(STRING_ALL_PICTURES).GetString();
    std::vector<std::pair<std::string, std::string>> opened;
    const auto answer = [&opened](const std::string& file) {
        return [&opened, file](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            opened.emplace_back(chooser.directory().absolutePath().toStdString(),
                                chooser.selectedNameFilter().toStdString());
            chooser.selectFile(QString::fromStdString(file));
            return static_cast<int>(QDialog::Accepted);
        };
    };
    CCommandMessage message(CMD_COPY, nullptr);
    SetModalAnswerer(answer(Path("elsewhere/blue.png")));
    ASSERT_TRUE(m_view->ChooseImportedPicture(message));
    SetModalAnswerer(answer(Path("pictures/photo.jpg")));
    ASSERT_TRUE(m_view->ChooseImportedPicture(message));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, std::filesystem::path(Path("pictures")).lexically_normal().string());
    EXPECT_EQ(opened[0].second.rfind(allPictures + " (", 0), 0u) << opened[0].second;
    EXPECT_NE(opened[0].second.find("*.png"), std::string::npos);
    EXPECT_NE(opened[0].second.find("*.jpg"), std::string::npos);
    EXPECT_EQ(opened[1].first, Path("elsewhere"));
}

// A picture wider than the text of a page gets a frame as wide as the text (345pt), its aspect kept; its own size is
// recorded beside it.
TEST_F(PictureFilesViewTest, AWidePictureGetsAFrameAsWideAsTheTextItsAspectKept) {
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(QString::fromStdString(Path("pictures/wide.png")), "PNG"));
    SetModalAnswerer(ChoosePaths({Path("pictures/wide.png")}));
    CCommandMessage message(CMD_COPY, nullptr);
    ASSERT_TRUE(m_view->ChooseImportedPicture(message));
    double inches[5] = {};
    for (int slot = 2; slot <= 6; ++slot) {
        CCharString size;
        ASSERT_TRUE(message.GetString(slot, size));
        inches[slot - 2] = std::strtod(size.GetString(), nullptr);
        EXPECT_TRUE(std::string(size.GetString()).ends_with("in")) << size.GetString();
    }
    EXPECT_LE(inches[0], 345 / 72.27 + 1e-4);
    EXPECT_GT(inches[0], 1.0);
    EXPECT_NEAR(inches[0] / inches[1], 3.0, 0.01);
    EXPECT_EQ(inches[2], 0.0);
    EXPECT_NEAR(inches[3], 900 / 96.0, 1e-4);
    EXPECT_NEAR(inches[4], 300 / 96.0, 1e-4);
}

// A double click on the frame of another program's file opens it with the desktop's opener, given the file's URL
// alone, instead of the frame's sheet; a file gone is told once, naming it, and the frame's record is left as it was.
TEST_F(PictureFilesViewTest, AFrameOfAnotherProgramsFileOpensItWithItsProgram) {
    const std::string bin = Path("bin");
    std::filesystem::create_directories(bin);
    const std::string record = Path("opened.txt");
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record
                                     << "'; done\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    const std::string file = Path("pictures/-a \"b\" c.odg");
    std::ofstream(file) << "PK";
    struct Case {
        std::string path;
        bool opened;
    } const cases[] = {{file, true}, {Path("pictures/gone.odg"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_presenter.m_shown.clear();
        CFramePlacement placement(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
        placement.SetFilePath(c.path);
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetPointer(1, &placement);
        EXPECT_EQ(m_view->Openers().EditFrameProperties(&request), c.opened);
        EXPECT_EQ(placement.GetFilePath(), c.path);
        EXPECT_EQ(ShownTexts(),
                  c.opened ? std::vector<std::string>{}
                           : std::vector<std::string>{FormatResString(MSG_FILE_MISSING, c.path.c_str()).GetString()});
    }
    setenv("PATH", oldPath.c_str(), 1);
    for (int wait = 0; wait < 50 && !std::filesystem::exists(record); ++wait)
        QTest::qWait(100);
    QTest::qWait(200);
    EXPECT_EQ(ReadWhole(record), QUrl::fromLocalFile(QString::fromStdString(file)).toEncoded().toStdString() + "\n");
}

// Export Picture writes the selection's picture by the filter's kind: kinds 1 and 2 as the vector drawing, kinds 3
// and 4 as a bitmap that the graphics manager writes; the filter and folder are remembered. A filter the manager
// cannot write is not offered: its extension is refused with a message, nothing written, nothing remembered.
TEST_F(PictureFilesViewTest, ExportPictureWritesTheSelectionByTheFilterKind) {
    SelectFromStart(5);
    const std::unique_ptr<CViewPicture> drawing =
        m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_ENHANCED, {});
    ASSERT_NE(drawing, nullptr);
    struct Case {
        const char* file;
        bool drawn;  // the SVG drawing in the file
        bool bitmap; // a bitmap handed to the manager
    } const cases[] = {
        {"out/a.wmf", true, false}, {"out/a.svg", true, false},  {"out/a.bmp", false, true},
        {"out/a.pcx", false, true}, {"out/a.xyz", false, false},
    };
    std::filesystem::create_directories(Path("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        g_Settings->DeleteKey(CSettingsKey(SECTION_PICTURE_EXPORT, 0));
        ListedPictureFilter::s_written.clear();
        m_presenter.m_shown.clear();
        SetModalAnswerer(ChoosePaths({Path(c.file)}));
        m_view->OnExportPicture();
        const bool refused = !c.drawn && !c.bitmap;
        EXPECT_EQ(std::filesystem::exists(Path(c.file)), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(QByteArray::fromStdString(ReadWhole(Path(c.file))), drawing->svg);
        }
        ASSERT_EQ(ListedPictureFilter::s_written.size(), c.bitmap ? 1u : 0u);
        if (c.bitmap) {
            EXPECT_EQ(ListedPictureFilter::s_written[0].first, Path(c.file));
            EXPECT_EQ(ListedPictureFilter::s_written[0].second.size(), drawing->pixels);
            EXPECT_GT(InkOf(ListedPictureFilter::s_written[0].second), 20);
        }
        const std::string extension = std::filesystem::path(c.file).extension().string();
        EXPECT_EQ(Remembered(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FILTER), refused ? "" : extension);
        EXPECT_EQ(Remembered(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_FOLDER), refused ? "" : Path("out"));
        EXPECT_EQ(ShownTexts(),
                  refused
                      ? std::vector<std::string>{FormatResString(MSG_NO_PICTURE_FILTER, extension.c_str()).GetString()}
                      : std::vector<std::string>{});
    }
    EXPECT_EQ(FirstBody(), "alpha beta gamma");
}

// The program's own lists read from its folder hold the imaging kit's entries (kind 4) for the kinds no other entry
// serves: a ".dib" picture is read through the kit with the resolution it stores, and the selection is written as one.
TEST_F(PictureFilesViewTest, TheImagingKitServesDeviceIndependentBitmaps) {
    g_Settings =
        std::make_unique<CSettingsStore>(&m_schema, &m_module, PathName("tesvik.ins"), CPathName(), "tesvik", "1.0",
                                         SettingsHiveFiles{CPathName::FromNative(TESVIK_PROGRAM_DIR "settings.conf"),
                                                           PathName("fresh-config"), CPathName()});
    CGraphicsPlatform platform;
    platform.makeFilter = MakeImagePictureFilter;
    StartManager(CPathName::FromNative(TESVIK_PROGRAM_DIR), platform);
    const CFileTypeList& imports = m_manager->GetImportFilters();
    const CFileTypeList& exports = m_manager->GetExportFilters();
    int id = -1;
    ASSERT_TRUE(imports.FindByField(".dib", 5, id));
    int kind = 0;
    CPictureFilter* filter = m_manager->FindFilter(*imports.FindById(id), &kind);
    EXPECT_EQ(kind, 4);
    ASSERT_NE(dynamic_cast<CImagingKitFilter*>(filter), nullptr);
    ASSERT_TRUE(imports.FindByField(".png", 5, id));
    EXPECT_EQ(dynamic_cast<CImagingKitFilter*>(m_manager->FindFilter(*imports.FindById(id), &kind)), nullptr)
        << "kinds other entries serve stay theirs";

    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    std::filesystem::create_directories(Path("out"));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("out/wide.dib")), "BMP"));
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(filter->ImportFile(Path("out/wide.dib"), picture, code)) << code;
    EXPECT_EQ(picture->GetWidth(), 600);
    EXPECT_EQ(picture->GetUnitsPerInch(), 300) << "two inches wide in a new frame";

    ASSERT_TRUE(exports.FindByField(".dib", 5, id));
    EXPECT_TRUE(m_manager->IsExportTarget(*exports.FindById(id)));
    SelectFromStart(10);
    SetModalAnswerer(ChoosePaths({Path("out/selection.dib")}));
    m_view->OnExportPicture();
    QImage written;
    EXPECT_TRUE(written.load(QString::fromStdString(Path("out/selection.dib")), "BMP"));
    EXPECT_GT(InkOf(written), 40);
}

// Qt's image readers and writers as the program's filter lists name them: every listed import filter and export
// target exists, a PNG file is a picture it reads (not a drawing) and a text file is none; the selection exported
// as PNG is the bitmap picture of the selection, as a PNG file.
TEST_F(PictureFilesViewTest, TheProgramsFilterListsReadAndWriteQtsImages) {
    // The program's own machine settings, without the test's filters.
    g_Settings =
        std::make_unique<CSettingsStore>(&m_schema, &m_module, PathName("tesvik.ins"), CPathName(), "tesvik", "1.0",
                                         SettingsHiveFiles{CPathName::FromNative(TESVIK_PROGRAM_DIR "settings.conf"),
                                                           PathName("fresh-config"), CPathName()});
    CGraphicsPlatform platform;
    platform.makeFilter = MakeImagePictureFilter;
    StartManager(CPathName(), platform);
    const CFileTypeList& imports = m_manager->GetImportFilters();
    const CFileTypeList& exports = m_manager->GetExportFilters();
    ASSERT_FALSE(imports.IsEmpty());
    ASSERT_FALSE(exports.IsEmpty());
    int cursor = -1;
    imports.NthEntry(1, cursor);
    while (const CFileTypeEntry* entry = imports.NextEntry(cursor))
        EXPECT_NE(m_manager->FindFilter(*entry, nullptr), nullptr) << entry->GetText().GetString();
    exports.NthEntry(1, cursor);
    while (const CFileTypeEntry* entry = exports.NextEntry(cursor))
        EXPECT_TRUE(m_manager->IsExportTarget(*entry)) << entry->GetText().GetString();
    int id = -1;
    ASSERT_TRUE(imports.FindByField(".png", 5, id));
    ASSERT_TRUE(exports.FindByField(".svg", 5, id));
    EXPECT_EQ(m_manager->GetExportSourceForm(*exports.FindById(id)), CPictureFilter::EXPORT_ENHANCED_METAFILE);
    ASSERT_TRUE(exports.FindByField(".png", 5, id));
    EXPECT_EQ(m_manager->GetExportSourceForm(*exports.FindById(id)), CPictureFilter::EXPORT_HELD);

    SelectFromStart(10);
    const std::unique_ptr<CViewPicture> bitmap =
        m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_HELD, {});
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->svg.isEmpty());
    EXPECT_GT(InkOf(bitmap->bitmap), 40);
    std::filesystem::create_directories(Path("out"));
    SetModalAnswerer(ChoosePaths({Path("out/selection.png")}));
    m_view->OnExportPicture();
    QImage written;
    ASSERT_TRUE(written.load(QString::fromStdString(Path("out/selection.png")), "PNG"));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), bitmap->bitmap.convertToFormat(QImage::Format_RGB32));

    // As PDF, the selection's drawing is a page of its extent, read back through Poppler with the words' ink.
    const std::unique_ptr<CViewPicture> drawing =
        m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_ENHANCED, {});
    ASSERT_NE(drawing, nullptr);
    SetModalAnswerer(ChoosePaths({Path("out/selection.pdf")}));
    m_view->OnExportPicture();
    const CPdfPictureFilter poppler(CCharString("Poppler"), CPictureFilter::DIRECTION_IMPORT);
    std::unique_ptr<CDevicePicture> page;
    int code = -1;
    ASSERT_TRUE(poppler.ImportFile(Path("out/selection.pdf"), page, code));
    // Both in hundredths of a point; the page is given in whole points.
    EXPECT_NEAR(page->GetWidth(), drawing->himetric.width * 7200 / 2540, 100);
    EXPECT_NEAR(page->GetHeight(), drawing->himetric.height * 7200 / 2540, 100);
    QImage shown(drawing->pixels * 2, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        ASSERT_TRUE(dynamic_cast<CQtPicture&>(*page).Paint(painter, shown.rect()));
    }
    EXPECT_GT(InkOf(shown), 40);

    bool vector = true;
    EXPECT_TRUE(m_manager->CheckFileType(PathName("out/selection.png"), vector));
    EXPECT_FALSE(vector);
    EXPECT_FALSE(m_manager->CheckFileType(PathName("pictures/notes.xyz"), vector));
    EXPECT_TRUE(ShownTexts().empty());
}

// Without a graphics manager there is no bitmap picture.
TEST_F(FileCommandsViewTest, ABitmapPictureNeedsTheGraphicsManager) {
    SelectFromStart(5);
    EXPECT_EQ(m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_HELD, {}), nullptr);
    EXPECT_EQ(m_view->GetPictures().CopySelectionAsPicture(CViewPicture::KIND_BITMAP, {}), nullptr);
    EXPECT_TRUE(ShownTexts().empty());
}

} // namespace
