#pragma once

#include <QPixmap>

class CTilePicker;
class QWidget;

// The delimiter tile rows of the fence and generalized fraction dialogs: one tile per delimiter kind. A mirrored row
// shows each tile's right-hand partner, so that the same tile in both rows is a matching pair.
CTilePicker* MakeDelimiterRow(QWidget* parent, int controlId, bool mirrored);
// The picture of a left tile, and of a right tile through its mirroring.
QPixmap LeftDelimiterPicture(int tile);
QPixmap RightDelimiterPicture(int tile);
// A tile outside the row is the first.
int ValidDelimiterTile(int tile);
