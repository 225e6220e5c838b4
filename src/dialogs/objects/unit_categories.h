#pragma once

// The unit name chooser's categories: the string id of each category's name and the string ids of its units,
// which are also the units' keys in the unit catalogue.
struct UnitCategory {
    unsigned name;
    unsigned first;
    unsigned last;
};
enum : int { UNIT_CATEGORY_COUNT = 28 };
extern const UnitCategory g_UnitCategories[UNIT_CATEGORY_COUNT];

// The index of the category that holds the unit id; the first category for an id of none.
int UnitCategoryOf(unsigned unitId);
// The power a unit is written with (2 or 3), 0 for a plain unit.
int UnitPower(unsigned unitId);
