/*
 * Measures and draws text one 16-bit unit at a time from a raw font, without shaping. Measuring
 * and drawing both take their glyphs from GlyphOf, which caches index and advance, so the two
 * agree. CDeviceFontTable hands out the fonts by logical font and units per pixel, and owns them.
 */
#include "view/device_font.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

MathAlphabet AlphabetOf(const QFont& logical) {
    return SplitAlphabetFace(logical.family().toStdString()).alphabet;
}

// The size is set on the raw font because a QFont takes only whole pixel sizes: a logical 250 at
// 20 units per pixel gives 12.5. A font sized in points reports a pixel size of -1, which is
// raised to 1. The divisor must not be zero; the constructor passes its clamped value.
QRawFont RawFontAt(const QFont& logical, int unitsPerPixel) {
    QFont font = logical;
    const std::string family = logical.family().toStdString();
    const CAlphabetFace face = SplitAlphabetFace(family);
    if (face.alphabet != MathAlphabet::NONE)
        font.setFamily(QString::fromUtf8(face.face.data(), static_cast<qsizetype>(face.face.size())));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(static_cast<double>(std::max(1, logical.pixelSize())) / unitsPerPixel);
    return raw;
}

} // namespace

// The initialisers rely on the members' declaration order: the clamped units come before the raw
// font, and the raw font before the ascent and descent measured from it.
CDeviceFont::CDeviceFont(const QFont& logical, int unitsPerPixel)
    : m_logical(logical), m_unitsPerPixel(std::max(1, unitsPerPixel)), m_alphabet(AlphabetOf(logical)),
      m_raw(RawFontAt(logical, m_unitsPerPixel)),
      m_ascent(static_cast<int32_t>(std::lround(m_raw.ascent() * m_unitsPerPixel))),
      m_descent(static_cast<int32_t>(std::lround(m_raw.descent() * m_unitsPerPixel))) {}

// Clamps as the constructor does, so that a request with 0 units finds the font made for it
// instead of making another each time.
bool CDeviceFont::Matches(const QFont& logical, int unitsPerPixel) const {
    return m_unitsPerPixel == std::max(1, unitsPerPixel) && m_logical == logical;
}

// The reference may point into the hash, where a later insertion can move it, so use it before
// asking for another unit.
const CDeviceFont::Glyph& CDeviceFont::GlyphOf(char16_t unit) {
    Glyph* glyph = nullptr;
    if (unit < m_latin.size()) {
        glyph = &m_latin[unit];
    } else {
        auto found = m_others.find(unit);
        glyph = found != m_others.end() ? &*found : &*m_others.insert(unit, Glyph());
    }
    if (glyph->advance < 0) {
        // A code point beyond the 16-bit plane (a letter of a math alphabet) is one glyph of a surrogate pair.
        const char32_t code = AlphabetCodePoint(m_alphabet, unit);
        const QString text = QString::fromUcs4(&code, 1);
        // Two slots leave room for both halves of a surrogate pair; the zeros make a failed lookup
        // end as glyph 0.
        quint32 indexes[2] = {0, 0};
        int count = 2;
        m_raw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), indexes, &count);
        glyph->index = indexes[0];
        QPointF advance;
        m_raw.advancesForGlyphIndexes(&glyph->index, &advance, 1,
                                      QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        // Rounded per unit, not per text: 6.27 pixels at 20 units per pixel is 125.4, kept as 125.
        glyph->advance = static_cast<int32_t>(std::lround(advance.x() * m_unitsPerPixel));
    }
    return *glyph;
}

int32_t CDeviceFont::Advance(char16_t unit) {
    return GlyphOf(unit).advance;
}

void CDeviceFont::InkSpan(char16_t unit, int32_t& left, int32_t& right) {
    const QRectF ink = m_raw.boundingRect(GlyphOf(unit).index);
    left = static_cast<int32_t>(std::lround(ink.left() * m_unitsPerPixel));
    right = static_cast<int32_t>(std::lround(ink.right() * m_unitsPerPixel));
}

int32_t CDeviceFont::Advance(const char16_t* text, int length) {
    int32_t total = 0;
    for (int i = 0; i < length; ++i)
        total += GlyphOf(text[i]).advance;
    return total;
}

void CDeviceFont::Draw(QPainter& painter, double x, double y, const char16_t* text, int length) {
    QVector<quint32> indexes(length);
    QVector<QPointF> positions(length);
    // The pen position is summed in whole logical units, as in Advance, and divided only for the
    // device: advances of 125 and 110 at 20 units per pixel put the third glyph at 11.75 pixels.
    int32_t advanced = 0;
    for (int i = 0; i < length; ++i) {
        const Glyph& glyph = GlyphOf(text[i]);
        indexes[i] = glyph.index;
        positions[i] = QPointF(static_cast<double>(advanced) / m_unitsPerPixel, 0.0);
        advanced += glyph.advance;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, y), run);
}

CDeviceFont& CDeviceFontTable::Get(const QFont& logical, int unitsPerPixel) {
    if (m_last != nullptr && m_last->Matches(logical, unitsPerPixel))
        return *m_last;
    for (const auto& font : m_fonts)
        if (font->Matches(logical, unitsPerPixel))
            return *(m_last = font.get());
    // The oldest made goes, however recently it was used, and references to it end here. m_last
    // may point to it, but is set anew below before it is read again.
    if (m_fonts.size() == MAX_FONTS)
        m_fonts.erase(m_fonts.begin());
    m_fonts.push_back(std::make_unique<CDeviceFont>(logical, unitsPerPixel));
    return *(m_last = m_fonts.back().get());
}
