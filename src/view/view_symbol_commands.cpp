// The symbol panels' commands: each hands one character code to the main frame's insertion service of a panel,
// either a fixed symbol (the keys for frequent symbols) or 0xFFFF, which stands for the button last pressed on that
// panel; and the chooser commands open and close the panels. The choice is the panel's, so every view sends the same.
// A button, or a fixed symbol's command, whose character the program can neither draw nor write is disabled.

#include "view/view_symbol_commands.h"

#include "app/command_route.h"
#include "app/symbol_panel_tables.h"
#include "app/symbol_strip.h"
#include "app/view_frame.h"
#include "app/view_shell.h"

#include <algorithm>

namespace {

constexpr unsigned kLastChosenSymbol = 0xFFFF;

// The command ranges {first, last} that insert the symbol last chosen on a panel.
constexpr struct {
    unsigned first;
    unsigned last;
    int panel;
} kPanelCommands[] = {
    {6000, 6000, PANEL_ARROWS},
    {6621, 6621, PANEL_ARROWS},
    {9000, 9001, PANEL_ARROWS},
    {9003, 9061, PANEL_ARROWS},
    {6623, 6623, PANEL_GREEK_CAPITALS},
    {9090, 9090, PANEL_GREEK_CAPITALS},
    {9093, 9103, PANEL_GREEK_CAPITALS},
    {6622, 6622, PANEL_GREEK},
    {9062, 9065, PANEL_GREEK},
    {9068, 9069, PANEL_GREEK},
    {9071, 9077, PANEL_GREEK},
    {9079, 9089, PANEL_GREEK},
    {9091, 9092, PANEL_GREEK},
    {6624, 6624, PANEL_BINARY_OPERATORS},
    {9105, 9106, PANEL_BINARY_OPERATORS},
    {9109, 9111, PANEL_BINARY_OPERATORS},
    {9113, 9113, PANEL_BINARY_OPERATORS},
    {9115, 9121, PANEL_BINARY_OPERATORS},
    {9124, 9158, PANEL_BINARY_OPERATORS},
    {6625, 6625, PANEL_RELATIONS},
    {9160, 9162, PANEL_RELATIONS},
    {9164, 9166, PANEL_RELATIONS},
    {9168, 9170, PANEL_RELATIONS},
    {9172, 9176, PANEL_RELATIONS},
    {9178, 9185, PANEL_RELATIONS},
    {9187, 9263, PANEL_RELATIONS},
    {6626, 6626, PANEL_NEGATED_RELATIONS},
    {9171, 9171, PANEL_NEGATED_RELATIONS},
    {9186, 9186, PANEL_NEGATED_RELATIONS},
    {9264, 9293, PANEL_NEGATED_RELATIONS},
    {9296, 9326, PANEL_NEGATED_RELATIONS},
    {6627, 6627, PANEL_MISC_SYMBOLS},
    {9294, 9295, PANEL_MISC_SYMBOLS},
    {9327, 9335, PANEL_MISC_SYMBOLS},
    {9337, 9339, PANEL_MISC_SYMBOLS},
    {9342, 9350, PANEL_MISC_SYMBOLS},
    {9352, 9393, PANEL_MISC_SYMBOLS},
    {9474, 9477, PANEL_MISC_SYMBOLS},
    {6628, 6628, PANEL_DELIMITERS},
    {9394, 9403, PANEL_DELIMITERS},
    {6630, 6630, PANEL_LATIN1},
    {9404, 9473, PANEL_LATIN1},
    {6632, 6632, PANEL_LATIN_EXTENDED},
    {6634, 6634, PANEL_PUNCTUATION},
};

// The commands of frequent symbols, each with its character and the panel whose service inserts it.
constexpr struct {
    unsigned command;
    char16_t code;
    int panel;
} kFixedSymbols[] = {
    {9002, 0x2192, PANEL_ARROWS},           {9066, 0x03B5, PANEL_GREEK},
    {9067, 0xE0AC, PANEL_GREEK},            {9070, 0x03B8, PANEL_GREEK},
    {9078, 0x03C0, PANEL_GREEK},            {9104, 0x00B1, PANEL_BINARY_OPERATORS},
    {9107, 0x22C5, PANEL_BINARY_OPERATORS}, {9108, 0x00D7, PANEL_BINARY_OPERATORS},
    {9112, 0x2218, PANEL_BINARY_OPERATORS}, {9114, 0x00F7, PANEL_BINARY_OPERATORS},
    {9122, 0x2229, PANEL_BINARY_OPERATORS}, {9123, 0x222A, PANEL_BINARY_OPERATORS},
    {9159, 0x2264, PANEL_RELATIONS},        {9163, 0x2282, PANEL_RELATIONS},
    {9167, 0x2208, PANEL_RELATIONS},        {9177, 0x2265, PANEL_RELATIONS},
    {9336, 0x2113, PANEL_MISC_SYMBOLS},     {9340, 0x2202, PANEL_MISC_SYMBOLS},
    {9341, 0x221E, PANEL_MISC_SYMBOLS},     {9351, 0x2207, PANEL_MISC_SYMBOLS},
};

void InsertWithPanel(CViewShell* shell, int panel, unsigned code) {
    if (CViewFrame* frame = ViewFrameOf(shell))
        frame->InsertPanelSymbol(panel, code);
}

// The character of the panel's button that carries the command; 0 when no button carries it.
char16_t ButtonSymbol(int panel, unsigned command) {
    const std::vector<uint32_t>& buttons = SymbolPanelSpec(panel).buttons;
    const auto button = std::find(buttons.begin(), buttons.end(), command);
    return button == buttons.end() ? 0 : PanelSymbolAt(panel, static_cast<int>(button - buttons.begin()));
}

} // namespace

void RegisterSymbolCommands(CCommandTarget& commands, const CViewShellPointer& shell) {
    for (const auto& range : kPanelCommands) {
        for (unsigned id = range.first; id <= range.last; ++id) {
            commands.SetHandler(id, [shell, panel = range.panel] { InsertWithPanel(shell, panel, kLastChosenSymbol); });
            if (const char16_t code = ButtonSymbol(range.panel, id))
                commands.SetUpdateHandler(id, [code](CCommandState& state) { state.m_enabled = SymbolIsUsable(code); });
        }
    }
    for (const auto& fixed : kFixedSymbols) {
        commands.SetHandler(fixed.command, [shell, fixed] {
            if (SymbolIsUsable(fixed.code))
                InsertWithPanel(shell, fixed.panel, fixed.code);
        });
        commands.SetUpdateHandler(
            fixed.command, [code = fixed.code](CCommandState& state) { state.m_enabled = SymbolIsUsable(code); });
    }
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        commands.SetHandler(SymbolPanelSpec(panel).chooserCommand, [shell, panel] {
            if (CViewFrame* frame = ViewFrameOf(shell))
                frame->TogglePanel(panel);
        });
    }
}
