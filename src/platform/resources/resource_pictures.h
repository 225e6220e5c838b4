#pragma once

#include "foundation/resource_menu.h"

#include <QCursor>
#include <QPixmap>
#include <vector>

class QMenu;

// The strings, pictures, cursors and menus of the resource library as Qt's objects.

// The text of a string resource; empty when the library lacks it.
QString ResourceString(unsigned id);
// The picture of an image resource; a null pixmap when the library lacks it or Qt cannot read it.
QPixmap ResourceImage(unsigned id);
// The cursor of a cursor resource with its hot spot (the picture's centre when the hot spot is missing or outside
// the picture); the fallback shape when the library lacks it.
QCursor ResourceCursor(unsigned id, Qt::CursorShape fallback = Qt::ArrowCursor);
// Whether the library holds a cursor resource that Qt can read.
bool HasResourceCursor(unsigned id);
// Adds the items to the menu: popups become submenus, commands actions whose data is the command id.
void AddResourceMenuItems(QMenu& menu, const std::vector<CResourceMenuItem>& items);
// Fills the menu from a menu resource; false when the library lacks it or its text is not a menu.
bool LoadResourceMenu(unsigned id, QMenu& menu);
