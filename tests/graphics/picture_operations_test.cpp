#include "pixel_pictures.h"
#include "store_with_manager.h"

#include "document/objects/device_picture.h"
#include "foundation/fix_geometry.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/view_picture_source.h"
#include "platform/picture_filters/clipboard_picture.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "support/memory_clipboard.h"
#include "support/message_texts.h"
#include "support/settings_fixture.h"
#include "support/test_output_device.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A frame's picture operations through its graphic reference, over a document's store and the graphics manager with
// picture files read by Qt's image reader and drawn into an image.
namespace {

class PictureOperationsTest : public StoreWithManagerTest {
protected:
    static constexpr const char* RECORD_A = "MAIN;2;ab;5;0;";
    static constexpr const char* RECORD_B = "MAIN;2;ac;6;0;";

    void SetUp() override {
        OwnSettingsTest::SetUp();
        CGraphicsPlatform platform;
        platform.makeFilter = MakePixelFilter;
        platform.clipboard = &m_clipboard;
        StartStore({"Png,G,Pixels,I,Native,.png"}, platform);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD_A);
    }
    // A picture file of the size in one colour, in the document's folder.
    std::string Png(const std::string& name, int width, int height, Qt::GlobalColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(Path("doc/" + name)), "PNG"));
        return Path("doc/" + name);
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    CMemoryClipboard m_clipboard;
};

// Without a store, or with one but no entry, every operation gives its neutral answer and changes nothing but the
// flags word the reference keeps for its frame.
TEST_F(PictureOperationsTest, AReferenceWithoutStoreOrEntryGivesTheNeutralAnswers) {
    CGraphicsStoreBase* stores[] = {nullptr, m_store.get()};
    for (CGraphicsStoreBase* store : stores) {
        SCOPED_TRACE(store ? "store" : "no store");
        CGraphicRef reference(store);
        std::string text = "kept";
        uint32_t states = 7;
        EXPECT_FALSE(reference.SetStateFlags(0x10, 0));
        EXPECT_FALSE(reference.MarkFile(0x2));
        EXPECT_FALSE(reference.MarkTempFile(0x2));
        EXPECT_FALSE(reference.ReplaceTempFile(Path("doc/a.png"), 0));
        EXPECT_EQ(reference.RefreshRef(), 0);
        EXPECT_FALSE(reference.MakeTempCopy());
        EXPECT_EQ(reference.GetPictureExtent(), (DeviceSize{0, 0}));
        EXPECT_EQ(reference.TestPicture(), 0);
        EXPECT_EQ(reference.GetFileText(text, states), FILE_TEXT_NONE);
        EXPECT_EQ(reference.GetTempText(text, states), FILE_TEXT_NONE);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(states, 7u);
        CanvasDevice device;
        EXPECT_FALSE(
            reference.DrawPicture(device, nullptr, DevicePoint{0, 0}, DeviceSize{50, 50}, FixRect{0, 50, 50, 0}));
        EXPECT_EQ(device.At(10, 10), QColor(Qt::white));
        uint32_t flags = 0xFFFFFFFF;
        EXPECT_EQ(reference.GetPictureSize(flags), (DeviceSize{100, 100}));
        EXPECT_EQ(flags, 0xFFFFFCFFu);
        reference.MoveToRecord(RECORD_B);
        EXPECT_EQ(reference.GetHandle(), 0);
        // The snapshot bits of the flags word show through; the old word's in SetPictureFlags' answer.
        EXPECT_EQ(reference.GetPictureInfo(), 0u);
        EXPECT_EQ(reference.SetPictureFlags(0x80 | 0x1, 0x8000), 0u);
        EXPECT_EQ(reference.GetPictureInfo(), 0x80u);
        EXPECT_EQ(reference.SetPictureFlags(0x8000, 0x80), 0x80u);
        EXPECT_EQ(reference.GetPictureInfo(), 0x8000u);
        EXPECT_EQ(reference.SetSlotMode(GRAPHICS_MODE_NONE), GRAPHICS_MODE_NONE);
    }
    EXPECT_FALSE(CGraphicRef(nullptr).ReplaceWithFile(Png("a.png", 4, 4, Qt::red), 0));
    EXPECT_EQ(m_store->GetCount(), 0);
}

