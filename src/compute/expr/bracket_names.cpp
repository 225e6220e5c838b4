/*
 * Translates between names of the bracket syntax and numeric ids by walking two small constant
 * tables. One lookup goes from a name in answer text to its function id, the other from an
 * operation id to the function that wraps its command. Both compare entry by entry, so the tables
 * need no order.
 */
#include "compute/expr/bracket_names.h"

#include <cstring>

namespace {

struct BracketName {
    unsigned id;
    const char* name;
};

// An id of 0 cannot be used in this table, because the lookup returns 0 for an unknown name.
constexpr BracketName kBracketNames[] = {
    {9000, "Pi"},         {9001, "Infinity"}, {8055, "Binomial"},      {8060, "Abs"},
    {8076, "Floor"},      {8077, "Ceiling"},  {10001, "Product"},      {10002, "Sum"},
    {10005, "Integrate"}, {10015, "Limit"},   {11036, "Intersection"}, {11037, "Union"},
    {11038, "Which"},     {10018, "Sqrt"},    {8012, "Exp"},           {8000, "ArcCos"},
    {8001, "ArcSin"},     {8002, "ArcTan"},   {8003, "Arg"},           {8004, "Cos"},
    {8005, "Cosh"},       {8006, "Cot"},      {8007, "Coth"},          {8008, "Csc"},
    {8013, "GCD"},        {8022, "Log"},      {8024, "Max"},           {8025, "Min"},
    {8028, "Sec"},        {8029, "Sin"},      {8030, "Sinh"},          {8032, "Tan"},
    {8033, "Tanh"},       {8052, "Gamma"},    {8054, "Zeta"},          {8061, "Norm"},
    {8066, "Mod"},        {8502, "BesselI"},  {8503, "BesselK"},       {8504, "BesselJ"},
    {8505, "BesselY"},    {8078, "pow"},
};

// The power series: the expression, then the variable, the point and the order in braces.
constexpr BracketName kBracketOperations[] = {{20085, "Series"}};

} // namespace

unsigned LookUpBracketNameId(const char* name, int length) {
    if (!name || length <= 0)
        return 0;
    for (const BracketName& entry : kBracketNames) {
        // The lengths are compared first, so "Cos" does not match the start of "Cosh" and the text
        // needs no terminating null. Case counts: "Sin" gives 8029, "sin" gives 0.
        if (std::strlen(entry.name) == static_cast<size_t>(length) && std::memcmp(entry.name, name, length) == 0)
            return entry.id;
    }
    return 0;
}

const char* BracketOperationName(int operation) {
    for (const BracketName& entry : kBracketOperations) {
        if (entry.id == static_cast<unsigned>(operation))
            return entry.name;
    }
    return nullptr;
}
