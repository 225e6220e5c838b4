#include "editing/display_item.h"

int32_t CDisplayItem::RoundToGrid(int32_t value, uint16_t grid) {
    if (grid == 0)
        return value;
    // As unsigned numbers: a negative value is rounded as the large number it stands for.
    const uint32_t remainder = static_cast<uint32_t>(value) % grid;
    return remainder == 0 ? value : static_cast<int32_t>(static_cast<uint32_t>(value) + (grid - remainder));
}
