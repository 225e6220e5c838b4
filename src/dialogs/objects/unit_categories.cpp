/*
 * Holds the unit categories as inclusive ranges of string ids and answers two questions about a
 * unit id: which range it lies in, and whether the unit is written with a power.
 */
#include "dialogs/objects/unit_categories.h"

// The position in this table is the category index. The ranges are not in ascending order (21100
// precedes 21000), so a lookup scans instead of bisecting.
const UnitCategory g_UnitCategories[UNIT_CATEGORY_COUNT] = {
    {4457, 20500, 20513}, {4458, 20600, 20608}, {4459, 20700, 20710}, {4460, 20800, 20807}, {4461, 20900, 20913},
    {4462, 21100, 21109}, {4463, 21000, 21007}, {4464, 21200, 21204}, {4465, 21300, 21304}, {4466, 21400, 21400},
    {4467, 21500, 21502}, {4468, 22300, 22304}, {4469, 21700, 21706}, {4470, 21800, 21802}, {4471, 21900, 21905},
    {4472, 22000, 22000}, {4473, 22100, 22101}, {4474, 22200, 22206}, {4475, 21600, 21605}, {4476, 22400, 22400},
    {4477, 22500, 22502}, {4478, 22600, 22600}, {4479, 23000, 23012}, {4480, 22800, 22804}, {4481, 22900, 22903},
    {4482, 22700, 22700}, {4483, 23100, 23104}, {4484, 23200, 23207},
};

int UnitCategoryOf(unsigned unitId) {
    for (int n = 0; n < UNIT_CATEGORY_COUNT; ++n)
        if (unitId >= g_UnitCategories[n].first && unitId <= g_UnitCategories[n].last)
            return n;
    // An id such as 22350 lies between the ranges and ends here.
    return 0;
}

int UnitPower(unsigned unitId) {
    switch (unitId) {
    case 23100:
    case 23101:
    case 23103:
        return 2;
    case 23200:
    case 23201:
    case 23202:
        return 3;
    default:
        return 0;
    }
}
