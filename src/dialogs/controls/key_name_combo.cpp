#include "dialogs/controls/key_name_combo.h"

#include "app/tesvik_doc.h"
#include "foundation/byte_buffer.h"
#include "platform/code_pages/ansi_text.h"

#include <QComboBox>
#include <cstring>

void FillKeyNameCombo(CTesvikDoc* document, QComboBox& combo, int kind) {
    if (!document)
        return;
    CByteBuffer pairs;
    const int count = document->ListNumberedNames(pairs, kind);
    const char* at = reinterpret_cast<const char*>(pairs.GetData());
    const char* end = at + pairs.GetLength();
    for (int n = 0; n < count && at < end; ++n) {
        const size_t name = strnlen(at, static_cast<size_t>(end - at));
        combo.addItem(FromAnsi(at, static_cast<int>(name)));
        at += name + 1;
        // The kind follows the name.
        at += strnlen(at, static_cast<size_t>(end - at)) + 1;
    }
}
