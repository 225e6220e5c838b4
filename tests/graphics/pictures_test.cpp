#include "raster_test_filter.h"

#include "document/objects/device_picture.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/string_ids.h"
#include "graphics/frames/picture_axis.h"
#include "graphics/pictures/file_state_letters.h"
#include "graphics/pictures/gdi_resource.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/image_stream_errors.h"
#include "graphics/pictures/kit_errors.h"
#include "support/memory_clipboard.h"
#include "support/message_texts.h"
#include "support/settings_fixture.h"
#include "support/test_output_device.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

// A picture of the test: its extent from the file's first line ("width height units-per-inch"), holding the
// file's remaining bytes times a thousand once drawn; with a failure code after them, its pixels prove damaged when
// drawn.
class HeldPicture : public CDevicePicture {
public:
    HeldPicture(int32_t width, int32_t height, int32_t unitsPerInch, size_t bytes, int damage = 0)
        : m_width(width), m_height(height), m_unitsPerInch(unitsPerInch), m_bytes(bytes), m_damage(damage) {}
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetUnitsPerInch() const override { return m_unitsPerInch; }
    bool IsVector() const override { return m_bytes == 0; }
    size_t GetHeldBytes() const override { return m_held ? m_bytes : 0; }
    void ReleaseHeld() override { m_held = false; }
    int GetFailureCode() const override { return m_failure; }
    void Hold() {
        m_held = m_damage == 0;
        m_failure = m_damage;
    }

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_unitsPerInch;
    size_t m_bytes;
    int m_damage;
    bool m_held = false;
    int m_failure = 0;
};

int g_Imports = 0;

// Reads "width height unitsPerInch heldBytes" or answers the code written after "fail".
class TextPictureFilter : public CRasterTestFilter {
public:
    using CRasterTestFilter::CRasterTestFilter;
    // Negative codes are the imaging kit's.
    int MessageOf(int code) const override {
        return code < 0 ? KitErrorMessage(code) : CPictureFilter::MessageOf(code);
    }
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override {
        ++g_Imports;
        std::ifstream in(path);
        std::string word;
        in >> word;
        if (word == "fail") {
            in >> code;
            return false;
        }
        int32_t width = std::stoi(word);
        int32_t height = 0;
        int32_t unitsPerInch = 0;
        size_t bytes = 0;
        int damage = 0;
        in >> height >> unitsPerInch >> bytes >> damage;
        picture = std::make_unique<HeldPicture>(width, height, unitsPerInch, bytes, damage);
        return true;
    }
};

std::unique_ptr<CPictureFilter> MakeTextFilter(const CFileTypeEntry& entry, int, int direction) {
    CCharString library;
    entry.GetField(2, library);
    return std::make_unique<TextPictureFilter>(library, direction);
}

// A file of another program stands as a picture of 64 by 48 at 96 per inch.
std::unique_ptr<CDevicePicture> MakeFilePicture(const std::string& path) {
    return std::filesystem::is_regular_file(path) ? std::make_unique<HeldPicture>(64, 48, 96, 0) : nullptr;
}

// The device of the test draws a picture by holding its pixels.
class HoldingDevice : public CTestOutputDevice {
public:
    bool DrawPicture(LayoutKey, CDevicePicture& picture, DevicePoint, DeviceSize, const FixRect&) override {
        static_cast<HeldPicture&>(picture).Hold();
        ++m_drawn;
        return true;
    }
    int m_drawn = 0;
};

class PictureDrawingTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        std::filesystem::create_directories(Path("temp"));
        CSettingsKey key(SECTION_PICTURE_IMPORT_FILTERS, 0);
        key.SetKeyName("T");
        ASSERT_TRUE(Settings().WriteValue(key, CCharString("Test,G,Text,I,Native,.pic"), SETTINGS_LEVEL_USER));
        // The clipboard's pictures become files of these two kinds.
        for (const char* entry : {"Png,G,Text,I,Native,.png", "Svg,G,Text,I,Native,.svg"}) {
            key.SetKeyName(entry);
            ASSERT_TRUE(Settings().WriteValue(key, CCharString(entry), SETTINGS_LEVEL_USER));
        }
        g_Imports = 0;
    }
    void TearDown() override {
        m_manager.reset();
        OwnSettingsTest::TearDown();
    }
    CGraphicsManager& Manager(bool filePictures = false) {
        if (!m_manager) {
            CGraphicsPlatform platform;
            platform.makeFilter = MakeTextFilter;
            if (filePictures)
                platform.makeFilePicture = MakeFilePicture;
            platform.clipboard = &m_clipboard;
            m_manager = std::make_unique<CGraphicsManager>(PathName("program/"), Path("temp"), platform, &Settings(),
                                                           &m_messages);
        }
        return *m_manager;
    }
    std::string Picture(const std::string& name, const std::string& text) {
        const std::string path = Path(name);
        std::ofstream(path) << text;
        return path;
    }
    int Acquire(const std::string& path) { return Manager().AcquirePicture("", 0, path, 0, 0); }
    bool Draw(int handle) {
        return Manager().DrawPicture(handle, m_device, nullptr, DevicePoint{}, {10, 10}, FixRect{0, 10, 10, 0});
    }
    std::vector<std::string> Messages() {
        m_messages.ProcessPendingUpdates(2);
        return ShownBoxTexts(m_presenter);
    }

    HoldingDevice m_device;
    CMessageService m_messages{&m_presenter, &m_module};
    CMemoryClipboard m_clipboard;
    std::unique_ptr<CGraphicsManager> m_manager;
};

// A picture of another program becomes a new file of the folder, a drawing before a bitmap; nothing on the
// clipboard, or bytes the reader refuses, give a message and leave no file.
TEST_F(PictureDrawingTest, ClipboardPicturesBecomeFilesOfTheFolder) {
    std::filesystem::create_directories(Path("docs"));
    struct Case {
        std::string drawing;
        std::string bitmap;
        const char* extension;
        const char* told;
    };
    const Case cases[] = {
        {"", "", nullptr, "The clipboard holds nothing that can be pasted."},
        {"", "40 30 96 0", ".png", nullptr},
        {"20 10 96 0", "40 30 96 0", ".svg", nullptr},
        {"", "fail 5300", nullptr, "damaged"},
    };
    for (const Case& c : cases) {
        m_clipboard.Empty();
        m_presenter.m_shown.clear();
        if (!c.drawing.empty())
            m_clipboard.PutForeign(CClipboard::MASK_METAFILE_PICTURE, c.drawing);
        if (!c.bitmap.empty())
            m_clipboard.PutForeign(CClipboard::MASK_BITMAP, c.bitmap);
        std::string path;
        const int handle = Manager().PasteClipboardPicture(Path("docs"), path);
        const std::vector<std::string> told = Messages();
        if (!c.extension) {
            EXPECT_EQ(handle, 0) << c.bitmap;
            EXPECT_TRUE(path.empty());
            EXPECT_TRUE(Entries("docs").empty()) << c.bitmap;
            ASSERT_EQ(told.size(), 1u) << c.bitmap;
            EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
            continue;
        }
        ASSERT_NE(handle, 0) << c.bitmap;
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(Path("docs")));
        EXPECT_EQ(std::filesystem::path(path).extension(), c.extension);
        EXPECT_EQ(ReadFile("docs/" + std::filesystem::path(path).filename().string()),
                  c.drawing.empty() ? c.bitmap : c.drawing);
        EXPECT_EQ(Manager().FindPicture(handle)->GetUses(0), 1);
        Manager().ReleaseUse(handle, 0, false, false);
        std::filesystem::remove(path);
    }
}

