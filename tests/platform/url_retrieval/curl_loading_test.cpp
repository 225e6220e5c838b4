#include "platform/url_retrieval/url_download.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

bool LibcurlIsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcurl.so") != std::string::npos)
            return true;
    }
    return false;
}

// libcurl and the libraries it needs are mapped by the first transfer, not by the program's start: a start that
// opens local files never loads them. In a process of its own, which nothing before has made transfer.
TEST(CurlLoadingTest, LibcurlIsMappedByTheFirstTransferOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool atStart = LibcurlIsMapped();
            // An address of a scheme the download refuses: libcurl starts to read it, and nothing is sent.
            const bool refused = !DownloadUrlToFile("file:///dev/null", "/dev/null", 1);
            std::exit(!atStart && refused && LibcurlIsMapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
