/*
 * Turns one typed UTF-16 unit into the units passed on as key events, and tells converted
 * characters by value alone.
 */
#include "view/typed_characters.h"

#include <QChar>
#include <QString>

namespace {

constexpr char16_t kCompatibilityFirst = 0xF900;
constexpr char16_t kCompatibilityLast = 0xFFEE;
constexpr qsizetype kMaxDecomposition = 8;

} // namespace

std::u16string TypedCharacterUnits(char16_t unit) {
    std::u16string units(1, unit);
    if (unit >= kCompatibilityFirst && unit <= kCompatibilityLast) {
        const QString decomposition = QChar::decomposition(unit);
        // U+FB01 becomes the two units "fi"; U+FDFA decomposes to 18 units, over the limit, and
        // stays itself.
        if (!decomposition.isEmpty() && decomposition.size() <= kMaxDecomposition)
            units.assign(reinterpret_cast<const char16_t*>(decomposition.utf16()),
                         static_cast<size_t>(decomposition.size()));
    }
    // Filtering comes after decomposition, so spaces that it yields go too; the result can be
    // empty.
    std::erase_if(units, [](char16_t u) { return u <= u' ' || u == 0x7F; });
    return units;
}

bool IsConvertedCharacter(char16_t unit) {
    return unit > 0xFF;
}
