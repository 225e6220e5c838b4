/*
 * Writes the comment lines that keep front-matter details in a file, and reads them back. Each
 * writer has a parser that drops the line ending, checks the form strictly and answers false for
 * other lines. The command table decides which kinds may stand on an item line, so an item has one
 * written form only.
 */
#include "front_matter.h"

#include "latex_source.h"
#include "slot_comment.h"

const CFrontCommand* FrontCommandOfKind(int kind) {
    for (const CFrontCommand& command : kFrontCommands) {
        if (command.kind == kind)
            return &command;
    }
    return nullptr;
}

const CFrontCommand* FrontCommandNamed(std::string_view name) {
    for (const CFrontCommand& command : kFrontCommands) {
        if (command.command == name)
            return &command;
    }
    return nullptr;
}

std::string FrontMarkLine(const std::vector<size_t>& itemCounts) {
    std::string line(kFrontMark);
    // The counts 1 and 2 give "1,2" after the mark. An empty list gives the mark alone, which
    // ParseFrontMark refuses.
    for (size_t i = 0; i < itemCounts.size(); ++i)
        line += (i ? "," : "") + std::to_string(itemCounts[i]);
    return line + "\n";
}

bool ParseFrontMark(std::string_view line, std::vector<size_t>& itemCounts) {
    itemCounts.clear();
    if (line.substr(0, kFrontMark.size()) != kFrontMark)
        return false;
    line.remove_prefix(kFrontMark.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    size_t count = 0;
    bool digits = false;
    for (const char c : line) {
        // The limit is tested before the digit is added: 999 may still grow to 9999, but a further
        // digit ends in the refusal below.
        if (latex_source::IsDigit(c) && count < 1000) {
            count = count * 10 + static_cast<size_t>(c - '0');
            digits = true;
        } else if (c == ',' && digits) {
            itemCounts.push_back(count);
            count = 0;
            digits = false;
        } else {
            return false;
        }
    }
    // Refuses a mark without counts and one ending in a comma, such as "1,". The counts read so
    // far stay in the list, so it means nothing after a false.
    if (!digits)
        return false;
    itemCounts.push_back(count);
    return true;
}

bool IsItemLineKind(int kind) {
    return kind != FRONT_ABSTRACT && !FrontCommandOfKind(kind);
}

std::string FrontItemLine(int kind, std::string_view caption, std::string_view text) {
    return std::string(kFrontItemComment) + std::to_string(kind) + "=" + EscapeSlotText(caption) + "\t" +
           EscapeSlotText(text) + "\n";
}

bool ParseFrontItemLine(std::string_view line, int& kind, std::string& caption, std::string& text) {
    if (line.substr(0, kFrontItemComment.size()) != kFrontItemComment)
        return false;
    line.remove_prefix(kFrontItemComment.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const size_t equals = line.find('=');
    const size_t tab = line.find('\t');
    // A missing "=" gives npos, which the test against 4 also catches. The kind thus has one to
    // four digits, and the first tab must follow the "=".
    if (equals == 0 || equals > 4 || tab == std::string_view::npos || tab < equals)
        return false;
    kind = 0;
    for (size_t i = 0; i < equals; ++i) {
        if (!latex_source::IsDigit(line[i]))
            return false;
        kind = kind * 10 + (line[i] - '0');
    }
    // An item line of kind 102 is refused, because \author writes that kind.
    if (!IsItemLineKind(kind))
        return false;
    caption = UnescapeSlotText(line.substr(equals + 1, tab - equals - 1));
    text = UnescapeSlotText(line.substr(tab + 1));
    return true;
}
