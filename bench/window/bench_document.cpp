/*
 * Builds LaTeX source by appending pieces to one string, with a small generator choosing words and
 * formulas. Both makers begin with a fresh Choices, so neither affects the other's text, and each
 * draw advances the state: adding, dropping or reordering a draw changes the choices after it. The
 * plain document goes through AppendSentence, while the math document draws formulas itself and
 * takes its displays by paragraph number.
 */
#include "bench_document.h"

#include <cstdint>
#include <iterator>

namespace {

const char* const kWords[] = {
    "the",      "measurement", "of",      "glyphs", "affine",   "spaces",    "transform", "with",      "each",
    "caret",    "lands",       "beside",  "a",      "boundary", "condition", "holds",     "whenever",  "the",
    "operator", "is",          "bounded", "and",    "its",      "kernel",    "remains",   "finite",    "under",
    "every",    "small",       "change",  "in",     "data",     "so",        "that",      "estimates", "follow"};
const char* const kFormulas[] = {"x^2 + y^2 = r^2",     "\\alpha + \\beta",  "f(x) = \\sum_{k=1}^{n} a_k x^k",
                                 "\\frac{a}{b}",        "e^{i\\pi} + 1 = 0", "\\sqrt{x_1 + x_2}",
                                 "\\int_0^1 f(t)\\,dt", "n \\geq 3"};
// A typeset page of this text holds about six paragraphs.
constexpr int kParagraphsPerPage = 6;
constexpr int kSentencesPerParagraph = 5;
constexpr int kPagesPerSection = 4;

// A fixed sequence of choices: the document is the same on every run.
class Choices {
public:
    // The result lies in 0 to bound - 1, so bound must not be zero. The state wraps modulo 2^32,
    // where the low bits repeat soonest; the shift drops the lowest eight.
    uint32_t Next(uint32_t bound) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state = 12345;
};

// Writes 12 to 21 words. With 12, the formula follows the word at index 6, ahead of the separator,
// so it never ends the sentence.
void AppendSentence(std::string& text, Choices& choices, bool withMath) {
    const uint32_t words = 12 + choices.Next(10);
    for (uint32_t w = 0; w < words; ++w) {
        std::string word = kWords[choices.Next(std::size(kWords))];
        // This relies on the words beginning with a lower-case ASCII letter.
        if (w == 0)
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        text += word;
        if (withMath && w == words / 2)
            text += std::string(" $") + kFormulas[choices.Next(std::size(kFormulas))] + "$";
        text += w + 1 < words ? " " : ". ";
    }
}

// The displays of the math document, in turn.
const char* const kDisplays[] = {
    "\\begin{equation}\n\\frac{x^2+y_k}{\\sqrt{z+1}} = \\sum_{k=1}^{n} a_k^2\n\\end{equation}\n",
    "\\[\n\\sum_{i=1}^{m}\\frac{1}{i^2} + \\int_0^1 x^{n} dx\n\\]\n",
    "\\begin{align}\na_{n+1} &= \\frac{a_n + b_n}{2} \\\\\nb_{n+1} &= \\sqrt{a_n b_n}\n\\end{align}\n",
};
// A typeset page of the math document holds about four paragraphs with their displays.
constexpr int kMathParagraphsPerPage = 4;
constexpr int kFormulasPerMathParagraph = 6;

} // namespace

std::string MakeMathBenchDocument(int pages) {
    std::string text = "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
    Choices choices;
    for (int p = 0; p < pages * kMathParagraphsPerPage; ++p) {
        text += "Let";
        for (int f = 0; f < kFormulasPerMathParagraph; ++f)
            text += std::string(f == 0 ? " $" : " and $") + kFormulas[choices.Next(std::size(kFormulas))] + "$";
        text += ".\n";
        text += kDisplays[p % std::size(kDisplays)];
        text += "\n";
    }
    text += "\\end{document}\n";
    return text;
}

std::string MakeBenchDocument(int pages) {
    std::string text = "\\documentclass{article}\n\\begin{document}\n";
    Choices choices;
    const int paragraphs = pages * kParagraphsPerPage;
    for (int p = 0; p < paragraphs; ++p) {
        // A section begins every 24 paragraphs: p = 0 opens Part 1 and p = 24 opens Part 2.
        if (p % (kParagraphsPerPage * kPagesPerSection) == 0)
            text += "\\section{Part " + std::to_string(p / (kParagraphsPerPage * kPagesPerSection) + 1) + "}\n";
        for (int s = 0; s < kSentencesPerParagraph; ++s)
            AppendSentence(text, choices, s % 2 == 1);
        // The last sentence left a trailing space; it becomes the line's end, and the newline
        // after it makes the blank line that ends a paragraph in LaTeX.
        text.back() = '\n';
        text += "\n";
    }
    text += "\\end{document}\n";
    return text;
}
