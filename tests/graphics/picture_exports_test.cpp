// A frame's picture leaving the program through its graphic reference: written anew into the work folder, added to
// the clipboard, and the limits of its drawing on a device; over a document's store, the graphics manager with the
// program's own Qt filters and picture forms, real picture files and the application's clipboard.
#include "store_with_manager.h"

#include "document/objects/device_picture.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "platform/picture_filters/clipboard_picture.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "support/message_texts.h"
#include "support/settings_fixture.h"
#include "support/test_output_device.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A device that draws pictures no larger than a side it is given, on the view it is given.
class LimitedDevice : public CTestOutputDevice {
public:
    LimitedDevice(LayoutKey view, int32_t side) : m_view(view), m_side(side) {}
    DeviceSize GetDrawLimits(LayoutKey view) override {
        return view == m_view ? DeviceSize{m_side, m_side} : DeviceSize{};
    }

private:
    LayoutKey m_view;
    int32_t m_side;
};

// A drawing of two coloured rectangles.
constexpr char kDrawing[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                            "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                            "<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";

class PictureExportsTest : public StoreWithManagerTest {
protected:
    static constexpr const char* RECORD = "MAIN;2;ab;5;0;";

    void SetUp() override {
        OwnSettingsTest::SetUp();
        std::filesystem::create_directories(Path("pics"));
        CGraphicsPlatform platform;
        platform.makeFilter = MakeImagePictureFilter;
        platform.makePictureForms = MakePictureForms;
        platform.offerPictureForms = OfferPictureForms;
        StartStore({"Png,G,QtImage,I,Native,.png", "Bmp,G,QtImage,I,Native,.bmp", "Svg,G,QtSvg,I,Native,.svg"},
                   platform);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD);
        QGuiApplication::clipboard()->clear();
    }
    // A PNG picture of the size, its left half red and its right half blue, among the user's pictures.
    std::string Png(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                image.setPixelColor(x, y, Qt::blue);
        const std::string path = Path("pics/" + name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    std::string Svg(const std::string& name) {
        const std::string path = Path("pics/" + name);
        std::ofstream(path) << kDrawing;
        return path;
    }
    // A frame's reference to the file, taken while the store is loading so that the store starts unmodified.
    std::unique_ptr<CGraphicRef> Frame(const std::string& file) {
        auto reference = std::make_unique<CGraphicRef>(m_store.get());
        const uint32_t before = m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        EXPECT_TRUE(reference->SetFile(file, false, false)) << file;
        m_store->SetSlotMode(before, nullptr);
        EXPECT_FALSE(m_store->IsModified());
        return reference;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static QImage Pixels(const QByteArray& bytes) {
        return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    }
    static QImage Pixels(const std::string& path) {
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(Path(folder)))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Messages() {
        m_messages.ProcessPendingUpdates(2);
        return ShownBoxTexts(m_presenter);
    }
};

// The limits are the device's for the view while the reference has a picture; without a store, an entry, a
// picture or a device they are 0 by 0.
TEST_F(PictureExportsTest, DrawLimitsAreTheDevicesWhileThereIsAPicture) {
    int view = 0;
    LimitedDevice device(&view, 98304);
    CGraphicRef none(nullptr);
    CGraphicRef empty(m_store.get());
    const auto framed = Frame(Png("pic.png", 40, 20));
    const struct {
        const char* name;
        CGraphicRef* reference;
        bool withDevice;
        LayoutKey view;
        DeviceSize limits;
    } cases[] = {
        {"no store", &none, true, &view, {}},
        {"no entry", &empty, true, &view, {}},
        {"no device", framed.get(), false, &view, {}},
        {"another view", framed.get(), true, nullptr, {}},
        {"a picture", framed.get(), true, &view, {98304, 98304}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reference->GetDrawLimits(c.withDevice ? &device : nullptr, c.view), c.limits) << c.name;
    }
    // A device that draws no pictures has no limits.
    CTestOutputDevice plain;
    EXPECT_EQ(framed->GetDrawLimits(&plain, &view), DeviceSize{});
}

// A picture read for display is written anew into the work folder, in its own form: the new file becomes the frame's
// temporary copy, named beside the document, and the store is modified. The frame's file stays as it was.
TEST_F(PictureExportsTest, APictureIsCopiedIntoANewFileOfTheWorkFolder) {
    const struct {
        std::string file;
        const char* extension;
    } cases[] = {{Png("pic.png", 40, 20), ".png"}, {Svg("drawing.svg"), ".svg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto reference = Frame(c.file);
        const std::string before = Contents(c.file);
        // Nothing is written for a picture that was not read.
        EXPECT_FALSE(reference->CopyPicture());
        EXPECT_FALSE(m_store->IsModified());
        EXPECT_EQ(reference->TestPicture(), 1);
        ASSERT_TRUE(reference->CopyPicture());
        EXPECT_TRUE(m_store->IsModified());
        const std::string copy = reference->GetLocatedFile(true);
        const std::filesystem::path made(copy);
        EXPECT_EQ(made.parent_path(), std::filesystem::path(Path("doc")));
        EXPECT_EQ(made.extension(), c.extension);
        EXPECT_EQ(made.stem().string().size(), 8u);
        // A file's own bytes when it is of the form already: the same pixels, the same drawing.
        EXPECT_EQ(Contents(copy), before);
        std::string text;
        uint32_t states = 0;
        EXPECT_EQ(reference->GetTempText(text, states), FILE_TEXT_TEMP);
        EXPECT_EQ(text, made.filename().string());
        EXPECT_EQ(states, uint32_t{FILE_STATE_RELATIVE});
        EXPECT_EQ(reference->GetLocatedFile(false), c.file);
        EXPECT_EQ(Contents(c.file), before);
        // The copy is read as the frame's temporary copy.
        const CGraphicEntry* entry = m_store->GetEntry(reference->GetHandle());
        ASSERT_NE(entry, nullptr);
        const CPictureEntry* picture = m_manager->FindPicture(entry->GetSlot(GRAPHIC_SLOT_LIVE)->picture);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetOutputLink(), nullptr);
        EXPECT_EQ(picture->GetOutputLink()->GetReadPath(), copy);
        EXPECT_EQ(picture->GetUses(GRAPHIC_SLOT_LIVE), 1);
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), &Settings(), &m_messages, nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD);
    }
}

// A raster that is no PNG is written as PNG with its pixels.
TEST_F(PictureExportsTest, ARasterOfAnotherFormIsWrittenAsPngWithItsPixels) {
    QImage image(QString::fromStdString(Png("pic.png", 40, 20)));
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const std::string bitmap = Path("pics/pic.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(bitmap), "BMP"));
    const auto reference = Frame(bitmap);
    ASSERT_EQ(reference->TestPicture(), 1) << ::testing::PrintToString(Messages());
    ASSERT_TRUE(reference->CopyPicture());
    const std::string copy = reference->GetLocatedFile(true);
    EXPECT_EQ(std::filesystem::path(copy).extension(), ".png");
    EXPECT_EQ(Pixels(copy), Pixels(bitmap));
}

// A work folder that takes no file: the failure is said naming it, nothing is left behind and the entry, its
// picture and the store stay as they were.
TEST_F(PictureExportsTest, AFailureToWriteIsSaidAndChangesNothing) {
    const auto reference = Frame(Png("pic.png", 40, 20));
    ASSERT_EQ(reference->TestPicture(), 1);
    const CGraphicEntry* entry = m_store->GetEntry(reference->GetHandle());
    const int picture = entry->GetSlot(GRAPHIC_SLOT_LIVE)->picture;
    const uint16_t relative = entry->relativeFlags;
    std::filesystem::remove_all(Path("doc"));
    EXPECT_FALSE(reference->CopyPicture());
    EXPECT_FALSE(m_store->IsModified());
    EXPECT_EQ(m_store->GetEntry(reference->GetHandle()), entry);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE)->picture, picture);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE)->temp, "");
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE)->tempWritten, "");
    EXPECT_EQ(entry->relativeFlags, relative);
    EXPECT_EQ(m_manager->FindPicture(picture)->GetOutputLink(), nullptr);
    EXPECT_EQ(reference->GetLocatedFile(true), "");
    EXPECT_FALSE(std::filesystem::exists(Path("doc")));
    EXPECT_EQ(FilesIn("pics"), std::vector<std::string>{"pic.png"});
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be written"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(Path("doc")), std::string::npos) << messages[0];
}

