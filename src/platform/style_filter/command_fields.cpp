#include "command_fields.h"

#include <string>

namespace command_fields {

namespace {

constexpr std::string_view kParagraphCommand = "\\PARA{";
constexpr size_t kHeaderDigits = 3;

// Past the "]" that closes the "[" at `at`, outside groups; npos when none does.
size_t BracketEnd(std::string_view text, size_t at, GroupEndFunction groupEnd) {
    for (size_t i = at + 1; i < text.size();) {
        const char c = text[i];
        if (c == ']')
            return i + 1;
        if (c == '{') {
            i = groupEnd(text, i);
            if (i == std::string_view::npos)
                return i;
        } else {
            i += c == '\\' ? 2 : 1;
        }
    }
    return std::string_view::npos;
}

// Text kept byte for byte both in the file and in the markup: nothing in it that either reads otherwise.
bool IsKeptText(std::string_view text) {
    return text.find_first_of("\\{}%$\r") == std::string_view::npos;
}

// A "{...}" at `at` whose inside is kept text: the group with its braces, `at` past it.
bool TakeKeptGroup(std::string_view text, size_t& at, GroupEndFunction groupEnd, std::string_view& group) {
    if (at >= text.size() || text[at] != '{')
        return false;
    const size_t end = groupEnd(text, at);
    if (end == std::string_view::npos || !IsKeptText(text.substr(at + 1, end - at - 2)))
        return false;
    group = text.substr(at, end - at);
    at = end;
    return true;
}

// The number of a numbered field as the field writes it: "[n]" with n a non-zero integer without leading zeros.
bool IsWrittenNumber(std::string_view head) {
    if (head.size() < 3 || head.size() > 13 || head.front() != '[' || head.back() != ']')
        return false;
    std::string_view digits = head.substr(1, head.size() - 2);
    if (digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const long long value = std::stoll(std::string(head.substr(1, head.size() - 2)));
    return value >= -2147483648LL && value <= 2147483647LL;
}

// The paragraph commands that fill `content` whole, each with a header of its own.
bool ParseParagraphs(std::string_view content, GroupEndFunction groupEnd,
                     std::vector<CFieldParagraphParts>& paragraphs) {
    for (size_t at = 0; at < content.size();) {
        if (content.compare(at, kParagraphCommand.size(), kParagraphCommand) != 0)
            return false;
        const size_t open = at + kParagraphCommand.size() - 1;
        const size_t end = groupEnd(content, open);
        if (end == std::string_view::npos)
            return false;
        const std::string_view inside = content.substr(open + 1, end - open - 2);
        if (inside.size() < kHeaderDigits ||
            inside.substr(0, kHeaderDigits).find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        const size_t length = static_cast<size_t>(std::stoi(std::string(inside.substr(0, kHeaderDigits))));
        // The objects take a header that ends with the record's opening tag; any other reads back otherwise.
        if (length <= kHeaderDigits || length > inside.size() || inside[length - 1] != '>' ||
            !IsKeptText(inside.substr(0, length)))
            return false;
        paragraphs.push_back({inside.substr(0, length), inside.substr(length)});
        at = end;
    }
    return true;
}

} // namespace

bool IsFieldName(std::string_view name) {
    return name == "NUMBEREDFIELD" || name == "TEXTFIELD" || name == "COMMANDFIELD";
}

bool ParseField(std::string_view text, size_t at, std::string_view name, GroupEndFunction groupEnd,
                CCommandFieldParts& parts) {
    parts = {};
    if (at < text.size() && text[at] == '[') {
        const size_t close = BracketEnd(text, at, groupEnd);
        if (close == std::string_view::npos)
            return false;
        const std::string_view bracketed = text.substr(at, close - at);
        if (name == "NUMBEREDFIELD" && !IsWrittenNumber(bracketed))
            return false;
        if (name == "TEXTFIELD" && (!IsKeptText(bracketed) || bracketed.find('\n') != std::string_view::npos))
            return false;
        if (name == "COMMANDFIELD") {
            parts.hasFace = true;
            parts.face = bracketed.substr(1, bracketed.size() - 2);
        } else {
            parts.head = bracketed;
        }
        at = close;
    }
    if (name != "TEXTFIELD" && !TakeKeptGroup(text, at, groupEnd, parts.caption))
        return false;
    if (at >= text.size() || text[at] != '{')
        return false;
    const size_t end = groupEnd(text, at);
    if (end == std::string_view::npos ||
        !ParseParagraphs(text.substr(at + 1, end - at - 2), groupEnd, parts.paragraphs))
        return false;
    parts.end = end;
    return true;
}

} // namespace command_fields
