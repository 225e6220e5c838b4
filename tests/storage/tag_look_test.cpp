/*
 * Checks how the look of a tag travels from the style table into an edit and back. CTagLookAccess
 * loads a look, compares it with a baseline and applies it to the table; CTagEditSession builds on
 * such looks, lists the changed tags and writes them on OK. Names of tags changed but not yet
 * saved are kept as one comma-separated text. State, names and flag live outside the session, so a
 * later session can discard or save what an earlier one left pending.
 */
#include "style_fixture.h"

#include "storage/style_file_access.h"
#include "storage/tag_edit_session.h"
#include "storage/tag_look.h"
#include "support/file_size_limit.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A style of four tags: a text tag, a paragraph tag, a heading and a theorem with label values of its own.
const char* const STYLE = "[Defaults]\n"
                          "Font=Serif\nLabelFont=Sans\nSize=10\nLabelSize=9\nColor=R:0 G:0 B:0\n"
                          "UprightStyle=0\nItalicStyle=1\nRegularWeight=400\nBoldWeight=700\n"
                          "FirstIndent=15\n\n"
                          "[emph]\nKind=Text\nFontStyle=1\n\n"
                          "[Body Text]\nKind=Paragraph\nSize=11\n\n"
                          "[section]\nKind=Heading\nWeight=700\nSize=14\nLabelSize=12\n\n"
                          "[Theorem]\nKind=Theorem\nLeftIndent=4\nRightIndent=4\n";

// Loads STYLE anew for each test, so values applied in one test do not reach the next.
class TagLookTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        WriteStyle("look.cst", STYLE);
        ASSERT_TRUE(Load(StylePath("look.cst")));
    }
    // Tells only whether a value is found; the value is dropped. This shows that a setting was
    // removed, which comparing numbers could not.
    bool Holds(const char* tag, int id) const {
        int32_t value = 0;
        return m_table->GetTagValue(static_cast<uint16_t>(Tag(tag)), id, value);
    }
};

TEST(TagLookLengths, TwentiethsRoundToTheNearestPointWithHalvesAwayFromZero) {
    // One point is 20 twentieths: 25 is 1.25 points and gives 1, 30 is 1.5 and gives 2, -10 is
    // exactly minus a half and gives -1.
    const struct {
        int32_t twentieths, points;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {25, 1}, {30, 2}, {-9, 0}, {-10, -1}, {-25, -1}, {-30, -2}, {-5760, -288}};
    for (const auto& c : cases)
        EXPECT_EQ(TwentiethsToPoints(c.twentieths), c.points) << c.twentieths;
}

TEST(TagLookMap, KeepsOneCopyPerTagAcrossSharedBuckets) {
    // A request for 3 buckets is raised to 5, while 7 is kept.
    EXPECT_EQ(CTagLookMap(3).GetBucketCount(), 5);
    EXPECT_EQ(CTagLookMap(7).GetBucketCount(), 7);
    // With 5 buckets the tags 1, 6 and 11 all leave the remainder 1, so Find has to compare the
    // tag itself: 11 must not be found although its bucket is in use.
    CTagLookMap map(5);
    TagLook one, six;
    one.fontSize = 1;
    six.fontSize = 6;
    map.Set(one, 1);
    map.Set(six, 6); // the same bucket as 1
    ASSERT_NE(map.Find(1), nullptr);
    ASSERT_NE(map.Find(6), nullptr);
    EXPECT_EQ(map.Find(1)->fontSize, 1);
    EXPECT_EQ(map.Find(6)->fontSize, 6);
    one.fontSize = 11;
    map.Set(one, 1);
    EXPECT_EQ(map.Find(1)->fontSize, 11) << "overwritten in place";
    EXPECT_EQ(map.Find(11), nullptr);
    map.Clear();
    EXPECT_EQ(map.Find(6), nullptr);
}

