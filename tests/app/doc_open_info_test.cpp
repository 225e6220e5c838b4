/*
 * Checks the value semantics of CDocOpenInfo (copying, comparing, clearing) and which of its two
 * paths GetSourcePath picks.
 */
#include "app/doc_open_info.h"

#include <gtest/gtest.h>

TEST(DocOpenInfo, AClearedRecordEqualsANewOne) {
    CDocOpenInfo record;
    // The fields below get values a new record does not have, so that the last comparison can
    // notice one that Clear leaves behind.
    record.m_strTypeName = "article.so";
    record.m_strSaveFilter = "article.so";
    record.m_strAsExtension = ".tex";
    record.m_strStyleField = "latex";
    record.m_nFlags = CDocOpenInfo::FLAG_PACKAGE | CDocOpenInfo::FLAG_PREPARED;
    record.m_path = CPathName("/docs/a.rap");
    record.m_packedDocPath = CPathName("/docs/a.tex");
    const CDocOpenInfo copy(record);
    EXPECT_TRUE(copy == record);
    EXPECT_FALSE(record == CDocOpenInfo());
    record.Clear();
    EXPECT_TRUE(record == CDocOpenInfo());
}

TEST(DocOpenInfo, TheSourceIsTheUnpackedFileOfAPackageOnly) {
    struct Case {
        uint32_t flags;
        const char* packed;
        const char* source;
    };
    // With the package flag and no unpacked path the source falls back to the .rap file, with one
    // it is the .tex file, and without the flag the unpacked path is ignored.
    const Case cases[] = {
        {CDocOpenInfo::FLAG_PACKAGE, "", "/docs/a.rap"},
        {CDocOpenInfo::FLAG_PACKAGE, "/docs/a.tex", "/docs/a.tex"},
        {CDocOpenInfo::FLAG_PREPARED, "/docs/a.tex", "/docs/a.rap"},
    };
    for (const Case& test : cases) {
        CDocOpenInfo record;
        record.m_nFlags = test.flags;
        record.m_path = CPathName("/docs/a.rap");
        record.m_packedDocPath = CPathName(test.packed);
        EXPECT_EQ(std::string(record.GetSourcePath().GetOsText().GetString()), test.source) << test.packed;
    }
}
