#include "compute/engines/document_options.h"
#include "storage/preamble.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string RawProperty(const CPreamble& properties, int index) {
    CCharString text;
    if (!properties.GetSlotRawText(index, text))
        return "(none)";
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void PutRawProperty(CPreamble& properties, int index, const std::string& text) {
    properties.SetSlot(index, text.data(), static_cast<int>(text.size()), CPreamble::TYPE_RAW);
}

} // namespace

TEST(DocumentOptionsTest, OneReaderTellsTheFlagAndTheValues) {
    const struct {
        int property;
        const char* text;
        bool useUser;
        std::vector<int> values;
        unsigned given;
    } cases[] = {
        // Two definition values have no flag: they are the document's own.
        {42, "2,1", false, {2, 1}, 0x3},
        {42, "0,2,1", false, {2, 1}, 0x3},
        {42, "1,2,1", true, {2, 1}, 0x3},
        {42, "7,0,2", true, {0, 2}, 0x3},
        {42, "0", false, {0, 0}, 0x0},
        {42, "0,,1", false, {0, 1}, 0x2},
        {41, "0,4,10,0,1,0,1", false, {4, 10, 0, 1, 0, 1}, 0x3f},
        {41, "1,4,10,0,1,0,1", true, {4, 10, 0, 1, 0, 1}, 0x3f},
        // A missing value reads 0; characters other than digits and commas are skipped.
        {41, "0,15", false, {15, 0, 0, 0, 0, 0}, 0x1},
        {41, "0,,8", false, {0, 8, 0, 0, 0, 0}, 0x2},
        {41, "0, 1x2,3", false, {12, 3, 0, 0, 0, 0}, 0x3},
        {41, "0,1,2,3,4,5,6,7,8", false, {1, 2, 3, 4, 5, 6}, 0x3f},
        // Two display values keep the flag rule.
        {41, "2,1", true, {1, 0, 0, 0, 0, 0}, 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CDocumentOptions options = CDocumentOptions::Parse(c.property, CCharString(c.text));
        EXPECT_EQ(options.useUser, c.useUser);
        EXPECT_EQ(options.given, c.given);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(options.values[i], c.values[i]) << i;
    }
}

TEST(DocumentOptionsTest, TheDocumentsOwnValuesAndTheUsersFlagAreStoredAsText) {
    CPreamble properties;
    CDocumentOptions display = CDocumentOptions::Parse(41, CCharString("1,4,10,0,1,0,1"));
    StoreOwnDocumentOptions(properties, display);
    EXPECT_EQ(RawProperty(properties, 41), "0,4,10,0,1,0,1");
    // Taking the user's settings turns the flag and keeps the values; without a property nothing is made.
    StoreUserDocumentOptions(properties, 41);
    EXPECT_EQ(RawProperty(properties, 41), "1,4,10,0,1,0,1");
    StoreUserDocumentOptions(properties, 42);
    EXPECT_EQ(RawProperty(properties, 42), "(none)");
    const struct {
        const char* before;
        const char* after;
    } definitions[] = {{"0,2,1", "1,2,1"}, {"2,1", "1,2,1"}, {"1,0,0", "1,0,0"}};
    for (const auto& c : definitions) {
        PutRawProperty(properties, 42, c.before);
        StoreUserDocumentOptions(properties, 42);
        EXPECT_EQ(RawProperty(properties, 42), c.after) << c.before;
        // What was stored reads back as the user's settings with the document's values kept.
        const CDocumentOptions read = CDocumentOptions::Parse(42, CCharString(c.after));
        EXPECT_TRUE(read.useUser);
    }
    CDocumentOptions own;
    own.property = 42;
    own.useUser = false;
    own.values = {2, 1};
    StoreOwnDocumentOptions(properties, own);
    EXPECT_EQ(RawProperty(properties, 42), "0,2,1");
}
