#pragma once

#include <set>
#include <string>
#include <string_view>

// The control words that stand for one character in the objects' markup, from the filter's data file (one name a
// line). Only these are written into math as the objects hold them; the dialect's own one-letter and bracket words
// are not among them, so a document's definition of such a word never reads as the dialect's meaning.
class CMathNames {
public:
    bool Load(const std::string& path);
    bool Has(std::string_view name) const { return m_names.count(name) != 0; }
    // A word the document defines for itself: it is kept as written, never read with the objects' meaning.
    void Remove(std::string_view name) {
        if (const auto found = m_names.find(name); found != m_names.end())
            m_names.erase(found);
    }

private:
    std::set<std::string, std::less<>> m_names;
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
