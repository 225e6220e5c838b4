/*
 * Compares a function typed as LaTeX with the engine function it is to stand for, working on views
 * of the two texts without changing them. The engine's argument list is cut out first, then the
 * pane's text is stripped of its math shifts and split into name and arguments. The first failure
 * sets the message and ends the check, so a bad name is reported before differing arguments.
 */
#include "dialogs/compute/definition_check.h"

#include <algorithm>
#include <cctype>

namespace {

// Argument texts this long or longer are not compared.
constexpr size_t kLongArguments = 128;
constexpr size_t kNameLength = 127;
// Has no backslash, but the cut removes everything up to the end of the mark, the backslash
// included.
constexpr std::string_view kFunctionMark = "func{";
constexpr std::string_view kLeft = "\\left(";
constexpr std::string_view kRight = "\\right)";

bool IsLetter(char c) {
    // The cast is needed because isalpha is undefined for negative values, which a plain char
    // above 127 can have.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A name typed in a function box: letters and digits, no digit first.
bool IsWordName(std::string_view name) {
    return !name.empty() && !IsDigit(name.front()) &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

// One letter, or a control word with at most one blank at its end.
bool IsSymbolName(std::string_view name) {
    if (name.size() == 1)
        return IsLetter(name.front());
    if (name.size() < 2 || name.front() != '\\')
        return false;
    std::string_view word = name.substr(1);
    if (word.back() == ' ')
        word.remove_suffix(1);
    return !word.empty() && std::all_of(word.begin(), word.end(), IsLetter);
}

// The arguments compared: blanks are the writer's layout, not part of the list.
std::string WithoutBlanks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept.push_back(c);
    return kept;
}

} // namespace

DefinitionCheck CheckDefinition(std::string_view paneLatex, std::string_view engineText) {
    DefinitionCheck check;
    std::string_view engineArguments;
    // An engine name without a parenthesis has no arguments, so the pane's function must have none
    // either.
    if (const size_t open = engineText.find('('); open != std::string_view::npos) {
        const size_t close = engineText.find(')', open + 1);
        if (close == std::string_view::npos) {
            check.message = MSG_ID_NOT_CLOSED;
            return check;
        }
        engineArguments = engineText.substr(open + 1, close - open - 1);
        if (engineArguments.size() >= kLongArguments)
            engineArguments = {};
    }
    std::string_view text = paneLatex;
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    // The closing math shift and the blanks before it end the math.
    if (!text.empty() && text.back() == '$')
        text.remove_suffix(1);
    // After both dollar signs and this loop, "$\alpha\left( t\right) $" has become "\alpha\left(
    // t\right)".
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const size_t mark = text.find(kFunctionMark);
    const bool wordName = mark != std::string_view::npos;
    if (wordName)
        text.remove_prefix(mark + kFunctionMark.size());
    const size_t left = text.find(kLeft);
    const size_t paren = text.find('(');
    // The plain search also hits the parenthesis inside "\left(", so the smaller position ends the
    // name: in "\alpha\left( t\right)" they are 6 and 11, and the name is the first 6 characters.
    // A missing one is npos, the largest value, and loses.
    const size_t end = std::min(left, paren);
    std::string_view name = text.substr(0, std::min(end, text.size()));
    // For "\func{name}(x)" the text is now "name}(x)", so the name still carries the closing
    // brace.
    if (wordName && !name.empty() && name.back() == '}')
        name.remove_suffix(1);
    if (!(wordName ? IsWordName(name) : IsSymbolName(name))) {
        check.message = MSG_ID_BAD_NAME;
        check.name = std::string(name.substr(0, kNameLength));
        return check;
    }
    std::string_view paneArguments;
    if (end != std::string_view::npos) {
        const size_t start = end == left ? left + kLeft.size() : paren + 1;
        // A plain parenthesis closes the list only if no "\right)" follows. In the example above
        // the list starts at 12 and closes at 14, leaving " t".
        size_t close = text.find(kRight, start);
        if (close == std::string_view::npos)
            close = text.find(')', start);
        if (close == std::string_view::npos) {
            check.message = MSG_ID_NOT_CLOSED;
            return check;
        }
        paneArguments = text.substr(start, close - start);
    }
    // Compared as text, so names and order count: "x, y" equals "x,y" but not "y,x".
    if (WithoutBlanks(paneArguments) != WithoutBlanks(engineArguments))
        check.message = MSG_ID_ARGUMENTS_DIFFER;
    return check;
}
