#pragma once

#include <cstdint>

class CFontCache;

// A font request: face, character set, size, italic value and weight. Faces are interned by the font cache, so
// that requests compare faces by address.
class CFontSpec {
public:
    // Character sets with a meaning of their own: the default one, which the cache resolves, and the symbol one.
    enum : int { CHARSET_DEFAULT = 1, CHARSET_SYMBOL = 2 };

    bool operator==(const CFontSpec&) const = default;

    // Takes the given values that differ: a face (null or empty: unchanged; a new face resets the character set to
    // the default one), a size (0: unchanged), an italic value, a weight and a character set (-1: unchanged; a
    // request of the symbol character set keeps it while its face stays). With `realise` a default character set
    // is resolved through the cache, which counts as a change. Whether anything changed.
    bool Update(CFontCache& cache, const char* face, int size, int italic, int weight, int charset, bool realise);

    // The interned face name; null for the platform's default face.
    const char* m_face = nullptr;
    uint8_t m_charset = CHARSET_DEFAULT;
    // In points; only the low 16 bits enter fonts and keys.
    int32_t m_size = 0;
    // Non-zero is italic.
    int16_t m_italic = 0;
    // 400 normal, 700 bold.
    int16_t m_weight = 0;
};
