/*
 * Checks how a CDocStyleTable finds, reads and rewrites style files, and what the installed
 * article.cst contains. The loader tests load small files by full path, and the locator tests
 * reach them through LocateStyleFile and set answers for its questions. The DefaultStyle tests
 * point the program at the real resource folder, leave the slots empty so that article.cst is
 * chosen, and compare its tags with those of a LaTeX article. Properties are read through a
 * context: it is reset, tags are pushed from the outside in, and the result is looked up.
 */
#include "style_fixture.h"

#include "foundation/resource_strings.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Formats the expected message from the module's string resource, so that a change of wording does
// not break a test, while a wrong id or a wrong path does.
std::string ResourceText(const CResourceModule& module, unsigned id, const std::string& first,
                         const std::string& second = std::string()) {
    return FormatResString(&module, id, first.c_str(), second.c_str()).GetString();
}

// The file's text without its empty lines, which carry nothing.
std::string Lines(const std::string& text) {
    std::string result;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        // stop includes the newline, so an empty line is exactly one character long and fails the
        // test below. Without a final newline the rest of the text forms the last piece.
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        if (stop - start > 1)
            result.append(text, start, stop - start);
        start = stop;
    }
    return result;
}

} // namespace

using StyleFileLoader = StyleTest;

// Both spellings of an assignment are mixed here: F3=Heading names the key first, Body=F12,0x0104
// the tag first, with two keys. Function keys count from zero, so F3 is 2 and F12 is 11. After the
// load the file holds one hexadecimal code=tag line for each key, in a section moved to the end.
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
    // Changes to document keys, chosen by the false argument, are written straight to the file.
    // The new line for code 4 goes last, and the line for code 11 (0x000b) is gone.
    EXPECT_EQ(Lines(ReadStyle("keys.cst")),
              "[Heading]\nKind=Heading\n[Fkeys]\n0x0002=Heading\n0x0104=Body\n0x0004=Heading\n");
    CCharString codes;
    ASSERT_TRUE(m_table->GetTagKeys("Heading", codes, false));
    // A tag can have several keys; their codes come back as one list separated by commas, in the
    // same form as in the file.
    EXPECT_EQ(codes, "0x0002,0x0004");
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