// The picture's flags and what is known of its files; the flags word lends its snapshot bits to both answers.
TEST_F(PictureOperationsTest, PictureInfoAndFlagsComeFromThePictureAndTheFlagsWord) {
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile(Png("pic.png", 48, 24, Qt::red), false, false));
    const struct {
        uint32_t set;
        uint32_t clear;
        uint32_t answer;
        uint32_t info;
    } steps[] = {
        {0, 0, 0, PICTURE_INFO_AVAILABLE | PICTURE_INFO_FILE},
        {0x8001, 0, 0x1, 0x8000 | PICTURE_INFO_AVAILABLE | PICTURE_INFO_FILE},
        {0x80, 0x8000, 0x8001, 0x80 | PICTURE_INFO_AVAILABLE | PICTURE_INFO_FILE},
        {0, 0x81, 0x80, PICTURE_INFO_AVAILABLE | PICTURE_INFO_FILE},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(reference.SetPictureFlags(step.set, step.clear), step.answer) << step.set << " " << step.clear;
        EXPECT_EQ(reference.GetPictureInfo(), step.info) << step.set << " " << step.clear;
    }
    // A picture whose file went away shows nothing.
    std::filesystem::remove(Path("doc/pic.png"));
    EXPECT_EQ(reference.GetPictureInfo(), 0u);
}

// A frame's size from its picture at 96 per inch in view units; a picture that cannot be read stands as 100 by 100
// and the frame's display flags lose the picture bits.
TEST_F(PictureOperationsTest, PictureSizesComeFromThePictureOrStandAtAHundred) {
    std::ofstream(Path("doc/broken.png")) << "not a picture";
    const struct {
        std::string file;
        DeviceSize size;
        uint32_t flags;
    } cases[] = {
        {Png("wide.png", 48, 24, Qt::red), {576, 288}, 0xFFFFFFFF},
        {Png("tall.png", 12, 96, Qt::blue), {144, 1152}, 0xFFFFFFFF},
        {Path("doc/broken.png"), {100, 100}, 0xFFFFFCFF},
    };
    for (const auto& c : cases) {
        CGraphicRef reference(m_store.get());
        ASSERT_TRUE(reference.SetFile(c.file, false, false)) << c.file;
        uint32_t flags = 0xFFFFFFFF;
        EXPECT_EQ(reference.GetPictureSize(flags), c.size) << c.file;
        EXPECT_EQ(flags, c.flags) << c.file;
        EXPECT_EQ(reference.TestPicture(), c.flags == 0xFFFFFFFF ? 1 : 0) << c.file;
    }
}

// File states set and cleared: 0x10 on the file alone, 0x100 keeps both paths relative; a missing temporary copy's
// text is the file's.
TEST_F(PictureOperationsTest, StateFlagsAndFileTexts) {
    CGraphicRef reference(m_store.get());
    const std::string file = Png("pic.png", 4, 4, Qt::red);
    ASSERT_TRUE(reference.SetFile(file, false, false));
    std::string text;
    uint32_t states = 0;
    EXPECT_EQ(reference.GetTempText(text, states), FILE_TEXT_FILE);
    EXPECT_EQ(text, file);
    EXPECT_EQ(states, 0u);
    ASSERT_TRUE(reference.SetStateFlags(0x10 | 0x8 | 0x100, 0));
    EXPECT_EQ(reference.GetFileText(text, states), FILE_TEXT_FILE);
    EXPECT_EQ(text, "pic.png");
    EXPECT_EQ(states, 0x118u);
    ASSERT_TRUE(reference.SetStateFlags(0, 0x100 | 0x8));
    EXPECT_EQ(reference.GetFileText(text, states), FILE_TEXT_FILE);
    EXPECT_EQ(text, file);
    EXPECT_EQ(states, 0x10u);
    EXPECT_TRUE(m_store->IsModified());
}

