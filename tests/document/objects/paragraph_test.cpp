/*
 * Checks the tags of a paragraph and the handles that name them. A CTagHandle pairs a tag id and a
 * star with a style table, and its questions about class, flags and properties are answered from
 * that table. A CParagraph holds one tag and a stack of environment tags, and it consults their
 * classes before it accepts a change; refusals and list label changes go to its owner. The tests
 * fill a style table first and then watch the stack, the messages and the notices. The closing
 * tests send editing commands through paragraphs with and without an owner.
 */
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "document/objects/word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/settings_fixture.h"
#include "support/test_style_table.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tags of the classes the stack rules tell apart, with an owner whose message service takes the refusals.
class ParagraphTags : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        // Without this link the owner would have no service to pass refusals to. The two texts are
        // set to short strings that the tests can compare.
        m_owner.m_messages = &Messages();
        m_module.SetString(MSG_SPECIAL_TAG_IN_ENVIRONMENT, "special in environment");
        m_module.SetString(MSG_ENVIRONMENT_OF_SPECIAL_TAG, "environment of special");
    }

    CTagHandle Tag(const char* name, int tagClass, int32_t flags = 0, int32_t listLabel = 0) {
        // The same name gives the same id, so two calls with equal arguments yield equal handles.
        // Flags and label are stored only if not 0; otherwise the property stays absent.
        const uint16_t id = m_styles.FindOrAddTag(name);
        m_styles.m_values[{id, PROP_KIND}] = tagClass;
        if (flags)
            m_styles.m_values[{id, PROP_CLASS_FLAGS}] = flags;
        if (listLabel)
            m_styles.m_values[{id, PROP_LIST_LABEL}] = listLabel;
        return CTagHandle(id, &m_styles);
    }
    // Lists the stack from the outermost entry to the innermost, with a space after each name, the
    // last included.
    static std::string Stack(const CParagraph& paragraph) {
        std::string names;
        for (int i = 0; i < paragraph.GetEnvironmentTagCount(); ++i) {
            CCharString name;
            paragraph.GetEnvironmentTag(i)->GetName(name, false);
            names += std::string(name.GetString()) + " ";
        }
        return names;
    }
    CTestStyleTable m_styles;
    CRecordingOwner m_owner;
};

} // namespace

TEST_F(ParagraphTags, OrdinaryEnvironmentsStackOnTopAndClassFiveGoesToTheBottom) {
    CParagraph paragraph(2, 1);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag(name, 6)));
    // Class 5 goes below the entries already there instead of on top, and with it the stack holds
    // its limit of four.
    ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag("Outer", 5)));
    EXPECT_EQ(Stack(paragraph), "Outer A B C ");
    // The outermost class-5 entry is replaced; the full stack takes nothing more.
    ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag("Other", 5)));
    EXPECT_EQ(Stack(paragraph), "Other A B C ");
    EXPECT_FALSE(paragraph.PushEnvironmentTag(Tag("D", 6)));

    CParagraph full(2, 2);
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(full.PushEnvironmentTag(Tag(name, 6)));
    // No class 5 entry lies at the bottom here, so there is nothing to replace and the full stack
    // refuses.
    EXPECT_FALSE(full.PushEnvironmentTag(Tag("Outer", 5)));
    // A class-5 tag with bit 4 of its flags starts the stack anew.
    EXPECT_TRUE(full.PushEnvironmentTag(Tag("Fresh", 5, 4)));
    EXPECT_EQ(Stack(full), "Fresh ");

    // The stack holds only Fresh. The first pop removes it, the second finds nothing and answers
    // false.
    EXPECT_TRUE(full.PopEnvironmentTag());
    EXPECT_FALSE(full.PopEnvironmentTag());
    EXPECT_EQ(full.GetEnvironmentTag(0), nullptr);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ParagraphTags, SpecialTagsAndEnvironmentsExcludeEachOther) {
    CParagraph special(2, 1, &m_owner);
    // Class 4 is what makes the tag special. From then on the paragraph refuses environments,
    // whatever room the stack has.
    ASSERT_TRUE(special.SetTag(Tag("Special", 4)));
    EXPECT_TRUE(special.TagIsSpecial());
    EXPECT_FALSE(special.PushEnvironmentTag(Tag("List", 6)));
    EXPECT_EQ(special.GetEnvironmentTagCount(), 0);

    CParagraph listed(2, 2, &m_owner);
    ASSERT_TRUE(listed.PushEnvironmentTag(Tag("List", 6)));
    EXPECT_FALSE(listed.SetTag(Tag("Special", 4)));
    // A refused tag changes nothing: the paragraph still has no tag at all.
    EXPECT_EQ(listed.GetTag(), nullptr);
    // The messages come in the order of the two attempts, the push on the special paragraph first.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"environment of special", "special in environment"}));
}

