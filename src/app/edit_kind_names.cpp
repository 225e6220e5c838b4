#include "app/edit_kind_names.h"

unsigned StatusTextIdForKind(int kind) {
    // Kinds 1 to 10; deleting (1, 2) and typing (3, 9) share their names; 10 is a Replace All.
    static const unsigned kNames[] = {4132, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4133, 6317};
    return kind >= 1 && kind <= 10 ? kNames[kind - 1] : 0;
}
