#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "storage/record_store.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RecordStoreCrashTest = RecordFileTest;

CByteBuffer Chunk(int index, char fill) {
    CByteBuffer buffer;
    const std::string text = std::to_string(index) + std::string(20000, fill);
    buffer.Append(text.data(), static_cast<int>(text.size()));
    return buffer;
}

// Writes 100 chunks and flushes, then rewrites them and writes far more than the page cache holds without flushing,
// tells the parent through the pipe and goes on writing until it is killed.
[[noreturn]] void WriteUntilKilled(const CPathName& path, int ready) {
    CRecordStore store;
    if (!store.Open(path, 1, CRecordFile::KIND_CREATE, true))
        _exit(2);
    for (int index = 0; index < 100; ++index) {
        if (!store.WriteTyped(Chunk(index, 'f'), CRecordStore::TYPED_PREAMBLE, index))
            _exit(3);
    }
    if (!store.Flush())
        _exit(4);
    for (int round = 0;; ++round) {
        for (int index = 0; index < 400; ++index)
            store.WriteTyped(Chunk(index, 'u'), CRecordStore::TYPED_PREAMBLE, index);
        if (round == 0 && write(ready, "x", 1) != 1)
            _exit(5);
    }
}

} // namespace

TEST_F(RecordStoreCrashTest, AProcessKilledWhileWritingLeavesWhatItLastFlushed) {
    const CPathName path(Path("work.db").c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        WriteUntilKilled(path, ready[1]);
    }
    close(ready[1]);
    char signal = 0;
    const bool writing = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(writing) << "the child ended early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Exists("work.db-journal")) << "the kill came in the middle of a transaction";
    // The flushed chunks take some 2 MB: unflushed pages had reached the file itself.
    EXPECT_GT(std::filesystem::file_size(Path("work.db")), 4u << 20);

    CRecordStore store;
    ASSERT_TRUE(store.Open(path, 1, CRecordFile::KIND_EXISTING, true));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    for (int index = 0; index < 100; ++index) {
        CByteBuffer buffer;
        ASSERT_TRUE(store.ReadTyped(buffer, CRecordStore::TYPED_PREAMBLE, index)) << index;
        EXPECT_TRUE(buffer.IsEqual(Chunk(index, 'f'))) << index;
    }
    CByteBuffer unflushed;
    EXPECT_FALSE(store.ReadTyped(unflushed, CRecordStore::TYPED_PREAMBLE, 100));
    store.Close();
    EXPECT_FALSE(Exists("work.db-journal"));
}

TEST_F(RecordStoreCrashTest, AStoreThatClosesWhileTheProgramEndsClosesItsFileCleanly) {
    // A process of its own, in which the library opens its first file only after the store was made: the store goes
    // after the statics that the opening made, as the application's record files do.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<CRecordStore> store = std::make_unique<CRecordStore>();
            if (!store->Open(PathName("late.dat"), 1, CRecordFile::KIND_CREATE, true))
                std::exit(2);
            // The test's folder goes with this process; the store still closes its file afterwards.
            std::filesystem::remove_all(Path(""));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