// A picture pasted into a document that has a folder is named after the document, with the first free number; one
// that cannot be read is told as the picture on the clipboard, naming no file, and leaves none.
TEST_F(PictureDrawingTest, APastedPictureIsNamedAfterTheDocument) {
    std::filesystem::create_directories(Path("docs"));
    m_clipboard.PutForeign(CClipboard::MASK_BITMAP, "40 30 96 0");
    std::string first;
    std::string second;
    const int one = Manager().PasteClipboardPicture(Path("docs"), first, "paper");
    const int two = Manager().PasteClipboardPicture(Path("docs"), second, "paper");
    ASSERT_NE(one, 0);
    ASSERT_NE(two, 0);
    EXPECT_EQ(first, Path("docs/paper-1.png"));
    EXPECT_EQ(second, Path("docs/paper-2.png"));
    Manager().ReleaseUse(one, 0, false, false);
    Manager().ReleaseUse(two, 0, false, false);
    m_clipboard.Empty();
    m_clipboard.PutForeign(CClipboard::MASK_BITMAP, "fail 5300");
    m_presenter.m_shown.clear();
    std::string failed;
    EXPECT_EQ(Manager().PasteClipboardPicture(Path("docs"), failed, "paper"), 0);
    const std::vector<std::string> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("picture on the clipboard"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("paper"), std::string::npos) << told[0];
    EXPECT_FALSE(std::filesystem::exists(Path("docs/paper-3.png")));
}

// A document without a folder gets the picture in the temporary folder, where the program's unused files are
// deleted: the pasted one stays, for the document may be saved naming it.
TEST_F(PictureDrawingTest, AClipboardPictureInTheTemporaryFolderOutlivesItsUses) {
    m_clipboard.PutForeign(CClipboard::MASK_BITMAP, "40 30 96 0");
    std::string path;
    const int handle = Manager().PasteClipboardPicture(std::string(), path);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(Path("temp")));
    // Seen there, as the program's checks of its files see it.
    Manager().FindFile(path)->RefreshExists(Manager());
    Manager().ReleaseUse(handle, 0, false, false);
    Manager().PurgeFileCache(true);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(ImageStreamErrorTest, FilterCodesMapToTheirMessages) {
    const std::pair<int, int> cases[] = {{5300, 5400}, {5318, 5418}, {5341, 5441}, {5344, 5444}, {5350, 5448},
                                         {5353, 5451}, {5381, 5449}, {5383, 5451}, {5319, 5401}, {5345, 5401},
                                         {0, 5401},    {5299, 5401}, {5384, 5401}};
    for (const auto& [code, id] : cases)
        EXPECT_EQ(MapImageStreamError(code), id) << code;
}

TEST(ImageStreamErrorTest, KitCodesMapToTheirPlaceInTheKitsTable) {
    // The first of two equal entries answers; the last entry is the 143rd; a code the table lacks has no message.
    const std::pair<int, int> cases[] = {{-1, 5700},    {-1007, 5713}, {-1016, 5722}, {-2073, 5747},
                                         {-3350, 5831}, {-3360, 5833}, {-7000, 5842}, {-9, 0},
                                         {0, 0},        {-2080, 5746}, {-3443, 5837}, {-2029, 0}};
    for (const auto& [code, id] : cases)
        EXPECT_EQ(KitErrorMessage(code), id) << code;
}

TEST(ImageStreamErrorTest, BudgetCountsKilobytesAsRoundedHalves) {
    const std::pair<size_t, uint32_t> cases[] = {{0, 0},    {511, 0},  {512, 1},         {1023, 1},
                                                 {1024, 1}, {1536, 2}, {24000000, 23438}};
    for (const auto& [bytes, kilobytes] : cases)
        EXPECT_EQ(BudgetKilobytes(bytes), kilobytes) << bytes;
}

TEST_F(PictureDrawingTest, NaturalSizesFollowTheResolutionAndTheView) {
    const int photo = Acquire(Picture("photo.pic", "400 300 96 0"));
    EXPECT_EQ(Manager().GetNaturalSize(photo, {20000, 10000}, true), (DeviceSize{4800, 3600}));
    // A drawing without an extent: a square of a quarter of the view's smaller side.
    const int drawing = Acquire(Picture("drawing.pic", "0 0 96 0"));
    EXPECT_EQ(Manager().GetNaturalSize(drawing, {8000, 6000}, true), (DeviceSize{1500, 1500}));
    // The view counts as a centimetre at least.
    EXPECT_EQ(Manager().GetNaturalSize(drawing, {0, 0}, false), (DeviceSize{113, 113}));
    // Limited to the view, the larger relative side fills 80 per cent of it.
    const int large = Acquire(Picture("large.pic", "6000 4000 96 0"));
    EXPECT_EQ(Manager().GetNaturalSize(large, {20000, 20000}, false), (DeviceSize{72000, 48000}));
    EXPECT_EQ(Manager().GetNaturalSize(large, {10000, 10000}, true), (DeviceSize{8000, 5333}));
}

