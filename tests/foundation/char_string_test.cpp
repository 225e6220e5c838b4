/*
 * Pins down the behaviour of CCharString: what storage it holds, how its capacity grows, and how
 * its searches and edits treat odd arguments. Empty strings own nothing and point at one shared
 * byte, while the others hold a buffer whose capacity the tests compare with exact numbers. A
 * caller may write into that buffer through GetBuffer, and ReleaseBuffer then settles the length.
 */
#include "foundation/char_string.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(CharString, EmptyValuesShareTheOneZeroByte) {
    // Four ways to be empty: no argument, a count of 0, a null pointer and a character repeated 0
    // times. None of them may allocate.
    const CCharString a, b("", 0), c(static_cast<const char*>(nullptr)), d('x', 0);
    for (const CCharString* s : {&a, &b, &c, &d, &g_EmptyCharString}) {
        EXPECT_EQ(s->GetString(), &g_EmptyStringByte);
        EXPECT_EQ(s->GetCapacity(), 0);
    }
    CCharString e("abc");
    e.Empty();
    EXPECT_EQ(e.GetString(), &g_EmptyStringByte);
    EXPECT_EQ(g_EmptyStringByte, 0);
}

TEST(CharString, BytesCountedFromAPointerKeepZeroBytes) {
    CCharString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s[2], 'b');
    EXPECT_EQ(s.Find('b'), -1) << "searches see the C string only";
    EXPECT_EQ(CCharString('z', 3), "zzz");
}

TEST(CharString, AssignmentReusesALargeEnoughBuffer) {
    CCharString s;
    // A capacity of 10 holds "abc" without a new buffer. The 20 letters assigned next do not fit,
    // and the new capacity is exactly 20.
    s.GetBuffer(10);
    s = "abc";
    EXPECT_EQ(s.GetCapacity(), 10);
    EXPECT_EQ(s, "abc");
    s = "abcdefghijklmnopqrst";
    EXPECT_EQ(s.GetCapacity(), 20);
    const CCharString& same = s;
    s = same;
    EXPECT_EQ(s, "abcdefghijklmnopqrst");
    // The source lies inside the string's own buffer, so it must be copied in a way that survives
    // the overlap: offset 17 of 20 leaves "rst".
    s = s.GetString() + 17; // a tail of itself
    EXPECT_EQ(s, "rst");
}

TEST(CharString, ConcatenationIsExactAndSafeOnItself) {
    CCharString s("ab");
    // The source is also the target, so its 2 bytes must outlive the move to a buffer of 2 + 2 =
    // 4.
    s += s;
    EXPECT_EQ(s, "abab");
    EXPECT_EQ(s.GetCapacity(), 4);
    s += 'c';
    s += "de";
    EXPECT_EQ(s, "ababcde");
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
    // A negative start counts as 0 without shortening the count, so Mid(-3, 2) is "ab" and not
    // empty. A negative count gives an empty string.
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
    EXPECT_EQ(abc.Find('b', 5), -1);
    // Unlike Mid, Find does not clamp a negative start to 0: it finds nothing.
    EXPECT_EQ(abc.Find('b', -1), -1);
    EXPECT_EQ(abc.Find('b', 1), 1);
    EXPECT_EQ(CCharString().Find('a', 0), -1);
    EXPECT_EQ(CCharString("xaA").FindNoCase('A', 0), 1);
    EXPECT_EQ(CCharString("xAB").FindNoCase("ab", 1), 1);
    EXPECT_EQ(CCharString("xAB").FindNoCase("abc", 0), -1);
    EXPECT_EQ(CCharString("aXbxc").FindNoCase("XC", 0), 3);
    EXPECT_EQ(CCharString("abcabc").ReverseFind('b'), 4);
    EXPECT_EQ(CCharString("abcabc").Find("ca", 0), 2);
    EXPECT_EQ(CCharString("abcabc").Find("ab", 1), 3);
    EXPECT_EQ(CCharString("a,b;c").FindOneOf(";,", 2), 3);
    EXPECT_EQ(CCharString("  x").FindFirstNotOf(" ", 0), 2);
    EXPECT_EQ(CCharString("   ").FindFirstNotOf(" ", 0), -1);
    EXPECT_TRUE(CCharString("abc").ConsistsOf("cab"));
    EXPECT_FALSE(CCharString("abc").ConsistsOf("abd"));
}

TEST(CharString, ReplaceCountsAndRebuildsExactly) {
    CCharString s("banana");
    EXPECT_EQ(s.Replace("a", "", 0), 3);
    EXPECT_EQ(s, "bnn");
    EXPECT_EQ(s.GetLength(), 3);

    s = "banana";
    // The third argument is the start of the search: from 2 the "an" at 1 is passed over and the
    // one at 3 is replaced.
    EXPECT_EQ(s.Replace("an", "AN", 2), 1);
    EXPECT_EQ(s, "banANa");

    s = "banana";
    EXPECT_EQ(s.Replace("", "x", 0), 0);
    EXPECT_EQ(s.Replace("q", "x", 0), 0);
    EXPECT_EQ(s, "banana");

    s = "aaa";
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
    // strcpy goes past the string object, so its length is out of date until ReleaseBuffer(-1)
    // takes it from the terminator.
    std::strcpy(b.GetBuffer(10), "abc");
    b.ReleaseBuffer(-1);
    EXPECT_EQ(b.GetLength(), 3);
    EXPECT_EQ(b.GetCapacity(), 10);
    b.ReleaseBuffer(50);
    EXPECT_EQ(b.GetLength(), 10) << "a length past the storage is capped";
    EXPECT_EQ(CCharString().GetBuffer(0), &g_EmptyStringByte);
    CCharString c("keep");
    c.GetBufferSetLength(2);
    EXPECT_EQ(c, "ke");
}
