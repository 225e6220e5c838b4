/*
 * Checks how a CDocStyleTable finds a style file, reads its sections into tags, defaults and key
 * bindings, and writes changes back. The loader tests write a small file into the style folder,
 * load it by its full path and then compare the table, the file's new text and the messages shown.
 * The locator tests go through LocateStyleFile with path, folder and name slots, and set the
 * answers to the questions it may ask. A table accepts one successful load, so a test that loads
 * again builds a new table first.
 */
#include "style_fixture.h"

#include "foundation/resource_strings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds the expected message from the module's own string resource, so a test pins the resource
// id and the inserted paths but not the wording. A message with one insert gets empty text as its
// second.
std::string ResourceText(const CResourceModule& module, unsigned id, const std::string& first,
                         const std::string& second = std::string()) {
    return FormatResString(&module, id, first.c_str(), second.c_str()).GetString();
}

// The file's text without its empty lines, which carry nothing.
std::string Lines(const std::string& text) {
    std::string result;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        // stop lies one past the newline, so a line keeps its line break and an empty line has
        // length 1. For "a\n\nb\n" the pieces have lengths 2, 1 and 2, and the result is "a\nb\n".
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        if (stop - start > 1)
            result.append(text, start, stop - start);
        start = stop;
    }
    return result;
}

} // namespace

using StyleFileLoader = StyleTest;

