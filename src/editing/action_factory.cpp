/*
 * Turns an action code into an edit action by asking the makers in turn, and runs a fixed-message
 * action by building its command from a table row.
 */
#include "editing/action_factory.h"

#include "editing/action_families.h"
#include "editing/action_messages.h"

// The array position is the argument index, so a NONE between two values leaves a gap instead of
// shifting the later ones.
void FillFixedSlots(CCommandMessage& message, const std::array<FixedSlot, 4>& slots) {
    for (int n = 0; n < static_cast<int>(slots.size()); ++n) {
        const FixedSlot& slot = slots[static_cast<size_t>(n)];
        switch (slot.kind) {
        case FixedSlot::UNSIGNED:
            message.SetUnsigned(n, static_cast<unsigned>(slot.first));
            break;
        case FixedSlot::INT:
            message.SetInt(n, slot.first);
            break;
        case FixedSlot::PAIR:
            message.SetPair(n, CValuePair(slot.first, slot.second));
            break;
        case FixedSlot::NONE:
            break;
        }
    }
}

void CFixedMessageAction::Execute(CDocumentHost* target) {
    CCommandMessage message(m_row.command, target);
    FillFixedSlots(message, m_row.slots);
    DispatchNow(message);
}

std::unique_ptr<CEditAction> MakeEditAction(int code, CSettingsStore* settings) {
    // Order matters: the first non-null answer wins and later makers are not asked.
    for (auto* make : {MakeInsertionAction, MakeCaretAction, MakeAccentAction, MakeModeAction, MakeComputationAction,
                       MakeOptionAction}) {
        if (std::unique_ptr<CEditAction> action = make(code, settings))
            return action;
    }
    // Callers must expect null for a code that no maker takes.
    return nullptr;
}
