#pragma once

class CTilePicker;
class QWidget;

// A grid of symbol tiles: the pictures from the first id on, in the rows given, one tile chosen at a time; with
// `notify` the dialog hears each choice.
CTilePicker* MakeSymbolPicker(QWidget* parent, int controlId, unsigned firstPicture, int count, int rows, bool notify);
