// A frame's picture operations through its graphic reference, over a document's store and the graphics manager with
// picture files read by Qt's image reader and drawn into an image.
#include "pixel_pictures.h"
#include "store_with_manager.h"

#include "foundation/fix_geometry.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "support/memory_clipboard.h"
#include "support/settings_fixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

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
