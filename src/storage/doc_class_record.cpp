/*
 * Splits a LaTeX class line into numbered fields and joins them again, and carries the same fields
 * to and from slots of a preamble block and a little-endian byte form. ParseClassLine and
 * SetPackageList fill the fields, ClassLine and WritePackageList turn them back into text, and the
 * preamble methods are built on these pairs. The scanners at the top share one idea of nesting: a
 * backslash hides the character after it, and braces are counted so that a mark inside them does
 * not end or split anything. Their views point into the caller's text, which must outlive them.
 */
#include "storage/doc_class_record.h"

#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "storage/preamble_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kDocumentClass = "\\documentclass";
constexpr std::string_view kDocumentStyle = "\\documentstyle";
// The fields in their stored order.
constexpr int kStoredOrder[CDocClassRecord::FIELD_COUNT] = {0, 1, 2, 4, 3, 5, 6, 7, 8};
// A field of this many bytes or more stores its count in the four bytes after this mark.
constexpr uint16_t kLongCount = 0xFFFF;

CCharString Text(std::string_view text) {
    return CCharString(text.data(), static_cast<int>(text.size()));
}

std::string_view View(const CCharString& text) {
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Line ends are not blanks here. The result may equal text.size(), so a caller compares it with
// the size before indexing.
size_t SkipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// The position of the character that closes the group opened at `open` (with braces inside it balanced), or npos.
size_t CloseOfGroup(std::string_view text, size_t open) {
    // Braces are counted but inner brackets are not: in "[a={]}]" the "]" at 4 lies inside braces
    // and the result is 6, while "[a[b]c]" closes at 4.
    const char closing = text[open] == '[' ? ']' : '}';
    int depth = 0;
    for (size_t at = open + 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size())
            ++at;
        else if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (c == closing && depth == 0)
            return at;
    }
    return std::string_view::npos;
}

// The items of a list separated by `separator` outside braces and brackets (escaped characters stand for themselves).
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator) {
    // There is at least one item, since an empty text gives one empty item. "a,b={c,d},e" gives
    // "a", "b={c,d}" and "e"; after a "{" without its close the rest stays one item.
    std::vector<std::string_view> items;
    int braces = 0;
    int brackets = 0;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            ++at;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}' && braces > 0) {
            --braces;
        } else if (braces == 0 && c == '[') {
            ++brackets;
        } else if (braces == 0 && c == ']' && brackets > 0) {
            --brackets;
        } else if (c == separator && braces == 0 && brackets == 0) {
            items.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    items.push_back(text.substr(start));
    return items;
}

// The package groups of a text: "{name}" or "[options]{name}", with braces balanced; the text between them (commands,
// separators, options without a name) is no package.
std::vector<std::string_view> PackageItems(std::string_view text) {
    std::vector<std::string_view> items;
    size_t at = 0;
    while ((at = text.find_first_of("[{", at)) != std::string_view::npos) {
        size_t close = CloseOfGroup(text, at);
        // An unclosed group ends the scan; the items found before it are kept.
        if (close == std::string_view::npos)
            break;
        if (text[at] == '[') {
            // Blanks between options and name stay in the item: "[a] {b}" is kept as one piece.
            const size_t open = SkipBlanks(text, close + 1);
            if (open >= text.size() || text[open] != '{') {
                at = close + 1;
                continue;
            }
            close = CloseOfGroup(text, open);
            if (close == std::string_view::npos)
                break;
        }
        items.push_back(text.substr(at, close + 1 - at));
        at = close + 1;
    }
    return items;
}

// Tests the start of the item, case-sensitively. Items are not trimmed, so one with a leading
// blank does not match.
bool IsSpecialOption(std::string_view item) {
    return item.starts_with("qq") || item.starts_with("zj20");
}

// The text of a block's slot up to its length or its first NUL.
std::string_view BlockText(const CPreambleText& block, int n) {
    const char* text = block.GetText(n);
    // A negative length has to be caught before the cast to size_t, which would make it huge.
    if (!text || block.GetLength(n) <= 0)
        return {};
    const size_t length = static_cast<size_t>(block.GetLength(n));
    return std::string_view(text, strnlen(text, length));
}

} // namespace

bool CDocClassRecord::GetField(int n, char* buffer, int capacity) const {
    if (n < 0 || n >= FIELD_COUNT || m_fields[n].IsEmpty() || !buffer || capacity <= 0)
        return false;
    // One byte is held back for the NUL. A longer field is cut and the answer is still true:
    // capacity 4 gives "art" for "article".
    const int count = std::min(m_fields[n].GetLength(), capacity - 1);
    memcpy(buffer, m_fields[n].GetString(), static_cast<size_t>(count));
    buffer[count] = 0;
    return true;
}

