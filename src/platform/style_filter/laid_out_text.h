#pragma once

#include "latex_document.h"

#include <string>
#include <vector>

// A LaTeX file and where its body records stand in it: the head up to `bodyBegin` (past "\\begin{document}", 0 in a
// file without one), each record's text at its span with the gaps between them, and the tail after the last.
struct CLaidOutText {
    std::string text;
    size_t bodyBegin = 0;
    // What each record writes: its canonical header and its body.
    std::vector<std::string> records;
    std::vector<CSourceSpan> spans;
    // For a text that was read: where the pieces of each record's body stand in it (none for a record not read in
    // pieces), and the encoding its new text is written in.
    std::vector<std::vector<CPieceSpan>> pieces;
    std::string encoding;
};