TEST_F(ParagraphTags, TheOwnerHearsWhenTheListLabelPropertyComesChangesAndGoes) {
    CRecordingOwner owner;
    CParagraph paragraph(2, 1, &owner);
    ASSERT_TRUE(paragraph.SetTag(Tag("Body", 1)));
    // Setting the tag that is already in place answers false, since nothing changes.
    EXPECT_FALSE(paragraph.SetTag(Tag("Body", 1)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Enum", 4, 0, 3)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Itemize", 4, 0, 5)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Body", 1)));
    // Going from no label to 3 is reported as 1, from 3 to 5 as 3, and from 5 back to none as 5.
    // The first Body causes no notice, because there was no label before it or after it.
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 3}, {2, 5}};
    EXPECT_EQ(owner.m_notices, expected);
    EXPECT_TRUE(paragraph.IsReadOnly());
}

TEST_F(ParagraphTags, CompareTagsTellsHowFarTheStacksAgree) {
    CParagraph a(2, 1);
    CParagraph b(2, 2);
    a.SetTag(Tag("Body", 1));
    b.SetTag(Tag("Body", 1));
    // In these cases the result reads as a sum of bits: 1 when the paragraphs' tags are equal, 4
    // when the stacks are equal, and 2 when this paragraph's stack is not empty and begins with
    // the whole of the other's. Two empty stacks under equal tags thus give 1 + 4 = 5, and two
    // equal filled ones give 7.
    EXPECT_EQ(a.CompareTags(b, 0), 5);
    a.PushEnvironmentTag(Tag("List", 6));
    b.PushEnvironmentTag(Tag("List", 6));
    EXPECT_EQ(a.CompareTags(b, 0), 7);
    a.PushEnvironmentTag(Tag("Sub", 6));
    // The order of the two matters. Seen from a, the stack List Sub begins with b's List, which
    // gives 3; seen from b, the other stack is the deeper one and only the tags agree, which gives
    // 1.
    EXPECT_EQ(a.CompareTags(b, 0), 3);
    // Mode 3 leaves the other's innermost entry out.
    EXPECT_EQ(b.CompareTags(a, 0), 1);
    // Without Sub the stacks match, yet the result is 3 and not 7.
    EXPECT_EQ(b.CompareTags(a, 3), 3);
    b.SetTag(Tag("Other", 1));
    EXPECT_EQ(a.CompareTags(b, 0), 2);
    CParagraph c(2, 3);
    c.SetTag(Tag("Body", 1));
    c.PushEnvironmentTag(Tag("Enum", 6));
    EXPECT_EQ(a.CompareTags(c, 0), 1);
    // An empty stack counts as the beginning of a filled one, so the 2 remains even though the
    // tags differ.
    EXPECT_EQ(b.CompareTags(CParagraph(2, 4), 0), 2);
}

TEST(Paragraph, ModificationHoldsAndCountersFollowTheirCalls) {
    CParagraph paragraph(1000, 1000);
    EXPECT_EQ(paragraph.GetKind(), 1000);
    EXPECT_TRUE(paragraph.IsEmpty(false, nullptr));
    EXPECT_EQ(paragraph.GetBodyLength(), 0);
    const CTimeValue before = CTimeValue::Now();
    paragraph.SetModified(true);
    EXPECT_TRUE(paragraph.IsModified());
    EXPECT_TRUE(paragraph.IsModifiedSince(before));
    EXPECT_FALSE(paragraph.HasPositions());
    paragraph.Hold();
    EXPECT_TRUE(paragraph.HasPositions());
    paragraph.Release();
    // One release more than there were holds still leaves the paragraph without positions.
    paragraph.Release();
    EXPECT_FALSE(paragraph.HasPositions());
    paragraph.IncrementCounter();
    paragraph.IncrementCounter();
    paragraph.DecrementCounter();
    // Two increments less one decrement; GetGraphicsCount reads this counter.
    EXPECT_EQ(paragraph.GetGraphicsCount(), 1);
    // With no owner to ask, the notice is answered with 0.
    EXPECT_EQ(paragraph.NotifyOwner(1, 1, COwnerNotice("k")), 0);
}

