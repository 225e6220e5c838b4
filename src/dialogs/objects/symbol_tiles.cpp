/*
 * Creates a tile picker sized for its grid and fills it with pictures of consecutive ids.
 */
#include "dialogs/objects/symbol_tiles.h"

#include "dialogs/controls/tile_picker.h"

namespace {

constexpr int kSymbolTileWidth = 32;
constexpr int kSymbolTileHeight = 36;

} // namespace

CTilePicker* MakeSymbolPicker(QWidget* parent, int controlId, unsigned firstPicture, int count, int rows, bool notify) {
    auto* picker = new CTilePicker(parent, controlId);
    picker->setObjectName(QString::number(controlId));
    // The column count is rounded up: 10 tiles in 3 rows need (10 + 2) / 3 = 4 columns, hence 128
    // by 108 pixels. The row count must not be 0.
    picker->setMinimumSize((count + rows - 1) / rows * kSymbolTileWidth, rows * kSymbolTileHeight);
    picker->SetLayout(count, rows, notify);
    for (int tile = 0; tile < count; ++tile)
        picker->SetTile(tile, firstPicture + static_cast<unsigned>(tile));
    return picker;
}