TEST_F(PictureDrawingTest, BadPicturesAreReportedOnceNamingTheFileAndReadAgainOnlyWhenChanged) {
    const std::string damaged = Picture("damaged.pic", "fail 5300");
    const std::string missing = Path("missing.pic");
    const std::string other = Picture("other.xyz", "1 1 96 0");
    const int handles[] = {Acquire(damaged), Acquire(missing), Acquire(other)};
    for (int repaint = 0; repaint < 3; ++repaint) {
        for (const int handle : handles)
            EXPECT_FALSE(Draw(handle));
    }
    EXPECT_EQ(g_Imports, 1);
    EXPECT_EQ(m_device.m_drawn, 0);
    EXPECT_EQ(Manager().FindPicture(handles[0])->GetImportError(), MSG_PICTURE_DAMAGED);
    EXPECT_EQ(Manager().FindPicture(handles[1])->GetImportError(), MSG_FILE_MISSING);
    EXPECT_EQ(Manager().FindPicture(handles[2])->GetImportError(), MSG_NO_PICTURE_FILTER);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find(damaged), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(missing), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find(".xyz"), std::string::npos) << messages[2];

    // Mended on disk, the picture is read again and drawn at the next redraw.
    std::ofstream(damaged) << "10 10 96 100";
    const utimbuf later{1000000000, 1000000000};
    ASSERT_EQ(utime(damaged.c_str(), &later), 0);
    EXPECT_TRUE(Draw(handles[0]));
    EXPECT_EQ(g_Imports, 2);
    EXPECT_EQ(Manager().FindPicture(handles[0])->GetImportError(), 0);
}

TEST_F(PictureDrawingTest, PixelsFoundDamagedWhenDecodedFailThePictureWithOneMessage) {
    // Read by its header, the picture is drawn (as a placeholder while it decodes); the decoding finds it damaged.
    const std::string path = Picture("cut.pic", "10 10 96 100 5300");
    const int handle = Acquire(path);
    EXPECT_TRUE(Draw(handle));
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_FALSE(Draw(handle));
    EXPECT_EQ(g_Imports, 1);
    EXPECT_EQ(Manager().FindPicture(handle)->GetLoaded(), nullptr);
    EXPECT_EQ(Manager().FindPicture(handle)->GetImportError(), MSG_PICTURE_DAMAGED);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];

    // Mended on disk, it is read again and drawn.
    std::ofstream(path) << "10 10 96 100";
    const utimbuf later{1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &later), 0);
    EXPECT_TRUE(Draw(handle));
    EXPECT_TRUE(Draw(handle));
    EXPECT_EQ(g_Imports, 2);
    EXPECT_EQ(Manager().FindPicture(handle)->GetImportError(), 0);
}

TEST_F(PictureDrawingTest, AFilterFailureIsShownWithTheFiltersMessageAndNeverAsARead) {
    const struct {
        const char* code;
        int error;
        const char* before;
        const char* after;
    } cases[] = {
        {"-3350", 5831, "The imaging library failed on the picture ", " (its error -3350)."},
        {"-2100", MSG_KIT_BAD_DATA, "The picture ", " is damaged: its data ends early or holds no picture."},
        // A code the kit's table lacks has no message of its own: the picture is still not read.
        {"-9", MSG_PICTURE_UNREADABLE, "The picture ", " could not be read. Its frame shows the picture's name."},
    };
    for (const auto& c : cases) {
        const std::string path = Picture(std::string("kit") + c.code + ".pic", std::string("fail ") + c.code);
        const int handle = Acquire(path);
        EXPECT_FALSE(Draw(handle));
        EXPECT_FALSE(Draw(handle));
        EXPECT_EQ(Manager().FindPicture(handle)->GetImportError(), c.error) << c.code;
        const std::vector<std::string> messages = Messages();
        m_presenter.m_shown.clear();
        ASSERT_EQ(messages.size(), 1u) << c.code;
        EXPECT_EQ(messages[0], c.before + path + c.after);
    }
}