// A temporary copy carried to a new name in the work folder: the old copy stays, the new one holds the same bytes.
TEST_F(PictureOperationsTest, ATemporaryCopyIsMadeUnderANewName) {
    CGraphicRef reference(m_store.get());
    const std::string snapshot = Png("snap.png", 6, 6, Qt::green);
    ASSERT_TRUE(reference.SetFilePair(Png("pic.png", 4, 4, Qt::red), snapshot));
    ASSERT_TRUE(reference.MakeTempCopy());
    std::string text;
    uint32_t states = 0;
    ASSERT_EQ(reference.GetTempText(text, states), FILE_TEXT_TEMP);
    const std::filesystem::path copy(text);
    EXPECT_NE(text, snapshot);
    EXPECT_EQ(copy.parent_path(), std::filesystem::path(Path("doc")));
    EXPECT_EQ(copy.extension(), ".png");
    EXPECT_EQ(copy.stem().string().size(), 8u);
    EXPECT_EQ(Contents(text), Contents(snapshot));
    EXPECT_FALSE(Contents(snapshot).empty());
    EXPECT_EQ(reference.GetLocatedFile(true), text);
    EXPECT_EQ(reference.GetLocatedFile(false), Path("doc/pic.png"));
}

// A frame given another file takes a new entry without a temporary copy; another temporary copy re-points its entry.
TEST_F(PictureOperationsTest, FilesReplacedThroughTheReference) {
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFilePair(Png("a.png", 4, 4, Qt::red), Png("a-temp.png", 4, 4, Qt::red)));
    const int first = reference.GetHandle();
    ASSERT_TRUE(reference.ReplaceTempFile(Png("b-temp.png", 4, 4, Qt::green), 0));
    EXPECT_EQ(reference.GetHandle(), first);
    EXPECT_EQ(reference.GetLocatedFile(true), Path("doc/b-temp.png"));
    EXPECT_EQ(reference.GetLocatedFile(false), Path("doc/a.png"));
    ASSERT_TRUE(reference.ReplaceWithFile(Png("c.png", 4, 4, Qt::blue), 0x8));
    EXPECT_EQ(reference.GetLocatedFile(false), Path("doc/c.png"));
    EXPECT_EQ(reference.GetLocatedFile(true), "");
    std::string text;
    uint32_t states = 0;
    EXPECT_EQ(reference.GetFileText(text, states), FILE_TEXT_FILE);
    EXPECT_EQ(states & 0x8, 0x8u);
    // The old entry went; its files stay where they are.
    EXPECT_EQ(m_store->GetCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(Path("doc/a.png")));
}

// A frame whose paragraph moved to another record: a new entry of that record holds its picture, with one use.
TEST_F(PictureOperationsTest, AReferenceMovesToAnotherRecord) {
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile(Png("pic.png", 4, 4, Qt::red), false, false));
    const int before = reference.GetHandle();
    ASSERT_EQ(m_store->GetEntry(before)->record, RECORD_A);
    const int picture = m_store->GetEntry(before)->GetSlot(GRAPHIC_SLOT_LIVE)->picture;
    reference.MoveToRecord(RECORD_B);
    const int after = reference.GetHandle();
    ASSERT_NE(after, 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(m_store->GetEntry(before), nullptr);
    const CGraphicEntry* moved = m_store->GetEntry(after);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->record, RECORD_B);
    ASSERT_NE(moved->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_EQ(moved->GetSlot(GRAPHIC_SLOT_LIVE)->file, Path("doc/pic.png"));
    EXPECT_EQ(moved->GetSlot(GRAPHIC_SLOT_LIVE)->picture, picture);
    EXPECT_EQ(m_manager->FindPicture(picture)->GetUses(GRAPHIC_SLOT_LIVE), 1);
    EXPECT_EQ(m_store->GetCount(), 1);
}

// The picture drawn into an image: ink inside its rectangle, clipped to the part shown, nothing outside.
TEST_F(PictureOperationsTest, APictureIsDrawnWhereItsFrameIs) {
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile(Png("pic.png", 40, 20, Qt::red), false, false));
    CanvasDevice device;
    ASSERT_TRUE(
        reference.DrawPicture(device, nullptr, DevicePoint{10, 10}, DeviceSize{40, 20}, FixRect{0, 100, 40, 0}));
    const struct {
        int x;
        int y;
        Qt::GlobalColor colour;
    } points[] = {{12, 12, Qt::red},  {38, 28, Qt::red},   {45, 20, Qt::white},
                  {9, 20, Qt::white}, {20, 31, Qt::white}, {20, 9, Qt::white}};
    for (const auto& p : points)
        EXPECT_EQ(device.At(p.x, p.y), QColor(p.colour)) << p.x << "," << p.y;
}

