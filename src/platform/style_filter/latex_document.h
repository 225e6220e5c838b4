#pragma once

#include "body_builder.h"
#include "math_markup.h"
#include "preamble_definitions.h"
#include "style_tags.h"

#include <string>
#include <string_view>
#include <vector>

// The UTF-8 encoding of the byte-order mark.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One item of the front matter: its kind (the tag "f_N" takes N = kind - 100), caption and text in the objects'
// markup, "\\" separating its lines.
struct CFrontItem {
    int kind = 0;
    std::string caption;
    std::string text;
};

// Where a record's text stands in the source: from the start of what it was read from to the end.
struct CSourceSpan {
    size_t begin = 0;
    size_t end = 0;
};

// One piece of a record's body (a word, a blank, a formula, a command, raw bytes): where its markup ends in the body,
// and where it was read from; a piece read from nothing stands empty where the one before it ended.
struct CPieceSpan {
    size_t markupEnd = 0;
    CSourceSpan source;
};

// What reading a LaTeX file gives: the paragraph records of "MAIN" in order, the front matter, and the parts of the
// preamble block.
struct CLatexDocument {
    std::vector<std::string> records;
    // Where each record's text stands; a record read from nothing stands empty where the one before it ended.
    std::vector<CSourceSpan> spans;
    // The pieces of each record's body, in order; none for a record not read in pieces.
    std::vector<std::vector<CPieceSpan>> pieces;
    // Where the body begins: past "\\begin{document}", past the byte-order mark in a file without one.
    size_t bodyBegin = 0;
    // The byte-order mark that opens the file, empty when none does.
    std::string byteOrderMark;
    std::vector<CFrontItem> front;
    std::string classLine;
    bool documentClass = false;
    std::string packages;
    // The preamble's lines that are neither the class line nor package lines, in order, byte for byte.
    std::string otherLines;
    // What follows the end of the document.
    std::string trailer;
    // "utf-8" or "latin-1" for a file with bytes outside ASCII (kept as they are), empty for an ASCII file: the
    // encoding new text is written in.
    std::string encoding;
    // Slots written by the program itself as comment lines of the preamble.
    std::vector<std::pair<int, std::string>> slots;
    std::vector<CDefinition> definitions;
    // The preamble holds the frames' definitions of ours (dropped, as they are written again when needed).
    bool framesBlock = false;
};

// Reads LaTeX source into records with the tags of a style and the character words of the objects' math; the
// pictures it includes are looked for in `folder`, the document's (none when empty).
CLatexDocument ReadLatexDocument(std::string_view source, const CStyleTags& tags, const CMathNames& names,
                                 size_t recordLimit, std::string_view folder = {});

// From `from`: where "\\begin{document}" or "\\end{document}" (`command` "begin" or "end") stands, outside comments
// and verbatim text (a "\\verb" up to its delimiter or its line's end, the verbatim environments of the tags), npos
// when it does not. In a document LaTeX accepts, no other environment is open there either: every environment that
// closes is stepped over whole, and with it an example of a whole file in an environment that shows it as it is
// written, whatever that environment's name. Where an environment left open closes only past it, the first one
// outside comments and verbatim text is taken.
size_t DocumentBound(std::string_view source, size_t from, std::string_view command, const CStyleTags& tags);

// Whether a "\\usepackage" or "\\RequirePackage" of the preamble outside comments loads the package `name`, on a
// line the preamble keeps as it stands too (one with a version after it, or several packages apart by blanks).
bool PreambleLoads(std::string_view preamble, std::string_view name);