// The first function key has code 0, which must survive as 0x0000. Code that took zero for "no
// key" would lose this binding in the rewrite or in the second load.
TEST_F(StyleFileLoader, FirstFunctionKeyReadsBackAfterARewrite) {
    WriteStyle("f1.cst", "[FKEYS]\nF1=Body\n");
    ASSERT_TRUE(Load(StylePath("f1.cst")));
    EXPECT_EQ(Lines(ReadStyle("f1.cst")), "[Fkeys]\n0x0000=Body\n");
    CDocStyleTable again(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(again.LoadStyleFile(CPathName(StylePath("f1.cst").c_str())));
    CCharString name;
    int kind = 0;
    ASSERT_TRUE(again.GetKeyTag(0, name, kind, CDocStyleTable::KEYS_DOCUMENT));
    EXPECT_EQ(name, "Body");
}

// The spelling decides, not the order: [Fkeys] wins from the middle. The losing sections bind
// nothing, as the empty name for code 1 shows, and are removed from the file.
TEST_F(StyleFileLoader, OfSeveralFunctionKeySectionsTheProgramsSpellingWins) {
    WriteStyle("dup.cst", "[FKEYS]\n0x0001=Lost\n[Fkeys]\n0x0002=Kept\n[fkeys]\n0x0003=Lost\n");
    ASSERT_TRUE(Load(StylePath("dup.cst")));
    EXPECT_EQ(KeyTag(1, CDocStyleTable::KEYS_DOCUMENT), "");
    EXPECT_EQ(KeyTag(2, CDocStyleTable::KEYS_DOCUMENT), "Kept");
    EXPECT_EQ(Lines(ReadStyle("dup.cst")), "[Fkeys]\n0x0002=Kept\n");
}

// One file covers the cases for sections: defaults, a section that makes no tag, tags named by a
// Name line, discarded sections, and a tag with many kinds of values. It ends in a line without
// "=", which must not make the load fail.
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
    // Size=11 in the section overrides the default of 10, which is checked further down.
    EXPECT_EQ(TagValue("Body", 5581), 11);
    EXPECT_EQ(Tag("TAG7"), 0);
    EXPECT_EQ(Tag("Skipped"), 0); // its first line is not the name
    EXPECT_EQ(Tag("TAG8"), 0);
    EXPECT_EQ(Tag("UNUSED"), 0);
    EXPECT_EQ(Tag("Gone"), 0);
    EXPECT_EQ(Tag("Filter"), 0);
    EXPECT_EQ(m_table->GetTagKind(Tag("emph")), 1);
    EXPECT_EQ(TagText("emph", 5632), "Emphasized");
    EXPECT_EQ(TagValue("emph", 5583), 1);
    EXPECT_EQ(TagValue("emph", 5566), 255);
    // Flag1 and Flag3 stand for bits 1 and 3: 2 + 8 = 10, or 0xA.
    EXPECT_EQ(TagValue("emph", 5612), 0xA);
    EXPECT_EQ(TagText("emph", 5559), ""); // explicitly empty
    EXPECT_EQ(Default(5581), 10);
    EXPECT_EQ(Default(5582), 400); // filled in
    int32_t colour = 0;
    EXPECT_TRUE(m_table->GetPageColor(colour));
    // Three channels of 250 (0xFA) make 0xFAFAFA.
    EXPECT_EQ(colour, 0xFAFAFA);
    EXPECT_EQ(m_table->GetTableString(), "abc");
    const int context = m_table->NewContext();
    m_table->PushTag(context, Tag("emph"));
    // The first value is inherited from [Defaults] and the second is set by emph itself, so one
    // context shows both sources.
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5616), 0.5);
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5617), 2.5);
    char face[40];
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, false));
    EXPECT_STREQ(face, "");
    // An empty font set by a tag differs from a font that is not set. The last argument chooses
    // between returning the empty text and falling back to the default font.
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, true));
    EXPECT_STREQ(face, "Latin Modern Roman");
    // Loading twice is refused.
    EXPECT_FALSE(Load(StylePath("tags.cst")));
}

TEST_F(StyleFileLoader, BuiltInTagsAreAppliedAfterTheLoad) {
    WriteStyle("base.cst", "[enumerate]\nKind=List\nLeftIndent=25\n[mine]\nKind=Paragraph\n");
    // The tags are registered before the load, when enumerate does not exist yet; its indent of 25
    // can be copied only once the file is read. The second call uses a name that the file defines,
    // and there the file wins.
    m_table->AddBuiltInTag("enumerate_x", "Level", 9, "enumerate", false);
    m_table->AddBuiltInTag("mine", "Other", 6, "enumerate", false);
    ASSERT_TRUE(Load(StylePath("base.cst")));
    EXPECT_EQ(m_table->GetTagKind(Tag("enumerate_x")), 9);
    EXPECT_EQ(TagValue("enumerate_x", 5591), 25);
    EXPECT_EQ(TagText("enumerate_x", 5633), "Level");
    EXPECT_EQ(m_table->GetTagKind(Tag("mine")), 3); // defined by the file already
}

// Program keys live in the settings and document keys in the style file. Code 0x105 is therefore
// found under KEYS_PROGRAM but not under KEYS_DOCUMENT, and the tag quote is made although no
// section defines it.
TEST_F(StyleFileLoader, SettingsGiveTheProgramKeysAndTheSpecialTags) {
    CSettingsKey key(862, 0);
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
    // special is both the handle passed in and the variable that receives the size. The cast
    // copies the handle first, and -1 stands for a failed lookup.
    EXPECT_EQ(m_table->GetTagValue(static_cast<uint16_t>(special), 5581, special) ? special : -1, 7);

    // A program assignment goes into the settings.
    ASSERT_TRUE(m_table->AssignKey(0x106, "Header", true));
    CSettingsKey written(862, 0);
    written.SetKeyName("0x0106");
    CCharString value;
    ASSERT_TRUE(m_settings->ReadValue(written, value, SETTINGS_LEVEL_USER));
    EXPECT_EQ(value, "Header");
    // The true argument sends both calls to the settings. After the removal the entry for 0x0106
    // must be gone, not just empty.
    ASSERT_TRUE(m_table->RemoveKey(0x106, "Header", true));
    EXPECT_FALSE(m_settings->ReadValue(written, value, SETTINGS_LEVEL_USER));
}