// A line may read key=tag or tag=list of keys. Function key n has code n-1, so F3 becomes 2 and
// F12 becomes 11 (0x000b), while 0x0104 is taken as it stands. The load writes the section back
// with one code=tag line per key and puts it behind [Heading], although it came first.
TEST_F(StyleFileLoader, FunctionKeyLinesBindCodesAndOldFormsAreRewritten) {
    WriteStyle("keys.cst", "[Fkeys]\nF3=Heading\nBody=F12,0x0104\n\n[Heading]\nKind=Heading\n");
    ASSERT_TRUE(Load(StylePath("keys.cst")));
    int kind = 0;
    EXPECT_EQ(KeyTag(2, CDocStyleTable::KEYS_DOCUMENT, &kind), "Heading");
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(KeyTag(11, CDocStyleTable::KEYS_DOCUMENT_THEN_PROGRAM), "Body");
    EXPECT_NE(Tag("Body"), 0); // a tag named by an assignment is made
    EXPECT_EQ(Lines(ReadStyle("keys.cst")),
              "[Heading]\nKind=Heading\n[Fkeys]\n0x0002=Heading\n0x000b=Body\n0x0104=Body\n");

    // An assignment and a removal go into the same section.
    ASSERT_TRUE(m_table->AssignKey(4, "Heading", false));
    ASSERT_TRUE(m_table->RemoveKey(11, "Body", false));
    // The false argument picks the document's keys, and both calls reach the file at once. Code 11
    // loses its line, and code 4 is added at the end, after 0x0104: the lines are not sorted by
    // code.
    EXPECT_EQ(Lines(ReadStyle("keys.cst")),
              "[Heading]\nKind=Heading\n[Fkeys]\n0x0002=Heading\n0x0104=Body\n0x0004=Heading\n");
    CCharString codes;
    ASSERT_TRUE(m_table->GetTagKeys("Heading", codes, false));
    EXPECT_EQ(codes, "0x0002,0x0004");
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

// F1 has code 0, so zero must count as a real key and not as "no key", both when the section is
// rewritten and when 0x0000 is read again.
TEST_F(StyleFileLoader, FirstFunctionKeyReadsBackAfterARewrite) {
    WriteStyle("f1.cst", "[FKEYS]\nF1=Body\n");
    ASSERT_TRUE(Load(StylePath("f1.cst")));
    EXPECT_EQ(Lines(ReadStyle("f1.cst")), "[Fkeys]\n0x0000=Body\n");
    // A second table is needed because the first one is already loaded; this one sees only the
    // rewritten form.
    CDocStyleTable again(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(again.LoadStyleFile(CPathName(StylePath("f1.cst").c_str())));
    CCharString name;
    int kind = 0;
    ASSERT_TRUE(again.GetKeyTag(0, name, kind, CDocStyleTable::KEYS_DOCUMENT));
    EXPECT_EQ(name, "Body");
}

// Section names that differ only in case compete here. The exact spelling [Fkeys] is used even
// though [FKEYS] comes first, and the rewrite drops the other two with their keys. With no exact
// match, another spelling is accepted, as the test with [FKEYS] alone shows.
TEST_F(StyleFileLoader, OfSeveralFunctionKeySectionsTheProgramsSpellingWins) {
    WriteStyle("dup.cst", "[FKEYS]\n0x0001=Lost\n[Fkeys]\n0x0002=Kept\n[fkeys]\n0x0003=Lost\n");
    ASSERT_TRUE(Load(StylePath("dup.cst")));
    EXPECT_EQ(KeyTag(1, CDocStyleTable::KEYS_DOCUMENT), "");
    EXPECT_EQ(KeyTag(2, CDocStyleTable::KEYS_DOCUMENT), "Kept");
    EXPECT_EQ(Lines(ReadStyle("dup.cst")), "[Fkeys]\n0x0002=Kept\n");
}

TEST_F(StyleFileLoader, TagSections) {
    WriteStyle("tags.cst", "[Defaults]\nSize=10\nFont=Latin Modern Roman\nPageColor=R:250 G:250 B:250\n"
                           "MatrixCellHeight=0.5\nStyleData=abc\nName=ignored\n"
                           "[Filter]\nName=Filter\n"
                           "[TAG7]\nunknown=1\nName=Body\nKind=Paragraph\nSize=11\n"
                           "[TAG8]\nKind=Text\nName=Skipped\n"
                           "[TAG9]\nName=UNUSED\nSize=9\n"
                           "[Gone]\nKind=Text\nName=UNUSED\nSize=8\n"
                           "[emph]\nKind=Text\nListName=Emphasized\nFontStyle=1\nColor=R:255\n"
                           "Flags=Flag1|Flag3\nMatrixCellWidth=2.5\nFont=\nWeight\n");
    ASSERT_TRUE(Load(StylePath("tags.cst")));
    EXPECT_NE(Tag("Body"), 0);
    EXPECT_EQ(m_table->GetTagKind(Tag("Body")), 3);
    // The unknown line ahead of Name does not stop it from naming the tag, so section [TAG7]
    // yields a tag called Body and none called TAG7.
    EXPECT_EQ(TagValue("Body", 5581), 11);
    EXPECT_EQ(Tag("TAG7"), 0);
    EXPECT_EQ(Tag("Skipped"), 0); // its first line is not the name
    EXPECT_EQ(Tag("TAG8"), 0);
    EXPECT_EQ(Tag("UNUSED"), 0);
    // Name=UNUSED discards a section even when it is not the first line and the section has an
    // ordinary name.
    EXPECT_EQ(Tag("Gone"), 0);
    EXPECT_EQ(Tag("Filter"), 0);
    EXPECT_EQ(m_table->GetTagKind(Tag("emph")), 1);
    EXPECT_EQ(TagText("emph", 5632), "Emphasized");
    EXPECT_EQ(TagValue("emph", 5583), 1);
    EXPECT_EQ(TagValue("emph", 5566), 255);
    // Each flag sets the bit of its number: Flag1 is 0x2 and Flag3 is 0x8, together 0xA.
    EXPECT_EQ(TagValue("emph", 5612), 0xA);
    EXPECT_EQ(TagText("emph", 5559), ""); // explicitly empty
    EXPECT_EQ(Default(5581), 10);
    EXPECT_EQ(Default(5582), 400); // filled in
    int32_t colour = 0;
    EXPECT_TRUE(m_table->GetPageColor(colour));
    // Each channel of 250 is 0xFA, which gives 0xFAFAFA. Red alone, as in the colour of emph
    // above, gives 255, so red is the low byte.
    EXPECT_EQ(colour, 0xFAFAFA);
    EXPECT_EQ(m_table->GetTableString(), "abc");
    const int context = m_table->NewContext();
    m_table->PushTag(context, Tag("emph"));
    // With emph pushed, the cell height still comes from [Defaults], because emph sets only the
    // width.
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5616), 0.5);
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5617), 2.5);
    char face[40];
    // The last argument decides what an empty font means: with false the tag's empty text is
    // returned, with true the default font replaces it.
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, false));
    EXPECT_STREQ(face, "");
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, true));
    EXPECT_STREQ(face, "Latin Modern Roman");
    // Loading twice is refused.
    EXPECT_FALSE(Load(StylePath("tags.cst")));
}