// A folder found for a file to be written: its own when it takes files, else the document's.
TEST_F(PictureOperationsTest, AFolderIsFoundWhereTheFileCanBeWritten) {
    Png("there.png", 2, 2, Qt::red);
    const struct {
        std::string given;
        bool found;
        std::string path;
        std::string written;
        int status;
    } cases[] = {
        {Path("doc/new.png"), true, Path("doc/new.png"), "", 1},
        {"/no-such-folder-here/there.png", true, Path("doc/there.png"), "/no-such-folder-here/there.png", 0},
        {"C:\\pics\\new.png", true, Path("doc/new.png"), "C:\\pics\\new.png", 1},
        {"there.png", true, Path("doc/there.png"), "there.png", 0},
        {"missing/b.png", false, Path("doc/b.png"), "missing/b.png", PATH_STATUS_NOT_WRITABLE},
        {"", false, "", "", PATH_STATUS_NOT_WRITABLE},
    };
    for (const auto& c : cases) {
        CGraphicRef reference(m_store.get());
        std::string path = c.given;
        std::string written = "old";
        int status = -1;
        EXPECT_EQ(reference.LocateFolder(path, written, status), c.found) << c.given;
        EXPECT_EQ(path, c.path) << c.given;
        EXPECT_EQ(written, c.written) << c.given;
        EXPECT_EQ(status, c.status) << c.given;
    }
    CGraphicRef none(nullptr);
    std::string path = Path("doc/new.png");
    std::string written;
    int status = 0;
    EXPECT_FALSE(none.LocateFolder(path, written, status));
    EXPECT_EQ(status, PATH_STATUS_NOT_WRITABLE);
    EXPECT_EQ(path, Path("doc/new.png"));
}

// A frame takes the clipboard's picture as a new file beside the document, named relative to it; with nothing on
// the clipboard it stays without a picture and nothing is left behind.
TEST_F(PictureOperationsTest, AFrameTakesTheClipboardsPictureAsAFileBesideTheDocument) {
    CGraphicRef empty(m_store.get());
    EXPECT_FALSE(empty.TakeClipboardPicture(RECORD_B));
    EXPECT_EQ(empty.GetHandle(), 0);
    EXPECT_EQ(m_store->GetCount(), 0);

    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    m_clipboard.PutForeign(CClipboard::MASK_BITMAP, bytes.toStdString());
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.TakeClipboardPicture(RECORD_B));
    const CGraphicEntry* entry = m_store->GetEntry(reference.GetHandle());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record, RECORD_B);
    const std::string file = reference.GetLocatedFile(false);
    EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(Path("doc")));
    EXPECT_EQ(Contents(file), bytes.toStdString());
    std::string text;
    uint32_t states = 0;
    EXPECT_EQ(reference.GetFileText(text, states), FILE_TEXT_FILE);
    EXPECT_EQ(text, std::filesystem::path(file).filename().string());
    EXPECT_EQ(states, uint32_t{FILE_STATE_RELATIVE});
    uint32_t flags = 0;
    EXPECT_EQ(reference.GetPictureSize(flags), (DeviceSize{360, 120}));
    // The entry holds the picture's one use.
    const int picture = entry->GetSlot(GRAPHIC_SLOT_LIVE)->picture;
    EXPECT_EQ(m_manager->FindPicture(picture)->GetUses(GRAPHIC_SLOT_LIVE), 1);
    // A frame that has a picture keeps it.
    const int handle = reference.GetHandle();
    EXPECT_TRUE(reference.TakeClipboardPicture(RECORD_B));
    EXPECT_EQ(reference.GetHandle(), handle);
    EXPECT_EQ(m_store->GetCount(), 1);
}

} // namespace

// A frame's picture leaving the program through its graphic reference: written anew into the work folder, added to
// the clipboard, and the limits of its drawing on a device; over a document's store, the graphics manager with the
// program's own Qt filters and picture forms, real picture files and the application's clipboard.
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

