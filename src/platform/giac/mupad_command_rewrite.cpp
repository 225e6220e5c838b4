/*
 * Turns MuPAD command text into text for Giac in one pass from left to right, after a leading
 * delete statement has become a purge call. Quoted strings are copied unchanged, names are joined
 * across :: and looked up in the rename table, and other characters pass through.
 */
#include "mupad_command_rewrite.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRenamed = {{
    {"testtype", "vmrtesttype"},
    {"bool", "evalb"},
    {"log", "vmrlog"},
    {"fread", "read"},
    {"Left", "-1"},
    {"Right", "1"},
}};

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The name at `at`, with "::" between its parts turned into "_"; `at` moves past it.
std::string TakeName(const std::string& text, size_t& at) {
    std::string name;
    for (;;) {
        while (at < text.size() && IsNamePart(text[at]))
            name += text[at++];
        // The :: is joined only when a name follows, so a::b gives a_b while a trailing :: stays
        // in the text.
        if (text.compare(at, 2, "::") != 0 || at + 2 >= text.size() || !IsNameStart(text[at + 2]))
            return name;
        name += '_';
        at += 2;
    }
}

// Giac's MuPAD mode has no "delete" statement: "delete a, b" becomes purge(a, b).
std::string UnassignStatement(const std::string& text) {
    constexpr std::string_view kDelete = "delete ";
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (text.compare(start, kDelete.size(), kDelete) != 0)
        return text;
    std::string names = text.substr(start + kDelete.size());
    size_t end = names.find_last_not_of(" \t\r\n;:");
    // Taken before names is cut down. For "delete a, b;" the ending is the semicolon, which stays
    // outside the call: "purge(a, b);".
    const std::string ending = end == std::string::npos ? names : names.substr(end + 1);
    names = end == std::string::npos ? std::string() : names.substr(0, end + 1);
    return text.substr(0, start) + "purge(" + names + ")" + ending;
}

} // namespace

std::string RewriteMupadCommand(const std::string& command) {
    const std::string text = UnassignStatement(command);
    std::string out;
    out.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            // A string runs to the next quote that no backslash escapes.
            const size_t start = at++;
            while (at < text.size() && text[at] != '"')
                at += text[at] == '\\' ? 2 : 1;
            // A backslash as the last character pushes the position past the text, and an unclosed
            // string runs to its end; both are clamped here.
            at = at < text.size() ? at + 1 : text.size();
            out.append(text, start, at - start);
        } else if (IsNameStart(c) && (at == 0 || !IsNamePart(text[at - 1]))) {
            std::string name = TakeName(text, at);
            // The joined name is compared whole, so logistic and a::log, by now a_log, are left
            // alone.
            for (const auto& [from, to] : kRenamed)
                if (name == from) {
                    name = to;
                    break;
                }
            out += name;
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}
