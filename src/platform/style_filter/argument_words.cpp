// Words in math whose braced arguments hold math: those of packages, and those a document defines.

#include "argument_words.h"

#include "latex_source.h"
#include "math_names.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

using namespace latex_source;

namespace argument_words {
namespace {

// Every group math, after a star and options (sizes, orders, key lists).
constexpr CArgumentShape kMathGroups{.star = true, .options = true, .groups = -1, .math = ~0u};
constexpr CArgumentShape kOneMathGroup{.groups = 1, .math = 1};

struct CPackageWord {
    std::string_view package;
    std::string_view name;
    CArgumentShape shape;
};

// Each package's words whose groups its documentation sets as math: the proof trees of prftree (whose options "r"
// and "l" make the rule's name and label, text, the first groups), their stacked premises, its assumptions and
// summaries (a reference in angle brackets after them, a key) and its references, natded's proofs, blocks (their
// option a guard, kept raw) and lines (whose annotation is text), WithArrows' arrows (their comment text), the
// delimiters, derivatives and vectors of physics, derivative, diffcoeff, commath and braket, the math boxes of
// mathtools, the partial derivatives of thermodynamics (a star after them), begriff's conditionals, brackets and
// nodes, hepparticles' particles with their scripts and processes, the built accents of accents (accent and symbol
// both math), perfectcut's growing brackets, the sets of rec-thy (its set and the condition after) and jkmath,
// unicode-math's alphabets, and the boxes of graphics, whose text may hold math and proof trees (prftree's rules and
// turnstile's signs follow below). Words whose groups hold text alone, names, keys or units are none of them.
constexpr CArgumentShape kProofTree{.options = true, .groups = -1, .math = ~0u, .labelOptions = true};
constexpr CArgumentShape kSummary{.options = true, .groups = -1, .math = ~0u};
constexpr CArgumentShape kAssumption{.groups = 1, .math = 1, .reference = true};
constexpr CArgumentShape kThreeMathGroups{.star = true, .groups = 3, .math = 7};
constexpr CArgumentShape kFourMathGroups{.star = true, .groups = 4, .math = 15};
constexpr CArgumentShape kParticle{.groups = 3, .math = 7};
const CPackageWord kPackageWords[] = {
    {"prftree", "prftree", kProofTree},
    {"prftree", "prfsummary", {.options = true, .groups = -1, .math = ~0u, .reference = true}},
    {"prftree", "prfassumption", kAssumption},
    {"prftree", "prfboundedassumption", kAssumption},
    {"prftree", "prfref", {.reference = true}},
    {"prftree", "prfaxiom", kOneMathGroup},
    {"prftree", "prfbyaxiom", {.groups = 2, .math = 2}},
    {"prftree", "prfStackPremises", kSummary},
    {"natded", "Jproof", kOneMathGroup},
    {"natded", "KMproof", kOneMathGroup},
    {"natded", "proofline", {.groups = 2, .math = 1, .text = 2}},
    {"natded", "cablk", {.options = true, .groups = 2, .math = 3}},
    {"natded", "cbblk", {.options = true, .groups = 2, .math = 3}},
    {"physics", "abs", kMathGroups},
    {"physics", "norm", kMathGroups},
    {"physics", "order", kMathGroups},
    {"physics", "dv", kMathGroups},
    {"physics", "pdv", kMathGroups},
    {"physics", "fdv", kMathGroups},
    {"physics", "bra", kMathGroups},
    {"physics", "ket", kMathGroups},
    {"physics", "braket", kMathGroups},
    {"physics", "ketbra", kMathGroups},
    {"physics", "expval", kMathGroups},
    {"physics", "ev", kMathGroups},
    {"physics", "mel", kMathGroups},
    {"physics", "matrixel", kMathGroups},
    {"physics", "commutator", kMathGroups},
    {"physics", "comm", kMathGroups},
    {"physics", "anticommutator", kMathGroups},
    {"physics", "acomm", kMathGroups},
    {"physics", "poissonbracket", kMathGroups},
    {"physics", "pb", kMathGroups},
    {"physics", "vb", kMathGroups},
    {"physics", "va", kMathGroups},
    {"physics", "vu", kMathGroups},
    {"physics", "dd", kMathGroups},
    {"physics", "var", kMathGroups},
    {"physics", "qty", kMathGroups},
    {"physics", "pqty", kMathGroups},
    {"physics", "bqty", kMathGroups},
    {"physics", "Bqty", kMathGroups},
    {"physics", "vqty", kMathGroups},
    {"physics", "eval", kMathGroups},
    {"physics", "mag", kMathGroups},
    {"physics", "dyad", kMathGroups},
    {"physics", "ip", kMathGroups},
    {"derivative", "odv", kMathGroups},
    {"derivative", "pdv", kMathGroups},
    {"derivative", "fdv", kMathGroups},
    {"derivative", "mdv", kMathGroups},
    {"derivative", "jdv", kMathGroups},
    {"derivative", "adv", kMathGroups},
    {"derivative", "odif", kMathGroups},
    {"derivative", "pdif", kMathGroups},
    {"diffcoeff", "diff", kMathGroups},
    {"diffcoeff", "diffp", kMathGroups},
    {"diffcoeff", "difs", kMathGroups},
    {"diffcoeff", "difsp", kMathGroups},
    {"commath", "abs", kMathGroups},
    {"commath", "norm", kMathGroups},
    {"commath", "set", kMathGroups},
    {"commath", "od", kMathGroups},
    {"commath", "pd", kMathGroups},
    {"commath", "md", kMathGroups},
    {"commath", "eval", kMathGroups},
    {"commath", "del", kMathGroups},
    {"commath", "sbr", kMathGroups},
    {"commath", "cbr", kMathGroups},
    {"commath", "intoo", kMathGroups},
    {"commath", "intcc", kMathGroups},
    {"commath", "intoc", kMathGroups},
    {"commath", "intco", kMathGroups},
    {"braket", "bra", kOneMathGroup},
    {"braket", "ket", kOneMathGroup},
    {"braket", "braket", kOneMathGroup},
    {"braket", "Bra", kOneMathGroup},
    {"braket", "Ket", kOneMathGroup},
    {"braket", "Braket", kOneMathGroup},
    {"braket", "set", kOneMathGroup},
    {"braket", "Set", kOneMathGroup},
    {"mathtools", "mathclap", {.options = true, .groups = 1, .math = 1}},
    {"mathtools", "mathllap", {.options = true, .groups = 1, .math = 1}},
    {"mathtools", "mathrlap", {.options = true, .groups = 1, .math = 1}},
    {"mathtools", "cramped", {.options = true, .groups = 1, .math = 1}},
    {"mathtools", "prescript", {.groups = 3, .math = 7}},
    {"witharrows", "Arrow", {.options = true, .groups = 1, .text = 1}},
    {"thermodynamics", "Partial", kThreeMathGroups},
    {"thermodynamics", "PartialBigg", kThreeMathGroups},
    {"thermodynamics", "Partialbigg", kThreeMathGroups},
    {"thermodynamics", "PartialSecond", kThreeMathGroups},
    {"thermodynamics", "PartialSecondBigg", kThreeMathGroups},
    {"thermodynamics", "PartialSecondbigg", kThreeMathGroups},
    {"thermodynamics", "PartialMixSecond", kFourMathGroups},
    {"thermodynamics", "PartialMixSecondBigg", kFourMathGroups},
    {"thermodynamics", "PartialMixSecondbigg", kFourMathGroups},
    {"begriff", "BGconditional", {.groups = 2, .math = 3}},
    {"begriff", "BGbracket", kOneMathGroup},
    {"begriff", "BGquant", kOneMathGroup},
    {"begriff", "BGterm", kOneMathGroup},
    {"begriff", "BGstem", kOneMathGroup},
    {"hepparticles", "HepParticle", kParticle},
    {"hepparticles", "HepAntiParticle", kParticle},
    {"hepparticles", "HepGenParticle", kParticle},
    {"hepparticles", "HepGenAntiParticle", kParticle},
    {"hepparticles", "HepSusyParticle", kParticle},
    {"hepparticles", "HepSusyAntiParticle", kParticle},
    {"hepparticles", "HepGenSusyParticle", kParticle},
    {"hepparticles", "HepGenSusyAntiParticle", kParticle},
    {"hepparticles", "HepProcess", kOneMathGroup},
    {"accents", "accentset", {.groups = 2, .math = 3}},
    {"accents", "underaccent", {.groups = 2, .math = 3}},
    {"perfectcut", "perfectcut", {.groups = 2, .math = 3}},
    {"perfectcut", "perfectcase", {.groups = 2, .math = 3}},
    {"perfectcut", "perfectbra", kOneMathGroup},
    {"perfectcut", "perfectket", kOneMathGroup},
    {"perfectcut", "perfectbrackets", kOneMathGroup},
    {"perfectcut", "perfectparens", kOneMathGroup},
    {"rec-thy", "set", {.groups = -1, .math = ~0u}},
    {"jkmath", "set", kOneMathGroup},
    {"unicode-math", "symup", kOneMathGroup},
    {"unicode-math", "symit", kOneMathGroup},
    {"unicode-math", "symbf", kOneMathGroup},
    {"unicode-math", "symsf", kOneMathGroup},
    {"unicode-math", "symtt", kOneMathGroup},
    {"unicode-math", "symbfup", kOneMathGroup},
    {"unicode-math", "symbfit", kOneMathGroup},
    {"unicode-math", "symnormal", kOneMathGroup},
    {"graphics", "rotatebox", {.options = true, .groups = 2, .text = 2}},
    {"graphics", "scalebox", {.options = true, .groups = 2, .text = 2}},
    {"graphics", "resizebox", {.star = true, .groups = 3, .text = 4}},
    {"graphics", "reflectbox", {.groups = 1, .text = 1}},
};

// Packages that load another whose words are above with them.
constexpr std::pair<std::string_view, std::string_view> kLoadingPackages[] = {{"graphicx", "graphics"}};

bool Loaded(const std::vector<std::string_view>& loaded, std::string_view package) {
    return std::any_of(loaded.begin(), loaded.end(), [package](std::string_view name) {
        return name == package || std::any_of(std::begin(kLoadingPackages), std::end(kLoadingPackages),
                                               [name, package](const auto& loading) {
                                                   return loading.first == name && loading.second == package;
                                               });
    });
}

// The inference rules that prftree's options ND, SEQ, EQ and ML make: proof trees whose groups, as many as follow,
// are math. Those of ND that discharge assumptions take the assumptions' reference, a key, first; the assumptions of
// ND and SEQ take one formula, after their reference when they have one.
constexpr std::string_view kProofRules[] = {
    "NDP", "NDAX", "NDANDI", "NDANDER", "NDANDEL", "NDANDE", "NDORIR", "NDORIL", "NDORI", "NDORE", "NDIMPI", "NDIMPE",
    "NDNOTI", "NDNOTE", "NDALLI", "NDALLE", "NDEXI", "NDEXE", "NDTI", "NDFE", "NDLEM",
    "SEQP", "SEQAX", "SEQLF", "SEQLW", "SEQRW", "SEQLC", "SEQRC", "SEQLAND", "SEQLANDL", "SEQLANDR", "SEQRAND",
    "SEQLOR", "SEQROR", "SEQRORL", "SEQRORR", "SEQLIMP", "SEQRIMP", "SEQLALL", "SEQRALL", "SEQLEX", "SEQREX",
    "SEQCUT", "EQREFL", "EQSYM", "EQTRANS", "EQSUBST",
    "MLEQrefl", "MLEQsubst", "MLEQsubsteq", "MLEQsym", "MLEQtrans", "MLIcompa", "MLIcompb", "MLIelim", "MLIform",
    "MLIintroa", "MLIintrob", "MLIpeqcomp", "MLIpeqintro", "MLIuniq", "MLKintro", "MLListcompc", "MLListcompn",
    "MLListelim", "MLListform", "MLListintroc", "MLListintron", "MLListuniq", "MLPOcompa", "MLPOcompb", "MLPOelim",
    "MLPOform", "MLPOintroa", "MLPOintrob", "MLPOpeqcomp", "MLPOpeqintro", "MLPOuniq", "MLScomp", "MLSelim",
    "MLSform", "MLSintro", "MLSpeqcomp", "MLSpeqintro", "MLSubst", "MLSuniq", "MLTcomp", "MLTelim", "MLTform",
    "MLTintro", "MLTpeqcomp", "MLTpeqintro", "MLTuniq", "MLUcumul", "MLUcumuleq", "MLUintro", "MLVble", "MLWkg",
    "MLctxEMP", "MLctxEXT", "MLfunext", "MLidcomp", "MLidelim", "MLidform", "MLidintro", "MLiduniq",
    "MLnatcompsucc", "MLnatcompzero", "MLnatelim", "MLnatform", "MLnatintrosucc", "MLnatintrozero", "MLnatuniq",
    "MLpicomp", "MLpielim", "MLpielimeq", "MLpiform", "MLpiformeq", "MLpiintro", "MLpiintroeq", "MLpiuniq",
    "MLpluscompl", "MLpluscompr", "MLpluselim", "MLplusform", "MLplusintrol", "MLplusintror", "MLplusuniq",
    "MLsigmacomp", "MLsigmacompa", "MLsigmacompb", "MLsigmaelim", "MLsigmaform", "MLsigmaintro", "MLsigmaintroa",
    "MLsigmaintrob", "MLsigmapeqcomp", "MLsigmapeqintro", "MLsigmauniq", "MLtoruscomp", "MLtoruselim",
    "MLtorusform", "MLtorusintro", "MLtoruspeqcompa", "MLtoruspeqcompb", "MLtoruspeqcompc", "MLtoruspeqintroa",
    "MLtoruspeqintrob", "MLtoruspeqintroc", "MLunitcomp", "MLunitelim", "MLunitform", "MLunitintro", "MLunituniq",
    "MLuniv", "MLwcomp", "MLwelim", "MLwform", "MLwintro", "MLwuniq", "MLzeroelim", "MLzeroform", "MLzerouniq"};
constexpr std::string_view kDischargingRules[] = {"NDOREL", "NDIMPIL", "NDNOTIL", "NDEXEL"};
constexpr std::pair<std::string_view, CArgumentShape> kAssumptions[] = {
    {"NDA", kOneMathGroup}, {"NDD", kOneMathGroup}, {"NDAL", {.groups = 2, .math = 2}},
    {"NDDL", {.groups = 2, .math = 2}}, {"SEQA", kOneMathGroup}, {"SEQD", kOneMathGroup}};

// The shape of one of prftree's rule words above; null for any other word.
const CArgumentShape* ProofRuleShape(std::string_view name) {
    static constexpr CArgumentShape rule{.groups = -1, .math = ~0u};
    static constexpr CArgumentShape discharging{.groups = -1, .math = ~1u};
    if (std::find(std::begin(kProofRules), std::end(kProofRules), name) != std::end(kProofRules))
        return &rule;
    if (std::find(std::begin(kDischargingRules), std::end(kDischargingRules), name) != std::end(kDischargingRules))
        return &discharging;
    for (const auto& [word, shape] : kAssumptions) {
        if (word == name)
            return &shape;
    }
    return nullptr;
}

// turnstile's signs: "tstile" after the kinds of their lines, two or three of n, s, d and t (a third not n), with an
// option of size and the labels below and above the sign, math.
const CArgumentShape* TurnstileShape(std::string_view name) {
    static constexpr CArgumentShape sign{.options = true, .groups = 2, .math = 3};
    constexpr std::string_view suffix = "tstile";
    if (!name.ends_with(suffix))
        return nullptr;
    const std::string_view lines = name.substr(0, name.size() - suffix.size());
    const bool kinds = (lines.size() == 2 || (lines.size() == 3 && lines.back() != 'n')) &&
                       lines.find_first_not_of("nsdt") == npos;
    return kinds ? &sign : nullptr;
}

// The packages whose words above are named by a rule rather than listed.
constexpr std::pair<std::string_view, const CArgumentShape* (*)(std::string_view)> kWordFamilies[] = {
    {"prftree", ProofRuleShape}, {"turnstile", TurnstileShape}};

// The words of LaTeX and amsmath whose arguments the objects hold no form for but whose math they read: a continued
// fraction (its option the side of its numerator), the general fraction's numerator and denominator, boxes, phantoms,
// the classes of atoms, the lines of a substack, shoved lines and the extensible arrows (their option kept raw); and
// the boxes of text in math (a frame box, a raised box after its lift, height and depth, a vertically centred box,
// overlaps) and the text commands where the objects' text cannot hold what they hold, whose inline math and proof
// trees are math; and the colour command of LaTeX's graphics bundle, which keeps the mode it stands in, its colour
// model and name raw.
constexpr CArgumentShape kOneGroup{.groups = 1, .math = 1};
constexpr CArgumentShape kTextBox{.groups = 1, .text = 1};
constexpr CArgumentShape kOneGroupAfterAnOption{.options = true, .groups = 1, .math = 1};
constexpr std::pair<std::string_view, CArgumentShape> kLatexWords[] = {
    {"cfrac", {.options = true, .groups = 2, .math = 3}},
    {"genfrac", {.groups = 6, .math = 0x30}},
    {"boxed", kOneGroup},         {"phantom", kOneGroup},   {"hphantom", kOneGroup},  {"vphantom", kOneGroup},
    {"smash", kOneGroupAfterAnOption},
    {"mathop", kOneGroup},        {"mathrel", kOneGroup},   {"mathbin", kOneGroup},   {"mathord", kOneGroup},
    {"mathpunct", kOneGroup},     {"mathopen", kOneGroup},  {"mathclose", kOneGroup}, {"mathinner", kOneGroup},
    {"substack", kOneGroup},      {"shoveleft", kOneGroup}, {"shoveright", kOneGroup},
    {"xrightarrow", kOneGroupAfterAnOption}, {"xleftarrow", kOneGroupAfterAnOption},
    {"raisebox", {.options = true, .groups = 2, .text = 2}},
    {"fbox", kTextBox},           {"vcenter", kTextBox},    {"rlap", kTextBox},      {"llap", kTextBox},
    {"textcolor", {.options = true, .groups = 2, .math = 2}},
    {"text", kTextBox},           {"mbox", kTextBox},       {"textrm", kTextBox},    {"textbf", kTextBox},
    {"textit", kTextBox},         {"textsf", kTextBox},     {"texttt", kTextBox},    {"emph", kTextBox}};

// Words whose braced arguments math sets as math, beside the fractions, roots and decorations of the data file and
// the words above.
constexpr std::array<std::string_view, 14> kMathTakingWords = {
    "sqrt",   "ensuremath", "mathbf", "mathrm", "mathit", "mathsf",   "mathtt",
    "mathcal", "mathbb",    "mathfrak", "boldsymbol", "bm", "overline", "underline"};

// Delimiters and symbols LaTeX and amsmath give that take no argument, so a parameter after them stands alone.
constexpr std::array<std::string_view, 14> kPlainSymbols = {"lvert", "rvert", "lVert", "rVert", "langle", "rangle",
                                                           "lfloor", "rfloor", "lceil", "rceil", "Vert", "vert",
                                                           "lbrace", "rbrace"};

bool TakesMath(std::string_view word, const CMathNames& names) {
    const CMathNames::Kind kind = names.KindOf(word);
    return kind == CMathNames::Kind::Accent || kind == CMathNames::Kind::OneArgument ||
           kind == CMathNames::Kind::TwoArguments ||
           (!names.IsDocumentWord(word) &&
            (std::find(kMathTakingWords.begin(), kMathTakingWords.end(), word) != kMathTakingWords.end() ||
             (LatexShape(word) != nullptr && LatexShape(word)->IsMath(0))));
}

// A word after which a parameter is read as it stands: one that takes no argument.
bool TakesNothing(std::string_view word, const CMathNames& names) {
    if (!IsLetter(word.front()))
        return word != "left" && word != "right";
    const CMathNames::Kind kind = names.KindOf(word);
    return kind == CMathNames::Kind::Character || kind == CMathNames::Kind::Alias ||
           (!names.IsDocumentWord(word) &&
            std::find(kPlainSymbols.begin(), kPlainSymbols.end(), word) != kPlainSymbols.end());
}

// Words in a body that redefine, test, switch mode or build names: what its parameters become cannot be told.
bool Untellable(std::string_view word) {
    static constexpr std::array<std::string_view, 17> words = {
        "def",        "gdef",         "edef",  "xdef",           "let",             "csname",  "expandafter",
        "futurelet",  "newcommand",   "renewcommand", "begin",   "providecommand",  "afterassignment",
        "catcode",    "hbox",         "vbox",  "vtop"};
    return word.starts_with("if") || word.find('@') != std::string_view::npos ||
           std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

const CArgumentShape* LatexShape(std::string_view name) {
    for (const auto& [word, shape] : kLatexWords) {
        if (word == name)
            return &shape;
    }
    return nullptr;
}

const CArgumentShape* PackageShape(std::string_view name, const std::vector<std::string_view>& loaded) {
    for (const CPackageWord& word : kPackageWords) {
        if (word.name == name && Loaded(loaded, word.package))
            return &word.shape;
    }
    for (const auto& [package, family] : kWordFamilies) {
        if (const CArgumentShape* shape = Loaded(loaded, package) ? family(name) : nullptr)
            return shape;
    }
    return nullptr;
}

std::vector<std::string_view> PackageNames() {
    std::vector<std::string_view> names;
    for (const CPackageWord& word : kPackageWords) {
        if (std::find(names.begin(), names.end(), word.package) == names.end())
            names.push_back(word.package);
    }
    for (const auto& [package, shape] : kWordFamilies) {
        if (std::find(names.begin(), names.end(), package) == names.end())
            names.push_back(package);
    }
    for (const auto& [loading, package] : kLoadingPackages)
        names.push_back(loading);
    return names;
}

int LabelGroups(std::string_view options) {
    static constexpr std::array<std::string_view, 5> rule = {"r", "rule", "by rule", "by", "right"};
    static constexpr std::array<std::string_view, 3> label = {"l", "left", "label"};
    bool named = false, labelled = false;
    for (size_t from = 0; from <= options.size();) {
        size_t end = options.find(',', from);
        end = end == npos ? options.size() : end;
        std::string_view key = options.substr(from, end - from);
        key.remove_prefix(std::min(key.find_first_not_of(" \t\n"), key.size()));
        key.remove_suffix(key.size() - std::min(key.find_last_not_of(" \t\n") + 1, key.size()));
        named = named || std::find(rule.begin(), rule.end(), key) != rule.end();
        labelled = labelled || std::find(label.begin(), label.end(), key) != label.end();
        from = end + 1;
    }
    return (named ? 1 : 0) + (labelled ? 1 : 0);
}

std::uint32_t MathParameters(std::string_view body, int count, const CMathNames& names) {
    if (count <= 0 || count > 9)
        return 0;
    // Each open group: whether its content is math, and the word whose arguments it belongs to.
    struct CLevel {
        bool math;
        std::string_view owner;
    };
    std::vector<CLevel> levels = {{true, {}}};
    std::uint32_t used = 0, notMath = 0;
    // The word whose arguments may follow; the word just before (empty after anything else); a script mark before.
    std::string_view owner, word;
    bool script = false;
    for (size_t at = 0; at < body.size();) {
        const char c = body[at];
        if (IsBlank(c)) {
            ++at;
            continue;
        }
        if (c == '\\') {
            const size_t end = ControlSequenceEnd(body, at);
            word = body.substr(at + 1, end - at - 1);
            if (word.empty() || Untellable(word))
                return 0;
            owner = word;
            script = false;
            at = end;
            continue;
        }
        if (c == '{') {
            const bool math = owner.empty() || script ? true : TakesMath(owner, names);
            levels.push_back({levels.back().math && math, script ? std::string_view() : owner});
            owner = word = {};
            script = false;
            ++at;
            continue;
        }
        if (c == '}') {
            owner = levels.back().owner;
            levels.pop_back();
            if (levels.empty())
                return 0;
            word = {};
            script = false;
            ++at;
            continue;
        }
        // A bracket after a word is its option, but for the delimiter after a size.
        if (c == '[' && !owner.empty() && owner != "left" && owner != "right" && owner != "middle" &&
            !owner.starts_with("big") && !owner.starts_with("Big")) {
            // A word's option: what stands in it is no math of ours.
            const size_t end = OptionEnd(body, at);
            if (end == npos)
                return 0;
            for (size_t hash = body.find('#', at); hash < end; hash = body.find('#', hash + 1)) {
                if (hash + 1 < end && IsDigit(body[hash + 1]))
                    notMath |= 1u << (body[hash + 1] - '1');
            }
            used |= notMath;
            word = {};
            at = end;
            continue;
        }
        if (c == '#') {
            if (at + 1 >= body.size() || body[at + 1] < '1' || body[at + 1] > '0' + count)
                return 0;
            const std::uint32_t bit = 1u << (body[at + 1] - '1');
            used |= bit;
            if (!levels.back().math || script || (!word.empty() && !TakesNothing(word, names)))
                notMath |= bit;
            owner = word = {};
            script = false;
            at += 2;
            continue;
        }
        if (c == '%') {
            at = CommentEnd(body, at);
            continue;
        }
        if (c == '$')
            return 0;
        script = c == '^' || c == '_';
        owner = word = {};
        ++at;
    }
    return levels.size() == 1 ? used & ~notMath & ((1u << count) - 1) : 0;
}

} // namespace argument_words
