/*
 * Checks how a frame's placement, sizes and flags are read from letter codes, from the settings
 * and from a document's preamble. Letters are parsed into fields and written back in a fixed
 * order, while the placement record holds limits, crop and file path. The defaults tests write
 * comma-separated lists to the user settings, then put lists into a document's slots to see which
 * source wins. A null document means the settings alone.
 */
#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "graphics/frames/frame_defaults.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/frame_placement_code.h"
#include "storage/document_host.h"
#include "storage/preamble.h"
#include "support/settings_fixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FramePlacementCode, LettersReadAndWrittenInTheirOrder) {
    // Each row gives the letters, the plot and math flags, and the letters expected back. Missing
    // parts are filled in: "fX" names neither positions nor a frame type, so it gains t, b, p and
    // F and comes back as "ftbpFX".
    const struct {
        const char* letters;
        bool plot;
        bool inMath;
        const char* written;
    } cases[] = {
        // Empty letters: a floating picture frame at the top, the bottom or on a page of floats.
        {"", false, false, "ftbpF"},
        {nullptr, false, false, "ftbpF"},
        {"", true, false, "itbpF"},
        {"dhT*w", false, false, "dhT*w"},
        // Positions in any order come back as t, b, p, h.
        {"fhpbt", false, false, "ftbphF"},
        {"fX", false, false, "ftbpFX"},
        // In math every frame stands in line.
        {"fh", false, true, "ihF"},
        // The sides come from the captions and the label, not from the letters.
        {"ftUO", false, false, "ftF"},
    };
    for (const auto& c : cases) {
        const CFramePlacementCode code(c.letters, c.plot, c.inMath);
        // Streaming a null character pointer is undefined, so the null row is named in words.
        EXPECT_EQ(code.ToLetters(), c.written) << (c.letters ? c.letters : "null");
    }
}

TEST(FramePlacementCode, FieldsOfTheLetters) {
    const CFramePlacementCode code("dhT*w", false, false);
    EXPECT_EQ(code.GetPlacement(), CFramePlacementCode::PLACEMENT_DISPLAYED);
    EXPECT_EQ(code.GetPositions(), CFramePlacementCode::POSITION_HERE);
    EXPECT_EQ(code.GetFrameType(), CFramePlacementCode::TYPE_TEXT | CFramePlacementCode::TYPE_STARRED);
    // The w in the letters is what turns printing of the contents off.
    EXPECT_EQ(code.GetOptions() & CFramePlacementCode::OPTION_PRINT_CONTENTS, 0);
    const CFramePlacementCode plot("", true, false);
    EXPECT_EQ(plot.GetFrameType(), CFramePlacementCode::TYPE_PLOT);
    EXPECT_EQ(plot.GetPlacement(), CFramePlacementCode::PLACEMENT_INLINE);
}

TEST(FramePlacement, SizeLimitsOfferedForEditing) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    // Minimums under 20 come back as 20, and a maximum height of 40000 comes back as 31680. The
    // second round uses values within the bounds, which come back as they were set.
    record.SetMinSize(0, 5, 5, 0);
    record.SetMaxSize(40000, 40000);
    EXPECT_EQ(record.GetMinWidth(), 20);
    EXPECT_EQ(record.GetMinHeight(), 20);
    EXPECT_EQ(record.GetMaxHeight(), 31680);
    record.SetMinSize(100, 0, 0, 300);
    record.SetMaxSize(1000, 2000);
    EXPECT_EQ(record.GetMinWidth(), 100);
    EXPECT_EQ(record.GetMinHeight(), 300);
    EXPECT_EQ(record.GetMaxWidth(), 1000);
    EXPECT_EQ(record.GetMaxHeight(), 2000);
}

TEST(FramePlacement, ShownWidthMovesTheCropWindowAtThePicturesScale) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    // The crop window is in 16.16 fractions of the picture, so 0x10000 is its full extent. At a
    // shown width of 200 that scale makes a width of 100 move the right edge to 0x10000 * 100 /
    // 200 = 0x8000.
    record.SetCropRect(0, 0x10000, 0x10000, 0);
    record.m_shownWidth = 200 << 16;
    // Half the width shows half the picture.
    EXPECT_TRUE(record.SetShownWidth(100 << 16));
    EXPECT_EQ(record.m_cropRight, 0x8000);
    EXPECT_EQ(record.m_shownWidth, 100 << 16);
    // The result tells whether anything changed; the same width again does not.
    EXPECT_FALSE(record.SetShownWidth(100 << 16));
}

TEST(FramePlacement, FilePathSplitsAtTheLastDotOfTheName) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    // The folder's name has a dot too. The second path has no extension, so a split at the last
    // dot of the whole path would cut inside "a.b"; it also shows that the earlier ".eps" does not
    // linger.
    record.SetFilePath("/a.b/pic.eps");
    EXPECT_EQ(record.GetFilePath(), "/a.b/pic.eps");
    record.SetFilePath("/a.b/pic");
    EXPECT_EQ(record.GetFilePath(), "/a.b/pic");
    record.SetFilePath("");
    EXPECT_EQ(record.GetFilePath(), "");
}

