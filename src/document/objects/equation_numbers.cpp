/*
 * Works out which line's record supplies the number shown beside each line of a display, then
 * counts the automatic numbers taken by running the same rule, so the two results agree.
 */
#include "document/objects/equation_numbers.h"

#include <algorithm>

namespace {

constexpr int LAST_NUMBERED_TYPE = 5;
constexpr int MULTLINE_TYPE = 5;

} // namespace

std::vector<int> DisplayNumberSources(int type, const std::vector<uint16_t>& numberings) {
    const int lines = static_cast<int>(numberings.size());
    std::vector<int> sources(numberings.size(), -1);
    // An unnumbered type keeps -1 throughout; the empty test also protects sources.back() below.
    if (type < 0 || type > LAST_NUMBERED_TYPE || lines == 0)
        return sources;
    if (type != MULTLINE_TYPE) {
        for (int n = 0; n < lines; ++n)
            sources[static_cast<size_t>(n)] = numberings[static_cast<size_t>(n)] == LINE_NUMBER_NONE ? -1 : n;
        return sources;
    }
    const auto tagged = std::find_if(numberings.begin(), numberings.end(),
                                     [](uint16_t numbering) { return numbering >= LINE_NUMBER_TAG; });
    const bool unnumbered = std::find(numberings.begin(), numberings.end(), LINE_NUMBER_NONE) != numberings.end();
    // For a multline, numberings {1, 2, 0} give {-1, -1, 1}, {1, 0} gives no number, and {1, 1}
    // gives {-1, 1}.
    if (tagged != numberings.end())
        sources.back() = static_cast<int>(tagged - numberings.begin());
    else if (!unnumbered)
        sources.back() = lines - 1;
    return sources;
}

int CountDisplayAutoNumbers(int type, const std::vector<uint16_t>& numberings) {
    int count = 0;
    // Counting sources, not records, makes a multline of {1, 1} take one number.
    for (const int source : DisplayNumberSources(type, numberings))
        count += source >= 0 && numberings[static_cast<size_t>(source)] == LINE_NUMBER_AUTO ? 1 : 0;
    return count;
}
