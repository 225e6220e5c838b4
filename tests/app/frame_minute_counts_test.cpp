#include "app/frame_minute_counts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The minutes (1-based) at which each step came due over `minutes` ticks.
struct Due {
    std::vector<int> autoSave;
    std::vector<int> diskCheck;
};

Due Tick(CFrameMinuteCounts& counts, int minutes) {
    Due due;
    for (int minute = 1; minute <= minutes; ++minute) {
        const unsigned steps = counts.Tick();
        if (steps & CFrameMinuteCounts::DUE_AUTO_SAVE)
            due.autoSave.push_back(minute);
        if (steps & CFrameMinuteCounts::DUE_DISK_CHECK)
            due.diskCheck.push_back(minute);
    }
    return due;
}

} // namespace

TEST(FrameMinuteCountsTest, AutoSaveComesEveryIntervalAndTheDiskCheckEveryFiveMinutes) {
    const struct {
        int interval;
        std::vector<int> autoSave;
    } cases[] = {
        {3, {3, 6, 9}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, {}},
        // A negative interval counts as a huge one.
        {-1, {}},
    };
    for (const auto& c : cases) {
        CFrameMinuteCounts counts;
        counts.Start(c.interval);
        const Due due = Tick(counts, 10);
        EXPECT_EQ(due.autoSave, c.autoSave) << c.interval;
        EXPECT_EQ(due.diskCheck, (std::vector<int>{5, 10})) << c.interval;
    }
}

TEST(FrameMinuteCountsTest, ANewIntervalRestartsTheAutoSaveCountOnly) {
    CFrameMinuteCounts counts;
    counts.Start(3);
    Tick(counts, 2);
    // Two minutes of the three have passed: the new interval of 2 counts from now, the disk check goes on.
    counts.SetInterval(2);
    const Due due = Tick(counts, 5);
    EXPECT_EQ(due.autoSave, (std::vector<int>{2, 4}));
    EXPECT_EQ(due.diskCheck, (std::vector<int>{3}));

    // The same interval again changes nothing: one minute had passed, the next is due.
    counts.SetInterval(2);
    EXPECT_EQ(counts.Tick() & CFrameMinuteCounts::DUE_AUTO_SAVE, CFrameMinuteCounts::DUE_AUTO_SAVE);

    // A new start clears both counts.
    counts.Start(2);
    EXPECT_EQ(Tick(counts, 5).diskCheck, (std::vector<int>{5}));
}