// Changes one loaded tag, makes a second one, saves both, and compares every property id from 5559
// to 5615 with a table that loads the saved file afresh.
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
    const int handles[] = {emph, strong};
    ASSERT_TRUE(m_table->SaveTags(handles, 2));

    CDocStyleTable again(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(again.LoadStyleFile(CPathName(StylePath("save.cst").c_str())));
    for (const char* tagName : {"emph", "strong"}) {
        const uint16_t mine = static_cast<uint16_t>(Tag(tagName));
        const uint16_t theirs = static_cast<uint16_t>(again.FindTag(tagName));
        ASSERT_NE(theirs, 0) << tagName;
        EXPECT_EQ(again.GetTagKind(theirs), m_table->GetTagKind(mine));
        for (int id = 5559; id <= 5615; ++id) {
            int32_t a = 0, b = 0;
            CCharString textA, textB;
            const bool hasA = m_table->GetTagValue(mine, id, a);
            // Checking presence first catches a property that was lost on saving as well as one
            // that appears only after reading back.
            ASSERT_EQ(again.GetTagValue(theirs, id, b), hasA) << tagName << " " << id;
            // For text properties the number from GetTagValue is not compared between the tables;
            // the text itself is.
            if (IsStringProperty(id) && hasA) {
                m_table->GetTagString(mine, id, textA);
                again.GetTagString(theirs, id, textB);
                EXPECT_EQ(textA, textB) << id;
            } else if (hasA) {
                EXPECT_EQ(a, b) << tagName << " " << id;
            }
        }
    }
    CCharString listName;
    again.GetTagName(static_cast<uint16_t>(again.FindTag("emph")), listName, true);
    EXPECT_EQ(listName, "Emphasized");
}

// A failed load shows exactly one message, which names the full path, and leaves even the size
// default unset.
TEST_F(StyleFileLoader, AMissingOrUnreadableFileIsReported) {
    EXPECT_FALSE(Load(StylePath("none.cst")));
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 4853, StylePath("none.cst")));
    int32_t value = 0;
    EXPECT_FALSE(m_table->GetDefaultProperty(5581, value));
}

// Locating the style file from the preamble's slots.
class StyleFileLocator : public StyleTest {
protected:
    // The base SetUp has to be called by hand, since this override takes its place. The files
    // written here give each locator test a default style, a style in a subfolder and one outside
    // the style folder.
    void SetUp() override {
        StyleTest::SetUp();
        WriteStyle("article.cst", "[Body Text]\nKind=Paragraph\n");
        WriteStyle("sub/my.cst", "[mine]\nKind=Paragraph\n");
        // An old-form function-key section: a load that may write rewrites it.
        m_outside = "[Fkeys]\nmine=F2\n[fkeys]\nx=F3\n[mine]\nKind=Paragraph\n";
        WriteFile("elsewhere/evil.cst", m_outside);
    }

    // Sets all three slots anew before each call. LocateStyleFile may change them, and m_slots
    // keeps the result for the test to read.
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
        // Each path gets a new table, because a second load into the same one is refused and an
        // old tag could hide a failure.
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
    // The found name replaces other.cst in the slots even after a no. Locate then puts other.cst
    // back, so the second call meets the same mismatch.
    EXPECT_EQ(m_slots.name, "my.cst");
    EXPECT_EQ(Tag("mine"), 0);
    m_presenter.m_answers = {BUTTON_YES};
    EXPECT_TRUE(Locate("sub\\my.cst", "", "other.cst"));
    EXPECT_NE(Tag("mine"), 0);
}

