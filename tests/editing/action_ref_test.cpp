#include "action_fixture.h"

#include "document/objects/space_descriptor.h"
#include "editing/action_codes.h"
#include "editing/action_messages.h"
#include "editing/action_ref.h"
#include "foundation/keyword_catalog.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST_F(ActionTest, CodesWithoutAnActionGiveEmptyReferencesThatDoNothing) {
    for (const int code : {0, 11, 12, 13, 14, 83, 84, 155, 205, -1, 100000}) {
        SCOPED_TRACE(code);
        CActionRef ref(code, &Settings());
        EXPECT_TRUE(ref.IsEmpty());
        EXPECT_EQ(ref.GetCode(), code);
        EXPECT_FALSE(ref.SetParamText("1"));
        EXPECT_FALSE(ref.SetParamList(nullptr));
        ref.Execute(Target());
        CCharString value("stale");
        EXPECT_TRUE(ref.GetValueText(value, Target(), 0).IsEmpty());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, EveryEditingCodeHasAnAction) {
    for (int code = 1; code <= 82; ++code) {
        if (code >= 11 && code <= 14)
            continue;
        EXPECT_FALSE(CActionRef(code, &Settings()).IsEmpty()) << code;
    }
    for (int code = 191; code <= 204; ++code)
        EXPECT_FALSE(CActionRef(code, &Settings()).IsEmpty()) << code;
}

TEST_F(ActionTest, InsertCharTakesItsCodeAsDecimalText) {
    CActionRef ref(ACT_INSERT_CHAR, &Settings());
    ASSERT_TRUE(ref.SetParamText("65"));
    ref.Execute(Target());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10 (65,0) 0"}));
}

TEST_F(ActionTest, InsertCharWithoutACodeInsertsNothing) {
    // An empty text keeps the code, which is still none: a zero character must not enter the document.
    CActionRef ref(ACT_INSERT_CHAR, &Settings());
    EXPECT_TRUE(ref.SetParamText(""));
    ref.Execute(Target());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, InsertCharRefusesCodesThatAreNotOneCharacter) {
    // A code point beyond 16 bits would otherwise be cut to another character.
    for (const char* text : {"0", "-5", "70000", "119808"}) {
        SCOPED_TRACE(text);
        CActionRef ref(ACT_INSERT_CHAR, &Settings());
        EXPECT_FALSE(ref.SetParamText(text));
    }
}

// Which codes take a text parameter: any text, a refused one, or none at all.
TEST_F(ActionTest, TextParametersAreAcceptedWhereTheActionHasOne) {
    struct Case {
        int code;
        bool accepted;
    };
    const Case cases[] = {
        {ACT_FKEY_TAG, true},
        {ACT_INSERT_TEX_CHAR, true},
        {ACT_INSERT_DISPLAY, true},
        {ACT_INSERT_FRACTION, true},
        {ACT_INSERT_RADICAL, true},
        {ACT_INSERT_SUM, true},
        {ACT_INSERT_PRODUCT, true},
        {ACT_INSERT_INTEGRAL, true},
        {ACT_GOTO_HEADING, true},
        {ACT_INSERT_SUPERSCRIPT, false},
        {ACT_INSERT_SUBSCRIPT, false},
        {ACT_INSERT_EXPANDING_PARENS, false},
        {ACT_INSERT_EXPANDING_VERTS, false},
        {ACT_INSERT_THIN_SPACE, false},
        {ACT_COPY, false},
        {ACT_NEXT_HEADING, false},
        {ACT_INSERT_MATRIX, false},
        {ACT_FILE_SAVE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CActionRef(c.code, &Settings()).SetParamText("7"), c.accepted) << c.code;
}

TEST_F(ActionTest, KeywordTextsInsertWhatTheirKeywordsName) {
    struct Case {
        const char* name;
        const char* sent;
    };
    const Case cases[] = {
        {"Theta", "10 (920,0) 0"},              // a letter
        {"Rightarrow", "10 (8,1) w[8658] 1 3"}, // a relation symbol
        {"acute", "13 (0,0) w[0,769] 2"},       // an accent decorates the item before the caret
        {"vec", "13 (0,0) w[0,8407] 2"},
        {"sum", "10 (6,1) 8721"}, // big operators by their symbols
        {"prod", "10 (6,1) 8719"},
        {"int", "10 (6,1) 8747"},
        {"overline", "10 (9,1) 63078 1"}, // decorations above, and below without the above flag
        {"underline", "10 (9,1) 63085 0"},
        {"underbrace", "10 (9,1) 63089 0"},
        {"fbox", "10 (9,1) 63090 1"},
        {"frac", "10 (3,1)"},
        {"sin", "10 (7,1) \"sin\" 63221"}, // a function carries its name and id
        {"quad", "10 (10,1) 3 p"},         // spaces carry their descriptor
        {"thinspace", "10 (10,1) 5 p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSent();
        EXPECT_TRUE(InsertKeywordText(c.name, Target()));
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.sent}));
    }
}

TEST_F(ActionTest, KeywordTextsWithoutAMeaningHereSendNothing) {
    // Unknown names, big operators outside the inserted range and other class-1 keywords, keywords of no
    // insertable kind.
    for (const char* name : {"nosuchname", "", "TEXTint", "func", "hspace", "root"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(InsertKeywordText(name, Target()));
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, ANewLineKeywordInsertsASpaceOfType39WithItsDescriptor) {
    CCharString name;
    ASSERT_GT(KeywordIdToString(&m_catalog.Get(), 63112, name), 0);
    ASSERT_TRUE(InsertKeywordText(name, Target()));
    ASSERT_EQ(m_document.m_received.size(), 1u);
    const CCommandMessage& message = m_document.m_received[0].message;
    EXPECT_EQ(Describe(message), "10 (10,1) 39 p");
    CSpaceDescriptor* descriptor = nullptr;
    ASSERT_TRUE(message.GetPointer(2, descriptor));
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetType(), 39);
}

} // namespace
