#include "dialogs/controls/key_name_combo.h"

#include "app/tesvik_doc.h"
#include "foundation/byte_buffer.h"
#include "platform/code_pages/ansi_text.h"

#include <QComboBox>
#include <cstring>

namespace {

// Appends the first text of each of the count entries of the list, an entry being `texts` NUL-ended texts.
void AppendFirstTexts(QComboBox& combo, const CByteBuffer& list, int count, int texts) {
    const char* at = reinterpret_cast<const char*>(list.GetData());
    const char* end = at + list.GetLength();
    for (int n = 0; n < count && at < end; ++n) {
        const size_t name = strnlen(at, static_cast<size_t>(end - at));
        combo.addItem(FromAnsi(at, static_cast<int>(name)));
        at += name + 1;
        for (int skipped = 1; skipped < texts && at < end; ++skipped)
            at += strnlen(at, static_cast<size_t>(end - at)) + 1;
    }
}

} // namespace

void FillKeyNameCombo(CTesvikDoc* document, QComboBox& combo, int kind) {
    if (!document)
        return;
    CByteBuffer pairs;
    const int count = document->ListNumberedNames(pairs, kind);
    // The kind follows each name.
    AppendFirstTexts(combo, pairs, count, 2);
}

void FillFieldNameCombo(CTesvikDoc* document, QComboBox& combo, int type) {
    if (!document)
        return;
    CByteBuffer names;
    const int count = document->ListNames(names, type);
    AppendFirstTexts(combo, names, count, 1);
}
