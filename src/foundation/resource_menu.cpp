/*
 * Turns the indented text form of a menu into a tree of items in one pass over the lines. A stack
 * of pointers holds the item list open at each depth: the indentation picks the list a line is
 * appended to, and a popup pushes its own list for the lines below it. The first bad line stops
 * the parse, and the items read before it stay in the output.
 */
#include "foundation/resource_menu.h"

#include "foundation/constant_name.h"

#include <string>

namespace {

const int kIndentStep = 4;

bool Fail(int line, const char* what, CCharString& error) {
    error = ("line " + std::to_string(line) + ": " + what).c_str();
    return false;
}

// The text with "\t" made a tab; false for another escape.
bool UnescapeMenuText(const std::string& raw, CCharString& text) {
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            value += raw[i];
            continue;
        }
        // A backslash at the very end gives 0 here, which no branch accepts, so it is refused like
        // an unknown escape.
        const char next = i + 1 < raw.size() ? raw[++i] : 0;
        if (next == 't')
            value += '\t';
        else if (next == '\\')
            value += '\\';
        else
            return false;
    }
    text = CCharString(value.data(), static_cast<int>(value.size()));
    return true;
}

} // namespace

bool ParseResourceMenu(const CByteBuffer& text, std::vector<CResourceMenuItem>& items, CCharString& error) {
    items.clear();
    const std::string all(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
    // The popups open at each depth: the list that a line of that depth goes into.
    std::vector<std::vector<CResourceMenuItem>*> open{&items};
    size_t start = 0;
    for (int number = 1; start <= all.size(); ++number) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#')
            continue;
        if (indent % kIndentStep != 0)
            return Fail(number, "indentation is not a multiple of four blanks", error);
        const size_t depth = indent / kIndentStep;
        // Depth 2 needs three open lists: the top level and two popups. Commands and separators
        // push none, so nothing can be indented below them.
        if (depth >= open.size())
            return Fail(number, "indented deeper than a popup above it", error);
        // Closes the deeper popups. This must come before the push_back below, which may move this
        // list's items and leave pointers to their child lists dangling.
        open.resize(depth + 1);
        std::vector<CResourceMenuItem>& into = *open[depth];
        CResourceMenuItem item;
        const std::string body = line.substr(indent);
        const size_t tab = body.find('\t');
        if (body == "-") {
            item.m_separator = true;
        } else if (tab == std::string::npos) {
            if (!UnescapeMenuText(body, item.m_text))
                return Fail(number, "unknown escape (use \\t or \\\\)", error);
        } else {
            // The command id, and the name the code knows the command by after a second tab.
            std::string id = body.substr(tab + 1);
            if (const size_t nameTab = id.find('\t'); nameTab != std::string::npos) {
                const std::string name = id.substr(nameTab + 1);
                if (!IsConstantName(name))
                    return Fail(number, "expected a name of capitals, digits and \"_\" after the command id", error);
                id.resize(nameTab);
            }
            // The length and digit tests run first, so stoul neither throws nor overflows: "70000"
            // passes them and fails on the range, "123456" already fails on its length.
            if (id.empty() || id.size() > 5 || id.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(id) == 0 || std::stoul(id) > 65535)
                return Fail(number, "expected a command id (1-65535) after the tab", error);
            item.m_command = static_cast<unsigned>(std::stoul(id));
            if (!UnescapeMenuText(body.substr(0, tab), item.m_text))
                return Fail(number, "unknown escape (use \\t or \\\\)", error);
        }
        const bool popup = !item.m_separator && tab == std::string::npos;
        into.push_back(std::move(item));
        if (popup)
            open.push_back(&into.back().m_items);
    }
    return true;
}
