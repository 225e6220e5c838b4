#pragma once

class CTesvikView;
class QListWidget;

// The entries of the function-key table: entry n is the list line of the tag bound to function key n, -1 for none.
enum : int { TAG_KEY_TABLE_SIZE = 13 };

// Fills the list, kept sorted, with the tags of the view's document that its flags allow, each line a tag's name and,
// for a tag bound to a plain function key, a tab, "F" and the key's number; notes each key's line in the table (F10,
// which the menus keep, never) and selects and focuses the first line. Nothing changes when the style lists no tag.
void FillTagKeyList(CTesvikView& view, QListWidget& list, int keys[TAG_KEY_TABLE_SIZE]);
