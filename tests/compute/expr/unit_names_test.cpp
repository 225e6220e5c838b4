#include "compute/expr/unit_names.h"
#include "foundation/char_string.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct UnitNameCase {
    const char* from;
    const char* to;
};

// Document form to engine form.
constexpr UnitNameCase kUnitsToEngine[] = {
    {"\\U{3bc}m", "microm"},
    {"k\\U{3a9}", "kohm"},
    {"mCi", "mcurie"},
    {"\\U{41}", ""},
    {"\\U{00b0}", "deg"},
    {"\\U{0x2103}", "tmpC"},
    {"\\U{2032}\\U{2033}", "minarcsecarc"},
    {"\\U{00c5}", "angstrom"},
    {"\\U{}kg", "kg"},
    {"m", "m"},
};

// Engine form to document form.
constexpr UnitNameCase kUnitsFromEngine[] = {
    {"angstrom", "\\U{00c5}"},
    {"ft2", "ft"},
    {"microcurie", "\\U{03bc}Ci"},
    {"tmpF", "\\U{2109}"},
    {"kohm", "k\\U{03a9}"},
    {"deg", "\\U{00b0}"},
    {"m3", "m"},
    {"kg", "kg"},
    {"minarc", "\\U{2032}"},
};

// The name in a buffer of at least `capacity` bytes (more when the name itself is longer) of which the conversion
// may use `capacity`.
std::string ToEngine(const std::string& name, int capacity = UNIT_NAME_BUFFER_SIZE) {
    std::string buffer(std::max(static_cast<size_t>(capacity), name.size() + 1), '#');
    std::memcpy(buffer.data(), name.data(), name.size());
    int length = static_cast<int>(name.size());
    if (!UnitNameToEngine(buffer.data(), length, capacity))
        return "refused";
    EXPECT_EQ(buffer[static_cast<size_t>(length)], 0);
    return buffer.substr(0, static_cast<size_t>(length));
}

std::string FromEngine(const std::string& name, int capacity = UNIT_NAME_BUFFER_SIZE) {
    std::string buffer(static_cast<size_t>(capacity), '#');
    std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
    if (!UnitNameFromEngine(buffer.data(), capacity))
        return "refused";
    return buffer.c_str();
}

TEST(UnitNameTest, DocumentNamesBecomeEngineNames) {
    for (const UnitNameCase& c : kUnitsToEngine)
        EXPECT_EQ(ToEngine(c.from), c.to) << c.from;
}

TEST(UnitNameTest, EngineNamesBecomeDocumentNames) {
    for (const UnitNameCase& c : kUnitsFromEngine)
        EXPECT_EQ(FromEngine(c.from), c.to) << c.from;
}

// A name that would grow past its buffer is refused whole; the buffer keeps what it held, nothing is written beyond.
TEST(UnitNameTest, GrowthPastTheBufferIsRefused) {
    const std::string longName(200, 'x');
    EXPECT_EQ(ToEngine(longName), "refused");
    EXPECT_EQ(FromEngine(longName, 201), longName);
    // "Ci" grows to "curie": 98 characters fill a 100-byte buffer and the growth of 3 would not fit.
    const std::string curies = std::string(96, 'a') + "Ci";
    EXPECT_EQ(ToEngine(curies), "refused");
    EXPECT_EQ(ToEngine(curies, 102), std::string(96, 'a') + "curie");
    // "deg" grows to an escape of 8 characters.
    EXPECT_EQ(FromEngine("deg", 8), "refused");
    EXPECT_EQ(FromEngine("deg", 9), "\\U{00b0}");

    char guarded[12] = "kCi";
    std::memset(guarded + 4, '#', sizeof guarded - 4);
    int length = 3;
    EXPECT_FALSE(UnitNameToEngine(guarded, length, 6));
    EXPECT_EQ(length, 3);
    EXPECT_STREQ(guarded, "kCi");
    EXPECT_EQ(guarded[6], '#');
}

TEST(UnitNameTest, OnlyLettersAndDigitsAreIdentifiers) {
    for (const char* name : {"m", "kohm", "ft2", "microcurie", "QVF1"})
        EXPECT_TRUE(IsIdentifierName(name, static_cast<int>(std::strlen(name)))) << name;
    for (const char* name : {"", "f);system(1", "a'b", "a\"b", "a`b", "a;b", "a:b", "a b", "a(b", "a_b", "\\U{3bc}"})
        EXPECT_FALSE(IsIdentifierName(name, static_cast<int>(std::strlen(name)))) << name;
}

struct MatrixMarkupCase {
    const char* cells;
    int count;
    const char* markup;
};

constexpr MatrixMarkupCase kMatrixMarkups[] = {
    {"a,b", 2, "$\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}$"},
    {"1,2,3,4", 4, "$\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}$"},
    // Cells are taken strictly by comma position: the last one keeps the commas that remain.
    {"1,2,3,4", 2, "$\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL{2,3,4}$"},
};

TEST(UnitNameTest, MatrixMarkupOfCells) {
    for (const MatrixMarkupCase& c : kMatrixMarkups) {
        CCharString cells(c.cells);
        BuildMatrixMarkup(cells, c.count);
        EXPECT_STREQ(cells.GetString(), c.markup) << c.cells << " " << c.count;
    }
}

} // namespace