// A document without a path, holding its own preamble, so that a test can fill the slots
// CFrameDefaults reads without loading a file.
class FrameDefaultsDocument : public CDocumentHost {
public:
    CPathName GetPathName() const override { return CPathName(); }
    CCharString GetTitle() const override { return CCharString("frames"); }
    void NotifyLocationChange(const CLinkTarget*, const CLinkTarget&, int) override {}
    CPreamble* GetPreamble() const override { return &m_properties; }
    void SetProperty(int slot, const char* text) {
        // The length leaves out the terminating null.
        m_properties.SetSlot(slot, text, static_cast<int>(std::strlen(text)), CPreamble::TYPE_RAW);
    }
    // Mutable because the const GetPreamble hands out a pointer through which the preamble can be
    // changed.
    mutable CPreamble m_properties;
};

using FrameDefaultsTest = OwnSettingsTest;

TEST_F(FrameDefaultsTest, SizesLettersAndFlagsFromTheSettingsOrTheDocument) {
    // After the leading 0 come width, height and unit; the number after the placement word is the
    // depth, and the last four switch on h, p, t and b in that order. Here all four are 1, which
    // gives "fhptb".
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_FRAME,
                                     CCharString("0,2880,1440,pt,Full,Picture,Floating,100,1,1,1,1"),
                                     SETTINGS_LEVEL_USER));
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_GENERAL, CCharString("1,0,1"),
                                     SETTINGS_LEVEL_USER));
    CFrameDefaults defaults(&Settings(), &m_module);
    int32_t width = 0, height = 0, depth = 0;
    int unit = 0;
    defaults.GetSizes(nullptr, width, height, depth, unit);
    // Twentieths of a point: 144 pt by 72 pt.
    EXPECT_EQ(width * 65536LL / 20, 144 << 16);
    EXPECT_EQ(height * 65536LL / 20, 72 << 16);
    EXPECT_EQ(depth, 100);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(defaults.GetPlacementLetters(nullptr), "fhptb");
    EXPECT_TRUE(defaults.GetFlag(nullptr, 1));
    EXPECT_FALSE(defaults.GetFlag(nullptr, 2));
    EXPECT_TRUE(defaults.GetFlag(nullptr, 3));
    // The settings list holds three flags, so the fourth reads as false.
    EXPECT_FALSE(defaults.GetFlag(nullptr, 4));
    EXPECT_EQ(defaults.LoadFor(nullptr), 0x3000u | 0x8 | 3);

    FrameDefaultsDocument document;
    // A document's list that does not begin with 0 leaves the settings in force.
    document.SetProperty(CFrameDefaults::SLOT_PLACEMENT, "1,0,100,200,in,Icon,Frame,Inline,0,0,0,0,0");
    defaults.GetSizes(&document, width, height, depth, unit);
    EXPECT_EQ(width, 2880);
    EXPECT_EQ(defaults.GetPlacementLetters(&document), "fhptb");
    // A document's list has one more number in front than the settings' list, so the width is the
    // third field. Of the last four switches only the second is 1, which leaves p as the only
    // position.
    document.SetProperty(CFrameDefaults::SLOT_PLACEMENT, "0,0,100,200,in,Icon,Full,Displayed,0,0,1,0,0");
    defaults.GetSizes(&document, width, height, depth, unit);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(defaults.GetPlacementLetters(&document), "dpX");
    // The first 0 puts the document's list in force and is not a flag: flags 1 to 3 are 0, 1, 0,
    // the reverse of the settings' 1, 0, 1.
    document.SetProperty(CFrameDefaults::SLOT_FLAGS, "0,0,1,0");
    EXPECT_FALSE(defaults.GetFlag(&document, 1));
    EXPECT_TRUE(defaults.GetFlag(&document, 2));
    EXPECT_EQ(defaults.LoadFor(&document), 0x8u | 0x20);
}

TEST_F(FrameDefaultsTest, DefaultLettersOfPictureFramesComeFromTheGraphicsDefaults) {
    // Only the first field holds letters; the sizes after it must not end up in them.
    ASSERT_TRUE(Settings().SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString("dh,2in,1in,0in"),
                                     SETTINGS_LEVEL_USER));
    EXPECT_EQ(CFramePlacement::GetDefaultLetters(&Settings()), "dh");
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    EXPECT_TRUE(record.SetPlacementLetters(CFramePlacement::GetDefaultLetters(&Settings())));
    EXPECT_EQ(record.GetPlacementLetters(), "dh");
    // Setting the letters the record already has reports no change, whereas the first call, which
    // replaced the record's initial letters, reported one.
    EXPECT_FALSE(record.SetPlacementLetters("dh"));
    EXPECT_TRUE(record.IsFloating() == false);
}

} // namespace
