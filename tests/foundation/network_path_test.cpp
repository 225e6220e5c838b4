/*
 * Checks the network lookups where no network names exist: the query empties its buffer and
 * reports no connection, a path already in UNC form alone counts as universal, and the
 * reachability check fails without changing the path.
 */
#include "foundation/byte_buffer.h"
#include "foundation/network_path.h"
#include "foundation/path_name.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkPath, LookupsAnswerNotANetworkName) {
    CByteBuffer buffer("stale");
    EXPECT_EQ(GetUniversalName(CPathName("/home/u/doc.tex"), buffer), NETWORK_NOT_CONNECTED);
    EXPECT_EQ(buffer.GetLength(), 0u);

    CPathName local("/home/u/doc.tex");
    EXPECT_FALSE(ToUniversalPath(local));
    EXPECT_STREQ(local.GetText().GetString(), "\\home\\u\\doc.tex");
    CPathName unc("\\\\srv\\share\\doc.tex");
    EXPECT_TRUE(ToUniversalPath(unc));
    CPathName url("proto://srv/doc.tex");
    EXPECT_FALSE(ToUniversalPath(url));

    EXPECT_FALSE(CheckUncReachable(unc));
    EXPECT_STREQ(unc.GetText().GetString(), "\\\\srv\\share\\doc.tex") << "the path keeps its root";
}

} // namespace