// Pictures a view renders into a document's graphics store through a frame's graphic reference: the store names a
// new file, the view's object writes it (here a PNG of one colour) and the reference holds it as its temporary file,
// which the graphics manager reads and draws.
namespace {

// Writes a picture of one colour as a view would: beside the file first, put in its place once complete. A failing
// one writes nothing.
class ColourViewSource : public CViewPictureSource {
public:
    std::string GetExtension() const override { return ".png"; }
    bool WritePicture(LayoutKey, const FixRect&, const std::string& path) override {
        written.push_back(path);
        if (fail)
            return false;
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(colour);
        const std::string part = path + ".part";
        return image.save(QString::fromStdString(part), "PNG") && std::rename(part.c_str(), path.c_str()) == 0;
    }
    void DrawPicture(LayoutKey, const FixRect& extent) override { drawn.push_back(extent); }

    Qt::GlobalColor colour = Qt::red;
    bool fail = false;
    std::vector<std::string> written;
    std::vector<FixRect> drawn;
};

class ViewPicturesTest : public StoreWithManagerTest {
protected:
    static constexpr uint32_t kWriteAndDraw = VIEW_PICTURE_WRITE | VIEW_PICTURE_DRAW;
    const FixRect kExtent{0, 160, 320, 0};

    void SetUp() override {
        OwnSettingsTest::SetUp();
        CGraphicsPlatform platform;
        platform.makeFilter = MakePixelFilter;
        StartStore({"Png,G,Pixels,I,Native,.png"}, platform);
    }
    // The colour of the middle of the picture file.
    static QColor ColourOf(const std::string& path) {
        QImage image;
        if (!image.load(QString::fromStdString(path)))
            return QColor();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // The names of the files in the folder.
    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(Path(folder)))
            if (item.is_regular_file())
                names.push_back(item.path().filename().string());
        return names;
    }
};

// A new view picture is a file named as the program names its own (eight base-36 digits of the time and a counter)
// in the work folder: beside the document, else (no folder, or one whose name would end the block's quoted name) in
// the program's temporary folder. The reference holds it as a live temporary file taken by path, the store is
// modified, the source drew it once over the extent and the picture read back draws its ink.
TEST_F(ViewPicturesTest, ANewViewPictureIsAFileOfTheWorkFolderHeldAsTheTemporaryFile) {
    std::filesystem::create_directories(Path("it's"));
    const struct {
        std::string document;
        std::string folder;
    } cases[] = {{Path("doc/paper.tex"), Path("doc")}, {"", Path("temp")}, {Path("it's/paper.tex"), Path("temp")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), &Settings(), &m_messages, nullptr);
        m_store->SetDocumentFolders(c.document.c_str(), nullptr);
        ASSERT_FALSE(m_store->IsModified());
        ColourViewSource source;
        CGraphicRef reference(m_store.get());
        ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, kWriteAndDraw));
        const std::string path = reference.GetLocatedFile(true);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(c.folder));
        EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(), std::regex("[0-9A-Z]{8}\\.png")))
            << path;
        EXPECT_EQ(source.written, std::vector<std::string>{path});
        ASSERT_EQ(source.drawn.size(), 1u);
        EXPECT_EQ(source.drawn[0].right, kExtent.right);
        EXPECT_TRUE(m_store->IsModified());
        const CGraphicEntry* entry = m_store->GetEntry(reference.GetHandle());
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->pending);
        EXPECT_EQ(entry->tempAlias, "");
        EXPECT_EQ(reference.GetLocatedFile(false), "");
        std::string text;
        uint32_t states = 0;
        EXPECT_EQ(reference.GetTempText(text, states), FILE_TEXT_TEMP);
        EXPECT_EQ(text, path) << "named by its whole path, as the frame's block names it";
        EXPECT_EQ(reference.TestPicture() & 1, 1);
        CanvasDevice device;
        ASSERT_TRUE(
            reference.DrawPicture(device, nullptr, DevicePoint{10, 10}, DeviceSize{40, 20}, FixRect{0, 100, 100, 0}));
        EXPECT_EQ(device.At(30, 20), QColor(Qt::red));
        EXPECT_EQ(device.At(60, 20), QColor(Qt::white));
    }
}

