#pragma once

// The string id that names the kind of the last edit (for the undo command); 0 for other kinds.
unsigned StatusTextIdForKind(int kind);
