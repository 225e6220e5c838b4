/*
 * Rewrites printed answers by matching square brackets in the text: the solution form drops one
 * enclosing list, then sends the rest through the matrix form before adding braces.
 */
#include "maple_answer_printer.h"

#include <cctype>

namespace {

const std::string kMatrixHead = "matrix[";

// The position of the bracket that closes the one at `open`, or npos.
size_t ClosingBracket(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// Keeps a longer name such as mymatrix[ from being taken for the constructor.
bool StartsName(const std::string& text, size_t at) {
    if (at == 0)
        return true;
    const char before = text[at - 1];
    return !(std::isalnum(static_cast<unsigned char>(before)) || before == '_');
}

} // namespace

std::string MapleMatrixForm(const std::string& printed) {
    std::string text = printed;
    for (size_t at = text.find(kMatrixHead); at != std::string::npos; at = text.find(kMatrixHead, at + 1)) {
        if (!StartsName(text, at))
            continue;
        const size_t open = at + kMatrixHead.size() - 1;
        const size_t close = ClosingBracket(text, open);
        if (close == std::string::npos)
            break;
        // The later position goes first, since inserting at `open` would shift `close` by one.
        text.insert(close + 1, ")");
        text.insert(open, "(");
    }
    return text;
}

std::string MapleSolutionSet(const std::string& printed) {
    std::string inner = printed;
    // Only a pair enclosing the whole text is dropped: [[1],[2]] becomes [1],[2], while [1],[2]
    // stays, its first bracket closing at 2, not 6.
    if (inner.size() >= 2 && inner.front() == '[' && ClosingBracket(inner, 0) == inner.size() - 1)
        inner = inner.substr(1, inner.size() - 2);
    // Both an empty text and [] end here.
    if (inner.empty())
        return "NoSol";
    return "{" + MapleMatrixForm(inner) + "}";
}
