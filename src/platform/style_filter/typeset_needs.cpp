/*
 * Scans LaTeX source once from left to right and gathers, as bits of one integer, the extra runs
 * its control words ask for. Each name found is looked up in a fixed table and the bits of its
 * entry are or-ed in, so repeats change nothing and a text without a listed word gives 0.
 */
#include "typeset_needs.h"

#include <cctype>
#include <string>

namespace {

struct CNeed {
    std::string_view name;
    int need;
};

// The control words that ask for more than one formatter pass or for another program.
constexpr CNeed kNeeds[] = {
    {"bibliography", NEEDS_BIBTEX},
    {"makeindex", NEEDS_MAKEINDEX},
    {"printindex", NEEDS_MAKEINDEX},
    {"ref", NEEDS_THREE_PASSES},
    {"pageref", NEEDS_THREE_PASSES},
    {"eqref", NEEDS_THREE_PASSES},
    {"cite", NEEDS_THREE_PASSES},
    {"nocite", NEEDS_THREE_PASSES},
    {"tableofcontents", NEEDS_THREE_PASSES},
    {"listoffigures", NEEDS_THREE_PASSES},
    {"listoftables", NEEDS_THREE_PASSES},
};

} // namespace

int TypesetNeedsOf(std::string_view latex) {
    int needs = 0;
    for (size_t i = 0; i < latex.size(); ++i) {
        if (latex[i] == '%') {
            const size_t end = latex.find('\n', i);
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        if (latex[i] != '\\' || i + 1 >= latex.size())
            continue;
        size_t end = i + 1;
        while (end < latex.size() && std::isalpha(static_cast<unsigned char>(latex[end])))
            ++end;
        if (end == i + 1) {
            // A control symbol: "\%" and "\\" are no comment and no command.
            ++i;
            continue;
        }
        // The whole run of letters is compared, so "\reference" is no "\ref".
        const std::string_view name = latex.substr(i + 1, end - i - 1);
        for (const CNeed& candidate : kNeeds)
            if (candidate.name == name)
                needs |= candidate.need;
        // The loop's own increment then lands on the first character after the name.
        i = end - 1;
    }
    return needs;
}
