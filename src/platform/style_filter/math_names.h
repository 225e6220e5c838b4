#pragma once

#include "argument_words.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The control words of math that the filter writes as the objects hold them, from the filter's data file (lines
// "<kind> <name>"): character words, math accents, big operators and function names, and words with braced
// arguments; and the other names of LaTeX, amsmath and amssymb that typeset exactly as one of them (the same math
// symbol, or a definition as it), which are written with the markup of that one. The dialect's own one-letter and
// bracket words are not among them, so a document's definition of such a word never reads as the dialect's meaning.
class CMathNames {
public:
    enum class Kind { None, Character, Accent, Operator, OneArgument, TwoArguments, Alias };

    bool Load(const std::string& path);
    Kind KindOf(std::string_view name) const;
    bool Has(std::string_view name) const { return KindOf(name) == Kind::Character; }
    // The combining mark of a math accent; 0 for a name that is none.
    char16_t MarkOf(std::string_view name) const;
    // The character word of a character code; empty for a code that has none, or whose word the document defines.
    std::string_view WordOf(char32_t code) const;
    // The markup that an alias is written as; empty for a name that is none.
    static std::string_view AliasMarkup(std::string_view name);
    // The math accent command of a combining mark; empty for a mark that has none.
    static std::string_view AccentCommand(char16_t mark);
    // The packages whose math the document has: amsmath's text commands (amstext, which amsmath loads: "\\textbf"
    // and the like typeset in math as "\\text" holding them), amsmath itself ("\\dots" chooses its dots by what
    // follows, and its own delimiters), and the bm package's bold ("\\bm").
    struct CPackages {
        bool amstext = false;
        bool amsmath = false;
        bool bm = false;
        // The packages whose words' groups hold math (prftree, physics ...).
        std::vector<std::string_view> argumentWords;
    };
    const CPackages& Packages() const { return m_packages; }
    void SetPackages(const CPackages& packages) { m_packages = packages; }
    // A word the document defines for itself: it is kept as written, never read with the objects' meaning. Its shape
    // is the arguments its definition takes and which of them it sets as math; its groups are -1 where they cannot be
    // told (delimited parameters, a word defined as another unknown one, two definitions that differ).
    void Remove(std::string_view name, const CArgumentShape& shape) {
        if (const auto found = m_names.find(name); found != m_names.end())
            m_names.erase(found);
        const auto [word, added] = m_documentWords.emplace(name, shape);
        if (added || word->second == shape)
            return;
        CArgumentShape common = shape;
        common.math = word->second.math;
        if (common == word->second)
            word->second.math &= shape.math;
        else
            word->second.groups = -1;
    }
    // The control words that a line of the preamble defines ("\\newcommand{\\x}", "\\def\\x",
    // "\\DeclareMathOperator{\\x}", "\\let\\x=\\y" and the like), each removed as a word of the document's own, and the
    // characters it makes delimiters of short verbatim. The line ends at `lineEnd` of `line`, whose text on from there
    // holds the rest of a definition's body.
    void TakeDefinedWords(std::string_view line, size_t lineEnd);
    // The characters that the document makes delimiters of short verbatim ("\\MakeShortVerb{\\|}",
    // "\\def~{\\verb~}"): text between two of them on a line is verbatim.
    bool IsShortVerbatim(char c) const { return c != '\0' && m_shortVerbatim.find(c) != std::string::npos; }
    bool IsDocumentWord(std::string_view name) const { return m_documentWords.find(name) != m_documentWords.end(); }
    const CArgumentShape* DocumentShape(std::string_view name) const {
        const auto found = m_documentWords.find(name);
        return found == m_documentWords.end() ? nullptr : &found->second;
    }
    // What a word of the document's is made with "\\let" ("\\let\\ds\\displaystyle"): the name of the word it means,
    // which is no word of the document's; empty for any other word, or one defined more ways than that one.
    std::string_view LetTarget(std::string_view name) const {
        const auto found = m_letTargets.find(name);
        return found == m_letTargets.end() ? std::string_view() : std::string_view(found->second);
    }
    int DocumentWordArguments(std::string_view name) const {
        const CArgumentShape* shape = DocumentShape(name);
        return shape ? shape->groups : -1;
    }
    // The environments that a line of the preamble defines or defines anew ("\\newenvironment{x}" and the like),
    // each the document's own: what it holds has the meaning the document gives it. The line ends at `lineEnd` of
    // `line`, whose text on from there holds the rest of a definition's code.
    void TakeDefinedEnvironments(std::string_view line, size_t lineEnd);
    bool IsDocumentEnvironment(std::string_view name) const {
        return m_documentEnvironments.find(name) != m_documentEnvironments.end();
    }
    // Whether every definition of a document's environment takes no arguments and wraps its content in nothing but
    // grouping, spacing, alignment and size (empty code, "\\begingroup\\centering", "\\medskip"): its content
    // means what it means outside it.
    bool IsTransparentEnvironment(std::string_view name) const {
        const auto found = m_documentEnvironments.find(name);
        return found != m_documentEnvironments.end() && found->second;
    }
    // The file's encoding ("utf-8", "latin-1" or empty for ASCII), in which the document's characters beyond ASCII
    // are read.
    void SetEncoding(std::string encoding) { m_encoding = std::move(encoding); }
    std::string_view Encoding() const { return m_encoding; }

private:
    std::map<std::string, Kind, std::less<>> m_names;
    std::map<std::string, char16_t, std::less<>> m_marks;
    std::map<char16_t, std::string> m_characterWords;
    std::map<std::string, CArgumentShape, std::less<>> m_documentWords;
    std::map<std::string, std::string, std::less<>> m_letTargets;
    // Each with whether it is transparent.
    std::map<std::string, bool, std::less<>> m_documentEnvironments;
    std::string m_shortVerbatim;
    std::string m_encoding;
    CPackages m_packages;
};
