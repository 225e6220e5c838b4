/*
 * Turns a fixed table of resource numbers into image keys, each with a name loaded from a string
 * resource and one or two bitmap parts. A null name asks for the whole table, any other for the
 * set so named.
 */
#include "app/program_resources.h"
#include "view/image_cache.h"

#include <iterator>

namespace {

// The built-in image sets: the string resource naming each and its bitmap resources.
struct NamedSet {
    unsigned name;
    unsigned first;
    unsigned second;
};

// A second bitmap of 0 means the set has one: row 4007 gives a key with parts 11800 and 11801, row
// 4009 a key with 11804 alone.
constexpr NamedSet kNamedSets[] = {
    {4007, 11800, 11801}, {4008, 11802, 11803}, {4009, 11804, 0}, {4010, 11805, 0}, {4011, 11806, 0},
    {4012, 11807, 0},     {4013, 11808, 0},     {4014, 11809, 0}, {4015, 11810, 0}, {4016, 11811, 0},
    {4017, 11812, 0},     {4018, 11813, 0},     {4019, 11814, 0}, {4020, 11815, 0}, {4021, 11816, 0},
    {4022, 11817, 0},     {4023, 11818, 0},     {4025, 11821, 0}, {4026, 11820, 0}, {4139, 11822, 11823},
    {4143, 11824, 11825}, {4027, 11826, 0},     {4028, 11827, 0}, {4029, 11828, 0}, {4030, 11829, 0},
    {4031, 11830, 0},     {4032, 11831, 0},     {4033, 11832, 0}, {4034, 11833, 0}, {4035, 11834, 0},
    {4036, 11835, 0},
};
static_assert(std::size(kNamedSets) == 31);

} // namespace

std::vector<CImageKey> CImageCache::GetNamedImageSet(const char* name) {
    std::vector<CImageKey> sets;
    for (const NamedSet& set : kNamedSets) {
        CImageKey key;
        key.name = ResString(set.name);
        // Names match without regard to case, and the search goes on after a match so that a later
        // row can win.
        if (name != nullptr && key.name.CompareNoCase(name) != 0)
            continue;
        key.parts.push_back(CImageKeyPart::Resource(set.first));
        if (set.second != 0)
            key.parts.push_back(CImageKeyPart::Resource(set.second));
        // A later set of the same name replaces an earlier one.
        if (name != nullptr)
            sets.clear();
        // With a name the result holds at most one key, and is empty if no row matches; without
        // one it keeps table order.
        sets.push_back(std::move(key));
    }
    return sets;
}