// Unknown numbers share one empty string, static so that the reference returned outlives the call.
const CCharString& CDocClassRecord::Field(int n) const {
    static const CCharString empty;
    return n >= 0 && n < FIELD_COUNT ? m_fields[n] : empty;
}

void CDocClassRecord::SetField(const char* text, int n) {
    if (n >= 0 && n < FIELD_COUNT)
        m_fields[n] = CCharString(text ? text : "");
}

void CDocClassRecord::ParseClassLine(const char* line, int command) {
    const std::string_view text = line ? line : "";
    size_t at = text.find(kDocumentClass);
    // A command given by the caller sets the number stored, not the word searched for: the scan
    // below still starts after whichever command the text holds.
    m_command = static_cast<int16_t>(command ? command : at != std::string_view::npos ? COMMAND_CLASS : COMMAND_STYLE);
    if (at != std::string_view::npos) {
        at += kDocumentClass.size();
    } else if ((at = text.find(kDocumentStyle)) != std::string_view::npos) {
        at += kDocumentStyle.size();
    } else {
        at = 0;
    }
    std::string_view options;
    at = SkipBlanks(text, at);
    if (at < text.size() && text[at] == '[') {
        const size_t close = CloseOfGroup(text, at);
        if (close != std::string_view::npos) {
            options = text.substr(at + 1, close - at - 1);
            at = SkipBlanks(text, close + 1);
        }
    }
    // Stands when no "{" is found: the whole text, command included, is then the name.
    std::string_view name = text;
    std::string_view release;
    if (const size_t open = text.find('{', at); open != std::string_view::npos) {
        // A name with unbalanced braces ends at its first "}", so that it reads back the same once written.
        size_t close = CloseOfGroup(text, open);
        if (close == std::string_view::npos)
            close = text.find('}', open);
        // With no "}" at all the name runs to the end of the text and no release text is looked
        // for.
        name = text.substr(open + 1, (close == std::string_view::npos ? text.size() : close) - open - 1);
        at = close == std::string_view::npos ? text.size() : SkipBlanks(text, close + 1);
        if (at < text.size() && text[at] == '[') {
            if (const size_t end = CloseOfGroup(text, at); end != std::string_view::npos)
                release = text.substr(at + 1, end - at - 1);
        }
    }
    m_fields[FIELD_CLASS_NAME] = Text(name);
    m_fields[FIELD_RELEASE] = Text(release);

    // One special option leaves the list; with two, neither does.
    std::string_view special;
    std::string rest;
    int specials = 0;
    // "11pt,qqa,twoside" gives the special option "qqa" and the options "11pt,twoside"; ClassLine
    // then writes "[11pt,twoside,qqa]".
    for (const std::string_view item : SplitTopLevel(options, ',')) {
        if (item.empty())
            continue;
        // The special option is kept whole, as every other option is: it is written back as it was read.
        if (IsSpecialOption(item) && specials++ == 0) {
            special = item;
            continue;
        }
        if (!rest.empty())
            rest += ',';
        rest += item;
    }
    // The rebuilt list is used with exactly one special option, and it has lost its empty items:
    // "a,,qqb" leaves "a". With none or several the options text is stored untouched, so the item
    // the loop took out is still in it.
    if (specials == 1) {
        m_fields[FIELD_SPECIAL_OPTION] = Text(special);
        m_fields[FIELD_OPTIONS] = Text(rest);
    } else {
        m_fields[FIELD_SPECIAL_OPTION] = CCharString();
        m_fields[FIELD_OPTIONS] = Text(options);
    }
}

// Any command but COMMAND_STYLE, the 0 of a fresh record too, writes "\documentclass". The braces
// of the name are written even when it is empty.
CCharString CDocClassRecord::ClassLine() const {
    CCharString line = Text(m_command == COMMAND_STYLE ? kDocumentStyle : kDocumentClass);
    const CCharString& options = m_fields[FIELD_OPTIONS];
    const CCharString& special = m_fields[FIELD_SPECIAL_OPTION];
    if (!options.IsEmpty() || !special.IsEmpty()) {
        line += '[';
        line += options;
        if (!options.IsEmpty() && !special.IsEmpty())
            line += ',';
        line += special;
        line += ']';
    }
    line += '{';
    line += m_fields[FIELD_CLASS_NAME];
    line += '}';
    if (!m_fields[FIELD_RELEASE].IsEmpty()) {
        line += '[';
        line += m_fields[FIELD_RELEASE];
        line += ']';
    }
    return line;
}

