#include "document/objects/paragraph.h"
#include "storage/paragraph_change_list.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The entries' paragraphs (by index into the given paragraphs, -1 for another) and replacements.
std::vector<int> Replacements(const CParagraphChangeList& changes, CParagraph* paragraphs, int count) {
    std::vector<int> found;
    for (const CParagraphChange* change = changes.GetHead(); change; change = change->next.get()) {
        int index = -1;
        for (int i = 0; i < count; ++i) {
            if (change->replacement == &paragraphs[i])
                index = i;
        }
        found.push_back(index);
    }
    return found;
}

TEST(ParagraphChangeList, NotesOverwriteOnlyWhatTheyGive) {
    CParagraph paragraphs[3];
    CParagraphChangeList changes;
    EXPECT_EQ(changes.Note(&paragraphs[0], CParagraphChange::SIDE_START, false), nullptr); // nothing added
    CParagraphChange* first = changes.Note(&paragraphs[0], CParagraphChange::SIDE_START, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(changes.Note(&paragraphs[0], 0, true, nullptr, CParagraphChange::KIND_SPLIT, 9), first);
    EXPECT_EQ(first->side, CParagraphChange::SIDE_START);
    EXPECT_EQ(first->kind, CParagraphChange::KIND_SPLIT);
    EXPECT_EQ(first->extra, 9);
    changes.Note(&paragraphs[0], CParagraphChange::SIDE_END, false, &paragraphs[1]);
    EXPECT_EQ(first->side, CParagraphChange::SIDE_END);
    EXPECT_EQ(first->kind, CParagraphChange::KIND_SPLIT);
    EXPECT_EQ(first->replacement, &paragraphs[1]);
    EXPECT_EQ(changes.Find(&paragraphs[1]), nullptr);

    // What went into paragraph 1 goes on with it when paragraph 1 is merged on.
    changes.Note(&paragraphs[1], 0, true, &paragraphs[2], CParagraphChange::KIND_MERGED);
    EXPECT_EQ(first->replacement, &paragraphs[2]);
    // A paragraph that is only touched passes nothing on.
    changes.Note(&paragraphs[2], CParagraphChange::SIDE_END, true, &paragraphs[0]);
    EXPECT_EQ(first->replacement, &paragraphs[2]);
    // Removed: what went into it has no replacement left.
    changes.Note(&paragraphs[2], 0, true, nullptr, CParagraphChange::KIND_REMOVED);
    EXPECT_EQ(first->replacement, nullptr);
    EXPECT_EQ(changes.Find(&paragraphs[1])->replacement, nullptr);
}

TEST(ParagraphChangeList, ReplacementsComeFromTheSideOrTheEntryBefore) {
    CParagraph paragraphs[7];
    CParagraph& start = paragraphs[5];
    CParagraph& end = paragraphs[6];
    CParagraphChangeList changes;
    changes.Note(&paragraphs[0], 0, true);                              // first, no side: none
    changes.Note(&paragraphs[1], CParagraphChange::SIDE_START, true);   // the start's
    changes.Note(&paragraphs[2], 0, true);                              // as the one before
    changes.Note(&paragraphs[3], CParagraphChange::SIDE_BETWEEN, true); // the end's
    changes.Note(&paragraphs[4], CParagraphChange::SIDE_START | CParagraphChange::SIDE_END, true,
                 &paragraphs[0]); // keeps its own
    changes.FillReplacements(&start, &end);
    EXPECT_EQ(Replacements(changes, paragraphs, 7), (std::vector<int>{-1, 5, 5, 6, 0}));
    changes.Clear();
    EXPECT_EQ(changes.GetHead(), nullptr);
}

} // namespace
