/*
 * Checks the parent marker's text, the paths of a chosen sub-document, and the two functions that
 * put a marker into a file. A test names its files relative to the fixture's folder, turns the
 * names into paths, calls the function and compares the result in full, line ends included. The
 * marker test builds its choices in memory and needs no files on disk. The file tests pass a ready
 * marker text instead of one from BuildParentMarker, so a failure there points at the file
 * handling alone.
 */
#include "app/program_settings_fixture.h"
#include "app/subdocument_choice.h"

#include <string>
#include <sys/stat.h>

namespace {

// The English strings (the sub-document extension) over a folder of the test's own.
class SubdocumentFilesTest : public SettingsTest {
protected:
    // Both folder members of a choice are made here, so they end in a separator even for ".", the
    // test's own folder.
    CPathName Folder(const std::string& relative) const {
        CPathName folder = PathName(relative);
        folder.AddTrailingSeparator();
        return folder;
    }
    // A choice of the master `master` (relative), the sub-document `name` in `folder`, the root master's folder.
    CSubdocumentChoice Choice(const std::string& master, const std::string& folder, const std::string& name,
                              const std::string& top) const {
        CSubdocumentChoice choice;
        choice.masterPath = PathName(master);
        choice.folder = Folder(folder);
        choice.name = name.c_str();
        choice.topFolder = Folder(top);
        return choice;
    }
    // Takes the length from the buffer and does not stop at a zero byte, so a terminator counted
    // into the marker would fail the comparison.
    static std::string Text(const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    static CByteBuffer Bytes(const std::string& text) {
        CByteBuffer buffer;
        buffer.Append(text.data(), static_cast<int>(text.size()));
        return buffer;
    }
};

TEST_F(SubdocumentFilesTest, TheMarkerCountsTheLevelsUpToTheRootAndToTheMaster) {
    struct Case {
        const char* master;
        const char* folder;
        const char* top;
        const char* marker;
        const char* subPath;
        const char* include;
    };
    // In the third row the file lies in part/ch: two levels below the root folder and one below
    // the master's folder, hence 2,1. The marker names the master without its folder, while the
    // include path starts at the root master's folder and not at part.
    const Case cases[] = {
        {"thesis.tex", ".", ".", "%VMRDATA{LaTeXparent=0,0,thesis.tex}", "ch1.tex", "ch1.tex"},
        {"thesis.tex", "chapters", ".", "%VMRDATA{LaTeXparent=1,1,thesis.tex}", "chapters/ch1.tex", "chapters/ch1.tex"},
        {"part/part.tex", "part/ch", ".", "%VMRDATA{LaTeXparent=2,1,part.tex}", "part/ch/ch1.tex", "part/ch/ch1.tex"},
        {"part/part.tex", "part", ".", "%VMRDATA{LaTeXparent=1,0,part.tex}", "part/ch1.tex", "part/ch1.tex"},
    };
    for (const Case& c : cases) {
        const CSubdocumentChoice choice = Choice(c.master, c.folder, "ch1", c.top);
        CByteBuffer marker;
        BuildParentMarker(choice, marker);
        EXPECT_EQ(Text(marker), c.marker) << c.folder;
        EXPECT_STREQ(choice.GetSubPath().GetOsText().GetString(), PathName(c.subPath).GetOsText().GetString());
        EXPECT_STREQ(choice.GetRelativePath().GetString(), c.include) << c.folder;
    }
    // A name typed with the extension, in other letters, keeps it and gets no second one.
    CSubdocumentChoice typed = Choice("thesis.tex", ".", "ch2.TEX", ".");
    EXPECT_STREQ(typed.GetRelativePath().GetString(), "ch2.TEX");
}

TEST_F(SubdocumentFilesTest, ANewSubdocumentHoldsTheMarkerAloneAndNeverReplacesAFile) {
    const CByteBuffer marker = Bytes("%VMRDATA{LaTeXparent=0,0,thesis.tex}");
    ASSERT_TRUE(CreateSubdocumentFile(PathName("ch1.tex"), marker));
    EXPECT_EQ(ReadFile("ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}") << "no line end";

    WriteFile("ch2.tex", "mine\n");
    EXPECT_FALSE(CreateSubdocumentFile(PathName("ch2.tex"), marker));
    EXPECT_EQ(ReadFile("ch2.tex"), "mine\n");

    // The folder is not made on the way: a missing one is a failure that leaves nothing behind.
    EXPECT_FALSE(CreateSubdocumentFile(PathName("missing/ch3.tex"), marker));
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_F(SubdocumentFilesTest, RewritingPutsTheNewMarkerFirstAndKeepsEveryOtherLineWithItsEnd) {
    const std::string marker = "%VMRDATA{LaTeXparent=1,1,thesis.tex}";
    struct Case {
        const char* before;
        std::string after;
    };
    // The new marker takes over the line end of the marker it replaces: in the second row that is
    // \r\n, although the lines around it end in \n. Without such an end it follows the text's
    // line, as in the fourth and fifth rows, and "Only", which has no line end at all, gets \r\n.
    // When no other text remains, the marker stands without a line end.
    const Case cases[] = {
        {"%VMRDATA{LaTeXparent=0,0,old.tex}\r\nText.\r\n", marker + "\r\nText.\r\n"},
        {"% one\n% two\n%VMRDATA{LaTeXparent=0,0,old.tex}\r\nText.\nLast", marker + "\r\n% one\n% two\nText.\nLast"},
        {"\\LaTeXparent{x;old.tex}\nText.\n", marker + "\nText.\n"},
        {"Text.\r\nMore.", marker + "\r\nText.\r\nMore."},
        {"Text.\n%VMRDATA{LaTeXparent=0,0,old.tex}", marker + "\nText.\n"},
        {"Only", marker + "\r\nOnly"},
        {"%VMRDATA{LaTeXparent=0,0,old.tex}", marker},
        {"", marker},
    };
    for (const Case& c : cases) {
        WriteFile("ch1.tex", c.before);
        ASSERT_TRUE(RewriteParentMarker(PathName("ch1.tex"), Bytes(marker))) << c.before;
        EXPECT_EQ(ReadFile("ch1.tex"), c.after) << c.before;
    }
}

TEST_F(SubdocumentFilesTest, AFileThatCannotBeRewrittenStaysAsItWasAndNoOtherFileIsTouched) {
    const CByteBuffer marker = Bytes("%VMRDATA{LaTeXparent=0,0,thesis.tex}");
    EXPECT_FALSE(RewriteParentMarker(PathName("missing.tex"), marker));
    EXPECT_FALSE(std::filesystem::exists(Path("missing.tex")));

    WriteFile("fixed.tex", "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");
    // The folder stays writable, so renaming a new copy over the file would still be possible; the
    // refusal has to come from the file's own mode.
    ASSERT_EQ(chmod(Path("fixed.tex").c_str(), 0444), 0);
    EXPECT_FALSE(RewriteParentMarker(PathName("fixed.tex"), marker));
    EXPECT_EQ(ReadFile("fixed.tex"), "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");

    // Every name the old rule would have taken for its temporary copy exists: none of them is touched.
    for (int n = 0; n <= 999; ++n) {
        char name[24];
        snprintf(name, sizeof name, "sub/ch1.%03d", n);
        // Each file holds its own name, so the loop below notices one that was overwritten as well
        // as one that was removed.
        WriteFile(name, name);
    }
    WriteFile("sub/ch1.tex", "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");
    ASSERT_TRUE(RewriteParentMarker(PathName("sub/ch1.tex"), marker));
    EXPECT_EQ(ReadFile("sub/ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}\nText.\n");
    for (int n = 0; n <= 999; ++n) {
        char name[24];
        snprintf(name, sizeof name, "sub/ch1.%03d", n);
        ASSERT_EQ(ReadFile(name), name);
    }
    // The 1000 numbered files and ch1.tex itself.
    EXPECT_EQ(Entries("sub").size(), 1001u) << "no temporary file is left";
}

} // namespace