// Built-in tags are registered before the load but take effect after it, so that they can copy
// from a tag that the file defines. enumerate_x takes its indent of 25 from enumerate and keeps
// its own kind, 9. A tag that the file already defines keeps the file's kind: mine stays 3, not 6.
TEST_F(StyleFileLoader, BuiltInTagsAreAppliedAfterTheLoad) {
    WriteStyle("base.cst", "[enumerate]\nKind=List\nLeftIndent=25\n[mine]\nKind=Paragraph\n");
    m_table->AddBuiltInTag("enumerate_x", "Level", 9, "enumerate", false);
    m_table->AddBuiltInTag("mine", "Other", 6, "enumerate", false);
    ASSERT_TRUE(Load(StylePath("base.cst")));
    EXPECT_EQ(m_table->GetTagKind(Tag("enumerate_x")), 9);
    EXPECT_EQ(TagValue("enumerate_x", 5591), 25);
    EXPECT_EQ(TagText("enumerate_x", 5633), "Level");
    EXPECT_EQ(m_table->GetTagKind(Tag("mine")), 3); // defined by the file already
}

TEST_F(StyleFileLoader, SettingsGiveTheProgramKeysAndTheSpecialTags) {
    CSettingsKey key(862, 0);
    // One settings entry can hold several codes, separated by commas, for the tag in its value.
    // Both entries are written before the load so that the load can find them.
    key.SetKeyName("0x0005,0x0105");
    ASSERT_TRUE(m_settings->WriteValue(key, "quote", SETTINGS_LEVEL_USER));
    CSettingsKey size(855, 0);
    size.SetKeyName("Size");
    ASSERT_TRUE(m_settings->WriteValue(size, "7", SETTINGS_LEVEL_USER));
    WriteStyle("plain.cst", "[Header]\nSize=20\n");
    ASSERT_TRUE(Load(StylePath("plain.cst")));
    EXPECT_EQ(KeyTag(0x105, CDocStyleTable::KEYS_PROGRAM), "quote");
    EXPECT_EQ(KeyTag(0x105, CDocStyleTable::KEYS_DOCUMENT), "");
    EXPECT_NE(Tag("quote"), 0);
    // The settings' tag is the special tag; the tag named by the resources is not made.
    int32_t special = 0;
    ASSERT_TRUE(m_table->GetDefaultProperty(5557, special));
    // The handle is copied into the first argument before the call overwrites special with the
    // size. A failed lookup gives -1, so a leftover handle cannot pass for the expected 7.
    EXPECT_EQ(m_table->GetTagValue(static_cast<uint16_t>(special), 5581, special) ? special : -1, 7);

    // A program assignment goes into the settings.
    ASSERT_TRUE(m_table->AssignKey(0x106, "Header", true));
    CSettingsKey written(862, 0);
    written.SetKeyName("0x0106");
    CCharString value;
    ASSERT_TRUE(m_settings->ReadValue(written, value, SETTINGS_LEVEL_USER));
    EXPECT_EQ(value, "Header");
    // The removal has to delete the entry itself, since the read after it must fail.
    ASSERT_TRUE(m_table->RemoveKey(0x106, "Header", true));
    EXPECT_FALSE(m_settings->ReadValue(written, value, SETTINGS_LEVEL_USER));
}

