/*
 * Gives font parameters 22 to 44 a constant recipe, saying what to measure and how to scale it. A
 * caller finds the recipe by number, measures what its source and character name, and passes the
 * result to Apply.
 */
#include "view/font_param_recipe.h"

namespace {

using R = CFontParamRecipe;

constexpr int FIRST = 22;
constexpr int LAST = 44;

constexpr R Width(char16_t c, uint16_t num = 1, uint16_t den = 1) {
    return {R::WIDTH, c, 0, num, den};
}

constexpr char16_t SPACE = u' ';

// Indexed by number - FIRST, so the order is the numbering: parameter 30 is entry 8, half a space.
constexpr R kRecipes[LAST - FIRST + 1] = {
    {R::HEIGHT, 0, 1, 1, 1},           // 22
    {R::HEIGHT, 0, 4, 1, 1},           // 23
    Width(u'm'),                       // 24
    Width(PILCROW),                    // 25
    Width(SPACE),                      // 26
    Width(u'-'),                       // 27
    Width(SPACE),                      // 28
    Width(u'.'),                       // 29
    Width(SPACE, 1, 2),                // 30
    Width(SPACE),                      // 31
    Width(SPACE, 3, 2),                // 32
    Width(u'M'),                       // 33
    Width(u'i', 1, 4),                 // 34
    Width(u'i', 1, 2),                 // 35
    Width(u'm'),                       // 36
    {R::HEIGHT_EXTENT, u'x', 0, 1, 1}, // 37
    {R::DEPTH_EXTENT, u'y', 0, 1, 2},  // 38
    Width(u'i', 1, 2),                 // 39
    Width(u'm'),                       // 40
    {R::DEPTH_EXTENT, u'y', 0, 1, 1},  // 41
    Width(u'i', 1, 2),                 // 42
    Width(u'i', 1, 4),                 // 43
    {R::HEIGHT_EXTENT, u'x', 0, 1, 1}, // 44
};

} // namespace

int32_t CFontParamRecipe::Apply(int32_t measured) const {
    // Heights use only the shift: 160 with shift 4 gives 10.
    if (source == HEIGHT)
        return measured >> shift;
    // Returned whole, without the cut to 16 bits below.
    if (numerator == denominator)
        return measured;
    // Worked in 16 bits, with the fraction dropped: 7 at 3/2 gives 21 / 2 = 10.
    const auto product = static_cast<uint16_t>(static_cast<uint16_t>(measured) * numerator);
    return static_cast<uint16_t>(product / denominator);
}

const CFontParamRecipe* FindFontParamRecipe(int number) {
    return number >= FIRST && number <= LAST ? &kRecipes[number - FIRST] : nullptr;
}