TEST(TagLookPendingNames, AreWholeEntriesOfTheText) {
    CCharString names;
    // "Theorem 2" goes in first, so a plain text search for "Theorem" would hit the start of that
    // entry and wrongly take the name as present. The second "Theorem" adds nothing.
    AddPendingName(names, "Theorem 2");
    AddPendingName(names, "Theorem");
    AddPendingName(names, "Theorem");
    AddPendingName(names, "Body");
    EXPECT_EQ(names, "Theorem 2,Theorem,Body");
    EXPECT_TRUE(IsPendingName(names, "Theorem"));
    EXPECT_FALSE(IsPendingName(names, "Theo")) << "a part of another entry";
    // These characters do occur in the text, but they run across a comma, from the end of one
    // entry into the next.
    EXPECT_FALSE(IsPendingName(names, "2,Theorem"));
    const struct {
        const char* removed;
        const char* left;
    } cases[] = {{"Theorem", "Theorem 2,Body"},
                 {"Theorem 2", "Theorem,Body"},
                 {"Body", "Theorem 2,Theorem"},
                 {"Bo", "Theorem 2,Theorem,Body"}};
    // Each case works on its own copy of the three names. An entry takes one comma with it whether
    // it stands first, in the middle or last, and "Bo", which is no whole entry, changes nothing.
    for (const auto& c : cases) {
        CCharString text = names;
        RemovePendingName(text, c.removed);
        EXPECT_EQ(text, c.left) << c.removed;
    }
    CCharString single = "Body";
    RemovePendingName(single, "Body");
    EXPECT_TRUE(single.IsEmpty());
}

TEST_F(TagLookTest, StylesReadAsTheTagHoldsThemAndUnsetStylesAreRemoved) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    EXPECT_EQ(access.Load(Tag("Body Text")).fontStyle, TagLook::STYLE_UNSET);
    EXPECT_EQ(access.Load(Tag("section")).fontStyle, TagLook::STYLE_BOLD) << "a bold weight alone";
    EXPECT_EQ(access.Load(Tag("emph")).fontStyle, TagLook::STYLE_ITALIC);

    TagLook section = access.Load(Tag("section"));
    // Applying an unset style takes both values out of the tag instead of storing the regular
    // ones.
    section.fontStyle = TagLook::STYLE_UNSET;
    access.Apply(section, Tag("section"));
    EXPECT_FALSE(Holds("section", 5582));
    EXPECT_FALSE(Holds("section", 5583));
    TagLook body = access.Load(Tag("Body Text"));
    // Bold italic stores two values, 700 and 1, the numbers that [Defaults] gives for BoldWeight
    // and ItalicStyle.
    body.fontStyle = TagLook::STYLE_BOLD_ITALIC;
    access.Apply(body, Tag("Body Text"));
    EXPECT_EQ(TagValue("Body Text", 5582), 700);
    EXPECT_EQ(TagValue("Body Text", 5583), 1);
}

TEST_F(TagLookTest, LengthsAreStoredInRoundedPointsAndTheRightIndentFollowsOnlyWhenAsked) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    // A look holds lengths in twentieths of a point: LeftIndent=4 reads as 4 * 20 = 80. Both
    // indents are 4 in the file, and the look says that the right one follows the left.
    TagLook look = access.Load(Tag("Theorem"));
    EXPECT_EQ(look.leftIndent, 80);
    EXPECT_EQ(look.rightFollowsLeft, 1);
    // -25 twentieths are -1.25 points, stored as -1; the 30 below are 1.5 points, stored as 2.
    look.leftIndent = -25;
    look.firstIndent = 30;
    access.Apply(look, Tag("Theorem"));
    EXPECT_EQ(TagValue("Theorem", 5592), -1);
    EXPECT_EQ(TagValue("Theorem", 5591), -1);
    EXPECT_EQ(TagValue("Theorem", 5593), 2);
    // With the flag off, the value under 5591 is removed, not left at the -1 of the first Apply.
    look.rightFollowsLeft = 0;
    access.Apply(look, Tag("Theorem"));
    EXPECT_FALSE(Holds("Theorem", 5591));
}

