/*
 * Pins down the exact results of the string class and the text helpers around it: searching, hex,
 * number and path checks, group scanning, printf-style formatting and conversion to markup. Most
 * tests call a function with literal input and compare the result, often from a table of cases.
 * Where a function also moves a pointer, fills a buffer or reuses storage, the test checks that
 * side effect too. The markup tests run on a fixture that supplies the resource module; other
 * tests fill their own module or need none.
 */
#include "resource_tables_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/format_string.h"
#include "foundation/group_scan.h"
#include "foundation/hex_bytes.h"
#include "foundation/resource_module.h"
#include "foundation/tex_path_check.h"
#include "foundation/text_functions.h"
#include "foundation/text_markup.h"
#include "foundation/text_utilities.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(CharString, EmptyValuesShareTheOneZeroByte) {
    // The cast picks the constructor that takes a C string, since a bare null pointer could fit
    // other overloads.
    const CCharString a, b("", 0), c(static_cast<const char*>(nullptr)), d('x', 0);
    for (const CCharString* s : {&a, &b, &c, &d, &g_EmptyCharString}) {
        // This compares addresses, not text: an empty value points at the shared byte and has no
        // storage of its own, hence capacity 0.
        EXPECT_EQ(s->GetString(), &g_EmptyStringByte);
        EXPECT_EQ(s->GetCapacity(), 0);
    }
    CCharString e("abc");
    e.Empty();
    EXPECT_EQ(e.GetString(), &g_EmptyStringByte);
    // Every empty string reads this byte, so a single stray write through one of them would change
    // them all.
    EXPECT_EQ(g_EmptyStringByte, 0);
}

TEST(CharString, BytesCountedFromAPointerKeepZeroBytes) {
    // The explicit count keeps the zero byte and the b after it. Find stops at that zero, so it
    // sees just "a".
    CCharString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s[2], 'b');
    EXPECT_EQ(s.Find('b'), -1) << "searches see the C string only";
    EXPECT_EQ(CCharString('z', 3), "zzz");
}

TEST(CharString, AssignmentReusesALargeEnoughBuffer) {
    CCharString s;
    s.GetBuffer(10);
    s = "abc";
    // Assigning a shorter text keeps the ten bytes already reserved. The twenty letters below do
    // not fit, and the storage grows to exactly 20.
    EXPECT_EQ(s.GetCapacity(), 10);
    EXPECT_EQ(s, "abc");
    s = "abcdefghijklmnopqrst";
    EXPECT_EQ(s.GetCapacity(), 20);
    const CCharString& same = s;
    s = same;
    EXPECT_EQ(s, "abcdefghijklmnopqrst");
    // The source points into the string's own buffer at offset 17, so the assignment must not free
    // or overwrite those bytes before it has copied them.
    s = s.GetString() + 17; // a tail of itself
    EXPECT_EQ(s, "rst");
}

TEST(CharString, ConcatenationIsExactAndSafeOnItself) {
    CCharString s("ab");
    // The right operand is the buffer that has to grow from 2 to 4, so its bytes must still be
    // readable while the new text is built.
    s += s;
    EXPECT_EQ(s, "abab");
    EXPECT_EQ(s.GetCapacity(), 4);
    s += 'c';
    s += "de";
    EXPECT_EQ(s, "ababcde");
    // Appending leaves no spare room: capacity goes from 4 to 5 to 7 along with the length.
    EXPECT_EQ(s.GetCapacity(), 7);
    EXPECT_EQ('x' + CCharString("y") + 'z', "xyz");
    EXPECT_EQ("p" + CCharString("q") + "r", "pqr");
    CCharString sum = CCharString("") + "";
    EXPECT_EQ(sum.GetString(), &g_EmptyStringByte);
}

