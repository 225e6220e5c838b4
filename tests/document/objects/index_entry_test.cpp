/*
 * Checks index entries from markup to screen. Bodies are read into a CIndexEntry and written back,
 * either unchanged or, where the entry cannot hold them, as kept markup. Further tests build an
 * entry from a command message, turn it into a properties message and apply that to a second
 * entry. The layout tests measure an entry before they draw it, because the expected boxes are
 * compared with the cached box that measuring leaves behind. The last test compares entries
 * through the text search.
 */
#include "button_fixture.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/index_entry.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using IndexEntryTest = ButtonFixture;

class IndexRoundTrip : public ButtonFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(IndexRoundTrip, WritesTheEntryItRead) {
    ExpectRoundTrip<CIndexEntry>(GetParam());
}

// Among the bodies are a display form after @, a see reference, three levels, a separator hidden
// in braces, an empty display form and an entry with no text at all.
INSTANTIATE_TEST_SUITE_P(Bodies, IndexRoundTrip,
                         ::testing::Values("\\index{alpha@\\textit{alpha}!beta|textbf}", "\\index{x|see{y}}",
                                           "\\index{a!b!c}", "\\index{a{!}b}", "\\index{key|textit}",
                                           "\\index{a@A!b@B!c@C}", "\\index{x@$x$}", "\\index{a@}", "\\index{a\\!b}",
                                           "\\index{}"));

// What the entry cannot hold as it was written is kept as markup.
TEST_F(IndexEntryTest, ArgumentsOutsideTheModelAreKeptAsMarkup) {
    // The bodies step outside the model in different ways: a parenthesis as page format, an
    // unsupported format name, a fourth level, text after the see group, a see without a group,
    // and a separator inside the braces of a display form. A braced separator in the main text, as
    // in a{!}b, can still be held by the entry.
    for (const char* body : {"\\index{a|(}", "\\index{a|textsf}", "\\index{a!b!c!d}", "\\index{a|see{b}c}",
                             "\\index{a|see b}", "\\index{a@{b!c}}"})
        ExpectKeptAsMarkup(body);
}

TEST_F(IndexEntryTest, LevelsDisplayFormsAndFormat) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha@\\textit{alpha}!beta|textbf}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKeywordId(), KEYWORD_INDEX);
    EXPECT_EQ(entry->GetCaptionId(), CTexButton::CAPTION_INDEX);
    EXPECT_EQ(entry->GetMainText(), "alpha");
    // The part after @ becomes a list of objects, kept apart from the plain text before it. A
    // level written without @ has no list, which is why beta gives a null sub list below.
    ASSERT_NE(entry->GetMainList(), nullptr);
    EXPECT_EQ(entry->GetMainList()->GetKind(), LIST);
    EXPECT_EQ(entry->GetMainList()->GetMode(), MODE_TEXT);
    EXPECT_EQ(Write(*entry->GetMainList()), "\\textit{alpha}");
    EXPECT_EQ(entry->GetSubText(), "beta");
    EXPECT_EQ(entry->GetSubList(), nullptr);
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_BOLD);

    paragraph = Read("\\index{x|see{y}}");
    entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetMainText(), "x");
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_SEE);
    ASSERT_NE(entry->GetSeeList(), nullptr);
    EXPECT_EQ(Write(*entry->GetSeeList()), "y");

    // Braces hide a separator: a!b{!}c!d is split at its first and last exclamation marks, giving
    // a, b{!}c and d, and the braces stay in the text of the second level.
    paragraph = Read("\\index{a!b{!}c!d}");
    entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetMainText(), "a");
    EXPECT_EQ(entry->GetSubText(), "b{!}c");
    EXPECT_EQ(entry->GetSubSubText(), "d");
    EXPECT_EQ(entry->GetPageFormat(), CIndexEntry::FORMAT_PLAIN);
}

// The grouped see form is read as a see reference and written in the plain form.
TEST_F(IndexEntryTest, GroupedSeeReference) {
    EXPECT_EQ(RoundTrip("\\index{x|see\\QTR{group}{y}}"), "\\index{x|see{y}}");
}

// Slots 0 and 1 hold the selector pair and the type. The caller fills the rest: main text in 2,
// its display list in 3, sub text in 4, see list in 8 and page format in 9.
CCommandMessage EntryMessage(int code, unsigned type) {
    CCommandMessage message(code, nullptr);
    message.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    message.SetUnsigned(1, type);
    return message;
}