namespace {

// A style table whose tags have classes (property 5631), alternate names (5634) and one designated tag, and that
// records the definitions it is given.
class CClassedStyleTable : public CTestStyleTable {
public:
    uint16_t Define(const char* name, int tagClass) {
        const uint16_t id = FindOrAddTag(name);
        m_values[{id, PROP_KIND}] = tagClass;
        return id;
    }
    // A tag for which no class was stored answers 0.
    int GetTagDefinition(uint16_t tag) override {
        const auto found = m_values.find({tag, PROP_KIND});
        return found != m_values.end() ? found->second : 0;
    }
    bool AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                          bool apply) override {
        // Joins the arguments with bars so that a test can check them all in one comparison. The
        // call then goes on to the base class, so the new tag can be found by name afterwards.
        m_definition = std::string(name) + "|" + text + "|" + std::to_string(value) + "|" + templateName +
                       (apply ? "|applied" : "");
        return CTestStyleTable::AddTagDefinition(name, text, value, templateName, apply);
    }
    bool IsDesignatedTag(uint16_t tag) override { return tag == m_designated; }

    std::string m_definition;
    uint16_t m_designated = 0;
};

class TagHandleTest : public ::testing::Test {
protected:
    CClassedStyleTable m_styles;
};

TEST(TagClassTests, GroupClassNumbers) {
    // Runs from 0 to 10 so that it passes the ends of the range 5 to 9 on both sides.
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(IsTagClassBody(c), c >= 5 && c <= 9) << c;
        EXPECT_EQ(IsTagClass3or4(c), c == 3 || c == 4) << c;
        EXPECT_EQ(IsTagClass4(c), c == 4) << c;
        EXPECT_EQ(IsTagClass1or2(c), c == 1 || c == 2) << c;
    }
}

TEST_F(TagHandleTest, TrailingStarMakesAStarredHandleOnThePlainName) {
    const CTagHandle plain("section", &m_styles);
    // The star is taken off before the lookup, so both spellings share one id. Comparing handles
    // ignores the star too; code that cares must ask IsStarred.
    const CTagHandle starred("section*", &m_styles);
    EXPECT_FALSE(plain.IsStarred());
    EXPECT_TRUE(starred.IsStarred());
    EXPECT_EQ(starred.GetId(), plain.GetId());
    EXPECT_TRUE(starred == plain);

    const CTagHandle onlyStar("*", &m_styles);
    EXPECT_TRUE(onlyStar.IsStarred());
    EXPECT_EQ(onlyStar.GetId(), m_styles.FindTagByName(""));
}

TEST_F(TagHandleTest, NameOfAStarredHandleCarriesTheStarWhenItFits) {
    const CTagHandle starred("abc*", &m_styles);
    CCharString name;
    starred.GetName(name, false);
    EXPECT_STREQ(name.GetString(), "abc*");

    // Three letters and the closing zero fill the four bytes. The star is left out rather than a
    // letter, and the result counts the characters written without the zero.
    char exact[4];
    EXPECT_EQ(starred.GetNameInto(exact, sizeof exact, false), 3);
    EXPECT_STREQ(exact, "abc");
    char room[5];
    EXPECT_EQ(starred.GetNameInto(room, sizeof room, false), 4);
    EXPECT_STREQ(room, "abc*");
    // With true the star is left out although there is room for it.
    EXPECT_EQ(starred.GetNameInto(room, sizeof room, true), 3);
    EXPECT_STREQ(room, "abc");
}

TEST_F(TagHandleTest, KeywordThatIntroducesTheTagFollowsItsClass) {
    // For class 9 the 0x80 bit decides: 0x7F sets every lower bit and still gives KEYWORD_QLD,
    // 0x80 gives KEYWORD_QLS. Class 4 ignores the same bit.
    const struct {
        int tagClass;
        int32_t flags; // style property 5613, -1 for none
        unsigned keyword;
    } cases[] = {
        {5, -1, KEYWORD_QLC},   {7, -1, KEYWORD_QLC},   {8, -1, KEYWORD_QDT}, {9, -1, KEYWORD_QLD},
        {9, 0x7F, KEYWORD_QLD}, {9, 0x80, KEYWORD_QLS}, {1, -1, KEYWORD_QLE}, {4, 0x80, KEYWORD_QLE},
    };
    for (const auto& c : cases) {
        // Class and flags go into the name to give each row a tag of its own; a shared tag would
        // carry its flags over into later rows.
        const uint16_t id =
            m_styles.Define(("tag" + std::to_string(c.tagClass) + "_" + std::to_string(c.flags)).c_str(), c.tagClass);
        if (c.flags >= 0)
            m_styles.m_values[{id, PROP_CLASS_FLAGS}] = c.flags;
        EXPECT_EQ(CTagHandle(id, &m_styles).GetKeywordId(), c.keyword) << c.tagClass << " " << c.flags;
    }
}