TEST_F(StyleFileLocator, AMissingAbsoluteFileOffersTheDefaultStyle) {
    m_presenter.m_answers = {BUTTON_YES};
    // Two leading slashes mean an absolute path here. The message shows the path with one slash
    // less, and not a place below the style folder.
    ASSERT_TRUE(Locate(("/" + Path("gone.cst")).c_str()));
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 5012, Path("gone.cst")));
    EXPECT_NE(Tag("Body Text"), 0);
    m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
    m_presenter.m_answers = {BUTTON_NO};
    // Answering no leaves the table without a style file, even with force set.
    EXPECT_FALSE(Locate("sub/none.cst", "", "", true));
    EXPECT_EQ(m_table->GetStyleFile().IsEmpty(), true);
}

TEST_F(StyleFileLocator, APathLeavingTheStyleFolderIsLoadedOnlyWhenTheUserAgrees) {
    std::filesystem::create_symlink(Path("elsewhere"), StylePath("link"));
    const std::string viaDots = "..\\..\\elsewhere\\evil.cst";
    const std::string absolute = "/" + Outside();
    // Three ways out of the folder: dots, an absolute path, and a link whose text looks as if it
    // stayed inside. The name slot matches the file in each case, so the question cannot come from
    // an unexpected name.
    for (const std::string& path : {viaDots, absolute, std::string("link/evil.cst")}) {
        m_table = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
        // The list of shown messages is not emptied by making a new table, so it is cleared for
        // the count below.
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
        // F2 is read as code 1 without the rewrite that a file inside the folder would get.
        EXPECT_EQ(KeyTag(1, CDocStyleTable::KEYS_DOCUMENT), "mine");
        EXPECT_EQ(ReadFile("elsewhere/evil.cst"), m_outside) << path;
    }
}

// The path is judged after its dots are resolved, so leaving sub and entering it again raises no
// question.
TEST_F(StyleFileLocator, DotsThatStayInsideTheFolderNeedNoQuestion) {
    ASSERT_TRUE(Locate("sub/../sub/my.cst", "sub", "my.cst"));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_NE(Tag("mine"), 0);
}

// Counterpart to the outside file: the same text in the style folder is brought into the new form,
// with F2 as 0x0001 and without the [fkeys] section.
TEST_F(StyleFileLocator, TheSameFileInsideTheFolderIsRewritten) {
    WriteStyle("old.cst", m_outside);
    ASSERT_TRUE(Locate("old.cst", "", "old.cst"));
    EXPECT_EQ(Lines(ReadStyle("old.cst")), "[mine]\nKind=Paragraph\n[Fkeys]\n0x0001=mine\n");
}

TEST_F(StyleFileLocator, ANamedFileThatIsMissingIsReported) {
    // With a name in the slots, a missing file is only reported. The prepared yes must not lead to
    // the default style, so the call still fails.
    m_presenter.m_answers = {BUTTON_YES};
    EXPECT_FALSE(Locate("sub/none.cst", "sub", "none.cst"));
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(ShownText(0).GetString()), ResourceText(m_module, 4853, StylePath("sub/none.cst")));
}

// The style that a new document gets: the file installed with the program.
class DefaultStyle : public StyleTest {
protected:
    // The folder is set after the base SetUp, so that this value is the one in force.
    // TESVIK_RESOURCE_DIR has to be a string literal, because it is joined to "/ENU" at compile
    // time.
    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
    }
};

// The installed file lies in the style folder, where a load rewrites old-form key sections. It
// must therefore already be in the new form, or loading it would change it.
TEST_F(DefaultStyle, LoadsWithoutAMessageAndLeavesTheFileAsItIs) {
    const std::string path = TESVIK_RESOURCE_DIR "/ENU/styles/article.cst";
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary so that changed line ends would show as well. The parentheses
    // around the first iterator keep the line from being parsed as a function declaration.
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check a missing file would give two empty texts, which compare as equal.
    ASSERT_FALSE(before.empty());
    StyleFileSlots slots;
    ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_EQ(std::string(m_table->GetStyleFile().Format(PATH_STYLE_UNIX).GetString()), path);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
}

