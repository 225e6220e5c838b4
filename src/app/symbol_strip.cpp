#include "app/symbol_strip.h"

#include "app/symbol_panel_tables.h"
#include "app/tesvik_app.h"
#include "foundation/keyword_catalog.h"
#include "platform/fonts/char_map_tables.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace {

// The smallest pixel size a symbol is drawn at, whatever its ink.
constexpr int kSmallestSize = 4;

// The face and character that draw a code: the character maps' choice in the symbol face, the text face for a
// character the symbol face lacks (Latin letters); an empty face when neither has it.
QString FaceOf(char16_t code, char16_t& glyph) {
    glyph = code;
    QString face = QString::fromLatin1(CCharMapTables::DEFAULT_SYMBOL_FACE);
    if (g_CharMapTables) {
        CGlyphChoice choice;
        const CCharString& chosen = g_CharMapTables->LookUpChar(code, choice);
        glyph = choice.glyph;
        face =
            QString::fromLatin1(chosen.IsEmpty() ? g_CharMapTables->GetSymbolFace().GetString() : chosen.GetString());
    }
    for (const QString& candidate : {face, QString::fromLatin1(CCharMapTables::FALLBACK_FACE)}) {
        QFont font(candidate);
        font.setStyleStrategy(QFont::NoFontMerging);
        if (QFontMetricsF(font).inFont(QChar(glyph)))
            return candidate;
    }
    return QString();
}

// Paints the character centred in the cell at the largest size whose ink fits it less a one-pixel margin; leaves the
// cell empty when no face draws it.
void PaintSymbol(QPainter& painter, char16_t code, const QRectF& cell) {
    char16_t glyph = 0;
    const QString face = FaceOf(code, glyph);
    if (face.isEmpty())
        return;
    const QString text(QChar{glyph});
    QFont font(face);
    font.setStyleStrategy(QFont::NoFontMerging);
    const double room[2] = {cell.width() - 2, cell.height() - 2};
    const auto inkAt = [&](int size) {
        font.setPixelSize(size);
        return QFontMetricsF(font).tightBoundingRect(text);
    };
    // The ink grows with the size: one measure gives the size that should fit, and a few steps down make sure.
    const int largest = static_cast<int>(cell.height() * 1.5);
    QRectF ink = inkAt(largest);
    int size = largest;
    if (ink.width() > 0 && ink.height() > 0)
        size = std::min(largest, static_cast<int>(largest * std::min(room[0] / ink.width(), room[1] / ink.height())));
    for (size = std::max(size, kSmallestSize);; --size) {
        ink = inkAt(size);
        if ((ink.width() <= room[0] && ink.height() <= room[1]) || size == kSmallestSize)
            break;
    }
    painter.setFont(font);
    const QPointF origin = cell.topLeft() + QPointF((cell.width() - ink.width()) / 2 - ink.left(),
                                                    (cell.height() - ink.height()) / 2 - ink.top());
    painter.drawText(origin, text);
}

// The control word that names a code in the markup: only a name that is a word, as a name that is the character
// itself gives it a class.
bool MarkupWordOf(char16_t code, CCharString& name) {
    return KeywordIdToString(KeywordCatalogOf(g_App), code, name) > 0 &&
           std::isalpha(static_cast<unsigned char>(name[0]));
}

QPixmap PaintStrip(const std::vector<char16_t>& codes, QSize cell) {
    QPixmap strip(cell.width() * static_cast<int>(codes.size()), cell.height());
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (size_t i = 0; i < codes.size(); ++i)
        PaintSymbol(painter, codes[i], QRectF(QPointF(static_cast<double>(i) * cell.width(), 0), QSizeF(cell)));
    return strip;
}

} // namespace

QPixmap SymbolPanelStrip(unsigned bitmapId) {
    if (bitmapId == CHOOSER_SMALL_BITMAP || bitmapId == CHOOSER_LARGE_BITMAP) {
        std::vector<char16_t> pictures;
        for (int panel = 0; panel < PANEL_COUNT; ++panel)
            pictures.push_back(SymbolPanelSpec(panel).chooserSymbol);
        return PaintStrip(pictures, bitmapId == CHOOSER_SMALL_BITMAP ? kSmallSymbolCell : kLargeSymbolCell);
    }
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        const CSymbolPanelSpec& spec = SymbolPanelSpec(panel);
        if (bitmapId == spec.smallBitmap || bitmapId == spec.largeBitmap)
            return PaintStrip(spec.symbols, bitmapId == spec.smallBitmap ? kSmallSymbolCell : kLargeSymbolCell);
    }
    return QPixmap();
}

bool SymbolIsUsable(char16_t code) {
    // The panels' buttons ask at every idle pass: the answers are kept once the character maps are there.
    static std::unordered_map<char16_t, bool> known;
    if (const auto found = known.find(code); found != known.end() && g_CharMapTables)
        return found->second;
    // The saved LaTeX holds every character as itself but the private ones, which only a control word can name.
    CCharString name;
    const bool written = code < 0xE000 || code > 0xF8FF || MarkupWordOf(code, name);
    char16_t glyph = 0;
    const bool usable = written || !FaceOf(code, glyph).isEmpty();
    if (g_CharMapTables)
        known[code] = usable;
    return usable;
}

QString SymbolToolTip(char16_t code) {
    const QString symbol(QChar{code});
    CCharString name;
    if (MarkupWordOf(code, name))
        return symbol + QStringLiteral("  \\") + QString::fromLatin1(name.GetString());
    return symbol + QStringLiteral("  U+") +
           QStringLiteral("%1").arg(static_cast<unsigned>(code), 4, 16, QLatin1Char('0')).toUpper();
}
