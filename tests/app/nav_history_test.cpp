/*
 * Checks the history of visited places: how jumps and window switches add records, how the newest
 * is dropped, and how Back and Forward move through the rest. CNavHistory keeps the records in
 * order of arrival along with a current index, which is -1 while it is empty. Add takes the place
 * left and the place reached, and compares them with the newest record to keep repeats out. Most
 * checks read the history through Places, which turns it into one line of text.
 */
#include "app/nav_history.h"
#include "storage/document_host.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The label is the same for each record, so tests tell places apart by document and position.
CNavRecord Place(const char* document, const char* position, int kind) {
    CNavRecord record;
    record.m_strDocName = document;
    record.m_strLabel = "label";
    record.m_data = position;
    record.m_nKind = kind;
    return record;
}

// A default record stands for a place left that nobody reported; Add then has only the place
// reached to record.
const CNavRecord kNone;
const int JUMP = CNavRecord::KIND_JUMP;
const int SWITCH = CNavRecord::KIND_WINDOW_SWITCH;

CNavRecord Jump(const char* document, const char* position) {
    return Place(document, position, JUMP);
}
CNavRecord Switch(const char* document, const char* position) {
    return Place(document, position, SWITCH);
}

// The history as "document:position" texts, oldest first, separated by blanks.
std::string Places(const CNavHistory& history) {
    std::string places;
    // ItemFromEnd counts back from the newest, which is 0, so the loop starts at the highest
    // number to list the oldest first.
    for (int n = history.GetCount() - 1; n >= 0; --n) {
        const CNavRecord* record = history.ItemFromEnd(n);
        places += (places.empty() ? "" : " ") + std::string(record->m_strDocName.GetString()) + ":" + record->m_data;
    }
    return places;
}

} // namespace

TEST(NavHistoryTest, JumpsAndWindowSwitchesAddTheirPlacesOnceEach) {
    // The rows share one history, so each starts from the text the row before ended with, and
    // their order matters. Only the newest record guards against repeats: a:P is added again once
    // b:R is the newest. In the row from d:U to d:U the newest is a:U, so both places go in.
    const struct {
        const char* label;
        CNavRecord from;
        CNavRecord to;
        bool suppress;
        bool added;
        const char* after;
    } steps[] = {
        {"a jump from P to Q", Jump("a", "P"), Jump("b", "Q"), false, true, "a:P b:Q"},
        {"on from Q, the newest: only R", Jump("b", "Q"), Jump("b", "R"), false, true, "a:P b:Q b:R"},
        {"from the newest to itself: nothing", Jump("b", "R"), Jump("b", "R"), false, true, "a:P b:Q b:R"},
        {"a suppressed jump", Jump("c", "S"), Jump("c", "T"), true, false, "a:P b:Q b:R"},
        {"the window of the current place again", kNone, Switch("b", "R"), false, true, "a:P b:Q b:R"},
        {"another window", kNone, Switch("a", "P"), false, true, "a:P b:Q b:R a:P"},
        {"a jump from an untold place to the newest: nothing", kNone, Jump("a", "P"), false, true, "a:P b:Q b:R a:P"},
        {"a jump from an untold place", kNone, Jump("a", "U"), false, true, "a:P b:Q b:R a:P a:U"},
        {"a place not the newest, to itself", Jump("d", "U"), Jump("d", "U"), false, true,
         "a:P b:Q b:R a:P a:U d:U d:U"},
        {"no other pair of kinds", Switch("a", "P"), Jump("b", "Q"), false, false, "a:P b:Q b:R a:P a:U d:U d:U"},
    };
    CNavHistory history;
    EXPECT_EQ(history.GetCurrentIndex(), -1);
    for (const auto& step : steps) {
        // Add's result tells whether the step was accepted, not whether the history grew: a jump
        // from the newest place to itself gives true and adds nothing. A suppressed jump or a
        // switch paired with a jump gives false.
        EXPECT_EQ(history.Add(step.from, step.to, step.suppress), step.added) << step.label;
        EXPECT_EQ(Places(history), step.after) << step.label;
        EXPECT_EQ(history.GetCurrentIndex(), history.GetCount() - 1) << step.label;
    }
}

TEST(NavHistoryTest, DroppingTheNewestMakesTheOneBeforeCurrent) {
    CNavHistory history;
    history.DropLast();
    EXPECT_EQ(history.GetCurrentIndex(), -1) << "an empty history stays empty";
    history.Add(Jump("a", "P"), Jump("b", "Q"), false);
    history.DropLast();
    EXPECT_EQ(Places(history), "a:P");
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    // One record is left, so 0 is the only valid number; one beyond either end gives null.
    EXPECT_EQ(history.ItemFromEnd(1), nullptr);
    EXPECT_EQ(history.ItemFromEnd(-1), nullptr);
    history.DropLast();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetCurrentIndex(), -1);
}

// The heading becomes the label that is shown, the reference the position that is kept, and the
// target's value the kind of the record.
TEST(NavHistoryTest, AReportedPlaceIsLabelledByItsHeadingAndKeptByItsReference) {
    CLinkTarget target;
    target.documentName = "docs/a.tex";
    target.headingText = "Intro";
    target.referenceText = "PARA:7";
    target.value = JUMP;
    const CNavRecord record = MakeNavRecord(target);
    EXPECT_STREQ(record.m_strDocName.GetString(), "docs/a.tex");
    EXPECT_STREQ(record.m_strLabel.GetString(), "Intro");
    EXPECT_EQ(record.m_data, "PARA:7");
    EXPECT_EQ(record.m_nKind, JUMP);
}

TEST(NavHistoryTest, BackAndForwardStepThroughThePlacesAndStopAtTheEnds) {
    CNavHistory history;
    EXPECT_EQ(history.Back(), nullptr);
    EXPECT_EQ(history.Forward(), nullptr);
    history.Add(Jump("a.tex", "P"), Jump("b.tex", "Q"), false);
    // After a jump the current place is the one reached, so a first Back leads to where the jump
    // began.
    ASSERT_EQ(history.GetCurrentIndex(), 1);

    const CNavRecord* back = history.Back();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->m_strDocName.GetString()) + ":" + back->m_data, "a.tex:P");
    // A step past an end returns null and leaves the index where it was, so the Forward below
    // still moves from 0 to 1.
    EXPECT_EQ(history.Back(), nullptr) << "at the oldest place Back has nowhere to go";
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    const CNavRecord* forward = history.Forward();
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(std::string(forward->m_strDocName.GetString()) + ":" + forward->m_data, "b.tex:Q");
    EXPECT_EQ(history.Forward(), nullptr);

    // Two activations of one window add one record.
    history.Add(kNone, Switch("c.tex", "S"), false);
    // The second switch matches the newest record in document and position, and is therefore left
    // out.
    history.Add(kNone, Switch("c.tex", "S"), false);
    EXPECT_EQ(Places(history), "a.tex:P b.tex:Q c.tex:S");

    // Each text is the document name and the label, without the position, and the order is the
    // reverse of the one Places gives.
    const std::vector<CCharString> texts = history.ListTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_STREQ(texts[0].GetString(), "c.tex: label") << "the newest first";
    EXPECT_STREQ(texts[2].GetString(), "a.tex: label");
}
