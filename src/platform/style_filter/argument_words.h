#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CMathNames;

// How a word in math takes its arguments, and which of its braced groups hold math: a reader keeps the word, its
// star, its options and the braces of its groups raw, and reads the math groups as math.
struct CArgumentShape {
    // A star may follow the word.
    bool star = false;
    // Bracketed options may stand before its groups; they are key lists or sizes, kept raw.
    bool options = false;
    // A bracket may stand first, the optional first argument of a definition, read as math when `math` says so of it.
    bool optionalFirst = false;
    // The braced groups it takes; -1 for as many as follow.
    int groups = 0;
    // Bit n: argument n holds math (the optional first one counted when there is one); from bit 31 on all do.
    std::uint32_t math = 0;
    // Its options name leading groups that are text (a rule's name and label).
    bool labelOptions = false;
    // Bit n: argument n is text (a rule's comment, a box's content), whose inline math is math and the rest raw.
    std::uint32_t text = 0;
    // A reference in angle brackets ("<[option]label>") may follow the word: a key, kept raw.
    bool reference = false;

    bool operator==(const CArgumentShape&) const = default;
    bool IsMath(int argument) const { return argument >= 31 || ((math >> argument) & 1u) != 0; }
    bool IsText(int argument) const { return argument < 32 && ((text >> argument) & 1u) != 0; }
};

namespace argument_words {

// The shape of a word of LaTeX or amsmath whose arguments hold math that the objects can read, or text holding such
// math; null for any other.
const CArgumentShape* LatexShape(std::string_view name);
// The shape of a package's word whose groups hold math by its package's documentation, when the document loads that
// package (`loaded`); null for any other.
const CArgumentShape* PackageShape(std::string_view name, const std::vector<std::string_view>& loaded);
// How many leading groups the options of a word with label options make text.
int LabelGroups(std::string_view options);
// Which parameters of a definition whose body is `body` the body sets as math (bit n - 1 for "#n", of `count`): those
// that every use stands at the body's top level, in a plain group or in an argument that math reads as math, never
// after a word that could take it unbraced; none where the body redefines, tests or switches mode.
std::uint32_t MathParameters(std::string_view body, int count, const CMathNames& names);

// The packages of the words above.
std::vector<std::string_view> PackageNames();
// Those of them that `names` says the document loads.
template <typename Names> std::vector<std::string_view> LoadedPackages(Names names) {
    std::vector<std::string_view> loaded;
    for (const std::string_view package : PackageNames()) {
        if (names(package))
            loaded.push_back(package);
    }
    return loaded;
}

} // namespace argument_words