TEST_F(TagLookTest, ATagStoresOnlyTheGroupsOfItsKind) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    TagLook heading = access.Load(Tag("section"));
    EXPECT_EQ(heading.font2Size, 12);
    // Of these two edits Apply drops the first and stores the second, as 40 / 20 = 2 points.
    heading.font2Size = 20;
    heading.leftIndent = 40;
    access.Apply(heading, Tag("section"));
    EXPECT_EQ(TagValue("section", 5584), 12) << "a heading keeps its label values";
    EXPECT_EQ(TagValue("section", 5592), 2);

    TagLook text = access.Load(Tag("emph"));
    text.leftIndent = 40;
    access.Apply(text, Tag("emph"));
    EXPECT_FALSE(Holds("emph", 5592)) << "a text tag stores its font only";

    TagLook theorem = access.Load(Tag("Theorem"));
    theorem.font2Size = 20;
    // [Theorem] sets no LabelSize, so the flag is cleared to make the 20 a value of the tag's own.
    theorem.font2SizeUnset = 0;
    access.Apply(theorem, Tag("Theorem"));
    EXPECT_EQ(TagValue("Theorem", 5584), 20);
}

TEST_F(TagLookTest, AChangedUnitIsNoChangeButBecomesTheUnitOfEveryGroup) {
    CTagLookAccess access(*m_table, TagLook::UNIT_INCH);
    const TagLook baseline = access.Load(Tag("Body Text"));
    TagLook edited = baseline;
    // Only one group's unit is changed. IsChanged does more than compare: it carries the new unit
    // into the other groups of its second argument and into the access object, as the checks below
    // show.
    edited.unitD = TagLook::UNIT_CM;
    EXPECT_FALSE(access.IsChanged(baseline, edited));
    EXPECT_EQ(edited.unitA, TagLook::UNIT_CM);
    EXPECT_EQ(edited.unitB, TagLook::UNIT_CM);
    EXPECT_EQ(access.GetUnit(), TagLook::UNIT_CM);
    edited.fontColor = 123;
    EXPECT_FALSE(access.IsChanged(baseline, edited)) << "the default colour still applies";
    edited.fontColorUnset = 0;
    EXPECT_TRUE(access.IsChanged(baseline, edited));
    edited = baseline;
    edited.lineSpacing = 200; // not used in automatic spacing
    EXPECT_FALSE(access.IsChanged(baseline, edited));
}

class TagEditSessionTest : public TagLookTest {
protected:
    // Each session gets the same table and the same kept members, so it starts from what an
    // earlier OK left pending.
    std::unique_ptr<CTagEditSession> Start() {
        return std::make_unique<CTagEditSession>(*m_table, m_state, m_names, m_flag, TagLook::UNIT_POINT);
    }
    // A session that changes the tag's size and ends with OK.
    void ChangeSizeWithOk(const char* tag, int32_t size) {
        auto session = Start();
        session->SelectTag(tag);
        session->GetEdit().fontSize = size;
        session->GetEdit().fontSizeUnset = 0;
        // The edit is changed in place, so the session has to be told; it then puts the tag on the
        // list or takes it off, depending on whether it differs from the baseline.
        session->NoteEdit();
        ASSERT_TRUE(session->Ok([] { return true; }));
    }

    // These three outlast a session: the baselines, the pending names, and a flag that is set
    // while names are pending.
    std::shared_ptr<CTagDlgState> m_state;
    CCharString m_names;
    bool m_flag = false;
};

