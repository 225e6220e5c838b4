#include "dialogs/objects/delimiter_tiles.h"

#include "app/program_resources.h"
#include "dialogs/controls/tile_picker.h"
#include "platform/resources/resource_pictures.h"
#include "view/object_tiles.h"

namespace {

// The pictures of the delimiters, by delimiter index.
constexpr unsigned kDelimiterPictures = 10500;
constexpr int kDelimiterTileGap = 4;
// Large enough for each cell to hold its 12 x 26 picture between the insets, the gaps and the button frame.
constexpr int kTileWidth = 24;
constexpr int kPickerHeight = 50;

// The delimiter a right tile stands for.
unsigned RightTilePicture(int tile) {
    return kDelimiterPictures + (RightDelimiterCode(tile) - static_cast<unsigned>(DELIMITER_FIRST));
}

} // namespace

CTilePicker* MakeDelimiterRow(QWidget* parent, int controlId, bool mirrored) {
    auto* picker = new CTilePicker(parent, controlId);
    picker->setObjectName(QString::number(controlId));
    picker->setMinimumSize(DELIMITER_TILES * kTileWidth, kPickerHeight);
    picker->SetLayout(DELIMITER_TILES, 1, true);
    picker->SetMetric(CTilePicker::METRIC_MODE, CTilePicker::MODE_SINGLE);
    picker->SetMetric(CTilePicker::METRIC_GAP_X, kDelimiterTileGap);
    for (int tile = 0; tile < DELIMITER_TILES; ++tile)
        picker->SetTile(tile, mirrored ? RightTilePicture(tile) : kDelimiterPictures + static_cast<unsigned>(tile));
    return picker;
}

QPixmap LeftDelimiterPicture(int tile) {
    return ResourceImage(GetResourceModule(), kDelimiterPictures + static_cast<unsigned>(ValidDelimiterTile(tile)));
}

QPixmap RightDelimiterPicture(int tile) {
    return ResourceImage(GetResourceModule(), RightTilePicture(ValidDelimiterTile(tile)));
}

int ValidDelimiterTile(int tile) {
    return tile >= 0 && tile < DELIMITER_TILES ? tile : 0;
}
