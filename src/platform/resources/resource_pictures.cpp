/*
 * Looks resources up by type and id and turns their bytes into Qt strings, pixmaps, cursors and
 * menus. Lookups of bytes go through one helper that accepts a null module, and pictures through
 * another that gives a null pixmap for both missing and unreadable data. Menus are parsed into a
 * list of items first, then added recursively.
 */
#include "platform/resources/resource_pictures.h"

#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "platform/code_pages/ansi_text.h"

#include <QMenu>
#include <cstdio>
#include <string>

namespace {

const CByteBuffer* FindData(const CResourceModule* module, unsigned type, unsigned id) {
    return module ? module->FindData(type, id) : nullptr;
}

QPixmap Picture(const CResourceModule* module, unsigned type, unsigned id) {
    QPixmap picture;
    if (const CByteBuffer* bytes = FindData(module, type, id))
        picture.loadFromData(bytes->GetData(), bytes->GetLength());
    return picture;
}

} // namespace

QString ResourceString(const CResourceModule* module, unsigned id) {
    CCharString text;
    return LoadResString(module, text, id) ? FromAnsi(text) : QString();
}

QPixmap ResourceImage(const CResourceModule* module, unsigned id) {
    return Picture(module, CResourceModule::TYPE_BITMAP, id);
}

QCursor ResourceCursor(const CResourceModule* module, unsigned id, Qt::CursorShape fallback) {
    const QPixmap picture = Picture(module, CResourceModule::TYPE_CURSOR, id);
    if (picture.isNull())
        return QCursor(fallback);
    // The pair -1, -1 stands for no hot spot, which QCursor takes as the picture's centre.
    int x = -1, y = -1;
    if (const CByteBuffer* hotSpot = FindData(module, CResourceModule::TYPE_CURSOR_HOT_SPOT, id)) {
        // The copy supplies the terminating null that sscanf needs.
        const std::string text(reinterpret_cast<const char*>(hotSpot->GetData()), hotSpot->GetLength());
        // Text such as "12" alone would set x only, so both are reset.
        if (std::sscanf(text.c_str(), "%d %d", &x, &y) != 2)
            x = y = -1;
    }
    // Valid positions end one short of the size: in a 32 by 32 picture, 31 is the last.
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return QCursor(picture);
    return QCursor(picture, x, y);
}

bool HasResourceCursor(const CResourceModule* module, unsigned id) {
    return !Picture(module, CResourceModule::TYPE_CURSOR, id).isNull();
}

void AddResourceMenuItems(QMenu& menu, const std::vector<CResourceMenuItem>& items) {
    for (const CResourceMenuItem& item : items) {
        // Tested before the command, so that a separator whose command is 0 does not become a
        // submenu.
        if (item.m_separator) {
            menu.addSeparator();
        } else if (item.m_command == 0) {
            // The new submenu belongs to the menu, which deletes it.
            AddResourceMenuItems(*menu.addMenu(FromAnsi(item.m_text)), item.m_items);
        } else {
            menu.addAction(FromAnsi(item.m_text))->setData(item.m_command);
        }
    }
}

bool LoadResourceMenu(const CResourceModule* module, unsigned id, QMenu& menu) {
    const CByteBuffer* text = FindData(module, CResourceModule::TYPE_MENU, id);
    std::vector<CResourceMenuItem> items;
    CCharString error;
    // Parsing fills a local list, so a failure leaves the menu untouched. The parser's error text
    // is dropped.
    if (!text || !ParseResourceMenu(*text, items, error))
        return false;
    AddResourceMenuItems(menu, items);
    return true;
}
