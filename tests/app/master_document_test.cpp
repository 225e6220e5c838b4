/*
 * Checks how a LaTeX file is traced to its master document through the parent markers at its top,
 * and how links are classed as inside or outside a document. The tests write small trees of files
 * into a temporary folder, and Resolve follows the markers from one of them. It gives back the
 * path where the walk ended and the chain of names passed on the way, outermost first, each ended
 * by a comma. ReadMasterLink covers a single step of that walk, SubDocumentTitle the text made
 * from the whole chain.
 */
#include "app/master_document.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <string>

namespace {

class MasterDocumentTest : public TempFolderTest {
protected:
    // The file's lines, each ended by a line feed.
    void WriteLines(const std::string& relative, std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        WriteFile(relative, text);
    }
    // The master's path (relative to the test folder when inside it) and the chain for the file.
    std::pair<std::string, std::string> Resolve(const std::string& relative) {
        // ResolveMasterDocument changes the path in place: it goes in as the file and comes out as
        // the master, or unchanged when there is none.
        CPathName path = PathName(relative);
        CCharString chain;
        ResolveMasterDocument(path, chain);
        std::string text = path.GetOsText().GetString();
        const std::string root = m_root.string() + "/";
        // rfind with position 0 is a test for a prefix. A path outside the test folder stays
        // absolute.
        if (text.rfind(root, 0) == 0)
            text = text.substr(root.size());
        return {text, chain.GetString()};
    }
};

TEST_F(MasterDocumentTest, MarkerIsFoundOnlyInTheFirstFiveLines) {
    const std::string marker = "%VMRDATA{LaTeXparent=1,1,book.tex}";
    struct Case {
        int line;
        bool found;
    };
    for (const Case& c : {Case{1, true}, Case{5, true}, Case{6, false}}) {
        std::string text;
        // One filler line fewer than c.line puts the marker on that very line. The fillers and the
        // marker end in CR LF, so the lines must be told apart with those endings too.
        for (int n = 1; n < c.line; ++n)
            text += "% line\r\n";
        WriteFile("book/chapters/ch1.tex", text + marker + "\r\n\\section{One}\n");
        WriteFile("book/book.tex", "\\documentclass{book}\n");
        CCharString value;
        bool current = false;
        EXPECT_EQ(ReadMasterLink(PathName("book/chapters/ch1.tex"), value, current), c.found) << c.line;
        EXPECT_EQ(std::string(value.GetString()), c.found ? "1,1,book.tex" : "") << c.line;
        EXPECT_EQ(current, c.found) << c.line;
        // The second number of the marker is the count of folders to go up: 1 from book/chapters
        // gives book/, hence book/book.tex. The chain holds the name without .tex.
        const auto expected = c.found ? std::make_pair(std::string("book/book.tex"), std::string("book,"))
                                      : std::make_pair(std::string("book/chapters/ch1.tex"), std::string());
        EXPECT_EQ(Resolve("book/chapters/ch1.tex"), expected) << c.line;
    }
}

// Two steps are taken: ch1.tex goes up one folder to part.tex, and that goes up one to book.tex.
// The title is the chain followed by the file's own name; with true the outermost name becomes the
// master's full path. A file without a master gets just its name.
TEST_F(MasterDocumentTest, SubDocumentTitleNamesTheChainAboveIt) {
    WriteLines("book/part/chapters/ch1.tex", {"%VMRDATA{LaTeXparent=1,1,part.tex}", "text"});
    WriteLines("book/part/part.tex", {"%VMRDATA{LaTeXparent=2,1,book.tex}"});
    WriteLines("book/book.tex", {"\\documentclass{book}"});
    EXPECT_EQ(Resolve("book/part/chapters/ch1.tex"),
              std::make_pair(std::string("book/book.tex"), std::string("book,part,")));
    EXPECT_EQ(std::string(SubDocumentTitle(PathName("book/part/chapters/ch1.tex"), false).GetString()),
              "book,part,ch1.tex");
    EXPECT_EQ(std::string(SubDocumentTitle(PathName("book/part/chapters/ch1.tex"), true).GetString()),
              Path("book/book.tex") + ",part,ch1.tex");
    EXPECT_EQ(std::string(SubDocumentTitle(PathName("book/book.tex"), true).GetString()), "book.tex");
}

TEST_F(MasterDocumentTest, WalkEndsOnMarkersThatLeadNowhereOrBack) {
    struct Case {
        const char* marker;
        std::pair<std::string, std::string> expected;
    };
    // a.tex lies in top/sub, two levels below the test folder.
    const Case cases[] = {
        {"%VMRDATA{LaTeXparent=1,0,b.tex}", {"top/sub/b.tex", "b,"}}, // b names a again: the walk stops at b
        {"%VMRDATA{LaTeXparent=1,400,b.tex}", {"top/sub/a.tex", ""}}, // above the root
        {"%VMRDATA{LaTeXparent=1,x,b.tex}", {"top/sub/a.tex", ""}},
        {"%VMRDATA{LaTeXparent=1,0}", {"top/sub/a.tex", ""}},
        {"%VMRDATA{LaTeXparent=1,0,b}", {"top/sub/a.tex", ""}},
        {"\\LaTeXparent{x;b}", {"top/sub/b.tex", "b,"}},
        {"\\LaTeXparent{x;b.TEX,more}", {"top/sub/b.TEX,more", "b.TEX,"}},
        {"\\LaTeXparent{x;b,more}", {"top/sub/b.tex", "b,"}},
        {"\\LaTeXparent{no semicolon}", {"top/sub/a.tex", ""}},
    };
    // b.tex points back to a.tex for every row, so a walk that reaches it must notice the circle.
    // Only a.tex is rewritten in the loop.
    WriteLines("top/sub/b.tex", {"%VMRDATA{LaTeXparent=1,0,a.tex}"});
    for (const Case& c : cases) {
        WriteLines("top/sub/a.tex", {c.marker});
        EXPECT_EQ(Resolve("top/sub/a.tex"), c.expected) << c.marker;
    }
}

TEST_F(MasterDocumentTest, LongChainStopsAfterItsStepLimit) {
    // The files go on past the limit, so the file where the walk stops still has a readable marker
    // and a next file: the limit ends it, not a missing file.
    const int files = MAX_MASTER_STEPS + 8;
    for (int n = 0; n < files; ++n)
        WriteLines("f" + std::to_string(n) + ".tex", {"%VMRDATA{LaTeXparent=1,0,f" + std::to_string(n + 1) + ".tex}"});
    const auto [path, chain] = Resolve("f0.tex");
    EXPECT_EQ(path, "f" + std::to_string(MAX_MASTER_STEPS) + ".tex");
    EXPECT_EQ(std::count(chain.begin(), chain.end(), ','), MAX_MASTER_STEPS);
    // The nearest master stands last in the chain, so "f1," fills its final three characters.
    EXPECT_EQ(chain.rfind("f1,"), chain.size() - 3);
}

TEST_F(MasterDocumentTest, UnreadableFileHasNoMaster) {
    // Both results start with values that a failed read must clear, so leftovers from an earlier
    // call cannot be taken for a link.
    CCharString value = "old";
    bool current = true;
    EXPECT_FALSE(ReadMasterLink(PathName("missing.tex"), value, current));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_FALSE(current);
    EXPECT_EQ(Resolve("missing.tex"), std::make_pair(std::string("missing.tex"), std::string()));
}

TEST_F(MasterDocumentTest, LinkTargetsInsideAndOutsideTheDocument) {
    const CPathName document = PathName("book/chapters/ch1.tex");
    struct Case {
        const char* text;
        int kind;
    };
    // The part before the # is resolved against the document's folder and compared with regard to
    // case. An empty file part or a second # makes the target an outside one, while a text without
    // any # is inside.
    const Case cases[] = {
        {"#intro", LINK_TARGET_OUTSIDE},
        {"ch1.tex#intro", LINK_TARGET_INSIDE},
        {"./ch1.tex#intro", LINK_TARGET_INSIDE},
        {"../chapters/ch1.tex#intro", LINK_TARGET_INSIDE},
        {"other.tex#intro", LINK_TARGET_OUTSIDE},
        {"CH1.tex#intro", LINK_TARGET_OUTSIDE},
        {"ch1.tex#a#b", LINK_TARGET_OUTSIDE},
        {"intro", LINK_TARGET_INSIDE},
        {"", LINK_TARGET_INSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLinkTargetOf(document, false, CCharString(c.text)), c.kind) << c.text;
    // With true as the second argument even a link that names another file counts as inside, here
    // for a document with an empty path.
    EXPECT_EQ(ClassifyLinkTargetOf(CPathName(), true, CCharString("other.tex#intro")), LINK_TARGET_INSIDE);
    EXPECT_EQ(ClassifyLinkTargetOf(document, false, CCharString((Path("book/chapters/ch1.tex") + "#x").c_str())),
              LINK_TARGET_INSIDE);
}

} // namespace
