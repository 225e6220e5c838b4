#include "filter_fixture.h"
#include "filter_writing.h"
#include "source_case.h"
#include "typesetting.h"

#include "foundation/text_scanner.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kConstructStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// Text in a file: the bodies it reads as, and the text after a word was typed at the start of the first one (after its
// lead-in) and the file saved over itself ("Zq " and the text when empty). The file around it stays as it was.
struct TextConstructCase {
    const char* name;
    std::string head;
    std::string text;
    std::vector<std::string> bodies;
    std::string written;
    friend void PrintTo(const TextConstructCase& test, std::ostream* out) { *out << test.name; }
};

const std::string kUtf8Head = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{hyperref}\n";
const std::string kLatin1Head = "\\documentclass{article}\n\\usepackage[latin1]{inputenc}\n\\usepackage{hyperref}\n";

class TextConstructs : public StyleFilterTest, public ::testing::WithParamInterface<TextConstructCase> {};

TEST_P(TextConstructs, ReadAsObjectsAndWriteBackEdited) {
    const TextConstructCase& test = GetParam();
    const std::string file = test.head + "\\begin{document}\n" + test.text + "\n\\end{document}\n";
    const CFilterOutput read = Read(file);
    ASSERT_GT(read.open, 0);
    std::vector<std::string> bodies;
    for (const std::string& record : read.records) {
        bodies.push_back(Body(record));
        EXPECT_EQ(LoadAndWrite(record), bodies.back());
    }
    ASSERT_EQ(bodies, test.bodies);
    // The front matter of the preamble reads its characters too.
    for (const CFilterOutput::Item& item : read.front)
        EXPECT_EQ(item.text.find("RAWTEX"), std::string::npos) << item.text;
    EXPECT_EQ(read.front.size(), test.head.find("\\title") == std::string::npos ? 0u : 2u);
    CFilterOutput changed = KeptByTheProgram(read);
    // The word goes after the lead-in of a theorem's title.
    const size_t leadin = bodies[0].rfind("\\QIT{", 0) == 0 ? bodies[0].find("}}") + 2 : 0;
    changed.records[0] = Header(changed.records[0]) + bodies[0].substr(0, leadin) + "Zq " + bodies[0].substr(leadin);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kConstructStyles, changed), 0);
    const std::string saved = FileBytes(Path("doc.tex"));
    EXPECT_EQ(saved, test.head + "\\begin{document}\n" + (test.written.empty() ? "Zq " + test.text : test.written) +
                         "\n\\end{document}\n");
    EXPECT_EQ(ReadThroughFilter(m_library, Path("doc.tex"), kConstructStyles).records, changed.records) << saved;
    if (!CanTypeset())
        return;
    WriteFile("original.tex", file);
    EXPECT_EQ(TypesetPages(Path(""), "doc") > 0, TypesetPages(Path(""), "original") > 0) << saved;
}

// The characters the objects read from a body of text, each a token of its own.
std::u16string ReadCharacters(const std::string& body, const CResourceCatalog* keywords) {
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr, keywords);
    scanner.SetMultiItem(false);
    std::u16string characters;
    for (uint16_t kind = scanner.NextToken(); kind != TOKEN_END; kind = scanner.NextToken()) {
        if (kind == TOKEN_CHAR)
            characters += scanner.Token().m_units[0];
        scanner.Token().m_consumed = 1;
    }
    return characters;
}

// A word of a UTF-8 file and of a Latin-1 file is the same six characters, written back in the file's own bytes.
TEST_F(StyleFilterTest, WordBeyondAsciiIsItsCharactersInEitherEncoding) {
    for (const std::string& word : {std::string("w\xC3\xA4"
                                                "chst"),
                                    std::string("w\xE4"
                                                "chst")}) {
        const std::string file = "\\documentclass{article}\n\\begin{document}\n" + word + "\n\\end{document}\n";
        const CFilterOutput read = Read(file);
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(ReadCharacters(Body(read.records[0]), &m_catalog.Get()), u"w\u00e4chst");
        CFilterOutput changed = KeptByTheProgram(read);
        changed.records[0] = Header(changed.records[0]) + "Zq " + Body(read.records[0]);
        ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kConstructStyles, changed), 0);
        EXPECT_EQ(FileBytes(Path("doc.tex")),
                  "\\documentclass{article}\n\\begin{document}\nZq " + word + "\n\\end{document}\n");
    }
}