void CDocClassRecord::SetPackageList(const char* list) {
    std::string packages;
    for (const std::string_view item : PackageItems(list ? list : "")) {
        if (!packages.empty())
            packages += ';';
        packages += item;
    }
    m_fields[FIELD_PACKAGES] = Text(packages);
}

// Scans for groups again instead of splitting at ";", so a ";" inside a group does not break it,
// and other text that SetField stored is passed over.
CCharString CDocClassRecord::WritePackageList(const char* prefix, const char* separator) const {
    CCharString lines;
    for (const std::string_view item : PackageItems(View(m_fields[FIELD_PACKAGES]))) {
        if (!lines.IsEmpty())
            lines += separator;
        lines += prefix;
        lines += Text(item);
    }
    return lines;
}

// The class fields are replaced even from an empty slot. The packages change when their slot has a
// text pointer, the extra text only when it is not empty.
void CDocClassRecord::FromPreambleText(const CPreambleText& block) {
    ParseClassLine(std::string(BlockText(block, SLOT_CLASS_LINE)).c_str(), 0);
    const std::string_view packages = BlockText(block, SLOT_PACKAGES);
    if (block.GetText(SLOT_PACKAGES))
        SetPackageList(std::string(packages).c_str());
    const std::string_view extra = BlockText(block, SLOT_EXTRA);
    if (!extra.empty())
        m_fields[FIELD_EXTRA] = Text(extra);
}

void CDocClassRecord::ToPreambleText(CPreambleText& block) const {
    const CCharString line = ClassLine();
    block.SetText(SLOT_CLASS_LINE, line.GetString(), line.GetLength());
    if (!m_fields[FIELD_EXTRA].IsEmpty())
        block.SetText(SLOT_EXTRA, m_fields[FIELD_EXTRA].GetString(), m_fields[FIELD_EXTRA].GetLength());
    const CCharString packages = WritePackageList();
    if (packages.IsEmpty())
        block.SetText(SLOT_PACKAGES, nullptr, 0);
    else
        block.SetText(SLOT_PACKAGES, packages.GetString(), packages.GetLength());
}

void CDocClassRecord::Serialize(CByteBuffer& out) const {
    unsigned char word[4];
    WriteLe16(static_cast<uint16_t>(m_command), word);
    out.Append(word, 2);
    // The release text is stored before the options. Deserialize walks the same table, so changing
    // the order would put the bytes of stored records into the wrong fields.
    for (const int n : kStoredOrder) {
        const auto length = static_cast<uint32_t>(m_fields[n].GetLength());
        WriteLe16(static_cast<uint16_t>(std::min<uint32_t>(length, kLongCount)), word);
        out.Append(word, 2);
        // 5 bytes are counted as 05 00, and 70000 as FF FF 70 11 01 00. A count of exactly 65535
        // needs the long form too, as the reader would take it for the mark.
        if (length >= kLongCount) {
            WriteLe32(length, word);
            out.Append(word, 4);
        }
        out.Append(m_fields[n].GetString(), static_cast<int>(length));
    }
}

// Reads into local fields first and assigns the members at the end, so that an early return leaves
// the record alone. Bytes after the last field are ignored.
bool CDocClassRecord::Deserialize(const unsigned char* bytes, uint32_t length) {
    if (!bytes || length < 2)
        return false;
    CCharString fields[FIELD_COUNT];
    uint32_t at = 2;
    for (const int n : kStoredOrder) {
        // Each step forward was checked against what is left, so `at` does not pass `length` and
        // this unsigned difference cannot wrap.
        if (length - at < 2)
            return false;
        uint32_t count = ReadLe16(bytes + at);
        at += 2;
        if (count == kLongCount) {
            if (length - at < 4)
                return false;
            count = ReadLe32(bytes + at);
            at += 4;
        }
        // Compared with the rest, not as at + count, which could overflow for a large stored
        // count.
        if (count > length - at)
            return false;
        fields[n] = CCharString(reinterpret_cast<const char*>(bytes + at), static_cast<int>(count));
        at += count;
    }
    m_command = static_cast<int16_t>(ReadLe16(bytes));
    for (int n = 0; n < FIELD_COUNT; ++n)
        m_fields[n] = fields[n];
    return true;
}