TEST_F(TagEditSessionTest, AFontChangedAndChangedBackLeavesTheListAndOkWritesNothing) {
    auto session = Start();
    session->SelectTag("Body Text");
    const TagLook before = session->GetEdit();
    // The face box is used once the default face is no longer asked for.
    session->GetEdit().fontNameUnset = 0;
    std::strcpy(session->GetEdit().fontName, "Mono");
    session->NoteEdit();
    EXPECT_EQ(session->GetListed(), std::vector<CCharString>{"Body Text"});
    std::strcpy(session->GetEdit().fontName, before.fontName);
    session->GetEdit().fontNameUnset = 1;
    session->NoteEdit();
    EXPECT_TRUE(session->GetListed().empty());
    bool asked = false;
    // The callback records that it was called and agrees. With nothing listed and nothing pending,
    // OK succeeds without calling it.
    EXPECT_TRUE(session->Ok([&] { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(Holds("Body Text", 5559));
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
    EXPECT_EQ(m_state, nullptr) << "the document keeps no baselines";
}

TEST_F(TagEditSessionTest, OkMakesTagsPendingAndDiscardInALaterRunGivesTheirLookBack) {
    ChangeSizeWithOk("Body Text", 16);
    EXPECT_EQ(TagValue("Body Text", 5581), 16);
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_TRUE(m_flag);

    // The table already holds 16, so the old size can only come from the baseline kept in m_state;
    // that is what lets Discard in this second session return to 11.
    auto again = Start();
    EXPECT_EQ(again->GetListed(), std::vector<CCharString>{"Body Text"});
    again->SelectTag("Body Text");
    EXPECT_EQ(again->GetEdit().fontSize, 16);
    again->Discard();
    EXPECT_EQ(TagValue("Body Text", 5581), 11);
    EXPECT_TRUE(again->GetListed().empty());
    EXPECT_EQ(again->GetEdit().fontSize, 11) << "the tag on show is read afresh";
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
}

TEST_F(TagEditSessionTest, ARefusedConfirmationOfOkChangesNothing) {
    ChangeSizeWithOk("Body Text", 16);
    auto session = Start();
    // The pending tag leaves the list (changed back to its baseline) while another tag is changed.
    session->SelectTag("Body Text");
    // 11 is the Size from the style file. The table goes on holding 16 until an OK is confirmed.
    session->GetEdit().fontSize = 11;
    session->NoteEdit();
    session->SelectTag("section");
    session->GetEdit().fontSize = 30;
    session->NoteEdit();
    ASSERT_EQ(session->GetListed(), std::vector<CCharString>{"section"});
    // A refusal must leave both the table and the pending names alone, but the session keeps its
    // edits: the second OK below takes Body Text back to 11 and writes 30 to section.
    EXPECT_FALSE(session->Ok([] { return false; }));
    EXPECT_EQ(TagValue("Body Text", 5581), 16) << "not reverted";
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_EQ(TagValue("section", 5581), 14);
    EXPECT_TRUE(session->Ok([] { return true; }));
    EXPECT_EQ(TagValue("Body Text", 5581), 11);
    EXPECT_EQ(TagValue("section", 5581), 30);
    EXPECT_EQ(m_names, "section");
}

TEST_F(TagEditSessionTest, SaveWritesTheListedTagsIntoTheStyleFileOnlyWhenItCanBeWritten) {
    ChangeSizeWithOk("Body Text", 16);
    auto session = Start();
    const std::string before = ReadStyle("look.cst");
    {
        // A full disk: the style file stays as it was and the tags stay pending.
        const CFileSizeLimit fullDisk(before.size() / 2);
        EXPECT_FALSE(session->SaveListedTags());
    }
    EXPECT_EQ(ReadStyle("look.cst"), before);
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_EQ(session->GetListed().size(), 1u);
    ASSERT_TRUE(session->SaveListedTags());
    EXPECT_TRUE(session->GetListed().empty());
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
    // A second table reads the file from disk, so the sizes below show what was saved and not what
    // m_table holds in memory.
    CDocStyleTable reread(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(reread.LoadStyleFile(CPathName(StylePath("look.cst").c_str())));
    int32_t size = 0;
    ASSERT_TRUE(reread.GetTagValue(static_cast<uint16_t>(reread.FindTag("Body Text")), 5581, size));
    EXPECT_EQ(size, 16);
    ASSERT_TRUE(reread.GetTagValue(static_cast<uint16_t>(reread.FindTag("section")), 5581, size));
    EXPECT_EQ(size, 14) << "untouched tags keep their definitions";
}

TEST_F(TagLookTest, TheStyleFileAccessFollowsTheOwnersWriteBit) {
    namespace fs = std::filesystem;
    const CPathName path(StylePath("look.cst").c_str());
    EXPECT_EQ(CheckStyleFileAccess(path), STYLE_FILE_WRITABLE);
    // Only the owner's write bit is taken away, so that bit alone accounts for the changed answer.
    fs::permissions(StylePath("look.cst"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(CheckStyleFileAccess(path), STYLE_FILE_READ_ONLY);
    EXPECT_EQ(CheckStyleFileAccess(CPathName(StylePath("gone.cst").c_str())), STYLE_FILE_MISSING);
    // A folder exists at this path, but it is no style file and is reported like a path with
    // nothing there.
    EXPECT_EQ(CheckStyleFileAccess(CPathName(StyleFolder().c_str())), STYLE_FILE_MISSING);
}

} // namespace