TEST_F(IndexEntryTest, FromAMessageAndBackToProperties) {
    std::unique_ptr<CObjectList> display = Read("$x$");
    std::unique_ptr<CObjectList> see = Read("other");
    CCommandMessage message = EntryMessage(CMD_INSERT_OBJECT, 8);
    message.SetString(2, "x");
    // The message carries a bare pointer while the test's unique_ptr goes on owning the list, so
    // the entry must not delete it. The see list in slot 8 is passed the same way.
    message.SetPointer(3, display.get());
    message.SetString(4, "sub");
    message.SetPointer(8, see.get());
    message.SetInt(9, CIndexEntry::FORMAT_SEE);
    CIndexEntry entry(message, MODE_TEXT, nullptr);
    EXPECT_EQ(entry.GetKeywordId(), KEYWORD_INDEX);
    EXPECT_EQ(Write(entry), "\\index{x@$x$!sub|see{other}}");

    std::unique_ptr<CCommandMessage> properties = entry.BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetCode(), CMD_INDEX_ENTRY_PROPERTIES);
    unsigned type = 0;
    EXPECT_TRUE(properties->GetUnsigned(1, type));
    // The entry was made from a message of type 8 but reports 7, so the two numbers cannot be
    // exchanged for each other.
    EXPECT_EQ(type, 7u);
    CCharString text;
    EXPECT_TRUE(properties->GetString(2, text));
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(properties->GetString(4, text));
    EXPECT_EQ(text, "sub");
    int format = 0;
    EXPECT_TRUE(properties->GetInt(9, format));
    EXPECT_EQ(format, CIndexEntry::FORMAT_SEE);
    CDocObject* mainCopy = nullptr;
    ASSERT_TRUE(properties->GetPointer(3, mainCopy));
    ASSERT_NE(mainCopy, nullptr);
    // The message must carry a copy of the display list, not the entry's own, so that releasing
    // the message's lists leaves the entry intact.
    EXPECT_NE(mainCopy, entry.GetMainList());
    EXPECT_EQ(Write(*mainCopy), "$x$");
    DeleteMessageLists(*properties);

    // Applying the properties back gives the same entry.
    CIndexEntry other(KEYWORD_INDEX, MODE_TEXT);
    // A fresh message is built because the lists of the first one have already been given to
    // DeleteMessageLists. Its code and selector are then replaced, which turns the properties into
    // an edit that HandleCommand accepts.
    properties = entry.BuildPropertiesMessage(nullptr, nullptr);
    properties->SetCode(CMD_DECORATE);
    properties->SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    CEditContext context;
    EXPECT_EQ(other.HandleCommand(*properties, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(context.changed, 1);
    EXPECT_EQ(Write(other), Write(entry));
    DeleteMessageLists(*properties);
}

TEST_F(IndexEntryTest, MeasuresTheCaptionWithTheMainText) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha!beta}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    CMeasureResult result;
    entry->Measure(0, m_state, MODE_TEXT, &result, nullptr, nullptr);
    // The record is the caption's box with room for an interword space after it.
    CBox expected = CaptionBox("Index alpha");
    // The sub text beta is not part of the caption, so it adds nothing to the width.
    expected.width += m_device.GetFontParam(&m_view, m_state.GetCurrentFont(), 28);
    EXPECT_EQ(entry->GetCachedBox(&m_view), expected);
    DevicePoint position{10, 20};
    int32_t skip = 0;
    int32_t remaining = 0;
    entry->Draw(m_state, position, nullptr, skip, remaining);
    // Draw takes the position by reference and moves it on by the measured width, so the next
    // object would start at 10 plus that width.
    EXPECT_EQ(position.x, 10 + expected.width);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::NARROW_TEXT);
    EXPECT_EQ(m_device.m_draws[0].text, u"Index alpha");
    EXPECT_EQ(m_device.m_draws[0].box, expected);
}

// With a display form the caption is shown alone and the form is drawn after it.
TEST_F(IndexEntryTest, MeasuresAndDrawsTheDisplayFormAfterTheCaption) {
    std::unique_ptr<CObjectList> paragraph = Read("\\index{alpha@beta}");
    CIndexEntry* entry = Single<CIndexEntry>(*paragraph);
    ASSERT_NE(entry, nullptr);
    entry->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    const CBox caption = CaptionBox("Index");
    const CBox list = entry->GetMainList()->GetCachedBox(&m_view);
    const int32_t space = m_device.GetFontParam(&m_view, m_state.GetCurrentFont(), 28);
    const CBox box = entry->GetCachedBox(&m_view);
    // The two parts stand side by side: a caption 50 wide, a list 20 wide and a space of 4 would
    // give 74. The height is that of the taller part, not the sum.
    EXPECT_EQ(box.width, caption.width + list.width + space);
    EXPECT_EQ(box.height, std::max(caption.height, list.height));
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 0;
    entry->Draw(m_state, position, nullptr, skip, remaining);
    EXPECT_EQ(position.x, box.width);
    // How many draws the display form takes is left open. What matters is that the caption comes
    // first.
    ASSERT_GE(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::NARROW_TEXT);
    EXPECT_EQ(m_device.m_draws[0].text, u"Index");
    // The display form is drawn after the caption less its interword space.
    for (size_t i = 1; i < m_device.m_draws.size(); ++i)
        EXPECT_GE(m_device.m_draws[i].position.x, caption.width - space);
}

TEST_F(IndexEntryTest, SearchComparesTheDisplayForms) {
    std::unique_ptr<CObjectList> pattern = Read("\\index{a}");
    std::unique_ptr<CObjectList> same = Read("\\index{a}");
    std::unique_ptr<CObjectList> other = Read("\\index{b}");
    CDocObject* entry = pattern->GetChildAt(1);
    // The result is 2 for a match and 0 for none. These entries have no @ part, so it is their
    // main texts, a against b, that decide.
    EXPECT_EQ(entry->FindText(*same->GetChildAt(1), 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(entry->FindText(*other->GetChildAt(1), 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

} // namespace