TEST(CharString, SubstringsClampTheirArguments) {
    const CCharString s("abcdef");
    struct Case {
        int start, count;
        const char* expected;
    };
    // A negative start becomes 0 while the count stays as given, so (-3, 2) yields "ab". A count
    // past the end stops there, and a negative count yields nothing.
    for (const Case& c :
         {Case{-3, 2, "ab"}, Case{2, 2, "cd"}, Case{4, 10, "ef"}, Case{6, 1, ""}, Case{7, 1, ""}, Case{1, -1, ""}}) {
        EXPECT_EQ(s.Mid(c.start, c.count), c.expected) << c.start << "," << c.count;
    }
    EXPECT_EQ(CCharString("abc").Mid(5, 10), "");
    EXPECT_EQ(s.Mid(3), "def");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(CCharString("abc").Right(10), "abc");
    EXPECT_EQ(s.Right(2), "ef");
}

TEST(CharString, SearchesHonourTheirStartRules) {
    const CCharString abc("abc");
    // Unlike Mid, a search does not clamp its start: one past the end or below zero finds nothing.
    EXPECT_EQ(abc.Find('b', 5), -1);
    EXPECT_EQ(abc.Find('b', -1), -1);
    EXPECT_EQ(abc.Find('b', 1), 1);
    EXPECT_EQ(CCharString().Find('a', 0), -1);
    EXPECT_EQ(CCharString("xaA").FindNoCase('A', 0), 1);
    EXPECT_EQ(CCharString("xAB").FindNoCase("ab", 1), 1);
    EXPECT_EQ(CCharString("xAB").FindNoCase("abc", 0), -1);
    // The X at 1 is followed by b, so the scan goes on and matches "xc" at 3.
    EXPECT_EQ(CCharString("aXbxc").FindNoCase("XC", 0), 3);
    EXPECT_EQ(CCharString("abcabc").ReverseFind('b'), 4);
    EXPECT_EQ(CCharString("abcabc").Find("ca", 0), 2);
    // Results count from the beginning of the string, not from the start argument: the "ab" at 0
    // is skipped and the next one is at 3.
    EXPECT_EQ(CCharString("abcabc").Find("ab", 1), 3);
    EXPECT_EQ(CCharString("a,b;c").FindOneOf(";,", 2), 3);
    EXPECT_EQ(CCharString("  x").FindFirstNotOf(" ", 0), 2);
    EXPECT_EQ(CCharString("   ").FindFirstNotOf(" ", 0), -1);
    EXPECT_TRUE(CCharString("abc").ConsistsOf("cab"));
    EXPECT_FALSE(CCharString("abc").ConsistsOf("abd"));
}

TEST(CharString, ReplaceCountsAndRebuildsExactly) {
    CCharString s("banana");
    // The third argument is the index where replacing begins, and the return value is the number
    // of replacements.
    EXPECT_EQ(s.Replace("a", "", 0), 3);
    EXPECT_EQ(s, "bnn");
    EXPECT_EQ(s.GetLength(), 3);

    s = "banana";
    // "an" occurs at 1 and 3; with a start of 2 just the second is replaced.
    EXPECT_EQ(s.Replace("an", "AN", 2), 1);
    EXPECT_EQ(s, "banANa");

    s = "banana";
    // An empty search text matches nowhere; otherwise it would match at every position.
    EXPECT_EQ(s.Replace("", "x", 0), 0);
    EXPECT_EQ(s.Replace("q", "x", 0), 0);
    EXPECT_EQ(s, "banana");

    s = "aaa";
    // The first a is kept and the other two double, giving 1 + 4 = 5. Inserted text is not
    // searched again, or this would never end.
    EXPECT_EQ(s.Replace("a", "aa", 1), 2);
    EXPECT_EQ(s, "aaaaa");
    EXPECT_EQ(s.GetCapacity(), 5);

    s = "aaaa";
    EXPECT_EQ(s.Replace("aa", "b", 0), 2) << "occurrences never overlap";
    EXPECT_EQ(s, "bb");
}