TEST_F(PictureDrawingTest, CheckingFilesTellsWhichIsThereAndWhetherItChangedSinceItWasRead) {
    const std::string path = Picture("checked.pic", "10 10 96 0");
    const utimbuf early{1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &early), 0);
    const int handle = Acquire(path);
    ASSERT_TRUE(Draw(handle));
    EXPECT_EQ(Manager().CheckPictureFiles(handle), CGraphicsManager::FILES_SOURCE);

    // Damaged on disk and read again: the file is there and not newer than that reading.
    std::ofstream(path) << "fail 5300";
    const utimbuf later{1100000000, 1100000000};
    ASSERT_EQ(utime(path.c_str(), &later), 0);
    EXPECT_FALSE(Draw(handle));
    EXPECT_EQ(Manager().CheckPictureFiles(handle), CGraphicsManager::FILES_SOURCE);
    // Rewritten, it is newer, and stays so until it is read again.
    std::ofstream(path) << "12 12 96 0";
    const utimbuf mended{1200000000, 1200000000};
    ASSERT_EQ(utime(path.c_str(), &mended), 0);
    for (int check = 0; check < 2; ++check)
        EXPECT_EQ(Manager().CheckPictureFiles(handle), CGraphicsManager::FILES_SOURCE | CGraphicsManager::FILES_NEWER);
    EXPECT_TRUE(Draw(handle));
    EXPECT_EQ(Manager().CheckPictureFiles(handle), CGraphicsManager::FILES_SOURCE);

    // Missing when read, then there: newer.
    const std::string laterFile = Path("later.pic");
    const int missing = Acquire(laterFile);
    EXPECT_FALSE(Draw(missing));
    EXPECT_EQ(Manager().CheckPictureFiles(missing), 0);
    Picture("later.pic", "5 5 96 0");
    // The missing file is remembered as unreachable and answered from memory until it is forgotten (as choosing it
    // again does) or its time is up.
    EXPECT_EQ(Manager().CheckPictureFiles(missing), 0);
    Manager().ForgetUnreachable(laterFile);
    EXPECT_EQ(Manager().CheckPictureFiles(missing), CGraphicsManager::FILES_SOURCE | CGraphicsManager::FILES_NEWER);

    // A written output file comes before the source.
    int output = handle;
    Picture("written.pic", "7 7 96 0");
    ASSERT_TRUE(Manager().SetOutputFile(output, Path("written.pic"), 0, 0, true));
    EXPECT_EQ(Manager().CheckPictureFiles(output), CGraphicsManager::FILES_OUTPUT);
    EXPECT_EQ(Manager().CheckPictureFiles(0), 0);
}

TEST_F(PictureDrawingTest, AFileNoFilterReadsIsDrawnAsThePlatformsFilePicture) {
    Manager(true);
    const std::string other = Picture("-a \"b\" c.odg", "PK");
    const int handle = Acquire(other);
    EXPECT_TRUE(Draw(handle));
    EXPECT_EQ(Manager().FindPicture(handle)->GetImportError(), 0);
    EXPECT_EQ(Manager().GetNaturalSize(handle, {20000, 20000}, false), (DeviceSize{768, 576}));
    // Gone, it is told once, naming it.
    std::filesystem::remove(other);
    const int gone = Acquire(other);
    EXPECT_FALSE(Draw(gone));
    EXPECT_FALSE(Draw(gone));
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(other), std::string::npos) << messages[0];
    EXPECT_EQ(g_Imports, 0);
}

TEST_F(PictureDrawingTest, APictureChangedOnDiskIsReadAgainAtTheNextRedraw) {
    const std::string path = Picture("changing.pic", "10 10 96 2048");
    const int handle = Acquire(path);
    EXPECT_TRUE(Draw(handle));
    EXPECT_TRUE(Draw(handle));
    EXPECT_EQ(g_Imports, 1);
    std::ofstream(path) << "20 10 96 2048";
    const utimbuf later{1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &later), 0);
    EXPECT_TRUE(Draw(handle));
    EXPECT_EQ(g_Imports, 2);
    EXPECT_EQ(Manager().FindPicture(handle)->GetLoaded()->GetWidth(), 20);
    EXPECT_EQ(Manager().GetHeldKilobytes(), 2u);
}

