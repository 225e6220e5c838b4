/*
 * Merges new values into a font request, face first, because a new face resets the character set
 * that the later steps then replace with the given or the resolved one.
 */
#include "platform/fonts/font_spec.h"

#include "platform/fonts/font_cache.h"

bool CFontSpec::Update(CFontCache& cache, const char* face, int size, int italic, int weight, int charset,
                       bool realise) {
    bool changed = false;
    bool keepCharset = false;
    const char* interned = cache.InternFace(face);
    if (interned != nullptr && interned != m_face) {
        m_face = interned;
        m_charset = CHARSET_DEFAULT;
        changed = true;
    } else {
        // With the face unchanged, a symbol request ignores a given character set of 0, say; after
        // a change of face it takes it.
        keepCharset = m_charset == CHARSET_SYMBOL;
    }
    if (size != 0 && size != m_size) {
        m_size = size;
        changed = true;
    }
    if (weight != -1 && weight != m_weight) {
        m_weight = static_cast<int16_t>(weight);
        changed = true;
    }
    if (italic != -1 && italic != m_italic) {
        m_italic = static_cast<int16_t>(italic);
        changed = true;
    }
    if (charset >= 0 && !keepCharset && charset != m_charset) {
        m_charset = static_cast<uint8_t>(charset);
        changed = true;
    }
    // Comes last, so that the cache resolves the set for the face just taken.
    if (m_charset == CHARSET_DEFAULT && realise) {
        m_charset = static_cast<uint8_t>(cache.DetermineCharset(*this));
        changed = true;
    }
    return changed;
}