TEST(CharString, TrimmingAndBufferAccess) {
    CCharString s(" \t");
    s.TrimRight();
    EXPECT_EQ(s.GetLength(), 0);
    s = "\r\n x y \v";
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s, "x y");

    CCharString b;
    std::strcpy(b.GetBuffer(10), "abc");
    // Writing through GetBuffer does not update the length. ReleaseBuffer(-1) measures it up to
    // the terminator, while any other value sets it, capped at the capacity of 10.
    b.ReleaseBuffer(-1);
    EXPECT_EQ(b.GetLength(), 3);
    EXPECT_EQ(b.GetCapacity(), 10);
    b.ReleaseBuffer(50);
    EXPECT_EQ(b.GetLength(), 10) << "a length past the storage is capped";
    // Asking an empty string for no room returns the shared byte, which must not be written to.
    EXPECT_EQ(CCharString().GetBuffer(0), &g_EmptyStringByte);
    CCharString c("keep");
    c.GetBufferSetLength(2);
    EXPECT_EQ(c, "ke");
}

TEST(TextFunctions, CaseOfCStrings) {
    char text[] = "aB9é";
    // Only ASCII letters change; the bytes of é stay as they are. The functions work in place and
    // return their argument, so null comes back as null.
    EXPECT_STREQ(UpperCaseInPlace(text), "AB9é");
    EXPECT_STREQ(LowerCaseInPlace(text), "ab9é");
    EXPECT_EQ(UpperCaseInPlace(nullptr), nullptr);
    EXPECT_EQ(SafeStrLen(nullptr), 0);
    EXPECT_EQ(SafeStrLen("abc"), 3);
}

TEST(TextFunctions, WideComparisonFoldsLatinOneLetters) {
    // The capital of U+00FF lies outside Latin-1, at U+0178, so a fixed offset between the cases
    // cannot find it.
    EXPECT_EQ(WideCompareNoCaseN(u"\u00ff", u"\u0178", 1), 0);
    EXPECT_EQ(WideCompareNoCaseN(u"\u00e9", u"\u00c9", 1), 0);
    EXPECT_EQ(WideCompareNoCaseN(u"\u017a", u"\u0179", 1), 0);
    // These two are 32 apart, just like a letter and its capital, so folding by offset alone would
    // wrongly make them equal.
    EXPECT_NE(WideCompareNoCaseN(u"\u00f7", u"\u00d7", 1), 0) << "division and multiplication signs are no pair";
    EXPECT_EQ(WideCompareNoCaseN(u"Abc", u"aBd", 2), 0);
    EXPECT_EQ(WideCompareN(u"ab", u"ab", 10), 0) << "both end together";
    EXPECT_EQ(WideCompareN(u"ab", u"abc", 10), -1);
    // Read as a signed 16-bit value, U+FFFF would be -1 and sort before the letter a.
    EXPECT_EQ(WideCompareN(u"\uffff", u"a", 1), 1) << "units compare unsigned";
}

TEST(TextFunctions, WidenBytesAlwaysTerminates) {
    char16_t units[4] = {1, 1, 1, 1};
    // Four units hold three characters and the terminator, so the fourth byte is dropped and the
    // result is 3.
    EXPECT_EQ(WidenBytes("\xe9xyz", 4, units, 4), 3);
    // The byte is widened without its sign; sign extension would give 0xFFE9.
    EXPECT_EQ(units[0], 0xE9);
    EXPECT_EQ(units[3], 0);
    EXPECT_EQ(WidenBytes(nullptr, 4, units, 4), 0);
    EXPECT_EQ(units[0], 0);
}

TEST(TextFunctions, HeapTextGrowsOnlyWhenTooSmall) {
    char* block = nullptr;
    int size = 0;
    // The block and its size carry over from call to call. The size includes the terminator, 5 + 1
    // = 6, so "hi" fits and the pointer stays the same. The caller frees the block with delete[].
    CopyToHeapText("hello", block, size);
    EXPECT_STREQ(block, "hello");
    EXPECT_EQ(size, 6);
    const char* before = block;
    CopyToHeapText("hi", block, size);
    EXPECT_EQ(block, before);
    EXPECT_STREQ(block, "hi");
    delete[] block;
}

