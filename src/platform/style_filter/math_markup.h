#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

// The control words of math that the filter writes as the objects hold them, from the filter's data file (lines
// "<kind> <name>"): character words, big operators and function names, and words with braced arguments. The
// dialect's own one-letter and bracket words are not among them, so a document's definition of such a word never
// reads as the dialect's meaning.
class CMathNames {
public:
    enum class Kind { None, Character, Operator, OneArgument, TwoArguments };

    bool Load(const std::string& path);
    Kind KindOf(std::string_view name) const;
    bool Has(std::string_view name) const { return KindOf(name) == Kind::Character; }
    // A word the document defines for itself: it is kept as written, never read with the objects' meaning.
    void Remove(std::string_view name) {
        if (const auto found = m_names.find(name); found != m_names.end())
            m_names.erase(found);
        m_defined.emplace(name);
    }
    // Whether the document defines the word for itself.
    bool IsDefined(std::string_view name) const { return m_defined.count(name) != 0; }
    // The file's encoding ("utf-8", "latin-1" or empty for ASCII), in which math reads its characters beyond ASCII.
    void SetEncoding(std::string encoding) { m_encoding = std::move(encoding); }
    std::string_view Encoding() const { return m_encoding; }

private:
    std::map<std::string, Kind, std::less<>> m_names;
    std::set<std::string, std::less<>> m_defined;
    std::string m_encoding;
};

// Math source in the objects' markup when every token of it has a form there: letters, digits, operators and
// punctuation, character words, spacing commands and braced scripts; blanks go, each character word is followed by
// one blank. Up to `tabs` alignment marks "&" are kept. False when something has no such form: the caller keeps the
// source raw.
bool MathMarkup(std::string_view math, const CMathNames& names, int tabs, std::string& out);

// A display environment (or "\[", "$$") as a DISPLAY object of the type that stands for it: its lines, their
// alignment marks, numbers, tags and keys. False when the environment is not one of them or something in it has no
// form in the objects.
bool DisplayMarkup(std::string_view environment, std::string_view content, const CMathNames& names, std::string& out);
