/*
 * Splits an HTML link list into entries, reads their REL and HREF values and joins the markups
 * again. Parse sets the type bits of each entry once; GetLinkTypes and FindLinkByType work from
 * those stored bits, and an HREF value is read from the markup only when asked for. Attributes are
 * found by plain text search, without regard to case.
 */
#include "storage/preamble_links.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct RelWord {
    const char* word;
    int bit;
};

// Two words may share a bit: "begin" and "first" both set REL_BEGIN, so the bits do not tell which
// word the markup used.
constexpr RelWord kRelWords[] = {
    {"contents", CPreambleLinkList::REL_CONTENTS},
    {"index", CPreambleLinkList::REL_INDEX},
    {"navigate", CPreambleLinkList::REL_NAVIGATE},
    {"begin", CPreambleLinkList::REL_BEGIN},
    {"first", CPreambleLinkList::REL_BEGIN},
    {"end", CPreambleLinkList::REL_END},
    {"last", CPreambleLinkList::REL_END},
    {"next", CPreambleLinkList::REL_NEXT},
    {"previous", CPreambleLinkList::REL_PREVIOUS},
    {"parent", CPreambleLinkList::REL_PARENT},
    {"child", CPreambleLinkList::REL_CHILD},
    {"sibling", CPreambleLinkList::REL_SIBLING},
    {"top", CPreambleLinkList::REL_TOP},
    {"origin", CPreambleLinkList::REL_TOP},
    {"biblioentry", CPreambleLinkList::REL_BIBLIOENTRY},
    {"bibliography", CPreambleLinkList::REL_BIBLIOGRAPHY},
    {"citation", CPreambleLinkList::REL_CITATION},
    {"definition", CPreambleLinkList::REL_DEFINITION},
    {"glossary", CPreambleLinkList::REL_GLOSSARY},
    {"author", CPreambleLinkList::REL_AUTHOR},
    {"copyright", CPreambleLinkList::REL_COPYRIGHT},
    {"disclaimer", CPreambleLinkList::REL_DISCLAIMER},
    {"editor", CPreambleLinkList::REL_EDITOR},
    {"meta", CPreambleLinkList::REL_META},
    {"publisher", CPreambleLinkList::REL_PUBLISHER},
    {"trademark", CPreambleLinkList::REL_TRADEMARK},
    {"made", CPreambleLinkList::REL_MADE},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts keep bytes above 0x7F from reaching tolower as negative values, for which it
        // is undefined.
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
    for (size_t at = from; at + what.size() <= text.size(); ++at) {
        if (EqualNoCase(text.substr(at, what.size()), what))
            return at;
    }
    return std::string_view::npos;
}

// The text between the two double quotes after the first occurrence of the attribute (ignoring case) that is
// followed by a blank or "="; false when there is none.
bool AttributeValue(std::string_view markup, std::string_view attribute, std::string_view& value) {
    size_t at = 0;
    while ((at = FindNoCase(markup, attribute, at)) != std::string_view::npos) {
        const size_t after = at + attribute.size();
        // The following character rejects longer names. In <LINK RELATED="a" REL="next"> the text
        // " REL" first matches at 5, but "A" follows at 9, so the search goes on from 9.
        if (after < markup.size() && (markup[after] == ' ' || markup[after] == '=')) {
            const size_t open = markup.find('"', after);
            const size_t close = open == std::string_view::npos ? open : markup.find('"', open + 1);
            // A later occurrence would have no more quotes after it than this one, so the search
            // ends here.
            if (close == std::string_view::npos)
                return false;
            // The value is a view into the markup and holds only as long as those bytes do.
            value = markup.substr(open + 1, close - open - 1);
            return true;
        }
        at = after;
    }
    return false;
}

std::string_view View(const CCharString& text) {
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

} // namespace

CPreambleLinkList CPreambleLinkList::Parse(const char* text, int length) {
    CPreambleLinkList list;
    if (!text || length <= 0)
        return list;
    // strnlen keeps the scan within `length`, so the text needs no terminator.
    const std::string_view all(text, strnlen(text, static_cast<size_t>(length)));
    constexpr std::string_view kElement = "<LINK ";
    size_t start = 0;
    while (start < all.size()) {
        // Searching from start + 1 passes over the element that begins at start. "ab<LINK x><LINK
        // y>" is cut at 2 and 10 and gives three entries, the first being "ab".
        size_t next = FindNoCase(all, kElement, start + 1);
        if (next == std::string_view::npos)
            next = all.size();
        CPreambleLink link;
        link.markup = CCharString(all.data() + start, static_cast<int>(next - start));
        link.typeBits = RelTypeBits(link.markup);
        list.m_entries.push_back(std::move(link));
        start = next;
    }
    return list;
}

int CPreambleLinkList::RelTypeBits(const CCharString& markup) {
    std::string_view value;
    if (!AttributeValue(View(markup), " REL", value))
        return 0;
    int bits = 0;
    size_t at = 0;
    while (at < value.size()) {
        size_t end = value.find(' ', at);
        if (end == std::string_view::npos)
            end = value.size();
        // A word that is not in the table sets nothing, nor does the empty word between two
        // blanks: "next  TOP" gives 0x20 | 0x400 = 0x420.
        for (const RelWord& rel : kRelWords) {
            if (EqualNoCase(value.substr(at, end - at), rel.word))
                bits |= rel.bit;
        }
        at = end + 1;
    }
    return bits;
}

CCharString CPreambleLinkList::HrefValue(const CCharString& markup) {
    std::string_view value;
    if (!AttributeValue(View(markup), " HREF", value))
        return CCharString();
    // No NUL follows the value inside the markup, so its length has to be passed along.
    return CCharString(value.data(), static_cast<int>(value.size()));
}

CCharString CPreambleLinkList::Join() const {
    CCharString text;
    // Parse drops no byte between entries, so this gives back the text it was given, up to the
    // first NUL.
    for (const CPreambleLink& link : m_entries)
        text += link.markup;
    return text;
}

int CPreambleLinkList::GetLinkTypes() const {
    int bits = 0;
    for (const CPreambleLink& link : m_entries)
        bits |= link.typeBits;
    return bits;
}

CCharString CPreambleLinkList::FindLinkByType(int mask) const {
    for (const CPreambleLink& link : m_entries) {
        // One shared bit is enough: a mask of 0x30 takes an entry with 0x10 or 0x20, and a mask of
        // 0 takes none. The first match decides, even if it has no HREF and the result is empty.
        if (link.typeBits & mask)
            return HrefValue(link.markup);
    }
    return CCharString();
}
