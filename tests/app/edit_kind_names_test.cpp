/*
 * Checks the status text id for kinds 0 to 11, and that a kind of -1 gives 0.
 */
#include "app/edit_kind_names.h"

#include <gtest/gtest.h>

TEST(EditKindNames, StatusTextIdsOfEditKinds) {
    const unsigned expected[] = {0, 4132, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4133, 6317, 0};
    for (int kind = 0; kind <= 11; ++kind)
        EXPECT_EQ(StatusTextIdForKind(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(StatusTextIdForKind(-1), 0u);
}
