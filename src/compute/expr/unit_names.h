#pragma once

class CCharString;

// Unit names between the document's markup (characters beyond ASCII as "\U{hex}") and the ASCII names of the
// engines and the unit catalogue, and the matrix markup of a list of cells.

enum : int { UNIT_NAME_BUFFER_SIZE = 100 };

// Rewrites the `length` characters of `buffer` (which holds `capacity` bytes) in the engine form, terminated, and
// stores the new length. A result that would not fit with its terminator is refused: false, buffer and length as
// they were.
bool UnitNameToEngine(char* buffer, int& length, int capacity);
// Rewrites the terminated engine name in `buffer` (which holds `capacity` bytes) in the document form; refused as
// above when the result would not fit.
bool UnitNameFromEngine(char* buffer, int capacity);
// A name made of ASCII letters and digits only, so that it cannot change the meaning of the engine text around it.
bool IsIdentifierName(const char* name, int length);
// The `count` comma-separated cell texts become a two-row matrix in the editor's markup.
void BuildMatrixMarkup(CCharString& cells, int count);
