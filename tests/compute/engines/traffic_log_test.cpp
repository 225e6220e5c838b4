/*
 * Tests a size-capped text log through the files it leaves behind: appending, clearing, starting
 * over at the cap, and the single message for a file that cannot be written. Most tests build the
 * log directly with a small cap; one goes through the factory that takes the cap from the
 * settings. Message boxes land in the presenter, where the tests count them. The time stamp's
 * format is checked on its own, without a log.
 */
#include "compute/engines/traffic_log.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

// A message service whose boxes the scripted presenter records.
class TrafficLogTest : public OwnSettingsTest {
protected:
    // Built on the addresses of inherited members, which are constructed before it and destroyed
    // after it.
    CMessageService m_messages{&m_presenter, &m_module};
};

TEST_F(TrafficLogTest, RecordsAreAppendedToWhatTheFileHolds) {
    WriteFile("engine.log", "earlier run\n");
    CTrafficLog log(PathName("engine.log"), 1024, &m_messages, &m_module);
    EXPECT_TRUE(log.Append("one\n"));
    EXPECT_TRUE(log.Append("two\n"));
    EXPECT_EQ(ReadFile("engine.log"), "earlier run\none\ntwo\n");
}

TEST_F(TrafficLogTest, ClearingEmptiesTheLogsOwnFileAndRecordsStartAgainFromNothing) {
    // The second file does not exist yet, and clearing it still succeeds and leaves an empty file.
    // The third lies in a folder that is not there, so clearing fails.
    const struct {
        const char* name;
        bool before;
        bool cleared;
    } cases[] = {{"traffic.txt", true, true}, {"new.log", false, true}, {"missing/engine.log", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("engine.log", "another file\n");
        if (c.before)
            WriteFile(c.name, "earlier run\n");
        CTrafficLog log(PathName(c.name), 1024, &m_messages, &m_module);
        EXPECT_EQ(log.Clear(), c.cleared);
        if (!c.cleared)
            continue;
        EXPECT_EQ(ReadFile(c.name), "");
        EXPECT_TRUE(log.Append("one\n"));
        EXPECT_EQ(ReadFile(c.name), "one\n");
        // Only the log's own file is touched.
        EXPECT_EQ(ReadFile("engine.log"), "another file\n");
    }
    // The failed clear is told by its return value alone, without a box.
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(TrafficLogTest, ARecordPastTheCapStartsTheFileOverWithANote) {
    CTrafficLog log(PathName("engine.log"), 40, &m_messages, &m_module);
    // The two records are 23 and 20 bytes, together 43 and past the cap of 40, so the second does
    // not follow the first but replaces it, after the note.
    ASSERT_TRUE(log.Append("first record, 24 bytes\n"));
    ASSERT_TRUE(log.Append("second one, past 40\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nsecond one, past 40\n");
    // The note and that record already pass the cap: the next record starts over again.
    ASSERT_TRUE(log.Append("x\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nx\n");
}

TEST_F(TrafficLogTest, AFileThatCannotBeWrittenIsReportedOnce) {
    CTrafficLog log(PathName("missing/engine.log"), 1024, &m_messages, &m_module);
    EXPECT_FALSE(log.Append("one\n"));
    EXPECT_FALSE(log.Append("two\n"));
    // Asserted so that the first box can be read below; the second failed record added none.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(m_presenter.m_shown[0].m_text.GetString()),
              "The engine traffic log " + Path("missing/engine.log") +
                  " cannot be written; computing goes on without it.");
}

TEST_F(TrafficLogTest, TheProgramsLogIsNamedByItsStringAndCappedByItsSetting) {
    // The setting counts in units of 1024 * 1024 bytes, so 1 gives the cap on which the lengths
    // below are built.
    Settings().SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_TRAFFIC_LOG_LIMIT, 1, SETTINGS_LEVEL_USER);
    CFakeApp app;
    app.m_folders[10003] = Path("");
    app.m_resources = &m_module;
    CTrafficLog log = CTrafficLog::ForProgram(&Settings(), &m_messages, &app);
    EXPECT_EQ(std::string(log.GetPath().GetOsText().GetString()), Path("engine.log"));
    ASSERT_TRUE(log.Append("a\n"));
    // With the two bytes of the first record this fills the file to exactly 1048576 bytes. That
    // still fits; the next record goes past the cap and starts the file over.
    ASSERT_TRUE(log.Append(CCharString(std::string(1024 * 1024 - 2, 'x').c_str())));
    EXPECT_EQ(ReadFile("engine.log").size(), 1024u * 1024u);
    ASSERT_TRUE(log.Append("b\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nb\n");
}

TEST(TrafficLogStamp, IsTheLongDateAndTimeWithMillisecondsAndTwoBlanks) {
    const std::string stamp = CTrafficLog::FormatStamp(CTimeValue(2026, 12, 14, 9, 5, 7), 42).GetString();
    EXPECT_NE(stamp.find("2026"), std::string::npos) << stamp;
    EXPECT_NE(stamp.find("09:05:07"), std::string::npos) << stamp;
    // Keeps the unsigned size() - 6 below from wrapping around on a short stamp.
    ASSERT_GT(stamp.size(), 6u);
    // The 42 milliseconds are padded to three digits; the point, those digits and the two blanks
    // are the six characters compared.
    EXPECT_EQ(stamp.substr(stamp.size() - 6), ".042  ");
}

} // namespace
