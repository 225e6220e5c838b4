#include "math_names.h"

#include <array>
#include <fstream>
#include <utility>

namespace {

// Each alias with the markup of what it typesets as. The symbols share their font slot and class with the one named
// (fontmath.ltx, amssymb.sty); "\\ne" is "\\not=" as "\\neq" is; "\\dotsb" and "\\dotsm" are "\\let" to "\\cdots";
// "\\iff", "\\implies" and "\\impliedby" are their arrow between thick spaces; "\\:" and "\\medspace" are the medium
// space of "\\>". The character words of the markup end in a blank, as the objects write them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kAliases = {{
    {"le", "\\leq "},
    {"ge", "\\geq "},
    {"ne", "\\neq "},
    {"to", "\\rightarrow "},
    {"gets", "\\leftarrow "},
    {"land", "\\wedge "},
    {"lor", "\\vee "},
    {"lnot", "\\neg "},
    {"owns", "\\ni "},
    {"lbrace", "\\{"},
    {"rbrace", "\\}"},
    {"vert", "|"},
    {"|", "\\Vert "},
    {"dotsb", "\\cdots "},
    {"dotsm", "\\cdots "},
    {"iff", "\\;\\Longleftrightarrow \\;"},
    {"implies", "\\;\\Longrightarrow \\;"},
    {"impliedby", "\\;\\Longleftarrow \\;"},
    {":", "\\>"},
    {"medspace", "\\>"},
    {"thickspace", "\\;"},
}};

} // namespace

bool CMathNames::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[1] != ' ')
            continue;
        const Kind kind = line[0] == 'c'   ? Kind::Character
                          : line[0] == 'a' ? Kind::Accent
                          : line[0] == 'o' ? Kind::Operator
                          : line[0] == '1' ? Kind::OneArgument
                          : line[0] == '2' ? Kind::TwoArguments
                                           : Kind::None;
        if (kind != Kind::None)
            m_names[line.substr(2)] = kind;
    }
    for (const auto& [alias, markup] : kAliases)
        m_names[std::string(alias)] = Kind::Alias;
    return true;
}

CMathNames::Kind CMathNames::KindOf(std::string_view name) const {
    const auto found = m_names.find(name);
    return found == m_names.end() ? Kind::None : found->second;
}

std::string_view CMathNames::AliasMarkup(std::string_view name) {
    for (const auto& [alias, markup] : kAliases) {
        if (alias == name)
            return markup;
    }
    return {};
}