TEST(HexBytes, PairsBothWays) {
    EXPECT_EQ(HexDigitValue('7'), 7);
    EXPECT_EQ(HexDigitValue('b'), 11);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_EQ(HexPairToByte('4', '1'), 0x41);
    EXPECT_EQ(HexPairToByte('f', 'F'), 0xFF);
    EXPECT_EQ(ByteToHex(0x0A), "0A");
    // The byte 0xFF must be treated as unsigned to give two digits, FF.
    EXPECT_EQ(BytesToHex(CCharString("A\xff", 2)), "41FF");
    EXPECT_EQ(HexToBytes("414"), "A") << "an odd last digit is ignored";
    EXPECT_EQ(HexToBytes("").GetLength(), 0);
    // The second byte is zero and still counts towards the length.
    EXPECT_EQ(HexToBytes("4100").GetLength(), 2);
}

TEST(PipeField, PicksTheNthField) {
    // Fields are numbered from 0 and split at the bar alone, so commas stay inside them. A number
    // outside the range gives an empty field, just as two adjacent bars do.
    const struct {
        const char* text;
        int n;
        const char* field;
    } cases[] = {
        {"a,b|c,d|e", 0, "a,b"}, {"a,b|c,d|e", 1, "c,d"}, {"a,b|c,d|e", 2, "e"}, {"a,b|c,d|e", 3, ""},
        {"||x", 2, "x"},         {"||x", 1, ""},          {"", 0, ""},           {"abc", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipeField(c.text, c.n), c.field) << c.text << " " << c.n;
    EXPECT_EQ(PipeField(nullptr, 0), "");
}

TEST(IsNumberText, DecimalNumbers) {
    // Digits are needed on at least one side of the point and after an e. A minus may lead the
    // number or its exponent, a plus may not, and blanks are accepted around the number but not
    // within it.
    const char* numbers[] = {"-12.5e-3", "  -12.5e-3  ", ".5", "5.", "0", "12", "1E5", "3e-0", "-.5"};
    const char* others[] = {"1e", "-", ".", "12a", "", " ", "+1", "1.2.3", "1e+5", "e5", "1 2", "--1", "-.", "1e-"};
    for (const char* text : numbers)
        EXPECT_TRUE(IsNumberText(text)) << '"' << text << '"';
    for (const char* text : others)
        EXPECT_FALSE(IsNumberText(text)) << '"' << text << '"';
    EXPECT_FALSE(IsNumberText(nullptr));
}

TEST(HexDigitChar, DigitsThenLetters) {
    EXPECT_EQ(HexDigitChar(0), '0');
    EXPECT_EQ(HexDigitChar(9), '9');
    EXPECT_EQ(HexDigitChar(10), 'A');
    EXPECT_EQ(HexDigitChar(15), 'F');
    // The letters run on past F to Z, so values 0 to 35 have a digit; outside that range the
    // result is the zero character.
    EXPECT_EQ(HexDigitChar(35), 'Z');
    EXPECT_EQ(HexDigitChar(36), 0);
    EXPECT_EQ(HexDigitChar(-1), 0);
}

TEST(MatchNamedKind, ComparesTheKindNamesIgnoringCase) {
    CResourceModule module;
    module.SetString(4139, "checkbox");
    module.SetString(4145, "text");
    module.SetString(4146, "beyond");
    EXPECT_EQ(MatchNamedKind(&module, "CheckBox"), 4139u);
    EXPECT_EQ(MatchNamedKind(&module, "TEXT"), 4145u);
    EXPECT_EQ(MatchNamedKind(&module, "beyond"), 0u) << "only 4139 to 4145 count";
    EXPECT_EQ(MatchNamedKind(&module, "radio"), 0u);
    EXPECT_EQ(MatchNamedKind(&module, nullptr), 0u);
}

TEST(FindBracedGroup, FindsTheNextGroupAndMovesPastIt) {
    const struct {
        const char* text;
        const char* group;
        const char* rest; // what follows the group, or null when the position is at the end
    } cases[] = {
        {"\\cmd{abc}tail", "abc", "tail"}, {"x[opt]{arg}", "opt", "{arg}"},
        {"{a{b}c}d", "a{b}c", "d"},        {"{a[b}c", "a[b", "c"},       // brackets are plain text in a brace group
        {"[a{]}b]c", "a{]}b", "c"},                                      // braces nest in a bracket group
        {"[a[b]c]d", "a[b]c", "d"},        {"\\{x\\}{y}", "y", ""},      // escaped braces open nothing
        {"{a\\}b}c", "a\\}b", "c"},        {"% {no}\n{yes}", "yes", ""}, // a comment hides its braces
        {"{a% }\n}b", "a% }\n", "b"},      {"{}x", "", "x"},
        {"no group", "", nullptr},         {"{open", "", nullptr},
        {"trailing\\", "", nullptr},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        const int length = static_cast<int>(std::strlen(c.text));
        // The old content shows that a failed search clears the output and does not leave it
        // untouched.
        CCharString group("old");
        const int found = FindBracedGroup(p, length, &group);
        EXPECT_EQ(group, c.group) << c.text;
        // The result is the length between the delimiters, so an empty group and no group both
        // return 0. The position tells them apart: after "{}x" it stands at x, without a group it
        // is at the end.
        EXPECT_EQ(found, static_cast<int>(std::strlen(c.group))) << c.text;
        // In "\cmd{abc}tail" the length is 13 and the rest is 4, so the position must be 9, just
        // past the closing brace.
        EXPECT_EQ(p, c.rest ? c.text + length - std::strlen(c.rest) : c.text + length) << c.text;
    }
}

TEST(FindBracedGroup, StaysWithinTheGivenLength) {
    const char text[] = "ab{cd}ef";
    const char* p = text;
    // Five bytes end just before the closing brace at index 5. The position still moves to the
    // limit. A null output is allowed when just the length is wanted.
    EXPECT_EQ(FindBracedGroup(p, 5, nullptr), 0) << "the closer lies beyond the length";
    EXPECT_EQ(p, text + 5);
    p = text;
    EXPECT_EQ(FindBracedGroup(p, 6, nullptr), 2);
    EXPECT_EQ(p, text + 6);
    const char* none = nullptr;
    EXPECT_EQ(FindBracedGroup(none, 4, nullptr), 0);
    p = text;
    EXPECT_EQ(FindBracedGroup(p, 0, nullptr), 0);
    EXPECT_EQ(p, text);
}

TEST(FindBracedGroup, DeepNestingDoesNotOverflow) {
    std::string text(200000, '{');
    text += std::string(200000, '}');
    const char* p = text.c_str();
    // All 400000 braces form one nest, and removing the outer pair leaves 399998. A scan that
    // recursed once per level could exhaust the stack here.
    EXPECT_EQ(FindBracedGroup(p, static_cast<int>(text.size()), nullptr), 399998);
}

TEST(BracesBalance, EveryBraceClosesWhatItOpened) {
    struct Case {
        const char* text;
        bool balanced;
    };
    // Equal counts are not enough: "}{" closes before it opens. An escaped brace does not count,
    // so "\{" balances while "{\}" stays open.
    for (const Case& c : {Case{"", true}, Case{"a{b}{c{d}}", true}, Case{"\\{", true}, Case{"}{", false},
                          Case{"{a", false}, Case{"a}", false}, Case{"{\\}", false}}) {
        EXPECT_EQ(BracesBalance(c.text, static_cast<int>(std::strlen(c.text))), c.balanced) << c.text;
    }
}

TEST(FindDelimitedGroup, UsesTheGivenPairs) {
    const char text[] = "x(a(b)c)d";
    const char* p = text;
    CCharString group;
    EXPECT_EQ(FindDelimitedGroup(p, 9, &group, "(", ")"), 5);
    EXPECT_EQ(group, "a(b)c");
    EXPECT_STREQ(p, "d");

    const char spaces[] = "[1cm%]\n]rest";
    p = spaces;
    // The percent sign hides the first closing bracket up to the line end, so the group runs to
    // the second one and is six bytes long, newline included.
    EXPECT_EQ(FindDelimitedGroup(p, static_cast<int>(std::strlen(spaces)), &group, "[", "]"), 6);
    EXPECT_EQ(group, "1cm%]\n");
    p = spaces;
    EXPECT_EQ(FindDelimitedGroup(p, 4, &group, "[", "]]"), 0) << "openers and closers must pair up";
}

TEST(IsUnsafeTexPath, OnlyPlainTexPathsAreSafe) {
    // Two dots pass as a whole path component, as in "a/../b.tex", but not as part of a name, as
    // in "a/..b.tex". The ending is compared without regard to case.
    const char* safe[] = {"..\\chapters\\intro.tex", "../chapters/intro.tex", "/home/u/doc-1.tex", "C:\\dir\\A.TEX",
                          "a/../b.tex", "x.Tex", ".tex", "../../a.tex",
                          // pdflatex and BibTeX read these marks in a file name.
                          "/home/u/my_papers/draft_2.tex", "a+b,c=d@e.tex"};
    const char* unsafe[] = {"my doc.tex", "a~b.tex",     "dir/a..b.tex", "a/b..tex",  "../a/..b/c.tex",
                            "doc.txt",    "doc.tex.bak", "tex",          "",          "C:dir:x.tex",
                            "déjà.tex",   "a%b.tex",     "...tex",       "d/a:b.tex", "a#b.tex"};
    for (const char* path : safe)
        EXPECT_FALSE(IsUnsafeTexPath(path)) << path;
    for (const char* path : unsafe)
        EXPECT_TRUE(IsUnsafeTexPath(path)) << path;
    EXPECT_TRUE(IsUnsafeTexPath(nullptr));
}

TEST(MatchNamedKind, TheEnglishResourcesNameEveryFieldType) {
    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    // Each string must lead back to its own number, so the seven names have to differ even when
    // case is ignored.
    for (unsigned id = 4139; id <= 4145; ++id)
        EXPECT_EQ(MatchNamedKind(&module, module.FindString(id)->GetString()), id) << id;
    EXPECT_EQ(MatchNamedKind(&module, "Radio"), 4143u);
}

namespace {

int Estimate(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The length is kept in a variable so that va_end runs before the function returns.
    const int length = EstimateFormatLength(format, arguments);
    va_end(arguments);
    return length;
}

} // namespace

TEST(FormatString, ResultHoldsTheWholeText) {
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    const std::string longText(5000, 'q');
    EXPECT_EQ(FormatString("<%s>", longText.c_str()).GetLength(), 5002);
    // Floating-point output far beyond the estimate's 32 bytes.
    const CCharString huge = FormatString("%f", 1e300);
    // 1e300 prints 301 digits, a point and six decimals.
    EXPECT_EQ(huge.GetLength(), 308);
    EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(FormatString, EstimateFollowsTheConversions) {
    EXPECT_EQ(Estimate("ab%%"), 3);
    EXPECT_EQ(Estimate("%d", 5), 32);
    // Width and precision are added, 40 + 3, and exceed the 32 allowed for a plain number.
    EXPECT_EQ(Estimate("%40.3d", 5), 43);
    // The star takes its width, 50, from the arguments, ahead of the number itself.
    EXPECT_EQ(Estimate("%*d", 50, 5), 50);
    EXPECT_EQ(Estimate("%#x", 5), 34);
    EXPECT_EQ(Estimate("%c", 'a'), 2);
    EXPECT_EQ(Estimate("%s", "hello"), 5);
    // An empty string still counts as 1.
    EXPECT_EQ(Estimate("%s", ""), 1);
    EXPECT_EQ(Estimate("%8s", "hi"), 8);
    EXPECT_EQ(Estimate("%.2s", "hello"), 2);
    EXPECT_EQ(Estimate("%f|%s", 1.5, "abc"), 32 + 1 + 3) << "a double argument is consumed whole";
    // Each integer size must be consumed correctly for %s to reach its own argument; the single
    // spaces count 1 each.
    EXPECT_EQ(Estimate("%ld %lld %s", 1L, 2LL, "x"), 32 + 1 + 32 + 1 + 1);
}

namespace {

std::string Wide(const CResourceModule& module, const std::u16string& text) {
    // The buffer starts with one byte, which substr drops again. A conversion that overwrote the
    // buffer instead of appending would lose its first character here.
    CByteBuffer buffer("<");
    WideTextToMarkup(&module, text.data(), static_cast<int>(text.size()), buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()).substr(1);
}

std::string Ansi(const std::string& text) {
    CByteBuffer buffer("<");
    AnsiTextToMarkup(text.data(), static_cast<int>(text.size()), buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()).substr(1);
}

using TextMarkup = BuiltResourceModule;

TEST_F(TextMarkup, WideTextBecomesMarkup) {
    // CR LF, a lone CR and a lone LF all come out as CR LF. The two dashes become two and three
    // hyphens, five in all, and a zero unit disappears without ending the text.
    const struct {
        std::u16string text;
        const char* markup;
    } cases[] = {
        {u"a<b", "a\\TEXTsymbol{<}b"},
        {u"x\r\ny", "x\r\ny"},
        {u"x\ry", "x\r\ny"}, // a lone CR goes through the character markup
        {u"x\ny", "x\r\ny"},
        {u"\r", "\r\n"},
        {u"50% off", "50\\% off"},
        {u"\u00E9t\u00E9", "\xE9t\xE9"},
        {u"\u4E00", "\\U{4e00}"},
        {u"\uFB01ne", "fine"},    // a ligature is replaced by its letters
        {u"\uF900", "\\U{8c48}"}, // a compatibility ideograph by its unified one
        {u"\uFE50", ","},
        {u"\uFFEE", "\\U{ffee}"},
        {u"\u2013\u2014", "-----"},
        {u"a\tb", "a\\quadb"},
        {std::u16string(u"a\0b", 3), "ab"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wide(m_module, c.text), c.markup) << c.markup;
}

TEST_F(TextMarkup, AnsiTextBecomesMarkup) {
    EXPECT_EQ(Ansi("a<b>c"), "a\\TEXTsymbol{<}b\\TEXTsymbol{>}c");
    EXPECT_EQ(Ansi("x\r\ny\rz\n"), "x\r\ny\r\nz\r\n");
    // The codes are decimal. A literal tilde needs this form because a bare one in the output
    // stands for the no-break space, byte 0xA0, as the next case shows.
    EXPECT_EQ(Ansi("~^"), "\\symbol{126}\\symbol{94}");
    EXPECT_EQ(Ansi("\xA0\xE9"), "~\xE9");
    EXPECT_EQ(Ansi(""), "");
}

TEST(TextMarkupNullInput, AppendsNothing) {
    CByteBuffer buffer;
    // The positive length must not lead to a read through the null text; further down, a negative
    // length makes valid text count as nothing.
    WideTextToMarkup(nullptr, nullptr, 3, buffer);
    AnsiTextToMarkup(nullptr, 3, buffer);
    AnsiTextToMarkup("abc", -1, buffer);
    EXPECT_EQ(buffer.GetLength(), 0u);
}

} // namespace