TEST_F(StyleFileLoader, SavedTagsReadBackAsTheyWere) {
    WriteStyle("save.cst", "[Fkeys]\n0x0001=emph\n[emph]\nKind=Text\nSize=9\n");
    ASSERT_TRUE(Load(StylePath("save.cst")));
    const int emph = Tag("emph");
    m_table->SetTagPropertyText(emph, false, 5632, "Emphasized");
    m_table->SetTagPropertyText(emph, false, 5559, "Latin Modern Sans");
    m_table->SetTagPropertyText(emph, false, 5566, "G:128");
    m_table->SetTagPropertyText(emph, false, 5613, "Text|Unlisted");
    m_table->SetTagPropertyText(emph, false, 5614, "LowerRoman,Arabic");
    m_table->SetTagPropertyText(emph, true, 5581, nullptr);
    const int strong = m_table->FindOrAddTag("strong");
    m_table->SetTagPropertyText(strong, false, 5631, "Text");
    m_table->SetTagPropertyText(strong, false, 5582, "700");
    // Saving takes the handles of the tags to write, so the changed emph and the newly made strong
    // are both listed.
    const int handles[] = {emph, strong};
    ASSERT_TRUE(m_table->SaveTags(handles, 2));

    CDocStyleTable again(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(again.LoadStyleFile(CPathName(StylePath("save.cst").c_str())));
    for (const char* tagName : {"emph", "strong"}) {
        const uint16_t mine = static_cast<uint16_t>(Tag(tagName));
        // Handles belong to their table, so each tag is looked up by name in both.
        const uint16_t theirs = static_cast<uint16_t>(again.FindTag(tagName));
        ASSERT_NE(theirs, 0) << tagName;
        EXPECT_EQ(again.GetTagKind(theirs), m_table->GetTagKind(mine));
        for (int id = 5559; id <= 5615; ++id) {
            int32_t a = 0, b = 0;
            CCharString textA, textB;
            const bool hasA = m_table->GetTagValue(mine, id, a);
            // Presence is compared before the value: a property that only one of the tables has
            // must fail too.
            ASSERT_EQ(again.GetTagValue(theirs, id, b), hasA) << tagName << " " << id;
            // Text properties are compared by their text and not by the number that GetTagValue
            // returns for them.
            if (IsStringProperty(id) && hasA) {
                m_table->GetTagString(mine, id, textA);
                again.GetTagString(theirs, id, textB);
                EXPECT_EQ(textA, textB) << id;
            } else if (hasA) {
                EXPECT_EQ(a, b) << tagName << " " << id;
            }
        }
    }
    // The list name, 5632, lies beyond the loop's range of 5559 to 5615 and is checked separately.
    CCharString listName;
    again.GetTagName(static_cast<uint16_t>(again.FindTag("emph")), listName, true);
    EXPECT_EQ(listName, "Emphasized");
}

TEST_F(StyleFileLoader, AMissingOrUnreadableFileIsReported) {
    EXPECT_FALSE(Load(StylePath("none.cst")));
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 4853, StylePath("none.cst")));
    // A successful load fills in defaults that the file leaves out, so a missing default shows
    // that the failed load stopped before that step.
    int32_t value = 0;
    EXPECT_FALSE(m_table->GetDefaultProperty(5581, value));
}

// Locating the style file from the preamble's slots.
class StyleFileLocator : public StyleTest {
protected:
    // This override replaces the base fixture's SetUp, so it has to call it before it writes its
    // own files.
    void SetUp() override {
        StyleTest::SetUp();
        WriteStyle("article.cst", "[Body Text]\nKind=Paragraph\n");
        WriteStyle("sub/my.cst", "[mine]\nKind=Paragraph\n");
        // An old-form function-key section: a load that may write rewrites it.
        m_outside = "[Fkeys]\nmine=F2\n[fkeys]\nx=F3\n[mine]\nKind=Paragraph\n";
        WriteFile("elsewhere/evil.cst", m_outside);
    }

    // Refills all three slots on each call, so changes made by an earlier LocateStyleFile do not
    // carry over. The slots stay in a member because a test may read what the call left in them.
    bool Locate(const char* path, const char* folder = "", const char* name = "", bool force = false) {
        m_slots = {path, folder, name};
        return m_table->LocateStyleFile(m_slots, force);
    }
    std::string Outside() const { return Path("elsewhere/evil.cst"); }

    StyleFileSlots m_slots;
    std::string m_outside;
};

TEST_F(StyleFileLocator, WithoutAPathTheDefaultStyleIsLoaded) {
    ASSERT_TRUE(Locate(""));
    EXPECT_EQ(std::string(m_table->GetStyleFile().Format(PATH_STYLE_UNIX).GetString()), StylePath("article.cst"));
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(StyleFileLocator, ALeadingBackslashAndARelativePathAreTakenInTheStyleFolder) {
    for (const char* path : {"\\sub\\my.cst", "sub/my.cst", "/sub/./my.cst"}) {
        // A loaded table refuses another load, and a fresh one also proves that the tag comes from
        // this path.
        m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
        ASSERT_TRUE(Locate(path, "sub", "my.cst")) << path;
        EXPECT_NE(Tag("mine"), 0) << path;
        EXPECT_EQ(std::string(m_table->GetStyleFile().Format(PATH_STYLE_UNIX).GetString()), StylePath("sub/my.cst"));
    }
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(StyleFileLocator, AnUnexpectedNameIsLoadedOnlyOnYesAndRemembered) {
    m_presenter.m_answers = {BUTTON_NO};
    EXPECT_FALSE(Locate("sub\\my.cst", "", "other.cst"));
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(ShownText(0).GetString()),
              ResourceText(m_module, 5015, StylePath("other.cst"), StylePath("sub/my.cst")));
    // The slot takes the name found even though the answer was no. The refused call loaded
    // nothing, so the same table can be used again below.
    EXPECT_EQ(m_slots.name, "my.cst");
    EXPECT_EQ(Tag("mine"), 0);
    m_presenter.m_answers = {BUTTON_YES};
    EXPECT_TRUE(Locate("sub\\my.cst", "", "other.cst"));
    EXPECT_NE(Tag("mine"), 0);
}

TEST_F(StyleFileLocator, AMissingAbsoluteFileOffersTheDefaultStyle) {
    m_presenter.m_answers = {BUTTON_YES};
    // The extra slash in front marks the rest as an absolute path, as the name in the message
    // shows. A single leading slash, as in "/sub/./my.cst", is taken inside the style folder.
    ASSERT_TRUE(Locate(("/" + Path("gone.cst")).c_str()));
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 5012, Path("gone.cst")));
    EXPECT_NE(Tag("Body Text"), 0);
    m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
    m_presenter.m_answers = {BUTTON_NO};
    // The name slot is empty here; with a name given, a missing file is reported and not offered a
    // replacement. After a no, the table keeps no style file.
    EXPECT_FALSE(Locate("sub/none.cst", "", "", true));
    EXPECT_EQ(m_table->GetStyleFile().IsEmpty(), true);
}

