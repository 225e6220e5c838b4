/*
 * Runs small LaTeX sources through the style filter and compares what comes back with literal
 * expectations, in two parameterized suites. The first passes bare fragments to Read and checks
 * the keys and form fields listed for each record. The second wraps a preamble and a body into a
 * whole document and checks the definitions found and the exact record strings. Both also pass the
 * output to ExpectRecordsRoundTrip. The cases share no state, so one can be added or removed
 * without touching the others.
 */
#include "filter_fixture.h"

#include <string>
#include <vector>

namespace {

// The key entries and input-field texts each record hands out: what the document registers for it.
struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters and digits, as GoogleTest demands.
    const char* name;
    std::string latex;
    // One inner list per record, in record order, so a record without a key still needs its empty
    // list: two items with only the first labelled give {"7 i1"}, {}. Each entry is the number 7,
    // a space and the label's text; \ref, \cite and the like add none.
    std::vector<std::vector<std::string>> keys;
    // Same shape as keys. An entry is the text between the braces of \FORMFIELD, without the
    // command. {{}} means one record with no field, which is not the same as {}, no records at
    // all.
    std::vector<std::vector<std::string>> fields;
};

class RecordKeys : public StyleFilterTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RecordKeys, AreHandedOutWithTheirRecords) {
    const KeyCase& key = GetParam();
    const CFilterOutput output = Read(key.latex);
    ExpectRecordsRoundTrip(output);
    // Comparing the nested lists also checks the number of records: an align of three lines is one
    // record with two keys, its unlabelled middle line adding nothing. The records are printed on
    // failure because the case itself doesn't state them.
    EXPECT_EQ(output.keys, key.keys) << ::testing::PrintToString(output.records);
    EXPECT_EQ(output.fields, key.fields) << ::testing::PrintToString(output.records);
}