TEST_F(DefaultStyle, DefinesTheTagsOfALatexArticle) {
    StyleFileSlots slots;
    ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    // These numbers are the kinds that GetTagKind returns; in a style file they are written as
    // words, such as Kind=Paragraph for 3.
    enum {
        TEXT = 1,
        PARAGRAPH = 3,
        HEADING = 4,
        THEOREM = 5,
        ENVIRONMENT = 6,
        VERBATIM = 7,
        DESCRIPTION = 8,
        LIST = 9
    };
    const struct {
        const char* name;
        int kind;
    } tags[] = {
        {"Body Text", PARAGRAPH},   {"title", PARAGRAPH},   {"author", PARAGRAPH},
        {"date", PARAGRAPH},        {"section", HEADING},   {"subsection", HEADING},
        {"subsubsection", HEADING}, {"paragraph", HEADING}, {"subparagraph", HEADING},
        {"itemize", LIST},          {"enumerate", LIST},    {"description", DESCRIPTION},
        {"theorem", THEOREM},       {"lemma", THEOREM},     {"definition", THEOREM},
        {"proof", THEOREM},         {"quote", ENVIRONMENT}, {"quotation", ENVIRONMENT},
        {"abstract", ENVIRONMENT},  {"verbatim", VERBATIM}, {"emph", TEXT},
        {"textbf", TEXT},           {"texttt", TEXT},
    };
    for (const auto& tag : tags) {
        // Stops at a missing tag, so that its kind is not asked for with handle 0.
        ASSERT_NE(Tag(tag.name), 0) << tag.name;
        EXPECT_EQ(m_table->GetTagKind(Tag(tag.name)), tag.kind) << tag.name;
    }
    // Every front-matter item kind but 110 has its environment tag, kept out of the ordinary tag lists.
    for (int kind = 101; kind <= 115; ++kind) {
        // Item kind 101 belongs to tag f_1 and 115 to f_15, so the gap at 110 is f_10.
        const std::string name = "f_" + std::to_string(kind - 100);
        if (kind == 110) {
            EXPECT_EQ(Tag(name.c_str()), 0);
            continue;
        }
        ASSERT_NE(Tag(name.c_str()), 0) << name;
        EXPECT_EQ(m_table->GetTagKind(Tag(name.c_str())), ENVIRONMENT) << name;
        EXPECT_EQ(TagValue(name.c_str(), 5613) & 0x40, 0x40) << name;
    }
    // The headings carry their outline levels; the default and special tags exist.
    const char* headings[] = {"section", "subsection", "subsubsection", "paragraph", "subparagraph"};
    // Levels count from 1 and the array from 0: section has level 1 and subparagraph level 5.
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(TagValue(headings[level - 1], 5604), level);
    EXPECT_TRUE(m_table->IsDefaultTag(Tag("Body Text")));
    char name[32];
    EXPECT_TRUE(m_table->GetSpecialTagName(name, sizeof name));
    // The second call reuses the buffer, so the comparison with Footer concerns the second special
    // tag; for the first one only success is checked.
    EXPECT_TRUE(m_table->GetSecondSpecialTagName(name, sizeof name));
    EXPECT_EQ(std::string(name), "Footer");
}

