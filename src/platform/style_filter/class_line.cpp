/*
 * Finds where a document's class line ends, rewrites it in a plain form and compares two such
 * lines. ClassLineEnd only measures; PlainClassLine and SameClass both go through Parse, which
 * does not check the command, so they expect a line that starts with it. Comments and outer blanks
 * are gone before anything is written or compared.
 */
#include "class_line.h"

#include "latex_source.h"

#include <algorithm>
#include <vector>

using namespace latex_source;

namespace {

// Both accepted commands, "\documentclass" and "\documentstyle", are 14 bytes long, so one length
// serves for either.
constexpr size_t kCommandLength = 14;

// Past the blanks and comments from `at`.
size_t ArgumentStart(std::string_view source, size_t at) {
    while (at < source.size() && (IsBlank(source[at]) || source[at] == '%'))
        at = source[at] == '%' ? CommentEnd(source, at) : at + 1;
    return at;
}

struct CClassLine {
    std::string command;
    std::vector<std::string> options;
    std::string name;
};

// The text without its comments and the blanks at its edges.
std::string Plain(std::string_view text) {
    std::string plain;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '%') {
            at = CommentEnd(text, at);
        } else {
            // A control sequence is copied whole, so the percent sign of "\%" is not taken for the
            // start of a comment.
            const size_t next = text[at] == '\\' ? std::min(ControlSequenceEnd(text, at), text.size()) : at + 1;
            plain.append(text.substr(at, next - at));
            at = next;
        }
    }
    const size_t first = plain.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string()
                                      : plain.substr(first, plain.find_last_not_of(" \t\r\n") + 1 - first);
}

CClassLine Parse(std::string_view line) {
    CClassLine parsed;
    parsed.command = std::string(line.substr(0, kCommandLength));
    size_t at = ArgumentStart(line, kCommandLength);
    if (at < line.size() && line[at] == '[') {
        const size_t end = OptionEnd(line, at);
        // Comments go before the split, so a comma inside one separates nothing. An unclosed
        // bracket takes the rest of the line.
        const std::string options = Plain(line.substr(at + 1, (end == npos ? line.size() : end - 1) - at - 1));
        // Items are separated by commas outside braces; empty ones are none.
        int depth = 0;
        size_t from = 0;
        // The loop runs one step past the last character to close the final item. "a4paper,
        // ,geometry={x,y}" gives "a4paper" and "geometry={x,y}": the blank item is dropped, and
        // the inner comma is met at depth 1. A backslash skips the character after it, so "\{"
        // leaves the depth alone.
        for (size_t k = 0; k <= options.size(); ++k) {
            if (k < options.size() && options[k] == '\\') {
                ++k;
            } else if (k < options.size() && (options[k] == '{' || options[k] == '}')) {
                depth += options[k] == '{' ? 1 : -1;
            } else if (k == options.size() || (options[k] == ',' && depth == 0)) {
                std::string item = Plain(options.substr(from, std::min(k, options.size()) - from));
                if (!item.empty())
                    parsed.options.push_back(std::move(item));
                from = k + 1;
            }
        }
        at = end == npos ? line.size() : ArgumentStart(line, end);
    }
    if (at < line.size() && line[at] == '{') {
        const size_t end = GroupEnd(line, at);
        parsed.name = Plain(line.substr(at + 1, (end == npos ? line.size() : end - 1) - at - 1));
    }
    return parsed;
}

} // namespace

size_t ClassLineEnd(std::string_view source, size_t at) {
    const std::string_view command = source.substr(at, kCommandLength);
    if (command != "\\documentclass" && command != "\\documentstyle")
        return npos;
    size_t end = ArgumentStart(source, at + kCommandLength);
    if (end < source.size() && source[end] == '[') {
        end = OptionEnd(source, end);
        end = end == npos ? npos : ArgumentStart(source, end);
    }
    // The braced name is required: a longer command such as "\documentclassx{a}" passes the prefix
    // test above but stops here at the "x" and gives npos.
    return end != npos && end < source.size() && source[end] == '{' ? GroupEnd(source, end) : npos;
}

std::string PlainClassLine(std::string_view line) {
    const CClassLine parsed = Parse(line);
    std::string plain = parsed.command;
    // Without options no brackets are written, so "[]" and no bracket at all come out alike.
    for (size_t k = 0; k < parsed.options.size(); ++k)
        plain += (k == 0 ? "[" : ",") + parsed.options[k] + (k + 1 == parsed.options.size() ? "]" : "");
    return plain + "{" + parsed.name + "}";
}

bool SameClass(std::string_view a, std::string_view b) {
    CClassLine first = Parse(a), second = Parse(b);
    // Sorting makes the order irrelevant, but repeats still count: "a,a" differs from "a".
    std::sort(first.options.begin(), first.options.end());
    std::sort(second.options.begin(), second.options.end());
    return first.command == second.command && first.options == second.options && first.name == second.name;
}
