#include "dialogs/edit/tag_key_list.h"

#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/style_table.h"
#include "storage/tag_key_table.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QListWidget>
#include <cstring>
#include <map>
#include <string>

namespace {

// Document flags that leave tag kinds out of the list.
enum : unsigned { FLAG_NO_TEXT_TAGS = 0x8, FLAG_NO_KIND_3 = 0x20, FLAG_NO_ITEMS = 0x4, FLAG_NO_PARAGRAPHS = 0x10 };
// The document flag the style table takes as its list mode.
constexpr unsigned kListModeFlag = 0x400;
constexpr int kFirstKey = 1;
constexpr int kLastKey = 12;
// F10 opens the menus: a tag bound to it is listed, its table entry stays empty.
constexpr int kMenuKey = 10;

// The zero-ended list of the kinds the flags allow.
int AllowedKinds(unsigned flags, int kinds[10]) {
    int n = 0;
    if (!(flags & FLAG_NO_TEXT_TAGS))
        kinds[n++] = 1;
    if (!(flags & FLAG_NO_KIND_3))
        kinds[n++] = 3;
    if (!(flags & FLAG_NO_ITEMS))
        kinds[n++] = 4;
    if (!(flags & FLAG_NO_PARAGRAPHS))
        for (int kind = 5; kind <= 9; ++kind)
            kinds[n++] = kind;
    kinds[n] = 0;
    return n;
}

// The plain function key each tag's list name is bound to, the lowest when several are.
std::map<std::string, int> KeysByTag(CDocStyleTable& styles) {
    std::map<std::string, int> keys;
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        CCharString name;
        int kind = 0;
        if (styles.GetKeyTag(FunctionKeyCode(key), name, kind, CDocStyleTable::KEYS_DOCUMENT_THEN_PROGRAM))
            keys.emplace(name.GetString(), key);
    }
    return keys;
}

// The key a line names after its tab and "F"; 0 for none.
int KeyOfLine(const QString& line) {
    const int tab = line.indexOf(QLatin1String("\tF"));
    return tab < 0 ? 0 : line.mid(tab + 2).toInt();
}

} // namespace

void FillTagKeyList(CTesvikView& view, QListWidget& list, int keys[TAG_KEY_TABLE_SIZE]) {
    for (int n = 0; n < TAG_KEY_TABLE_SIZE; ++n)
        keys[n] = -1;
    CDocStyleTable* styles = view.GetSource().styles;
    if (!styles)
        return;
    int kinds[10];
    AllowedKinds(view.GetDocumentFlags(), kinds);
    CByteBuffer names;
    const int count = styles->ListTags(kinds, nullptr, names, static_cast<int>(view.GetDocumentFlags() & kListModeFlag),
                                       nullptr);
    if (count <= 0)
        return;
    const std::map<std::string, int> bound = KeysByTag(*styles);
    const char* at = reinterpret_cast<const char*>(names.GetData());
    const char* end = at + names.GetLength();
    for (int n = 0; n < count && at < end; ++n) {
        const size_t length = strnlen(at, static_cast<size_t>(end - at));
        CCharString text(at, static_cast<int>(length));
        at += length + 1;
        if (const auto key = bound.find(text.GetString()); key != bound.end())
            text += FormatString("\tF%d", key->second);
        const QString line = FromAnsi(text);
        // Sorted as the list shows it, letter case aside.
        int row = 0;
        while (row < list.count() && QString::compare(list.item(row)->text(), line, Qt::CaseInsensitive) <= 0)
            ++row;
        list.insertItem(row, line);
        for (int k = 0; k < TAG_KEY_TABLE_SIZE; ++k)
            if (keys[k] >= row)
                ++keys[k];
        if (const int key = KeyOfLine(line); key >= kFirstKey && key <= kLastKey)
            keys[key] = row;
    }
    keys[kMenuKey] = -1;
    list.setCurrentRow(0);
    list.setFocus();
}