TEST_F(TagHandleTest, ClassQueriesGoThroughTheStyleTable) {
    const CTagHandle item(m_styles.Define("item", 4), &m_styles);
    const CTagHandle other(m_styles.Define("other", 4), &m_styles);
    const CTagHandle body(m_styles.Define("body", 6), &m_styles);
    const CTagHandle theorem(m_styles.Define("theorem", 9), &m_styles);
    const CTagHandle heading(m_styles.Define("heading", 3), &m_styles);

    EXPECT_TRUE(item.IsClass4());
    EXPECT_TRUE(theorem.IsClass9());
    EXPECT_TRUE(body.IsBodyClass());
    EXPECT_TRUE(item.HasCompatibleClass(other));
    // Classes 6 and 9 differ, but both lie in the body range 5 to 9, and that is enough. Class 4
    // against class 6 is not.
    EXPECT_TRUE(body.HasCompatibleClass(theorem));
    EXPECT_FALSE(item.HasCompatibleClass(body));

    EXPECT_FALSE(heading.IsClass3Special());
    // Class 3 alone does not make a tag special; the style table must also name it as the
    // designated one.
    m_styles.m_designated = static_cast<uint16_t>(heading.GetId());
    EXPECT_TRUE(heading.IsClass3Special());

    // Without a value of the class flags every test answers no.
    EXPECT_FALSE(item.TestProperty5613(0xFF));
    EXPECT_EQ(item.GetProperty5613LowBits(), 0);
    EXPECT_FALSE(item.TestClassBit5613(4));
    // 0x0B is 1011 in binary, and its low bits give the 3 expected next.
    m_styles.m_values[{static_cast<uint16_t>(item.GetId()), PROP_CLASS_FLAGS}] = 0x0B;
    EXPECT_EQ(item.GetProperty5613LowBits(), 3);
    EXPECT_TRUE(item.TestClassBit5613(4));
    EXPECT_FALSE(item.TestClassBit5613(6));
    EXPECT_FALSE(item.TestClassBit5613(3));

    EXPECT_EQ(item.GetProperty5604(), 0);
    m_styles.m_values[{static_cast<uint16_t>(item.GetId()), PROP_LIST_LABEL}] = 77;
    // The value 78 is stored but not reported, because only the class 4 tag answers with its
    // label; body is of class 6.
    m_styles.m_values[{static_cast<uint16_t>(body.GetId()), PROP_LIST_LABEL}] = 78;
    EXPECT_EQ(item.GetProperty5604(), 77);
    EXPECT_EQ(body.GetProperty5604(), 0);
}

TEST_F(TagHandleTest, PropertiesAreReadAndSetThroughTheStyleTable) {
    CTagHandle tag("para", &m_styles);
    tag.SetProperty(5000, 12, 0);
    int32_t value = 0;
    EXPECT_TRUE(tag.GetPropertyValue(5000, value));
    EXPECT_EQ(value, 12);
    const int properties[] = {5000, 5001};
    int32_t values[2] = {};
    bool found[2] = {};
    // The result counts the properties found. A missing one is marked in the found array and does
    // not stop the others.
    EXPECT_EQ(tag.GetPropertyValues(2, properties, values, found), 1);
    EXPECT_TRUE(found[0]);
    EXPECT_FALSE(found[1]);
    EXPECT_EQ(values[0], 12);
}

TEST_F(TagHandleTest, ResolvingCopyNamesTheAlternateTagWithoutStar) {
    const CTagHandle source("chapter*", &m_styles);
    m_styles.m_strings[{static_cast<uint16_t>(source.GetId()), PROP_FOURTH_NAME}] = "appendix";
    // With false the copy keeps both id and star. With true it looks up the alternate name stored
    // for the tag and drops the star.
    const CTagHandle plainCopy(source, false);
    EXPECT_EQ(plainCopy.GetId(), source.GetId());
    EXPECT_TRUE(plainCopy.IsStarred());
    const CTagHandle resolved(source, true);
    EXPECT_EQ(resolved.GetId(), m_styles.FindTagByName("appendix"));
    EXPECT_FALSE(resolved.IsStarred());
}

TEST_F(TagHandleTest, TemplateConstructionRecordsAndAppliesTheNewDefinition) {
    const CTagHandle base("list", &m_styles);
    const CTagHandle derived(base, "mylist*", "text", 5);
    // The definition is recorded under the plain name with the base tag's name as its template;
    // the star lives on only in the handle.
    EXPECT_EQ(m_styles.m_definition, "mylist|text|5|list|applied");
    EXPECT_TRUE(derived.IsStarred());
    EXPECT_EQ(derived.GetId(), m_styles.FindTagByName("mylist"));
}