// Written again, a file the store made for the reference and nobody else names is rewritten in its place; a user's
// file, or one a copy of the frame still shows, is left as it is and a new file takes its place.
TEST_F(ViewPicturesTest, AnUpdateRewritesTheProgramsOwnFileAndNeverAnother) {
    ColourViewSource source;
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const int handle = reference.GetHandle();
    const std::string own = reference.GetLocatedFile(true);
    source.colour = Qt::blue;
    ASSERT_TRUE(reference.UpdateViewPicture(source, nullptr, kExtent, kWriteAndDraw));
    EXPECT_EQ(reference.GetHandle(), handle);
    EXPECT_EQ(reference.GetLocatedFile(true), own);
    EXPECT_EQ(ColourOf(own), QColor(Qt::blue));
    EXPECT_EQ(source.drawn.size(), 1u);

    // A copy of the frame shows the same file: both write new ones, the copy's file stays the copy's.
    CGraphicRef copy = reference.CopyFor(m_store.get());
    ASSERT_EQ(copy.GetLocatedFile(true), own);
    source.colour = Qt::green;
    ASSERT_TRUE(reference.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const std::string renewed = reference.GetLocatedFile(true);
    EXPECT_NE(renewed, own);
    EXPECT_EQ(std::filesystem::path(renewed).parent_path(), std::filesystem::path(Path("doc")));
    EXPECT_EQ(ColourOf(renewed), QColor(Qt::green));
    EXPECT_EQ(ColourOf(own), QColor(Qt::blue));
    EXPECT_EQ(copy.GetLocatedFile(true), own);

    // A user's picture named as the temporary file.
    const std::string user = Path("doc/mine.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(QString::fromStdString(user), "PNG"));
    const auto userTime = std::filesystem::last_write_time(user);
    CGraphicRef users(m_store.get());
    ASSERT_TRUE(users.SetFile(user, false, true));
    source.colour = Qt::red;
    ASSERT_TRUE(users.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_NE(users.GetLocatedFile(true), user);
    EXPECT_EQ(ColourOf(users.GetLocatedFile(true)), QColor(Qt::red));
    EXPECT_EQ(ColourOf(user), QColor(Qt::yellow));
    EXPECT_EQ(std::filesystem::last_write_time(user), userTime);
    EXPECT_EQ(std::count(source.written.begin(), source.written.end(), user), 0);
}

// A render that writes nothing leaves no entry and no file, and answers failure; an update that fails keeps the
// file it had. Without a store, or without the order to write, nothing is kept either.
TEST_F(ViewPicturesTest, AFailingRenderKeepsNothingAndAnswersFailure) {
    ColourViewSource source;
    source.fail = true;
    CGraphicRef reference(m_store.get());
    EXPECT_FALSE(reference.MakeViewPicture(source, nullptr, kExtent, kWriteAndDraw));
    EXPECT_EQ(reference.GetHandle(), 0);
    EXPECT_EQ(m_store->GetCount(), 0);
    EXPECT_FALSE(m_store->IsModified());
    ASSERT_EQ(source.written.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(source.written[0]));
    EXPECT_TRUE(FilesIn("doc").empty());
    EXPECT_TRUE(FilesIn("temp").empty());
    EXPECT_EQ(source.drawn.size(), 1u) << "the view is drawn whether or not its picture could be kept";

    EXPECT_FALSE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_DRAW));
    EXPECT_EQ(m_store->GetCount(), 0);
    CGraphicRef none(nullptr);
    source.fail = false;
    EXPECT_FALSE(none.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_FALSE(none.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_FALSE(reference.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_TRUE(FilesIn("doc").empty());

    ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const std::string own = reference.GetLocatedFile(true);
    CGraphicRef copy = reference.CopyFor(m_store.get());
    source.fail = true;
    for (CGraphicRef* failing : {&reference, &copy}) {
        EXPECT_FALSE(failing->UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
        EXPECT_EQ(failing->GetLocatedFile(true), own);
    }
    EXPECT_EQ(ColourOf(own), QColor(Qt::red));
    EXPECT_EQ(FilesIn("doc"), std::vector<std::string>{std::filesystem::path(own).filename().string()});
}

} // namespace