// What the user typed into a paragraph of a file of ASCII alone is written as LaTeX that typesets it: an accented
// letter as its accent command, another character beyond ASCII in UTF-8 (LaTeX's default), a link of the program's
// making as "\\href", an address whose face was edited as a link with that face, a link with a third part as it stands.
TEST_F(StyleFilterTest, TypedCharactersAndLinksAreWrittenAsLatex) {
    const std::pair<std::string, std::string> typed[] = {
        {"w\\U{e4}chst \\U{20ac}", "w\\\"achst \xE2\x82\xAC"},
        {"\\LINK{the site}{}{}{https://example.org}", "\\href{https://example.org}{the site}"},
        {"\\LINK{a site}{url}{}{https://example.org}", "\\href{https://example.org}{a site}"},
        {"\\LINK{a}{b}{c}{d}", "\\LINK{a}{b}{c}{d}"},
    };
    const std::string head = "\\documentclass{article}\n\\usepackage{hyperref}\n\\begin{document}\n";
    const std::string tail = "\n\\end{document}\n";
    for (const auto& [markup, latex] : typed) {
        CFilterOutput changed = KeptByTheProgram(Read(head + "Text." + tail));
        ASSERT_EQ(changed.records.size(), 1u);
        changed.records[0] = Header(changed.records[0]) + markup;
        ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kConstructStyles, changed), 0);
        EXPECT_EQ(FileBytes(Path("doc.tex")), head + latex + tail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, TextConstructs,
    ::testing::Values(
        TextConstructCase{"Utf8Letters",
                          kUtf8Head,
                          "Es w\xC3\xA4"
                          "chst \xC3\xA9t\xC3\xA9.",
                          {"Es w\\U{e4}chst \\U{e9}t\\U{e9}."},
                          ""},
        TextConstructCase{"Latin1Letters",
                          kLatin1Head,
                          "Es w\xE4"
                          "chst \xE9t\xE9.",
                          {"Es w\\U{e4}chst \\U{e9}t\\U{e9}."},
                          ""},
        TextConstructCase{
            "Utf8LettersInMath", kUtf8Head, "Mit $a_{\xC3\xB8}=\xC3\x9F$.", {"Mit $a_{\\U{f8}}=\\U{df}$."}, ""},
        TextConstructCase{
            "Latin1LettersInMath", kLatin1Head, "Mit $a_{\xF8}=\xDF$.", {"Mit $a_{\\U{f8}}=\\U{df}$."}, ""},
        // An accent over a letter in math is a decoration; the objects write an accented letter in math back as the
        // accent: the letter itself stays as it is written, a raw field of the math.
        TextConstructCase{"Utf8AccentedLetterInMath",
                          kUtf8Head,
                          "Mit $\xC3\xA4$ und $\\ddot{a}$.",
                          {"Mit $\\RAWTEX{2}{\xC3\xA4}$ und $\\ddot{a{}}$."},
                          ""},
        // LaTeX's accent commands over a letter are the accented characters, in a file of ASCII alone written as
        // accent commands again (whatever input encoding it declares); what no single character is, what the file's
        // encoding cannot write, and a one-letter command without braces (as often a name in the document's code),
        // stay as written.
        TextConstructCase{"AccentCommands",
                          "\\documentclass{article}\n",
                          "M\\\"obius, Erd\\H{o}s, \\c{c}, Pe\\~{n}a, \\'{\\i}, \\v{S}a, \\\" Y; \\\"{ob} \\.q \\k i",
                          {"M\\U{f6}bius, Erd\\U{151}s, \\U{e7}, Pe\\U{f1}a, \\U{ed}, \\U{160}a, \\U{178}; "
                           "\\RAWTEX{9}{\\\"{ob} \\.}q \\RAWTEX{2}{\\k} i"},
                          ""},
        TextConstructCase{"AccentCommandsInLatin1",
                          kLatin1Head,
                          "G\\\"odel, \xE9t\xE9 and \\.d",
                          {"G\\U{f6}del, \\U{e9}t\\U{e9} and \\RAWTEX{2}{\\.}d"},
                          ""},
        TextConstructCase{
            "AccentCommandsInAsciiDeclaredLatin1", kLatin1Head, "G\\\"odel", {"G\\U{f6}del"}, "Zq G\\\"odel"},
        TextConstructCase{"AccentDefinedByTheDocument",
                          "\\documentclass{article}\n\\renewcommand{\\c}[1]{#1}\n",
                          "\\c{c}",
                          {"\\RAWTEX{5}{\\c{c}}"},
                          ""},
        TextConstructCase{"Utf8TitleAndAuthor",
                          kUtf8Head + "\\title{\xC3\x9C"
                                      "ber Gr\xC3\xB6\xC3\x9F"
                                      "en}\n\\author{J. M\xC3\xBCller}\n",
                          "Text.",
                          {"Text."},
                          ""},
        // A document's own theorems are environments of their tags, their titles lead-ins.
        TextConstructCase{"DeclaredTheorem",
                          kUtf8Head + "\\usepackage{amsthm}\n\\newtheorem{thm}{Theorem}[section]\n",
                          "\\begin{thm}[Euler]\\label{t}\nText of it.\n\\end{thm}",
                          {"\\QIT{\\QLC{Euler}}\\KEYFIELD{label}{t} Text of it."},
                          "\\begin{thm}[Euler]Zq \\label{t}\nText of it.\n\\end{thm}"},
        TextConstructCase{"DeclaredTheoremsOfAStyleAndACounter",
                          kUtf8Head + "\\usepackage{amsthm}\n\\newtheorem{thm}{Theorem}\n\\theoremstyle{definition}\n"
                                      "\\newtheorem{defn}[thm]{Definition}\n\\newtheorem*{rem}{Remark}\n",
                          "\\begin{defn}\nA definition.\n\\end{defn}\n\\begin{rem}\nA remark.\n\\end{rem}",
                          {"A definition.", "A remark."},
                          "\\begin{defn}\nZq A definition.\n\\end{defn}\n\\begin{rem}\nA remark.\n\\end{rem}"},
        TextConstructCase{"DeclaredTheoremWithAStyleBeforeItsName",
                          kUtf8Head + "\\usepackage{amsthm}\n\\newtheorem{thm}{Theorem}[section]\n"
                                      "\\newtheorem*[{}\\it]{notation}{Notation}\n",
                          "\\begin{notation}\nA map $f$.\n\\end{notation}",
                          {"A map $f$."},
                          "\\begin{notation}\nZq A map $f$.\n\\end{notation}"},
        // The objects hold typographic dashes and quotes as the characters of LaTeX's ligatures, which they write
        // back: those of a UTF-8 file stay as they are written.
        TextConstructCase{"Utf8DashesAndQuotes",
                          kUtf8Head,
                          "a \xE2\x80\x93 b \xE2\x80\x94 it\xE2\x80\x99s",
                          {"a \\RAWTEX{3}{\xE2\x80\x93} b \\RAWTEX{3}{\xE2\x80\x94} it\\RAWTEX{3}{\xE2\x80\x99}s"},
                          ""},
        // The objects hold a straight double quote as a closing one, which T1 fonts typeset otherwise: it stays raw.
        TextConstructCase{"AsciiQuotesDashesAndTies",
                          kUtf8Head,
                          "``a'' `b' \"c\" d--e---f g~h i\\ j",
                          {"``a'' `b' \\RAWTEX{1}{\"}c\\RAWTEX{1}{\"} d--e---f g~h i\\ j"},
                          ""},
        // TeX passes over the blanks after a control space; the line break stays where it was.
        TextConstructCase{"ControlSpaceAtALineEnd", kUtf8Head, "e.g.\\\n   this", {"e.g.\\ this"}, ""},
        TextConstructCase{
            "Footnote", kUtf8Head, "Text\\footnote{A note.} more.", {"Text\\LINK{A note.}{footnote}{}{} more."}, ""},
        TextConstructCase{
            "FootnoteWithMathAndAUrl",
            kUtf8Head,
            "Text.\\footnote{Where $x$ is \\url{http://a--b.org/~x}.}",
            {"Text.\\LINK{Where $x$ is \\LINK{http://a-{}-b.org/\\symbol{126}x}{url}{}{http://a--b.org/~x}.}"
             "{footnote}{}{}"},
            ""},
        // The program cuts front matter into lines at each line break, a link's face too.
        TextConstructCase{"FootnoteWithALineBreak",
                          kUtf8Head,
                          "Text\\footnote{One\\\\two.}",
                          {"Text\\RAWTEX{20}{\\footnote{One\\\\two.}}"},
                          ""},
        // An external call is the program's own command, read as the program writes it.
        TextConstructCase{"ExternalCall",
                          kUtf8Head,
                          "Press \\EXTCALL{echo}{Run}{}{a b.txt}{}{} now.",
                          {"Press \\EXTCALL{echo}{Run}{}{a b.txt}{}{} now."},
                          ""},
        TextConstructCase{
            "Url",
            kUtf8Head,
            "See \\url{https://example.org/a_b~c#d}.",
            {"See \\LINK{https://example.org/a\\_b\\symbol{126}c\\#d}{url}{}{https://example.org/a_b~c#d}."},
            ""},
        TextConstructCase{"Href",
                          kUtf8Head,
                          "See \\href{https://example.org}{the \\emph{site}}.",
                          {"See \\LINK{the \\QTR{emph}{site}}{}{}{https://example.org}."},
                          ""},
        // The content of a text environment is paragraphs of the body; its beginning with its arguments and its end
        // are raw fields of the paragraphs they stand in.
        TextConstructCase{"CentredMath",
                          kUtf8Head,
                          "\\begin{center}\nThe map $x\\mapsto x^2$.\n\\end{center}",
                          {"\\RAWTEX{14}{\\begin{center}} The map $x\\mapsto x^{2}$. \\RAWTEX{12}{\\end{center}}"},
                          ""},
        TextConstructCase{"ColumnsOfParagraphs",
                          kUtf8Head + "\\usepackage{multicol}\n",
                          "\\begin{multicols}{2}[Two columns.]\nFirst $a+b$.\n\nSecond $\\alpha$.\n\\end{multicols}",
                          {"\\RAWTEX{34}{\\begin{multicols}{2}[Two columns.]} First $a+b$.",
                           "Second $\\alpha $. \\RAWTEX{15}{\\end{multicols}}"},
                          ""},
        TextConstructCase{"FloatWithABoxAndAList",
                          kUtf8Head,
                          "\\begin{figure}[ht]\n\\begin{minipage}[t]{5cm}\nBoxed $y$.\n\\begin{itemize}\n\\item "
                          "One $z$.\n\\end{itemize}\n\\end{minipage}\n\\caption{A float.}\n\\end{figure}",
                          {"\\RAWTEX{43}{\\begin{figure}[ht]\n\\begin{minipage}[t]{5cm}} Boxed $y$.",
                           "\\QIT{\\QLD{}}One $z$.",
                           "\\RAWTEX{46}{\\end{minipage}\n\\caption{A float.}\n\\end{figure}}"},
                          ""},
        // A group is read as the body around it, its braces raw fields; a declaration takes no group as its argument.
        TextConstructCase{"GroupAfterADeclaration",
                          kUtf8Head,
                          "\\medskip\n{\\small Some $x$.}",
                          {"\\RAWTEX{16}{\\medskip\n{\\small} Some $x$.\\RAWTEX{1}{}}"},
                          ""},
        // Verbatim text, pictures and environments of unknown content are kept whole.
        TextConstructCase{"UnknownEnvironmentsKeptWhole",
                          kUtf8Head + "\\usepackage{listings}\n",
                          "\\begin{lstlisting}\n$x$ %\n\\end{lstlisting}\n\\begin{picture}(1,1)\\put(0,0){$x$}"
                          "\\end{picture}",
                          {"\\RAWTEX{89}{\\begin{lstlisting}\n$x$ %\n\\end{lstlisting}\n\\begin{picture}(1,1)"
                           "\\put(0,0){$x$}\\end{picture}}"},
                          ""},
        // An environment of a package that holds paragraphs or items is read as a text environment with an option,
        // though it holds a listing; one whose name or content tells of code stays whole. Displays whose lines are
        // numbered are read.
        TextConstructCase{"PackageEnvironmentHoldingText",
                          kUtf8Head,
                          "\\begin{exo}[type=solution]\nSolve $x^2=1$.\n\n\\begin{enumerate}\n\\item $x=1$.\n"
                          "\\end{enumerate}\n\\end{exo}",
                          {"\\RAWTEX{26}{\\begin{exo}[type=solution]} Solve $x^{2}=1$.", "\\QIT{\\QLD{}}$x=1$.",
                           "\\RAWTEX{9}{\\end{exo}}"},
                          ""},
        // A solution, an exercise or a class's theorem holds text by its name; an algorithm's float and its steps are
        // text environments.
        TextConstructCase{
            "SolutionsAndAlgorithmsHoldText",
            kUtf8Head,
            "\\begin{solution}\nSo $x=1$.\n\\end{solution}\n\\begin{defn}\nA $y$.\n\\end{defn}\n"
            "\\begin{algorithm}[t]\n\\caption{Power $x^n$}\n"
            "\\begin{algorithmic}[1]\n\\State $y \\leftarrow 1$\n\\end{algorithmic}\n\\end{algorithm}",
            {"\\RAWTEX{16}{\\begin{solution}} So $x=1$. \\RAWTEX{27}{\\end{solution}\n\\begin{defn}} A $y$. "
             "\\RAWTEX{41}{\\end{defn}\n\\begin{algorithm}[t]\n"
             "\\caption{}Power $x^{n}$\\RAWTEX{31}{}\n\\begin{algorithmic}[1]\n\\State} $y\\leftarrow 1$ "
             "\\RAWTEX{33}{\\end{algorithmic}\n\\end{algorithm}}"},
            ""},
        TextConstructCase{
            "PackageListHoldingAListing",
            kUtf8Head,
            "\\begin{plainlist}\n\\item One $x$.\n\\begin{lcode}\n\\def\\y#1{#1}\n\\end{lcode}\n"
            "\\end{plainlist}",
            {"\\RAWTEX{23}{\\begin{plainlist}\n\\item} One $x$. \\RAWTEX{54}{\\begin{lcode}\n\\def\\y#1{#1}\n"
             "\\end{lcode}\n\\end{plainlist}}"},
            ""},
        // A parameter in the argument of a command is that command's: the environment around it holds text.
        TextConstructCase{"PackageEnvironmentWithAParameterInAnArgument",
                          kUtf8Head,
                          "\\begin{sheet}\nA task $x$.\n\n\\sheetitem{#1} B $y$.\n\\end{sheet}",
                          {"\\RAWTEX{13}{\\begin{sheet}} A task $x$.",
                           "\\RAWTEX{14}{\\sheetitem{#1}} B $y$. \\RAWTEX{11}{\\end{sheet}}"},
                          ""},
        TextConstructCase{
            "PackageEnvironmentsOfCodeKeptWhole",
            kUtf8Head,
            "\\begin{sample}\nA $x$.\n\nB\n\\end{sample} \\begin{notes}\n\\def\\x{1}\n\nB $x$.\n\\end{notes}",
            {"\\RAWTEX{81}{\\begin{sample}\nA $x$.\n\nB\n\\end{sample} \\begin{notes}\n\\def\\x{1}\n\nB "
             "$x$.\n\\end{notes}}"},
            ""},
        TextConstructCase{"LineNumberedDisplay",
                          kUtf8Head + "\\usepackage{lineno}\n",
                          "\\begin{linenomath*}\n\\[ x \\]\n\\end{linenomath*}",
                          {"\\RAWTEX{19}{\\begin{linenomath*}} \\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}{}{}} "
                           "\\RAWTEX{17}{\\end{linenomath*}}"},
                          ""},
        // The math in the arguments of a package's command is read with the text around it; the name, the other
        // arguments and the braces stay raw, and so do the arguments of a command of code or of the document's own.
        TextConstructCase{"MathInTheArgumentsOfACommand",
                          kUtf8Head + "\\newcommand{\\own}[1]{#1}\n",
                          "\\fbox{Area $\\pi r^2$} \\eval[p]{$x+1$}[2] \\lstinline{$y$} \\own{$z$}",
                          {"\\RAWTEX{6}{\\fbox{}Area $\\pi r^{2}$\\RAWTEX{11}{} \\eval[p]{}$x+1$\\RAWTEX{30}{}[2] "
                           "\\lstinline{$y$} \\own{$z$}}"},
                          ""},
        // A text environment without a braced argument it takes is kept whole; one without its end is no
        // environment whose content could be read.
        TextConstructCase{"TextEnvironmentsNotClosedOrWithoutArgument",
                          kUtf8Head,
                          "\\begin{minipage}$x$\\end{minipage} and \\begin{center}$y$",
                          {"\\RAWTEX{33}{\\begin{minipage}$x$\\end{minipage}} and \\RAWTEX{14}{\\begin{center}}$y$"},
                          ""},
        // A table no TABLE holds is a frame of raw fields (its beginning, the marks between cells, the ends of rows
        // with their stars and spaces, the rules, a spanning cell's head and brace, its end) around its cells' text,
        // whose math is objects; a column that sets its cells in math keeps the table whole.
        TextConstructCase{
            "TableFrameAroundCellText",
            kUtf8Head,
            "\\begin{tabular}{@{}l|>{\\ttfamily}r@{}}\n\\hline $x$ & \\multicolumn{1}{c}{$y^2$ {b}} \\\\\n"
            " [2pt] \\cline{1-1} a & \\verb|&|\n\\end{tabular} \\begin{tabular}{*{1}{>{$}c<{$}}}x^2\\end{tabular}",
            {"\\RAWTEX{45}{\\begin{tabular}{@{}l|>{\\ttfamily}r@{}}\n\\hline} $x$ \\RAWTEX{21}{& "
             "\\multicolumn{1}{c}{}$y^{2}$ \\RAWTEX{1}{{}b\\RAWTEX{24}{}} \\\\\n [2pt] \\cline{1-1}} a "
             "\\RAWTEX{73}{& \\verb|&|\n\\end{tabular} \\begin{tabular}{*{1}{>{$}c<{$}}}x^2\\end{tabular}}"},
            ""},
        TextConstructCase{
            "LongTableWithItsHead",
            kUtf8Head + "\\usepackage{longtable}\n",
            "\\begin{longtable}{lp{3cm}}\nA & B \\\\\\hline\\endhead\n$a_1$ & {\\em $b$} \\\\*\nc "
            "\\tabularnewline\n\\end{longtable}",
            {"\\RAWTEX{26}{\\begin{longtable}{lp{3cm}}} A \\RAWTEX{1}{&} B \\RAWTEX{16}{\\\\\\hline\\endhead} "
             "$a_{1}$ \\RAWTEX{6}{& {\\em} $b$\\RAWTEX{5}{} \\\\*} c \\RAWTEX{31}{\\tabularnewline\n"
             "\\end{longtable}}"},
            ""},
        // An empty line between rows stays in the frame; one in a cell's text, a paragraph's end in a column of
        // paragraphs, keeps the table whole.
        TextConstructCase{"EmptyLinesInTables",
                          kUtf8Head,
                          "\\begin{tabular}{l@{}}\na \\\\\n\n\\hline\n$b$\n\\end{tabular} "
                          "\\begin{tabular}{p{2cm}@{}}a\n\n$b$\\end{tabular}",
                          {"\\RAWTEX{21}{\\begin{tabular}{l@{}}} a \\RAWTEX{10}{\\\\\n\n\\hline} $b$ \\RAWTEX{59}{"
                           "\\end{tabular} \\begin{tabular}{p{2cm}@{}}a\n\n$b$\\end{tabular}}"},
                          ""},
        // A proof tree of inference commands is text around the math of their arguments; labels stay raw.
        TextConstructCase{"ProofTreeOfInferences",
                          kUtf8Head + "\\usepackage{bussproofs}\n",
                          "\\begin{prooftree}\n\\AxiomC{$A$}\n\\RightLabel{\\scriptsize $\\wedge$-E}\n"
                          "\\UnaryInfC{$B+C$}\n\\Axiom$A\\fCenter B$\n\\BinaryInfC{$D$}\n\\end{prooftree}",
                          {"\\RAWTEX{26}{\\begin{prooftree}\n\\AxiomC{}$A$\\RAWTEX{49}{}\n\\RightLabel{\\scriptsize "
                           "$\\wedge$-E}\n\\UnaryInfC{}$B+C$\\RAWTEX{8}{}\n\\Axiom}$A\\RAWTEX{9}{\\fCenter }B$ "
                           "\\RAWTEX{12}{\\BinaryInfC{}$D$\\RAWTEX{17}{}\n\\end{prooftree}}"},
                          ""},
        // A wide text's options are its own, not text to type in.
        TextConstructCase{
            "WideTextWithItsOptions",
            kUtf8Head,
            "\\begin{widetext}[][b]\n\\begin{equation}\\label{e} x = 1\\end{equation}\n\\end{widetext}",
            {"\\RAWTEX{21}{\\begin{widetext}[][b]} \\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x=1}}{1}{}{e}{}} "
             "\\RAWTEX{14}{\\end{widetext}}"},
            ""},
        // An environment the document defines to wrap its content in nothing that changes its meaning is read as
        // the text environments are; one whose code does more, or that takes arguments, is its own.
        TextConstructCase{
            "EnvironmentsTheDocumentWrapsTextIn",
            kUtf8Head + "\\NewDocumentEnvironment {scope} {} {} {}\n"
                        "\\NewDocumentEnvironment{wrap}{ }\n  {\\begingroup\\begin{center}\\small}% c\n"
                        "  {\\end{center}\\endgroup\\vspace*{2mm}}\n"
                        "\\NewDocumentEnvironment{own}{}{\\itshape\\bfseries}{}\n"
                        "\\NewDocumentEnvironment{note}{m}{\\par #1}{\\par}\n",
            "\\begin{scope}\n\\[ x \\]\n\\end{scope} \\begin{wrap}$y$\\end{wrap} "
            "\\begin{own}$z$\\end{own} \\begin{note}{A}$w$\\end{note}",
            {"\\RAWTEX{13}{\\begin{scope}} \\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}{}{}} "
             "\\RAWTEX{24}{\\end{scope} \\begin{wrap}}$y$\\RAWTEX{63}{\\end{wrap} \\begin{own}$z$\\end{own} "
             "\\begin{note}{A}$w$\\end{note}}"},
            ""},
        // A text box's head and braces stay raw; its text, with displays and paragraphs, is read as the body's.
        TextConstructCase{
            "TextBoxesAroundDisplays",
            kUtf8Head,
            "\\fbox{\\parbox[t]{5cm} {%\nText \\[ x^2 \\] more.}}\n\n"
            "\\noindent\\frame{%\n\\begin{minipage}{3cm}\n\\[ a=b \\]\n\\end{minipage}}\n\n"
            "\\hbox{\\kern-2cm\n\nWith $y$.}",
            {"\\RAWTEX{25}{\\fbox{\\parbox[t]{5cm} {%\n}Text \\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x^{2}}}{1}"
             "{}{}{}} more.\\RAWTEX{2}{}}}",
             "\\RAWTEX{39}{\\noindent\\frame{%\n\\begin{minipage}{3cm}} \\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{"
             "\\CELL{a=b}}{1}{}{}{}} \\RAWTEX{15}{\\end{minipage}}}",
             "\\RAWTEX{11}{\\hbox{\\kern}-2cm", "With $y$.\\RAWTEX{1}{}}"},
            ""},
        // An item's label outside a list the style tags is text: its math is read.
        TextConstructCase{"ItemLabelHoldingMath",
                          kUtf8Head,
                          "\\begin{trivlist}\n\\item[$x_1$] The first.\n\\end{trivlist}",
                          {"\\RAWTEX{23}{\\begin{trivlist}\n\\item[}$x_{1}$\\RAWTEX{1}{]} The first. "
                           "\\RAWTEX{14}{\\end{trivlist}}"},
                          ""},
        // A presentation's slides and blocks hold text, their titles and math read.
        TextConstructCase{
            "SlideAndBlockOfAPresentation",
            "\\documentclass{beamer}\n",
            "\\begin{frame}{Case}\n\\begin{block}{Equation}\nOf $x$:\n$$ k \\to 1 $$\n\\end{block}\n"
            "\\end{frame}",
            {"\\RAWTEX{14}{\\begin{frame}{}Case\\RAWTEX{16}{}\n\\begin{block}{}Equation\\RAWTEX{1}{}} Of $x$: "
             "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{k\\rightarrow 1}}{1}{}{}{}} "
             "\\RAWTEX{23}{\\end{block}\n\\end{frame}}"},
            ""},
        // Text between two delimiters of short verbatim is verbatim, a display's opening in it none.
        TextConstructCase{"ShortVerbatimOfTheDocument",
                          "\\documentclass{article}\n\\def~{\\verb~}\n",
                          "The ~\\[no]pagebreak~s and ~{equation}~, $x$.",
                          {"The \\RAWTEX{16}{~\\[no]pagebreak~}s and \\RAWTEX{12}{~{equation}~}, $x$."},
                          ""},
        TextConstructCase{"ShortVerbatimOfAPackage",
                          "\\documentclass{article}\n\\usepackage{shortvrb}\n\\MakeShortVerb{\\|}\n",
                          "Use |\\[| and |\\]| for $x$.",
                          {"Use \\RAWTEX{4}{|\\[|} and \\RAWTEX{4}{|\\]|} for $x$."},
                          ""},
        // Inline code of a listing package is verbatim, whatever its delimiter.
        TextConstructCase{
            "InlineCodeBetweenDollars",
            "\\documentclass{article}\n\\usepackage{listings}\n",
            "Use \\lstinline[language=TeX]$\\frac{a}{b}$ and \\lstinline{x_1}, $x$.",
            {"Use \\RAWTEX{37}{\\lstinline[language=TeX]$\\frac{a}{b}$} and \\RAWTEX{15}{\\lstinline{x_1}}, $x$."},
            ""},
        // A theorem that a file of chapters declares in its body holds text.
        TextConstructCase{"TheoremDeclaredInTheBody",
                          kUtf8Head,
                          "\\newtheorem{mpdef}{Definition}\n\n\\begin{mpdef}[Name]\nLet $x$ be.\n\\end{mpdef}",
                          {"\\RAWTEX{30}{\\newtheorem{mpdef}{Definition}}",
                           "\\RAWTEX{19}{\\begin{mpdef}[Name]} Let $x$ be. \\RAWTEX{11}{\\end{mpdef}}"},
                          ""},
        // Text set after the page is read as the body's.
        TextConstructCase{
            "TextAfterThePage",
            kUtf8Head + "\\usepackage{afterpage}\n",
            "\\afterpage{%\n\\begin{center}\n\\[ x \\]\n\\end{center}}",
            {"\\RAWTEX{27}{\\afterpage{%\n\\begin{center}} \\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}{}{}} "
             "\\RAWTEX{13}{\\end{center}}}"},
            ""},
        // What the document defines for itself is its own.
        TextConstructCase{"DefinedByTheDocument",
                          "\\documentclass{article}\n\\renewcommand{\\footnote}[1]{(#1)}\n",
                          "Text\\footnote{A note.}",
                          {"Text\\RAWTEX{18}{\\footnote{A note.}}"},
                          ""}),
    [](const ::testing::TestParamInfo<TextConstructCase>& info) { return std::string(info.param.name); });

