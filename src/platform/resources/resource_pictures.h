#pragma once

#include "foundation/resource_menu.h"

#include <QCursor>
#include <QPixmap>
#include <vector>

class CResourceModule;
class QMenu;

// The strings, pictures, cursors and menus of a resource library as Qt's objects. A null library lacks every
// resource.

// The text of a string resource; empty when the library lacks it.
QString ResourceString(const CResourceModule* module, unsigned id);
// The picture of an image resource; a null pixmap when the library lacks it or Qt cannot read it.
QPixmap ResourceImage(const CResourceModule* module, unsigned id);
// The cursor of a cursor resource with its hot spot (the picture's centre when the hot spot is missing or outside
// the picture); the fallback shape when the library lacks it.
QCursor ResourceCursor(const CResourceModule* module, unsigned id, Qt::CursorShape fallback = Qt::ArrowCursor);
// Whether the library holds a cursor resource that Qt can read.
bool HasResourceCursor(const CResourceModule* module, unsigned id);
// Adds the items to the menu: popups become submenus, commands actions whose data is the command id.
void AddResourceMenuItems(QMenu& menu, const std::vector<CResourceMenuItem>& items);
// Fills the menu from a menu resource; false when the library lacks it or its text is not a menu.
bool LoadResourceMenu(const CResourceModule* module, unsigned id, QMenu& menu);