TEST_F(DefaultStyle, MirrorsTheArticleClassAtTenPoints) {
    StyleFileSlots slots;
    ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    const int context = m_table->NewContext();
    int32_t value = 0;
    // Resets the shared context, pushes the environments from the outermost inwards and the
    // paragraph last, then looks up one property. A failed lookup is recorded as a test failure,
    // but value may then still hold the result of the call before, so read the first failure
    // first.
    auto property = [&](const char* paragraph, std::initializer_list<const char*> environments, int id) {
        m_table->ResetContext(context, true);
        for (const char* environment : environments)
            m_table->PushTag(context, Tag(environment));
        m_table->PushTag(context, Tag(paragraph));
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), id, value, 0, true)) << paragraph;
        return value;
    };
    // Sizes are whole points. LaTeX's \Large at ten points is 14.4 and \LARGE is 17.28, which
    // appear below as 14 and 17.
    EXPECT_EQ(property("Body Text", {}, 5581), 10);
    EXPECT_EQ(property("Body Text", {}, 5593), 15); // \parindent
    EXPECT_EQ(property("section", {}, 5581), 14);   // \Large
    EXPECT_EQ(property("section", {}, 5582), 700);
    EXPECT_EQ(property("section", {}, 5593), 0);
    EXPECT_EQ(property("title", {}, 5581), 17); // \LARGE
    EXPECT_EQ(property("title", {}, 5598), 2);  // centred
    // Two environments are pushed, enumerate inside itemize, to get the left indent of a nested
    // list.
    EXPECT_EQ(property("Body Text", {"itemize", "enumerate"}, 5591), 50);
    EXPECT_EQ(property("Body Text", {"quote"}, 5592), 25);
    EXPECT_EQ(property("Body Text", {"theorem"}, 5583), 1);
    EXPECT_EQ(property("Body Text", {"abstract"}, 5581), 9); // \small
    char face[40];
    // This lookup does not go through the lambda, so it has to clear the tags that the last call
    // left in the context.
    m_table->ResetContext(context, true);
    m_table->PushTag(context, Tag("verbatim"));
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, false));
    EXPECT_STREQ(face, "Latin Modern Mono");
    ASSERT_TRUE(m_table->GetTagPropertyString(context, 5560, face, sizeof face, false, false));
    EXPECT_STREQ(face, "Latin Modern Math");
    int kind = 0;
    EXPECT_EQ(KeyTag(FunctionKeyCode(2), CDocStyleTable::KEYS_DOCUMENT, &kind), "Section");
    EXPECT_EQ(kind, 4);
}

// The math alphabets' runs set their letters as TeX does: with the math style options off, in the tag's own face
// (the face of a tagged run's letters in math), style and weight (bold upright, upright, italic, sans, typewriter,
// bold italic, and the math face's script, double-struck and fraktur alphabets) instead of the math letters' italic.
TEST_F(DefaultStyle, MathAlphabetsSetTheirLettersInTheirOwnFace) {
    StyleFileSlots slots;
    ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    const struct {
        const char* tag;
        const char* face;
        int32_t italic;
        int32_t weight;
    } alphabets[] = {
        {"mathbf", "Latin Modern Roman", 0, 700},         {"mathrm", "Latin Modern Roman", 0, 400},
        {"mathit", "Latin Modern Roman", 1, 400},         {"mathsf", "Latin Modern Sans", 0, 400},
        {"mathtt", "Latin Modern Mono", 0, 400},          {"boldsymbol", "Latin Modern Roman", 1, 700},
        {"mathcal", "Latin Modern Math:script", 0, 400},  {"mathbb", "Latin Modern Math:double-struck", 0, 400},
        {"mathfrak", "Latin Modern Math:fraktur", 0, 400}};
    const int context = m_table->NewContext();
    for (const auto& alphabet : alphabets) {
        SCOPED_TRACE(alphabet.tag);
        ASSERT_NE(Tag(alphabet.tag), 0);
        EXPECT_EQ(m_table->GetTagKind(Tag(alphabet.tag)), 1);
        m_table->ResetContext(context, true);
        // The paragraph is pushed first and the alphabet on top of it, as for a tagged run inside
        // body text. The values checked must then be those of the alphabet's tag.
        m_table->PushTag(context, Tag("Body Text"));
        m_table->PushTag(context, Tag(alphabet.tag));
        // Starts at -1, so that a lookup that leaves it untouched cannot pass for the expected 0.
        int32_t value = -1;
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5580, value, 0, true));
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5583, value, 0, true));
        EXPECT_EQ(value, alphabet.italic);
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5582, value, 0, true));
        EXPECT_EQ(value, alphabet.weight);
        char face[40];
        ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, false));
        EXPECT_STREQ(face, alphabet.face);
    }
}
