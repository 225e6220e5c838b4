#pragma once

#include <string>

// A LaTeX article of about `pages` typeset pages: sections of text paragraphs in which every few sentences carry a
// piece of inline math. The same text every time.
std::string MakeBenchDocument(int pages);
// A LaTeX article of about `pages` pages that is mathematics throughout: short paragraphs of inline formulas with
// scripts, fractions, roots and sums, each followed by a display (an equation, a sum with limits, or an align of
// two numbered lines). The same text every time.
std::string MakeMathBenchDocument(int pages);