// The picture joins what the clipboard holds: PNG with its pixels, SVG besides for a drawing, and the text there
// stays. A reference without a picture that can be read adds nothing.
TEST_F(PictureExportsTest, APictureJoinsWhatTheClipboardHolds) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string png = Png("pic.png", 40, 20);
    const std::string svg = Svg("drawing.svg");
    std::ofstream(Path("pics/broken.png")) << "not a picture";
    const auto raster = Frame(png);
    const auto drawing = Frame(svg);
    const auto broken = Frame(Path("pics/broken.png"));
    CGraphicRef empty(m_store.get());
    CGraphicRef none(nullptr);
    for (const CGraphicRef* reference : {broken.get(), &empty, &none}) {
        clipboard->setText(QStringLiteral("kept words"));
        EXPECT_FALSE(reference->ExportPicture());
        EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    }
    const struct {
        const CGraphicRef* reference;
        QImage pixels;
        QByteArray svg;
    } cases[] = {
        {raster.get(), Pixels(png), {}},
        {drawing.get(), {}, QByteArray(kDrawing)},
    };
    for (const auto& c : cases) {
        clipboard->setText(QStringLiteral("kept words"));
        ASSERT_TRUE(c.reference->ExportPicture());
        const QMimeData* held = clipboard->mimeData();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->text(), QStringLiteral("kept words"));
        const QImage pixels = Pixels(held->data(QStringLiteral("image/png")));
        ASSERT_FALSE(pixels.isNull());
        if (!c.pixels.isNull()) {
            EXPECT_EQ(pixels, c.pixels);
        } else {
            // The drawing drawn at its size on white: red on the left, blue on the right.
            EXPECT_EQ(pixels.size(), QSize(40, 20));
            EXPECT_EQ(pixels.pixelColor(5, 10), QColor(Qt::red));
            EXPECT_EQ(pixels.pixelColor(35, 10), QColor(Qt::blue));
        }
        EXPECT_EQ(held->data(QStringLiteral("image/svg+xml")), c.svg);
    }
    EXPECT_FALSE(m_store->IsModified());
}

TEST_F(PictureExportsTest, TheTemporaryExtensionIsTheOneOfTheSettingsTheStoreIsGiven) {
    struct Case {
        const char* stored;
        const char* extension;
    };
    for (const Case& c : {Case{"", ".svg"}, Case{"png", ".png"}, Case{".eps", ".eps"}}) {
        ASSERT_TRUE(Settings().SetString(SECTION_PICTURE_EXPORT, KEY_PICTURE_EXPORT_TEMP_EXTENSION,
                                         CCharString(c.stored), SETTINGS_LEVEL_USER));
        EXPECT_EQ(CGraphicsStore(nullptr, &Settings(), nullptr, nullptr).GetTempExtension(), c.extension) << c.stored;
    }
    // Without settings, the store's own default.
    EXPECT_EQ(CGraphicsStore(nullptr, nullptr, nullptr, nullptr).GetTempExtension(), ".svg");
}

} // namespace
