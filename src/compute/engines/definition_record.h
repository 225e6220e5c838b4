#pragma once

#include <cstdint>
#include <string>

// One definition a document made, as the session remembers it under its engine-side name.
struct CDefinitionRecord {
    // What was defined, as the command writer and the engine classify it (below).
    int kind = 0;
    uint16_t docId = 0;
    // The definition style of the writers: 1 and 2 are saved as the entry's leading digit.
    int style = 0;
    // A value the writer of the definition gave, read back by the expression writers.
    int auxValue = 0;
    // For a procedure: the engine's number of it, which removing it needs.
    int procValue = 0;
    // The definition as the user wrote it, in the editor's own syntax.
    std::string text;
};

// Kinds the session tells apart.
enum DefinitionKind : int {
    DEFINITION_KIND_NONE = 0,
    DEFINITION_KIND_MATRIX = 2,
    // A procedure the engine made (an ODE solution): never saved, counted or replayed; it goes with any engine stop.
    DEFINITION_KIND_PROCEDURE = 4,
    // A function whose left side the reader took over whole (nothing after it): known by name, never sent.
    DEFINITION_KIND_TAKEN_OVER = 11,
    DEFINITION_KIND_FUNCTION = 12,
    // Never removed from the engine.
    DEFINITION_KIND_KEPT = 15,
    DEFINITION_KIND_LINE_MATRIX = 18,
};

// Kinds given to a newly started engine again: 1-3, 5, 9, 10 and 12-19.
inline bool IsReplayableKind(int kind) {
    return (kind >= 1 && kind <= 3) || kind == 5 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 19);
}

// Kinds that undefining removes from the engine: the replayable ones and procedures.
inline bool IsUndefinableKind(int kind) {
    return IsReplayableKind(kind) || kind == DEFINITION_KIND_PROCEDURE;
}