TEST_P(SourceCases, GiveTheirRecordsAndEveryBodyRoundTrips) {
    const SourceCase& source = GetParam();
    const CFilterOutput output = Read(source.latex);
    ASSERT_GT(output.open, 0);
    std::vector<std::string> records;
    for (const std::string& record : output.records)
        records.push_back(Header(record).substr(3) + "|" + Body(record));
    EXPECT_EQ(records, source.records);
    ExpectRecordsRoundTrip(output);
    ExpectNoWordLost(source.latex, output,
                     {"begin",    "end",      "document", "itemize",  "item",    "section",     "par",
                      "label",    "nonumber", "tag",      "equation", "align",   "gather",      "eqnarray",
                      "multline", "tabular",  "pmatrix",  "matrix",   "cc",      "description", "quote",
                      "ref",      "pageref",  "label",    "cite",     "verbatim"});
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceCases,
    ::testing::Values(
        SourceCase{"NoDocumentEnvironmentIsAllBody", "Hello world", {kPlain + "Hello world"}},
        SourceCase{"BlankLinesEndParagraphs", "a\n\n \t\nb\n", {kPlain + "a", kPlain + "b"}},
        // An option that a comment leaves open is no argument where it would reach past an item or an environment's
        // end.
        SourceCase{"OptionLeftOpenByACommentEndsNoList",
                   "\\begin{itemize}\\item \\setup{a}[b, % c]\n\\end{itemize}\nd]",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}\\RAWTEX{7}{\\setup{}a\\RAWTEX{2}{}[}b, "
                    "\\RAWTEX{5}{% c]\n}",
                    kPlain + "d\\RAWTEX{1}{]}"}},
        SourceCase{"LineEndsAndBlankRunsAreOneSpace", "a\n  b", {kPlain + "a b"}},
        SourceCase{"PunctuationStandsAsItIs",
                   "a.b, c; d: e! f? (g) h/i j's `k' l-m--n---o",
                   {kPlain + "a.b, c; d: e! f? (g) h/i j's `k' l-m--n---o"}},
        // Longer runs of dashes and quotes than a ligature, and a quote that makes a ligature with "?" or "!",
        // are kept as they were written.
        SourceCase{"LongDashAndQuoteRunsAreKeptRaw",
                   "a ---- b x'''' ```q",
                   {kPlain + "a \\RAWTEX{4}{----} b x\\RAWTEX{8}{'''' ```}q"}},
        SourceCase{"QuotesAfterQuestionAndExclamationMarksAreKeptRaw",
                   "?`a !`b",
                   {kPlain + "?\\RAWTEX{1}{`}a !\\RAWTEX{1}{`}b"}},
        SourceCase{
            "EscapedCharactersStandAsTheyAre", "\\% \\$ \\& \\# \\_ \\{ \\}", {kPlain + "\\% \\$ \\& \\# \\_ \\{ \\}"}},
        // A group's content is read as the body, also over a blank line, its braces raw fields; a brace that closes
        // nothing stands alone.
        SourceCase{"AGroupIsReadAsTheBodyOverABlankLine",
                   "\\begin{document}\na {b\n\nc}\n\\end{document}",
                   {kPlain + "a \\RAWTEX{1}{{}b", kPlain + "c\\RAWTEX{1}{}}"}},
        SourceCase{"AnUnbalancedBraceIsKeptRaw", "a {b\n\nc", {kPlain + "a \\RAWTEX{1}{{}b", kPlain + "c"}},
        SourceCase{"AMissingEndLeavesTheEnvironmentOpen",
                   "\\begin{document}\\begin{itemize}\\item x\n\\end{document}",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}x"}},
        // An environment right after one of its name stays one of its own: its first record opens with an empty
        // theorem title, alone before a list's first item.
        SourceCase{"EnvironmentsOfOneNameWithNothingBetweenStayApart",
                   "\\begin{itemize}\\item a\\end{itemize}\\begin{itemize}\\item b\\end{itemize}"
                   "\\begin{quote}c\\end{quote}\\begin{quote}d\\end{quote}",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}a",
                    "<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLC{}}",
                    "<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}b", "<p type=\"texpara\" et=\"quote\" >|c",
                    "<p type=\"texpara\" et=\"quote\" >|\\QIT{\\QLC{}}d"}},
        SourceCase{"NoEndOfDocumentReadsToTheEnd",
                   "\\documentclass{article}\n\\begin{document}\nlast words",
                   {kPlain + "last words"}},
        // A byte beyond ASCII that is no UTF-8 makes the file Latin-1, where it is a character.
        SourceCase{"NulIsKeptRawAndAHighByteIsALatin1Character",
                   std::string("a\0b\xff c", 6),
                   {kPlain + "a" + std::string("\\RAWTEX{1}{\0}", 13) + "b\\U{ff} c"}},
        SourceCase{"StrayEndsAreKeptRaw", "x \\end{foo} y }", {kPlain + "x \\RAWTEX{9}{\\end{foo}} y \\RAWTEX{1}{}}"}},
        SourceCase{"VerbIsKeptRaw", "a \\verb|{x| b", {kPlain + "a \\RAWTEX{9}{\\verb|{x|} b"}},
        // Between two of its delimiters "\\verb" is a short verbatim's text: it closes nothing, wherever lines break.
        SourceCase{
            "AVerbBetweenItsDelimitersClosesNothing",
            "The |\\verb| command is begun\nbut not ended: the |\\verb| command.",
            {kPlain + "The \\RAWTEX{7}{|\\verb|} command is begun but not ended: the \\RAWTEX{7}{|\\verb|} command."}},
        SourceCase{"AtLetterCodeIsKeptWholeAcrossBlankLines",
                   "\\makeatletter\n\\def\\x@y{1}\n\n\\makeatother",
                   {kPlain + "\\RAWTEX{39}{\\makeatletter\n\\def\\x@y{1}\n\n\\makeatother}"}},
        SourceCase{"NeighbouringRawPiecesAreOneField",
                   "\\foo \\bar{1}  \\baz x",
                   {kPlain + "\\RAWTEX{18}{\\foo \\bar{1}  \\baz} x"}},
        // In a file that is not all UTF-8 each byte is a Latin-1 character, those of UTF-8 sequences too.
        SourceCase{"EightBitTextIsLatin1Characters", "caf\xc3\xa9 ol\xe9", {kPlain + "caf\\U{c3}\\U{a9} ol\\U{e9}"}},
        SourceCase{"Utf8TextIsCharacters",
                   "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac",
                   {kPlain + "caf\\U{e9} \\RAWTEX{3}{\xe2\x80\x9c}q\\RAWTEX{3}{\xe2\x80\x9d} \\U{20ac}"}},
        SourceCase{"TextRunsNest",
                   "\\emph{a \\textbf{b} \\foo c}",
                   {kPlain + "\\QTR{emph}{a \\QTR{textbf}{b} \\RAWTEX{4}{\\foo} c}"}},
        SourceCase{"AnEmptyTextRunIsKeptRaw", "a \\emph{} b", {kPlain + "a \\RAWTEX{7}{\\emph{}} b"}},
        SourceCase{"AHeadingWithoutItsArgumentIsKeptRaw", "\\section x", {kPlain + "\\RAWTEX{8}{\\section} x"}},
        SourceCase{"AHeadingEndsTheParagraphBeforeIt",
                   "text \\section{Head} more",
                   {kPlain + "text", "<p type=\"texpara\" tag=\"section\" >|Head", kPlain + "more"}},
        SourceCase{"DescriptionItemsHaveTheirTerms",
                   "\\begin{description}\\item[Term] text \\item[\\textbf{Bold}] more\\end{description}",
                   {"<p type=\"texpara\" et=\"description\" >|\\QIT{\\QDT{}{Term}}text",
                    "<p type=\"texpara\" et=\"description\" >|\\QIT{\\QDT{}{\\QTR{textbf}{Bold}}}more"}},
        SourceCase{"ItemsOfFourLevelsKeepTheirOuterLevels",
                   "\\begin{itemize}\\item a\\begin{enumerate}\\item b\\begin{itemize}\\item[*] c\\begin{quote}d"
                   "\\end{quote}\\end{itemize}\\end{enumerate}\\end{itemize}",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}a",
                    "<p type=\"texpara\" et=\"itemize\" et=\"enumerate\" >|\\QIT{\\QLE\\QLD{}}b",
                    "<p type=\"texpara\" et=\"itemize\" et=\"enumerate\" et=\"itemize\" "
                    ">|\\QIT{\\QLE\\QLE\\QLS{\\RAWTEX{1}{*}}}c",
                    "<p type=\"texpara\" et=\"itemize\" et=\"enumerate\" et=\"itemize\" et=\"quote\" >|d"}},
        // Labels, references and citations with plain keys are the objects' key and citation fields.
        SourceCase{"CrossReferencesAreFields",
                   "See Fig.~\\ref{f:1} on p.~\\pageref{f:1}\\label{here} and \\cite[p.~3]{knuth,lamport}.",
                   {kPlain + "See Fig.~\\KEYFIELD{ref}{f:1} on p.~\\KEYFIELD{pageref}{f:1}\\KEYFIELD{label}{here} and "
                             "\\CITEFIELD{cite}{p.~3}{knuth,lamport}."}},
        SourceCase{"KeysWithMarkupOrBlanksAreKeptRaw",
                   "\\ref{ a} \\cite{a b} \\label{\\x}",
                   {kPlain + "\\RAWTEX{30}{\\ref{ a} \\cite{a b} \\label{\\x}}"}},
        SourceCase{"ParEndsAParagraph", "a\\par b", {kPlain + "a", kPlain + "b"}},
        SourceCase{
            "CommentsAreKeptWithTheirLineEnds", "% only a comment\n", {kPlain + "\\RAWTEX{17}{% only a comment\n}"}},
        // A line of blanks alone is an empty line, also after a comment that took the line end before it.
        SourceCase{"AnEmptyLineAfterACommentEndsTheParagraph",
                   "a % c\n\nb % d\n \t\nc",
                   {kPlain + "a \\RAWTEX{4}{% c\n}", kPlain + "b \\RAWTEX{4}{% d\n}", kPlain + "c"}},
        // LaTeX rejects a "\\verb" that its line ends; what it read as verbatim keeps the line end that stopped it
        // where the paragraph goes on, so that the delimiter on the next line closes nothing when saved.
        SourceCase{"AVerbNotClosedOnItsLineKeepsItsLineEnd",
                   "a \\verb|b\nc| d\n\n\\section{\\verb+e\n}",
                   {kPlain + "a \\RAWTEX{8}{\\verb|b\n}c\\RAWTEX{1}{|} d",
                    "<p type=\"texpara\" tag=\"section\" >|\\RAWTEX{7}{\\verb+e}"}},
        // Math that would hold a heading, an item or an environment of a tag does not close across it: the line
        // ends between are not what kept them apart, once saved.
        SourceCase{"MathDoesNotCloseAcrossAHeading",
                   "\\begin{itemize}\n\\item $a\n\\section{B}\nc$\n\\end{itemize}",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}\\RAWTEX{1}{$}a",
                    "<p type=\"texpara\" tag=\"section\" et=\"itemize\" >|B",
                    "<p type=\"texpara\" et=\"itemize\" >|c\\RAWTEX{1}{$}"}},
        SourceCase{"MathDoesNotCloseAcrossAnItemOrAnEnvironment",
                   "\\begin{itemize}\n\\item $a\n\\item b$ $c\n\\begin{quote}\nd$\n\\end{quote}\n\\end{itemize}",
                   {"<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}\\RAWTEX{1}{$}a",
                    "<p type=\"texpara\" et=\"itemize\" >|\\QIT{\\QLD{}}b\\RAWTEX{3}{$ $}c",
                    "<p type=\"texpara\" et=\"itemize\" et=\"quote\" >|d\\RAWTEX{1}{$}"}},
        // After a "$" that closes nothing, inline math written "\\(...\\)" is kept as it stands: written "$...$",
        // it would close that one.
        SourceCase{"InlineMathAfterADollarThatClosesNothingIsKeptRaw",
                   "It costs 5$ or \\(x\\).\n\nThen \\(y\\).",
                   {kPlain + "It costs 5\\RAWTEX{1}{$} or \\RAWTEX{5}{\\(x\\)}.", kPlain + "Then $y$."}},
        // A lead-in holds four levels: an environment within four others stays as it stands in its paragraph, its
        // items and where it begins kept.
        SourceCase{"EnvironmentsWithinFourOthersAreKeptRaw",
                   "\\begin{quote}\\begin{quote}\\begin{quote}\\begin{quote}\\begin{quote}x\\end{quote}\\begin{quote}y"
                   "\\end{quote}\\begin{itemize}\\item z\\end{itemize}\\end{quote}\\end{quote}\\end{quote}\\end{quote}",
                   {"<p type=\"texpara\" et=\"quote\" et=\"quote\" et=\"quote\" et=\"quote\" "
                    ">|\\RAWTEX{85}{\\begin{quote}x\\end{quote}\\begin{quote}y\\end{quote}\\begin{itemize}\\item z"
                    "\\end{itemize}}"}},
        // Left open there, which LaTeX rejects, it would close at the end a save writes for an outer one of its name:
        // the body is kept whole.
        SourceCase{
            "AnEnvironmentLeftOpenWithinFourOthersKeepsTheBodyWhole",
            "\n\\begin{quote}\\begin{quote}\\begin{quote}\\begin{quote}a\n\n\\begin{quote}x\n",
            {kPlain + "\\RAWTEX{69}{\\begin{quote}\\begin{quote}\\begin{quote}\\begin{quote}a\n\n\\begin{quote}x}"}},
        // The body ends where LaTeX ends it: an end of the document in verbatim text, or closing an example of a
        // whole file, is the body's own text.
        SourceCase{"TheBodyEndsPastVerbatimEndsAndExampleFiles",
                   "\\documentclass{article}\n\\begin{document}\nUntil now \\verb=\\end{document}= ran.\n\n"
                   "\\begin{verbatim}\n\\end{document}\n\\end{verbatim}\n"
                   "\\begin{lstlisting}\n\\begin{document}\nHi.\n\\end{document}\n\\end{lstlisting}\nAfter.\n"
                   "\\end{document}\n",
                   {kPlain + "Until now \\RAWTEX{21}{\\verb=\\end{document}=} ran.",
                    "<p type=\"texpara\" tag=\"verbatim\" >|\\VERBATIM{16}{\n\\end{document}\n}",
                    kPlain + "\\RAWTEX{71}{\\begin{lstlisting}\n\\begin{document}\nHi.\n\\end{document}\n"
                             "\\end{lstlisting}} After."}},
        // A file without a document environment of its own (a chapter of a larger one) is all body, also with an
        // example of a whole file in it.
        SourceCase{"AnExampleFileDoesNotOpenTheBody",
                   "Text \\verb|\\begin{document}|.\n\\begin{verbatim}\n\\begin{document}\n\\end{document}\n"
                   "\\end{verbatim}\nMore.\n",
                   {kPlain + "Text \\RAWTEX{23}{\\verb|\\begin{document}|}.",
                    "<p type=\"texpara\" tag=\"verbatim\" >|\\VERBATIM{33}{\n\\begin{document}\n\\end{document}\n}",
                    kPlain + "More."}},
        // A paragraph's end in the argument of a text command or a heading has no form in the objects' text, nor is
        // it saved as a blank: the text command is read as a group of the body, the heading kept as it stands.
        SourceCase{"AParagraphEndInATextCommandOrHeading",
                   "x \\emph{a\n\nb} y\n\n\\section{$c\n\n$$d$$}",
                   {kPlain + "x \\RAWTEX{6}{\\emph{}a", kPlain + "b\\RAWTEX{1}{}} y",
                    kPlain + "\\RAWTEX{19}{\\section{$c\n\n$$d$$}}"}}),
    SourceCaseName);

