#pragma once

#include <string>

// A LaTeX article of about `pages` typeset pages: sections of text paragraphs in which every few sentences carry a
// piece of inline math. The same text every time.
std::string MakeBenchDocument(int pages);
