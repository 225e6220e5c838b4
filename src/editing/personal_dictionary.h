#pragma once

#include <string>
#include <vector>

// UTF-16 and UTF-8 for the spelling dictionaries; false for a text that is not well formed (a lone surrogate,
// a broken or overlong UTF-8 sequence, a NUL).
bool Utf8FromUtf16(const std::u16string& text, std::string& out);
bool Utf16FromUtf8(const std::string& text, std::u16string& out);

// The words of a file of one UTF-8 word per line (a word list of a lexicon, or the personal dictionary). False for a
// file that cannot be read or is damaged (not UTF-8, a NUL byte).
bool ReadWordList(const std::string& path, std::vector<std::string>& words);

// The user's own words, one UTF-8 word per line in a file of its own. A missing file is created empty when the
// dictionary is opened; a damaged one fails the open and is never rewritten. Every change rewrites the whole file at
// once, so that a failed write leaves the old file as it was.
class CPersonalDictionary {
public:
    // False when the file is damaged or cannot be read, or when a missing one cannot be created.
    bool Open(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    const std::vector<std::string>& GetWords() const { return m_words; }
    // False when the file could not be rewritten: the words stay as they were. Adding a word that is there, or
    // deleting one that is not, changes nothing and succeeds.
    bool Add(const std::string& word);
    bool Delete(const std::string& word);

private:
    bool Rewrite(const std::vector<std::string>& words) const;

    std::string m_path;
    std::vector<std::string> m_words;
};