TEST(CaretNotesTest, EachNoteIsKeptUntilCleared) {
    CCaretNotes notes;
    uint16_t value = 0;
    DevicePoint a;
    DevicePoint b;
    EXPECT_FALSE(notes.GetFirst(value, a, b));
    EXPECT_TRUE(notes.NoteFirst(7, {1, 2}, {3, 4}));
    // A second note is refused and does not overwrite, so the values read back are those of the
    // first: 7, not 8.
    EXPECT_FALSE(notes.NoteFirst(8, {5, 6}, {7, 8}));
    ASSERT_TRUE(notes.GetFirst(value, a, b));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(a, (DevicePoint{1, 2}));
    EXPECT_EQ(b, (DevicePoint{3, 4}));
    // The two notes are separate; filling the first leaves the second empty, while Clear empties
    // both.
    EXPECT_FALSE(notes.GetSecond(value, a, b));
    EXPECT_TRUE(notes.NoteSecond(9, {0, 0}, {1, 1}));
    notes.Clear();
    EXPECT_FALSE(notes.GetFirst(value, a, b));
    EXPECT_FALSE(notes.GetSecond(value, a, b));
}

// Objects edited in a paragraph follow the options of the settings store its owner answers; without an owner (or
// a store) they take the schema's defaults.
class OwnerSettingsTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        // The base class goes first, before its settings store is handed to the owner.
        OwnSettingsTest::SetUp();
        m_owner.m_settings = &Settings();
    }
    void SetInt(int section, int key, int value) {
        ASSERT_TRUE(Settings().SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }

    // The paragraph keeps a pointer to this owner, so the owner must stand first: members are
    // destroyed in reverse order, and the paragraph goes before it.
    CRecordingOwner m_owner;
    CTestTexParagraph m_paragraph{nullptr, &m_owner};
    CTestTexParagraph m_ownerless;
};

// "xey" with an acute accent on its "e", then a grave accent put on that letter in the paragraph.
std::u16string Regraved(CTexParagraph& paragraph) {
    auto units = std::make_unique<CUniText>();
    for (const char16_t c : std::u16string(u"x\u00E9y"))
        units->InsertChars(c, units->GetCharCount(), CUniText::MODE_TEXT, true);
    CWord word(std::move(units), MODE_TEXT);
    CCommandMessage grave(CMD_DECORATE, nullptr);
    grave.SetPair(0, CValuePair(0, 0));
    const char16_t marks[] = {0, 0x0300};
    // The mark travels behind a 0 that stands for the letter, which is why the length in slot 2 is
    // 2 and not 1.
    grave.SetWideString(1, marks, 2);
    grave.SetUnsigned(2, 2);
    CEditContext context;
    // The word itself knows no settings here; the paragraph in the context is what leads the
    // command to its owner's store.
    context.paragraph = &paragraph;
    CPositionPath afterE(&word, 2);
    EXPECT_EQ(word.HandleCommand(grave, 3, &afterE, MODE_TEXT, context), EDIT_HANDLED);
    return {word.GetText()->GetUnits(), static_cast<size_t>(word.GetText()->GetUnitCount())};
}

TEST_F(OwnerSettingsTest, ANewAccentReplacesTheOldOneAsTheOwnersSettingsSay) {
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 0);
    // With the option off, the é stays and the grave follows it as a separate unit, so the word
    // grows to four. With it on, the letter becomes a composed è and the word keeps its three
    // units.
    EXPECT_EQ(Regraved(m_paragraph), u"x\u00E9\u0300y");
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 1);
    EXPECT_EQ(Regraved(m_paragraph), u"x\u00E8y");
    // Turned off once more, so that the replacement seen without an owner can only come from the
    // default.
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 0);
    EXPECT_EQ(Regraved(m_ownerless), u"x\u00E8y");
}

TEST_F(OwnerSettingsTest, ANewFunctionTakesTheLimitsPlacementOfTheOwnersSettings) {
    SetInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, 2);
    CCommandMessage function(CMD_INSERT_OBJECT, nullptr);
    function.SetPair(0, CValuePair(SELECT_FUNCTION, 1));
    function.SetString(1, CCharString("lim"));
    CObjectRequest request;
    ASSERT_TRUE(DecodeObjectRequest(function, request, SettingsOf(&m_paragraph)));
    // The placement of 2 lands in the fourth value of the request. The ownerless paragraph gets 0
    // there from the same message.
    EXPECT_EQ(request.values[3], 2u);
    ASSERT_TRUE(DecodeObjectRequest(function, request, SettingsOf(&m_ownerless)));
    EXPECT_EQ(request.values[3], 0u);
}

} // namespace
