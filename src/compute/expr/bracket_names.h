#pragma once

// The function ids of the names the bracket syntax gives the engine functions and constants the answer parser
// tells apart; no engine connection of that syntax carries a name catalogue of its own.

// The id of the name of `length` bytes at `name`; 0 for a name the syntax does not reserve.
unsigned LookUpBracketNameId(const char* name, int length);

// The function the bracket syntax wraps the command of an operation in; null for an operation written as its tree
// alone.
const char* BracketOperationName(int operation);
