#pragma once

#include <cstddef>
#include <cstdint>

// What the first bytes of an old metafile say: its kind, its extent and resolution, and whether its records lie
// whole inside the file. Metafiles come from other programs: every length is checked before it is trusted.
struct CMetafileHeader {
    enum : int { KIND_NONE = 0, KIND_PLAIN = 1, KIND_PLACEABLE = 2, KIND_ENHANCED = 3 };
    // Bytes read to tell the kind: a shorter file is no metafile.
    static constexpr size_t SNIFF_BYTES = 100;
    static constexpr uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
    static constexpr uint32_t ENHANCED_SIGNATURE = 0x464D4520;

    int kind = KIND_NONE;
    // The extent in the metafile's own units from its origin, and its units per inch (0 when the file gives none:
    // a plain metafile is measured when it is drawn).
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t unitsPerInchX = 0;
    int32_t unitsPerInchY = 0;
    // Where the metafile's own data begins (after a placeable header) and how many bytes it says it has.
    size_t dataOffset = 0;
    size_t dataSize = 0;
};

// Tells the kind of the bytes and reads the header; KIND_NONE for a file shorter than SNIFF_BYTES or of no kind.
CMetafileHeader SniffMetafileFile(const unsigned char* bytes, size_t length);

// Whether the metafile's records follow one another inside its data up to its end record, none running past the
// data's end or shorter than a record can be: the converters are handed only metafiles that pass.
bool MetafileRecordsAreWhole(const CMetafileHeader& header, const unsigned char* bytes, size_t length);
