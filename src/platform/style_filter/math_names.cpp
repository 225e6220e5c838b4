#include "math_names.h"

#include <array>
#include <fstream>
#include <string>
#include <utility>

namespace {

// Each alias with the markup of what it typesets as. The symbols share their font slot and class with the one named
// (fontmath.ltx, amssymb.sty); "\\ne" is "\\not=" as "\\neq" is; "\\dotsb" and "\\dotsm" are "\\let" to "\\cdots";
// "\\iff", "\\implies" and "\\impliedby" are their arrow between thick spaces; "\\:" and "\\medspace" are the medium
// space of "\\>"; "\\backslash", an ASCII character, is its own word, which the data file leaves out with the other
// ASCII ones; amssymb's "\\restriction", "\\Doteq", "\\doublecup", "\\doublecap", "\\llless" and "\\gggtr" are "\\let"
// to the symbol they write. The character words of the markup end in a blank, as the objects write them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kAliases = {{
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
    {"backslash", "\\backslash "},
    {"restriction", "\\upharpoonright "},
    {"Doteq", "\\doteqdot "},
    {"doublecup", "\\Cup "},
    {"doublecap", "\\Cap "},
    {"llless", "\\lll "},
    {"gggtr", "\\ggg "},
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
        std::string name = line.substr(2);
        if (kind == Kind::Accent || kind == Kind::Character) {
            const size_t blank = name.find(' ');
            if (blank == std::string::npos)
                continue;
            const auto code = static_cast<char16_t>(std::stoul(name.substr(blank + 1)));
            name.resize(blank);
            if (kind == Kind::Accent)
                m_marks[name] = code;
            else
                m_characterWords[code] = name;
        }
        if (kind != Kind::None)
            m_names[name] = kind;
    }
    for (const auto& [alias, markup] : kAliases)
        m_names[std::string(alias)] = Kind::Alias;
    return true;
}

CMathNames::Kind CMathNames::KindOf(std::string_view name) const {
    const auto found = m_names.find(name);
    return found == m_names.end() ? Kind::None : found->second;
}

char16_t CMathNames::MarkOf(std::string_view name) const {
    const auto found = m_marks.find(name);
    return found == m_marks.end() || KindOf(name) != Kind::Accent ? 0 : found->second;
}

std::string_view CMathNames::WordOf(char32_t code) const {
    const auto found = code <= 0xFFFF ? m_characterWords.find(static_cast<char16_t>(code)) : m_characterWords.end();
    return found == m_characterWords.end() || !Has(found->second) ? std::string_view() : found->second;
}

std::string_view CMathNames::AccentCommand(char16_t mark) {
    // The math accents over a letter that has a precomposed form, by the keyword catalogue's names.
    static constexpr std::array<std::pair<char16_t, std::string_view>, 10> commands = {{
        {0x0300, "grave"},
        {0x0301, "acute"},
        {0x0302, "hat"},
        {0x0303, "tilde"},
        {0x0304, "bar"},
        {0x0306, "breve"},
        {0x0307, "dot"},
        {0x0308, "ddot"},
        {0x030A, "mathring"},
        {0x030C, "check"},
    }};
    for (const auto& [code, command] : commands) {
        if (code == mark)
            return command;
    }
    return {};
}

std::string_view CMathNames::AliasMarkup(std::string_view name) {
    for (const auto& [alias, markup] : kAliases) {
        if (alias == name)
            return markup;
    }
    return {};
}
