/*
 * Drives CAutoSaveTimer by calling Tick by hand, one call for each minute, so no real time passes.
 * TickThrough gathers the minutes at which the auto-save and the disk check came due, and the
 * tests compare those lists after Start and SetInterval. The interval itself is read from the
 * settings through the SettingsTest fixture.
 */
#include "app/auto_save_timer.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The minutes, from 1, at which the timer asked for an auto-save and for a disk check.
struct Minutes {
    std::vector<int> autoSave;
    std::vector<int> diskCheck;
};

// The range, both ends included, only labels the ticks. The timer keeps its own count between
// calls, so the next range has to begin one minute after the last.
Minutes TickThrough(CAutoSaveTimer& timer, int from, int to) {
    Minutes minutes;
    for (int minute = from; minute <= to; ++minute) {
        const CAutoSaveTimer::Due due = timer.Tick();
        if (due.autoSave)
            minutes.autoSave.push_back(minute);
        if (due.diskCheck)
            minutes.diskCheck.push_back(minute);
    }
    return minutes;
}

TEST(AutoSaveTimerTest, IntervalCountsMinutesAndDiskCheckRunsEveryFive) {
    CAutoSaveTimer timer;
    timer.Start(3);
    const Minutes first = TickThrough(timer, 1, 10);
    EXPECT_EQ(first.autoSave, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(first.diskCheck, (std::vector<int>{5, 10}));

    // The same interval again keeps counting; a new one counts from the change, the disk check runs on.
    timer.SetInterval(3);
    EXPECT_EQ(TickThrough(timer, 11, 12).autoSave, (std::vector<int>{12}));
    timer.SetInterval(2);
    EXPECT_EQ(TickThrough(timer, 13, 16).autoSave, (std::vector<int>{14, 16}));

    // Zero stops the auto-save alone; the disk check keeps its rhythm from Start.
    timer.SetInterval(0);
    const Minutes off = TickThrough(timer, 17, 30);
    EXPECT_TRUE(off.autoSave.empty());
    EXPECT_EQ(off.diskCheck, (std::vector<int>{20, 25, 30}));
}

TEST(AutoSaveTimerTest, StartCountsBothAgain) {
    CAutoSaveTimer timer;
    timer.Start(4);
    // Without the second Start, the save would come due at minute 1 and the disk check at minute
    // 2.
    TickThrough(timer, 1, 3);
    timer.Start(4);
    const Minutes minutes = TickThrough(timer, 1, 8);
    EXPECT_EQ(minutes.autoSave, (std::vector<int>{4, 8}));
    EXPECT_EQ(minutes.diskCheck, (std::vector<int>{5}));
}

using AutoSaveIntervalTest = SettingsTest;

TEST_F(AutoSaveIntervalTest, IntervalComesFromTheSettingsAndIsOffWithout) {
    EXPECT_EQ(CAutoSaveTimer::IntervalSetting(), 0u);
    g_Settings->SetInt(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, 5, SETTINGS_LEVEL_USER);
    EXPECT_EQ(CAutoSaveTimer::IntervalSetting(), 5u);
}

} // namespace
