/*
 * Loads the installed article style into the style table and checks that its tags, properties and
 * faces match those of a LaTeX article. SetUp points the application at the resource folder, and
 * each test calls LocateStyleFile before it looks up a tag. Tag gives 0 for a name the style
 * lacks. Inherited properties are read through a context: reset it, push the tags from the
 * outermost inwards, then ask for a property by number.
 */
#include "style_fixture.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>

// The style that a new document gets: the file installed with the program.
class DefaultStyle : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // Set after the base class's SetUp, so that this entry is the one in force when
        // LocateStyleFile runs. The style is expected at styles/article.cst below this folder.
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
    }
};

TEST_F(DefaultStyle, LoadsWithoutAMessageAndLeavesTheFileAsItIs) {
    const std::string path = TESVIK_RESOURCE_DIR "/ENU/styles/article.cst";
    // Binary mode keeps line endings as they are, so the two reads compare the file byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, and then the comparison at the end would
    // pass without having compared anything.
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
    // Local names for the numbers that GetTagKind returns; no tag in the table below has kind 2.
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
        // ASSERT ends the test at the first missing tag, since the kind of tag 0 would tell
        // nothing.
        ASSERT_NE(Tag(tag.name), 0) << tag.name;
        EXPECT_EQ(m_table->GetTagKind(Tag(tag.name)), tag.kind) << tag.name;
    }
    // Every front-matter item kind but 110 has its environment tag, kept out of the ordinary tag lists.
    for (int kind = 101; kind <= 115; ++kind) {
        // The tag's number is the kind less 100: 101 gives "f_1" and 115 gives "f_15", while
        // "f_10" must not exist.
        const std::string name = "f_" + std::to_string(kind - 100);
        if (kind == 110) {
            EXPECT_EQ(Tag(name.c_str()), 0);
            continue;
        }
        ASSERT_NE(Tag(name.c_str()), 0) << name;
        EXPECT_EQ(m_table->GetTagKind(Tag(name.c_str())), ENVIRONMENT) << name;
        // Only the bit 0x40 is compared, so the style may set other bits of this property freely.
        EXPECT_EQ(TagValue(name.c_str(), 5613) & 0x40, 0x40) << name;
    }
    // The headings carry their outline levels; the default and special tags exist.
    const char* headings[] = {"section", "subsection", "subsubsection", "paragraph", "subparagraph"};
    // The order of the array matters: a heading's level is its position plus one, from 1 for
    // section to 5 for subparagraph.
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(TagValue(headings[level - 1], 5604), level);
    EXPECT_TRUE(m_table->IsDefaultTag(Tag("Body Text")));
    char name[32];
    // Both calls write to the same buffer, so the first name only has to exist, and "Footer" is
    // the second one.
    EXPECT_TRUE(m_table->GetSpecialTagName(name, sizeof name));
    EXPECT_TRUE(m_table->GetSecondSpecialTagName(name, sizeof name));
    EXPECT_EQ(std::string(name), "Footer");
}

TEST_F(DefaultStyle, MirrorsTheArticleClassAtTenPoints) {
    StyleFileSlots slots;
    ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    const int context = m_table->NewContext();
    int32_t value = 0;
    // Gives a property as seen by a paragraph inside the listed environments. The reset removes
    // the tags of the previous call; the environments go in first, outermost at the front, and the
    // paragraph last, as the innermost tag.
    auto property = [&](const char* paragraph, std::initializer_list<const char*> environments, int id) {
        m_table->ResetContext(context, true);
        for (const char* environment : environments)
            m_table->PushTag(context, Tag(environment));
        m_table->PushTag(context, Tag(paragraph));
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), id, value, 0, true)) << paragraph;
        return value;
    };
    // Sizes are whole points. At ten points LaTeX sets \Large at 14.4 and \LARGE at 17.28, which
    // the style holds as 14 and 17.
    EXPECT_EQ(property("Body Text", {}, 5581), 10);
    EXPECT_EQ(property("Body Text", {}, 5593), 15); // \parindent
    EXPECT_EQ(property("section", {}, 5581), 14);   // \Large
    EXPECT_EQ(property("section", {}, 5582), 700);
    EXPECT_EQ(property("section", {}, 5593), 0);
    EXPECT_EQ(property("title", {}, 5581), 17); // \LARGE
    EXPECT_EQ(property("title", {}, 5598), 2);  // centred
    // The second list is pushed inside the first, so this is the value for a paragraph two lists
    // deep.
    EXPECT_EQ(property("Body Text", {"itemize", "enumerate"}, 5591), 50);
    EXPECT_EQ(property("Body Text", {"quote"}, 5592), 25);
    EXPECT_EQ(property("Body Text", {"theorem"}, 5583), 1);
    EXPECT_EQ(property("Body Text", {"abstract"}, 5581), 9); // \small
    char face[40];
    // The last property call left abstract and Body Text on the context, and they must go before
    // verbatim is read by itself.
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
        // A failed ASSERT ends the whole test, not just this row; the trace above names the
        // alphabet in the report.
        ASSERT_NE(Tag(alphabet.tag), 0);
        EXPECT_EQ(m_table->GetTagKind(Tag(alphabet.tag)), 1);
        m_table->ResetContext(context, true);
        // The paragraph is pushed first so that the alphabet is the innermost tag, as for a run
        // inside body text.
        m_table->PushTag(context, Tag("Body Text"));
        m_table->PushTag(context, Tag(alphabet.tag));
        // No row expects -1, so a lookup that writes nothing cannot pass the first comparison.
        int32_t value = -1;
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5580, value, 0, true));
        EXPECT_EQ(value, 0);
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5583, value, 0, true));
        EXPECT_EQ(value, alphabet.italic);
        EXPECT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5582, value, 0, true));
        EXPECT_EQ(value, alphabet.weight);
        // The longest face, "Latin Modern Math:double-struck", has 31 characters, so with its end
        // it fits in the 40 bytes uncut.
        char face[40];
        ASSERT_TRUE(m_table->GetTagPropertyString(context, 5559, face, sizeof face, false, false));
        EXPECT_STREQ(face, alphabet.face);
    }
}
