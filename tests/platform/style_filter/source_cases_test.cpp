#include "source_case.h"

#include <vector>

namespace {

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
        SourceCase{"Utf8TextIsCharacters", "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac",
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