TEST_F(PictureDrawingTest, OverTheBudgetTheLeastRecentlyDrawnPicturesGoButNeverTheOneDrawn) {
    Manager().SetBudget(5);
    std::vector<int> handles;
    for (const char* name : {"a.pic", "b.pic", "c.pic"})
        handles.push_back(Acquire(Picture(name, "10 10 96 2048")));
    for (const int handle : handles)
        EXPECT_TRUE(Draw(handle));
    // Two kilobytes each: a went when c came.
    const auto held = [&](int handle) { return Manager().FindPicture(handle)->GetLoaded()->GetHeldBytes() != 0; };
    EXPECT_FALSE(held(handles[0]));
    EXPECT_TRUE(held(handles[1]));
    EXPECT_TRUE(held(handles[2]));
    EXPECT_EQ(Manager().GetHeldKilobytes(), 4u);
    // Drawn again, a comes back and b, now the least recently drawn, goes; the pictures stay read.
    EXPECT_TRUE(Draw(handles[0]));
    EXPECT_FALSE(held(handles[1]));
    EXPECT_TRUE(held(handles[0]));
    EXPECT_EQ(g_Imports, 3);

    // A picture alone above the budget keeps what it holds while it is drawn.
    const int huge = Acquire(Picture("huge.pic", "10 10 96 40960"));
    EXPECT_TRUE(Draw(huge));
    EXPECT_TRUE(held(huge));
    EXPECT_FALSE(held(handles[0]));
    EXPECT_FALSE(held(handles[2]));
    EXPECT_EQ(Manager().GetHeldKilobytes(), 40u);

    // Released, a picture's record goes with it.
    Manager().ReleaseUse(huge, 0, false, false);
    EXPECT_EQ(Manager().GetHeldKilobytes(), 0u);
}

TEST_F(PictureDrawingTest, TheBudgetComesFromTheSettingsAndAnEmptyValueIsNone) {
    ASSERT_TRUE(Settings().SetString(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, CCharString("262144"),
                                     SETTINGS_LEVEL_USER));
    EXPECT_EQ(Manager().GetBudget(), 262144u);
    m_manager.reset();
    ASSERT_TRUE(Settings().SetString(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, CCharString(""),
                                     SETTINGS_LEVEL_USER));
    EXPECT_EQ(Manager().GetBudget(), 0u);
    // Budget 0: every draw keeps only the picture drawn.
    const int first = Acquire(Picture("first.pic", "10 10 96 2048"));
    const int second = Acquire(Picture("second.pic", "10 10 96 2048"));
    EXPECT_TRUE(Draw(first));
    EXPECT_TRUE(Draw(second));
    EXPECT_EQ(Manager().FindPicture(first)->GetLoaded()->GetHeldBytes(), 0u);
    EXPECT_EQ(Manager().GetHeldKilobytes(), 2u);
}

// A picture 200 units long at its natural size, uncropped, within the frame's usual limits.
CPictureAxis NaturalAxis(int32_t natural = 200, int32_t visible = 200) {
    CPictureAxis axis;
    axis.Init(natural, 20, 31680, 0, CPictureAxis::WHOLE, visible);
    return axis;
}

TEST(PictureAxis, TypedPercentagesTakeTheirExtentOrTheNearestLimit) {
    const struct {
        int32_t percent;
        int answer;
        int32_t extent;
        int32_t shownPercent;
    } cases[] = {
        {100, 0, 200, 100},
        {50, 0, 100, 100 / 2},
        {200, 0, 400, 200},
        {15840, 0, 31680, 15840},
        // Below the smallest size: held at 20 units, which is 10 %.
        {5, CPictureAxis::HELD_MIN, 20, 10},
        {0, CPictureAxis::HELD_MIN, 20, 10},
        // Past the largest size; a percentage past what the 16.16 scale holds is the largest, not the smallest.
        {20000, CPictureAxis::HELD_MAX, 31680, 15840},
        {99999999, CPictureAxis::HELD_MAX, 31680, 15840},
    };
    for (const auto& c : cases) {
        CPictureAxis axis = NaturalAxis();
        int32_t scale = CPictureAxis::PercentToScale(c.percent);
        EXPECT_EQ(axis.SetScale(scale), c.answer) << c.percent;
        EXPECT_EQ(axis.GetExtent(), c.extent) << c.percent;
        EXPECT_EQ(axis.GetVisible(), c.extent) << c.percent;
        EXPECT_EQ(axis.GetPercent(), c.shownPercent) << c.percent;
        if (c.answer != 0) {
            EXPECT_EQ(scale, axis.GetScale()) << c.percent;
        }
    }
}

