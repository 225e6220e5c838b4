/*
 * Runs the launcher on small files in a temporary folder. A notice comes from the .lnc file beside
 * a program; a command line becomes a program and an argument list, which a separate step then
 * starts, giving a process or an error number. The started script is a real one and leaves its
 * arguments in a file for the test to read back.
 */
#include "platform/launched_programs/program_launcher.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using ProgramLauncherTest = TempFolderTest;

} // namespace

TEST_F(ProgramLauncherTest, TheNoticeNeedsItsSecondLine) {
    // The .exe ending gives way to .lnc, so tools/both.exe finds tools/both.lnc.
    WriteFile("tools/both.lnc", "[LaunchInfo]\nMessageLine1=Starting the converter\nMessageLine2=Please wait\n");
    WriteFile("tools/one.lnc", "[LaunchInfo]\nMessageLine1=Starting the converter\n");
    CCharString line1, line2;
    ASSERT_TRUE(ReadLaunchNotice(PathName("tools/both.exe"), line1, line2));
    EXPECT_STREQ(line1.GetString(), "Starting the converter");
    EXPECT_STREQ(line2.GetString(), "Please wait");
    EXPECT_FALSE(ReadLaunchNotice(PathName("tools/one.exe"), line1, line2)) << "only MessageLine1: no notice";
    EXPECT_FALSE(ReadLaunchNotice(PathName("tools/none"), line1, line2));
}

TEST_F(ProgramLauncherTest, TheArgumentsReachTheProgramAsAListAndNoShell) {
    // A program whose path holds a blank, given in quotes; it writes its arguments one a line.
    WriteFile("my tools/echo args", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/out.txt\"\n");
    std::filesystem::permissions(Path("my tools/echo args"), std::filesystem::perms::owner_all);
    const CLaunchCommand command = MakeLaunchCommand(("\"" + Path("my tools/echo args") + "\"").c_str(),
                                                     "one \"two words\" ; touch pwned $HOME");
    EXPECT_EQ(command.m_program.toStdString(), Path("my tools/echo args"));
    qint64 processId = 0;
    int error = 0;
    ASSERT_TRUE(StartLaunchCommand(command, processId, error)) << error;
    // The shell creates out.txt before the loop writes to it, so the wait goes on until the last
    // argument, $HOME, is there, or for 100 rounds of 50 ms, about 5 seconds.
    for (int i = 0; i < 100 && ReadFile("my tools/out.txt").find("$HOME") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile("my tools/out.txt"), "one\ntwo words\n;\ntouch\npwned\n$HOME\n");
    EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

TEST_F(ProgramLauncherTest, OnlyAnExistingExecutableFileStarts) {
    WriteFile("plain.txt", "not a program");
    std::filesystem::create_directories(Path("folder"));
    // A folder usually has its execute bits set, so a check of the bits alone would let it
    // through; it must still give EACCES, as plain.txt does for lacking them.
    const struct {
        std::string path;
        int error;
    } cases[] = {{Path("missing"), ENOENT}, {Path("plain.txt"), EACCES}, {Path("folder"), EACCES}};
    for (const auto& c : cases) {
        qint64 processId = 0;
        int error = 0;
        EXPECT_FALSE(StartLaunchCommand(MakeLaunchCommand(c.path.c_str(), ""), processId, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}
