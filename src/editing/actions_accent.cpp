// Accent actions: the item left of the caret is decorated with a combining character.
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"

namespace {

// Pairs an action code with the combining character it puts on the item; a new accent needs only a
// new row in the table.
struct AccentAction {
    int action;
    unsigned combining;
};

constexpr AccentAction kAccents[] = {
    {ACT_NEGATE, 0x0338}, // long solidus overlay
    {ACT_ADD_ACCENT_ACUTE_LEFT, 0x0301},
    {ACT_ADD_ACCENT_UMLAUTE_LEFT, 0x0308},
    {ACT_ADD_ACCENT_CIRCUMFLEX_LEFT, 0x0302},
    {ACT_ADD_ACCENT_GRAVE_LEFT, 0x0300},
    {ACT_ADD_ACCENT_TILDE_LEFT, 0x0303},
    {ACT_ADD_ACCENT_BAR_LEFT, 0x0304},
    {ACT_ADD_ACCENT_VECTOR_LEFT, 0x20D7},
    {ACT_ADD_ACCENT_DOT_LEFT, 0x0307},
};

// Keeps just the character, so one class serves the whole table and running it again sends the
// same decoration.
class CAccentAction : public CEditAction {
public:
    explicit CAccentAction(unsigned combining) : m_combining(combining) {}
    void Execute(CDocumentHost* target) override { SendAccent(m_combining, target); }

private:
    unsigned m_combining;
};

} // namespace

// The settings store is ignored because accents have no options. A code missing from the table
// gives null, which lets the factory ask another family.
std::unique_ptr<CEditAction> MakeAccentAction(int code, CSettingsStore*) {
    for (const AccentAction& accent : kAccents) {
        if (accent.action == code)
            return NewAction<CAccentAction>(accent.combining);
    }
    return nullptr;
}
