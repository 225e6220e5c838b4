/*
 * Converts words between UTF-16 and UTF-8 with strict checks and keeps a user's word list in
 * memory in step with its file. Open fills the list through ReadWordList, which runs the UTF-8
 * decoder over the lines it reads just to validate them. Add and Delete edit a copy, hand it to
 * Rewrite and take it over only once the write has succeeded. Open has to come first, because
 * Rewrite writes to the path stored there.
 */
#include "editing/personal_dictionary.h"

#include "foundation/atomic_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// Permissions of a new personal dictionary: the user's own file.
constexpr unsigned kNewFileMode = 0600;

} // namespace

bool Utf8FromUtf16(const std::u16string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code == 0)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Each half carries ten bits, and ++i consumes the low one: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

bool Utf16FromUtf8(const std::string& text, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        // The smallest code that needs this sequence length. C0 80 has a valid bit pattern but
        // decodes to 0, below 0x80, and is refused as overlong.
        char32_t least = 0;
        if (lead == 0)
            return false;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + extra >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code >= 0x10000) {
            // The reverse of the pairing above: 0x1F600 less 0x10000 is 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += 1 + extra;
    }
    return true;
}

bool ReadWordList(const std::string& path, std::vector<std::string>& words) {
    words.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    // Only the verdict of the conversion counts; the decoded text is thrown away and the words
    // keep their UTF-8 bytes.
    std::u16string check;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!Utf16FromUtf8(line, check))
            return false;
        if (!line.empty())
            words.push_back(std::move(line));
        // Steps over the '\n'. After a last line without one, end is the content's size, so start
        // passes it and the loop ends.
        start = end + 1;
    }
    return true;
}

bool CPersonalDictionary::Open(const std::string& path) {
    m_path = path;
    m_words.clear();
    struct stat info {};
    // The list was just cleared, so this writes an empty file.
    if (stat(path.c_str(), &info) != 0)
        return Rewrite(m_words);
    return ReadWordList(path, m_words);
}

// Ends each word with the '\n' at which ReadWordList splits, so a word must not contain one
// itself.
bool CPersonalDictionary::Rewrite(const std::vector<std::string>& words) const {
    std::string content;
    for (const std::string& word : words)
        content += word + '\n';
    return ReplaceFileContents(CCharString(m_path.c_str()), content.data(), content.size(), kNewFileMode);
}

bool CPersonalDictionary::Add(const std::string& word) {
    if (std::find(m_words.begin(), m_words.end(), word) != m_words.end())
        return true;
    std::vector<std::string> words = m_words;
    words.push_back(word);
    if (!Rewrite(words))
        return false;
    m_words = std::move(words);
    return true;
}

bool CPersonalDictionary::Delete(const std::string& word) {
    auto found = std::find(m_words.begin(), m_words.end(), word);
    if (found == m_words.end())
        return true;
    std::vector<std::string> words = m_words;
    // found points into m_words, so only its offset is carried over: an iterator of one vector
    // must not be used on another.
    words.erase(words.begin() + (found - m_words.begin()));
    if (!Rewrite(words))
        return false;
    m_words = std::move(words);
    return true;
}