// The closing lambda replaces GoogleTest's numeric suffixes with the case names, giving for
// example Sources/RecordKeys.AreHandedOutWithTheirRecords/FormFields.
INSTANTIATE_TEST_SUITE_P(
    Sources, RecordKeys,
    ::testing::Values(
        KeyCase{"LabelsInTextOnly",
                "A\\label{a} \\ref{a} \\eqref{a} \\pageref{a} \\cite[p.~2]{b} \\nocite{c}.\n\nB\\label{d}\\label{e}",
                {{"7 a"}, {"7 d", "7 e"}},
                {{}, {}}},
        KeyCase{"ItemsAndTheorems",
                "\\begin{enumerate}\n\\item\\label{i1} One\n\\item Two\n\\end{enumerate}\n"
                "\\begin{theorem}[T]\\label{t}X\\end{theorem}",
                {{"7 i1"}, {}, {"7 t"}},
                {{}, {}, {}}},
        KeyCase{"DisplayLinesInOrder",
                "\\begin{align}\na&=b\\label{l1} \\\\\nc&=d \\\\\ne&=f\\label{l3}\n\\end{align}",
                {{"7 l1", "7 l3"}},
                {{}}},
        // What raw and verbatim fields hold is the user's text: no key is taken from it.
        KeyCase{"NotInsideRawOrVerbatimText",
                "\\foo{\\label{raw}} \\verb|\\label{v}|\n\n\\begin{verbatim}\n\\label{w}\n\\end{verbatim}",
                {{}, {}},
                {{}, {}}},
        KeyCase{"FormFields",
                "Tick \\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\" CHECKED>} or "
                "\\FORMFIELD{<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">}.",
                {{}},
                {{"<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\" CHECKED>",
                  "<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">"}}},
        // A field whose text is not plain is kept raw, and no field is handed out for it.
        KeyCase{"AFormFieldThatIsNotPlainStaysRaw", "\\FORMFIELD{<INPUT NAME=\\x>}", {{}}, {{}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The environments a preamble defines: their definitions with kinds and texts, and the records of their
// environments.
struct DefinitionCase {
    const char* name;
    // Must end with a newline, since \begin{document} is appended directly. The first case ends in
    // a % comment, which would otherwise swallow that command.
    std::string preamble;
    std::string body;
    // In preamble order: name, source text, kind. The text is kept verbatim, with inner line
    // breaks and comments, but a comment after the definition is left out and a commented-out
    // \newtheorem gives no entry. The kind depends on the code as well as the command:
    // \newenvironment gives 3 for \begin{center}, 5 for \begin{enumerate} and 6 for \verbatim.
    std::vector<CFilterOutput::Definition> definitions;
    // The three leading digits give the offset where the text starts, counting themselves: for
    // lem, 3 digits plus 28 characters of tag make 031, and the longer name conj makes 032. A
    // changed name or attribute therefore changes the digits too. In the verbatim case the 9
    // counts the held characters: two newlines, two spaces and the five of "x & y".
    std::vector<std::string> records;
};

class PreambleDefinitions : public StyleFilterTest, public ::testing::WithParamInterface<DefinitionCase> {};

TEST_P(PreambleDefinitions, GiveDefinitionsAndTags) {
    const DefinitionCase& definition = GetParam();
    const CFilterOutput output = Read("\\documentclass{article}\n" + definition.preamble + "\\begin{document}\n" +
                                      definition.body + "\n\\end{document}\n");
    // Masking leaves the other flags out of the check, so a case fails here only when the
    // definitions flag is missing.
    EXPECT_EQ(output.flags & STYLE_FILTER_HAS_DEFINITIONS, STYLE_FILTER_HAS_DEFINITIONS);
    EXPECT_EQ(output.definitions, definition.definitions);
    EXPECT_EQ(output.records, definition.records);
    ExpectRecordsRoundTrip(output);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PreambleDefinitions,
    ::testing::Values(DefinitionCase{"TheoremsSharingACounterAndStarred",
                                     "\\newtheorem{thm}{Theorem}[section]\\newtheorem{lem}[thm]{Lemma}\n"
                                     "\\newtheorem*{conj}{Conjecture} % \\newtheorem{no}{No}\n",
                                     "\\begin{lem}A\\end{lem}\n\\begin{conj}B\\end{conj}",
                                     {{"thm", "\\newtheorem{thm}{Theorem}[section]", 1},
                                      {"lem", "\\newtheorem{lem}[thm]{Lemma}", 1},
                                      {"conj", "\\newtheorem*{conj}{Conjecture}", 1}},
                                     {"031<p type=\"texpara\" et=\"lem\" >A", "032<p type=\"texpara\" et=\"conj\" >B"}},
                      DefinitionCase{"AnEnvironmentOverSeveralLines",
                                     "\\newenvironment{note}[1][Note]{%\n  \\par\\textbf{#1}}{\\par}\n",
                                     "\\begin{note}\nTake care.\n\\end{note}",
                                     {{"note", "\\newenvironment{note}[1][Note]{%\n  \\par\\textbf{#1}}{\\par}", 3}},
                                     {"032<p type=\"texpara\" et=\"note\" >Take care."}},
                      // A comment may stand between the name and the code, as between any two arguments.
                      DefinitionCase{"AnEnvironmentWithACommentAfterItsName",
                                     "\\newenvironment{centred}% centred text\n  {\\begin{center}}{\\end{center}}\n",
                                     "\\begin{centred}\nThe map $x$.\n\\end{centred}",
                                     {{"centred", "\\newenvironment{centred}% centred text\n  {\\begin{center}}{\\end{center}}", 3}},
                                     {"035<p type=\"texpara\" et=\"centred\" >The map $x$."}},
                      DefinitionCase{"ListEnvironments",
                                     "\\newenvironment{steps}{\\begin{enumerate}}{\\end{enumerate}}\n"
                                     "\\newlist{checks}{itemize}{2}\n",
                                     "\\begin{steps}\\item One\\end{steps}\n\\begin{checks}\\item Two\\end{checks}",
                                     {{"steps", "\\newenvironment{steps}{\\begin{enumerate}}{\\end{enumerate}}", 5},
                                      {"checks", "\\newlist{checks}{itemize}{2}", 4}},
                                     {"033<p type=\"texpara\" et=\"steps\" >\\QIT{\\QLD{}}One",
                                      "034<p type=\"texpara\" et=\"checks\" >\\QIT{\\QLD{}}Two"}},
                      DefinitionCase{"VerbatimEnvironments",
                                     "\\DefineVerbatimEnvironment{code}{Verbatim}{fontsize=\\small}\n"
                                     "\\newenvironment{raw}{\\verbatim}{\\endverbatim}\n",
                                     "\\begin{code}\n  x & y\n\\end{code}",
                                     {{"code", "\\DefineVerbatimEnvironment{code}{Verbatim}{fontsize=\\small}", 6},
                                      {"raw", "\\newenvironment{raw}{\\verbatim}{\\endverbatim}", 6}},
                                     {"033<p type=\"texpara\" tag=\"code\" >\\VERBATIM{9}{\n  x & y\n}"}}),
    [](const ::testing::TestParamInfo<DefinitionCase>& info) { return info.param.name; });

} // namespace