// A paragraph longer than a record goes on in further records, each within the limit, every word kept.
TEST_F(StyleFilterTest, LongParagraphsAreSplitBetweenPieces) {
    std::string latex;
    for (int i = 0; i < 9000; ++i)
        latex += "word" + std::to_string(i) + " ";
    const CFilterOutput output = Read(latex);
    ASSERT_GE(output.records.size(), 2u);
    ExpectRecordsRoundTrip(output);
    ExpectNoWordLost(latex, output, {});
    for (const std::string& record : output.records)
        EXPECT_NE(Body(record).front(), ' ');
}

// A piece longer than a record alone is kept as raw fields of its bytes, over as many records as it needs.
TEST_F(StyleFilterTest, APieceLongerThanARecordIsKeptAsRawFields) {
    const std::string inner(70000, 'q');
    const std::string latex = "\\begin{odd}" + inner + "\\end{odd}";
    const CFilterOutput output = Read(latex);
    ASSERT_GE(output.records.size(), 3u);
    ExpectRecordsRoundTrip(output);
    std::string kept;
    for (const std::string& record : output.records) {
        std::string body = Body(record);
        while (!body.empty()) {
            ASSERT_EQ(body.rfind("\\RAWTEX{", 0), 0u) << body.substr(0, 40);
            const size_t open = body.find("}{");
            // An empty field marks where the paragraph goes on in the next record.
            const std::string count = body.substr(8, open - 8);
            const size_t length = count.empty() ? 0 : std::stoul(count);
            kept += body.substr(open + 2, length);
            body = body.substr(open + 2 + length + 1);
        }
    }
    EXPECT_EQ(kept, latex);
}

} // namespace
