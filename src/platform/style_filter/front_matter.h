#pragma once

#include <string>
#include <string_view>
#include <vector>

// The commands of the preamble that are front-matter items: the item's kind (its tag is "f_N", N = kind - 100),
// the command word and the caption its record shows. Items of one command are its parts between "\and".
struct CFrontCommand {
    int kind;
    std::string_view command;
    const char* caption;
};

inline constexpr CFrontCommand kFrontCommands[] = {
    {101, "title", "Title"},     {102, "author", "Author"},         {103, "date", "Date"},
    {104, "address", "Address"}, {106, "keywords", "Keywords"},     {107, "subjclass", "Subject"},
    {108, "email", "Email"},     {109, "dedicatory", "Dedication"},
};

// The command of a kind or of a command word; null when there is none.
const CFrontCommand* FrontCommandOfKind(int kind);
const CFrontCommand* FrontCommandNamed(std::string_view command);

// Where front-matter commands stood among the other lines of the preamble: a comment line of ours with the number of
// items of each command taken there ("%tesvik-front 1,2"). The writer puts the commands back in its place.
inline constexpr std::string_view kFrontMark = "%tesvik-front ";

// The abstract's kind: the document's abstract environment, not a command.
enum : int { FRONT_ABSTRACT = 105 };

// An item of a kind that no command writes (one the user made) is kept on a comment line of ours:
// "%tesvik-front-item <kind>=<caption><tab><text>", caption and text escaped as slot texts (so neither holds a tab).
inline constexpr std::string_view kFrontItemComment = "%tesvik-front-item ";

// Whether items of the kind are kept on such lines: no command writes them and they are not the abstract.
bool IsItemLineKind(int kind);
std::string FrontItemLine(int kind, std::string_view caption, std::string_view text);
// The kind, caption and text of an item line; false when the line is not one, or one of a kind not kept so.
bool ParseFrontItemLine(std::string_view line, int& kind, std::string& caption, std::string& text);

std::string FrontMarkLine(const std::vector<size_t>& itemCounts);
// The counts of a mark line; false when the line is not one.
bool ParseFrontMark(std::string_view line, std::vector<size_t>& itemCounts);
