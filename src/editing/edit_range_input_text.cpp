#include "document/objects/paragraph.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/tex_paragraph.h"
#include "foundation/char_insert_message.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"

#include <algorithm>
#include <memory>
#include <vector>

bool CEditRange::InsertInputText(CCommandMessage& message, CLayoutUpdates& layout) {
    unsigned count = 0;
    if (!GetMessageValue(message, 1, count) || count == 0 ||
        message.GetSlotType(2) != CCommandMessage::SLOT_WIDE_STRING)
        return false;
    // A count beyond the text the message holds would insert the terminator and what follows it.
    const unsigned held = std::min(count, static_cast<unsigned>(message.GetSlotSize(2)));
    std::vector<char16_t> text(held + 1);
    message.GetWideString(2, text.data(), static_cast<int>(held) + 1);

    // The start of the typed text: the caller's range (the selection edit keeps it for undo) or a copy of this one.
    CEditRange* start = nullptr;
    std::unique_ptr<CEditRange> ownStart;
    if (!message.GetPointer(3, start) || !start) {
        ownStart = std::make_unique<CEditRange>(*this);
        start = ownStart.get();
    }
    CFormatState* state = layout.GetFormatState();
    const CResourceCatalog* keywords = KeywordCatalogOf(AppServicesOf(m_paragraph));
    int report = 0;
    bool handled = false;
    for (unsigned i = 0; i < held; ++i) {
        CCommandMessage character(message.GetTarget());
        BuildCharInsertMessage(character, keywords, text[i], 0);
        int changed = 0;
        const bool inserted = m_paragraph->EditAtMark(m_mark, character, changed, state, nullptr);
        report |= changed;
        // The start went along with the first character inserted: one step back puts it before the text. A
        // character refused leaves the start where it is.
        if (inserted && !handled)
            start->StepBack(state);
        handled = handled || inserted;
    }
    if (report) {
        m_cursor->SetModified();
        const CEditRange end(*this);
        const CEditRange rebuild(*this);
        layout.UpdateAfterEdit(*start, end, report | REPORT_INPUT_TEXT, 0, &rebuild);
    }
    return handled;
}