TEST(PictureAxis, MulDivHoldsQuotientsPastThirtyTwoBitsAtTheLargest) {
    EXPECT_EQ(CPictureAxis::MulDiv(99999999, 65536, 100), INT32_MAX);
    EXPECT_EQ(CPictureAxis::MulDiv(-99999999, 65536, 100), -INT32_MAX);
    EXPECT_EQ(CPictureAxis::MulDiv(7, 3, 2), 11);
    EXPECT_EQ(CPictureAxis::MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(CPictureAxis::MulDiv(5, 5, 0), 0);
}

TEST(PictureAxis, InitTakesTheExtentFromTheVisibleSizeAndCrop) {
    CPictureAxis axis;
    // The middle half shows 100 units: the whole picture is 200 long.
    axis.Init(400, 20, 31680, 16384, 49152, 100);
    EXPECT_EQ(axis.GetExtent(), 200);
    EXPECT_EQ(axis.GetPercent(), 50);
    EXPECT_EQ(axis.GetCropStartLength(), 50);
    EXPECT_EQ(axis.GetCropEndLength(), 50);
    // No visible part: the largest size; no natural size: the extent stands for it.
    axis.Init(0, 20, 1000, 0, 0, 100);
    EXPECT_EQ(axis.GetExtent(), 1000);
    EXPECT_EQ(axis.GetNatural(), 1000);
    EXPECT_TRUE(axis.IsNatural(true));
}

TEST(PictureAxis, CropsBeyondThePictureAreHeldAtItsEdges) {
    CPictureAxis start = NaturalAxis();
    EXPECT_EQ(start.SetCropStart(300), CPictureAxis::CROP_END_AT_MIN);
    EXPECT_EQ(start.GetStart(), CPictureAxis::WHOLE);
    EXPECT_EQ(start.GetVisible(), 20);

    CPictureAxis end = NaturalAxis();
    EXPECT_EQ(end.SetCropEnd(300), CPictureAxis::CROP_PAST_START | CPictureAxis::CROP_END_AT_MAX);
    EXPECT_EQ(end.GetEnd(), 0);
    EXPECT_EQ(end.GetVisible(), 20);
    EXPECT_LT(end.GetStart(), 0);

    CPictureAxis plain = NaturalAxis();
    EXPECT_EQ(plain.SetCropStart(50), 0);
    EXPECT_EQ(plain.SetCropEnd(50), 0);
    EXPECT_EQ(plain.GetVisible(), 100);
    EXPECT_EQ(plain.GetExtent(), 200);
    EXPECT_FALSE(plain.IsUncropped());
    EXPECT_EQ(plain.Uncrop(), 0);
    EXPECT_EQ(plain.GetVisible(), 200);
}

TEST(PictureAxis, VisibleSizesKeepTheCropAndTheLimits) {
    CPictureAxis axis = NaturalAxis();
    int32_t size = 300;
    EXPECT_EQ(axis.SetVisibleSize(size), 0);
    EXPECT_EQ(axis.GetExtent(), 300);
    size = 5;
    EXPECT_EQ(axis.SetVisibleSize(size), CPictureAxis::HELD_MIN);
    EXPECT_EQ(size, 20);
    size = 40000;
    EXPECT_EQ(axis.SetVisibleSize(size), CPictureAxis::HELD_MAX);
    EXPECT_EQ(size, 31680);
    axis.SetVisibleSpan(100, CPictureAxis::KEEP_START);
    EXPECT_EQ(axis.GetStart(), 0);
    EXPECT_EQ(axis.GetVisible(), 100);
}

TEST(PictureAxis, KeepingTheAspectMovesBothAxesTogether) {
    // A new width changes the height and both percentages.
    CPictureAxis x = NaturalAxis(200, 200);
    CPictureAxis y = NaturalAxis(100, 100);
    int32_t width = 300;
    EXPECT_EQ(x.SetVisibleSizeKeepAspect(width, y), 0);
    EXPECT_EQ(x.GetVisible(), 300);
    EXPECT_EQ(y.GetVisible(), 150);
    EXPECT_EQ(x.GetPercent(), 150);
    EXPECT_EQ(y.GetPercent(), 150);

    // A width whose height would pass the largest size: both at the largest common scale.
    CPictureAxis wide = NaturalAxis(200, 200);
    CPictureAxis tall = NaturalAxis(1000, 1000);
    width = 31680;
    EXPECT_EQ(wide.SetVisibleSizeKeepAspect(width, tall), CPictureAxis::HELD_MAX);
    EXPECT_EQ(tall.GetVisible(), 31680);
    EXPECT_EQ(wide.GetVisible(), 6336);
    EXPECT_EQ(width, 6336);
    EXPECT_EQ(wide.CompareScale(tall), 0);

    // Turning keep-aspect on at 80 % wide and 120 % high: the larger takes the smaller.
    CPictureAxis across = NaturalAxis(200, 160);
    CPictureAxis down = NaturalAxis(100, 120);
    EXPECT_EQ(across.CompareScale(down), 1);
    int32_t scale = CPictureAxis::PercentToScale(80);
    down.SetScaleKeepAspect(scale, across);
    EXPECT_EQ(across.GetPercent(), 80);
    EXPECT_EQ(down.GetPercent(), 80);
    EXPECT_EQ(down.CompareScale(across), 0);
}

TEST(PictureAxis, NaturalSizeComesBackWithinTheLimits) {
    CPictureAxis axis = NaturalAxis(200, 500);
    EXPECT_FALSE(axis.IsNatural(true));
    EXPECT_EQ(axis.ResetNatural(), 0);
    EXPECT_TRUE(axis.IsNatural(true));
    EXPECT_TRUE(axis.IsNatural(false));
    CPictureAxis huge = NaturalAxis(50000, 1000);
    EXPECT_EQ(huge.ResetNatural(), CPictureAxis::HELD_MAX);
    EXPECT_EQ(huge.GetExtent(), 31680);
    CPictureAxis tiny = NaturalAxis(10, 100);
    EXPECT_EQ(tiny.ResetNatural(), CPictureAxis::HELD_MIN);
    EXPECT_EQ(tiny.GetExtent(), 20);
}

TEST(GraphicsOptionLetters, EveryLetterWrittenIsReadBack) {
    EXPECT_EQ(ParseOptionLetters("fbcm"), 0xF);
    // The bits of the option word that the letters carry; "s" stands for the pair 0x3000.
    const int bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x400, 0x800, 0x3000};
    constexpr int kCount = sizeof bits / sizeof bits[0];
    for (int subset = 0; subset < (1 << kCount); ++subset) {
        int flags = 0;
        for (int n = 0; n < kCount; ++n)
            flags |= (subset >> n & 1) ? bits[n] : 0;
        const std::string letters = FormatOptionLetters(flags);
        ASSERT_EQ(ParseOptionLetters(letters.c_str()), flags) << letters;
    }
    // The letter other writers used for 0x10 is read as well; unknown letters are ignored.
    EXPECT_EQ(ParseOptionLetters("wq"), 0x10);
}

TEST(FileStateLetters, ParseAndFormat) {
    struct Case {
        const char* text;
        int flags;
    };
    const Case parsed[] = {{"", 0}, {"PT", 0}, {"TP", 0x4}, {"XNPEUMDR", 0x1DF}, {"xZ", 0}, {"R", 0x100}};
    for (const Case& c : parsed)
        EXPECT_EQ(ParseFileStateLetters(c.text), c.flags) << c.text;
    const Case formatted[] = {{"T", 0}, {"P", 0x4}, {"XNPEUMDR", 0x1DF}, {"XT", 0x21}, {"TR", 0x100}};
    for (const Case& c : formatted)
        EXPECT_EQ(FormatFileStateLetters(c.flags), c.text) << c.flags;
}

} // namespace
