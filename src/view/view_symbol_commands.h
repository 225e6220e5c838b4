#pragma once

class CCommandTarget;
class CViewShellPointer;

// The symbol panels' commands on a view's stop of the command road: each inserts its symbol through the shell's
// main frame, and a chooser command opens or closes its panel; a symbol the program cannot draw or write is disabled.
void RegisterSymbolCommands(CCommandTarget& commands, const CViewShellPointer& shell);
