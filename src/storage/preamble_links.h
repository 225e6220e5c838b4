#pragma once

#include "foundation/char_string.h"

#include <vector>

// One element of a document's HTML link list: its markup, which begins with "<LINK " (a text before the first
// element is kept as an entry of its own, so that the list is written back as it was read), and the bits its REL
// value sets.
struct CPreambleLink {
    CCharString markup;
    int typeBits = 0;
};

// The link list of a document's preamble, in the order of its elements.
class CPreambleLinkList {
public:
    // REL words and their bits.
    enum : int {
        REL_CONTENTS = 0x1,
        REL_INDEX = 0x2,
        REL_NAVIGATE = 0x4,
        REL_BEGIN = 0x8,
        REL_END = 0x10,
        REL_NEXT = 0x20,
        REL_PREVIOUS = 0x40,
        REL_PARENT = 0x80,
        REL_CHILD = 0x100,
        REL_SIBLING = 0x200,
        REL_TOP = 0x400,
        REL_BIBLIOENTRY = 0x800,
        REL_BIBLIOGRAPHY = 0x1000,
        REL_CITATION = 0x2000,
        REL_DEFINITION = 0x4000,
        REL_GLOSSARY = 0x8000,
        REL_AUTHOR = 0x10000,
        REL_COPYRIGHT = 0x20000,
        REL_DISCLAIMER = 0x40000,
        REL_EDITOR = 0x80000,
        REL_META = 0x100000,
        REL_PUBLISHER = 0x200000,
        REL_TRADEMARK = 0x400000,
        REL_MADE = 0x800000,
    };

    // Splits the text (up to `length` bytes or its first NUL) before every "<LINK ", found ignoring case.
    static CPreambleLinkList Parse(const char* text, int length);
    // The bits of the words of the first REL attribute's value of one element.
    static int RelTypeBits(const CCharString& markup);
    // The value of the first HREF attribute of one element; empty without one.
    static CCharString HrefValue(const CCharString& markup);

    // The markups of all entries, in order, as one text.
    CCharString Join() const;
    int GetLinkTypes() const;
    // The HREF value of the first entry whose bits meet the mask; empty when none.
    CCharString FindLinkByType(int mask) const;
    const std::vector<CPreambleLink>& GetEntries() const { return m_entries; }

private:
    std::vector<CPreambleLink> m_entries;
};