TEST_F(StyleFileLocator, APathLeavingTheStyleFolderIsLoadedOnlyWhenTheUserAgrees) {
    // The link lies inside the style folder by its text but leads out of it, so a check of the
    // path text alone would not ask.
    std::filesystem::create_symlink(Path("elsewhere"), StylePath("link"));
    const std::string viaDots = "..\\..\\elsewhere\\evil.cst";
    const std::string absolute = "/" + Outside();
    for (const std::string& path : {viaDots, absolute, std::string("link/evil.cst")}) {
        m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
        // Messages pile up over the loop, and the count of one below holds only after clearing
        // them.
        m_presenter.m_shown.clear();
        m_presenter.m_answers = {BUTTON_NO};
        EXPECT_FALSE(Locate(path.c_str(), "", "evil.cst")) << path;
        ASSERT_EQ(m_presenter.m_shown.size(), 1u) << path;
        EXPECT_NE(std::string(ShownText(0).GetString()).find("outside the style folder"), std::string::npos);
        EXPECT_EQ(m_presenter.m_shown[0].m_defaultButton, BUTTON_NO);
        EXPECT_EQ(Tag("mine"), 0) << path;
        EXPECT_TRUE(m_table->GetStyleFile().IsEmpty());

        // Agreed to, the file is read but never written: its old-form sections stay as they are.
        m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
        m_presenter.m_answers = {BUTTON_YES};
        EXPECT_TRUE(Locate(path.c_str(), "", "evil.cst")) << path;
        EXPECT_NE(Tag("mine"), 0) << path;
        // The old form mine=F2 is still understood in memory, as code 1, although the file is not
        // rewritten.
        EXPECT_EQ(KeyTag(1, CDocStyleTable::KEYS_DOCUMENT), "mine");
        EXPECT_EQ(ReadFile("elsewhere/evil.cst"), m_outside) << path;
    }
}

// The dots are resolved before the folder check: sub/../sub/my.cst becomes sub/my.cst, which stays
// inside.
TEST_F(StyleFileLocator, DotsThatStayInsideTheFolderNeedNoQuestion) {
    ASSERT_TRUE(Locate("sub/../sub/my.cst", "sub", "my.cst"));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_NE(Tag("mine"), 0);
}

// The same text as in the outside file is rewritten here. F2 becomes 0x0001, and [fkeys] with its
// key for x disappears.
TEST_F(StyleFileLocator, TheSameFileInsideTheFolderIsRewritten) {
    WriteStyle("old.cst", m_outside);
    ASSERT_TRUE(Locate("old.cst", "", "old.cst"));
    EXPECT_EQ(Lines(ReadStyle("old.cst")), "[mine]\nKind=Paragraph\n[Fkeys]\n0x0001=mine\n");
}

TEST_F(StyleFileLocator, ANamedFileThatIsMissingIsReported) {
    // A yes is ready, yet the load must fail with a plain report: a path whose name slot is filled
    // gets no offer of the default style.
    m_presenter.m_answers = {BUTTON_YES};
    EXPECT_FALSE(Locate("sub/none.cst", "sub", "none.cst"));
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 4853, StylePath("sub/none.cst")));
}
