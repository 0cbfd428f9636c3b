/*
 * Exercises CString in four independent tests: building and searching, editing in place,
 * printf-style formatting, and raw buffer access together with string resources. Within a test,
 * most steps work on the text left by the step before, so changing one edit shifts the
 * expectations after it. Resource text comes from the host, where an id has to be registered
 * before LoadString or Format can find it.
 */
#include <afxwin.h>
#include <host.h>
#include <gtest/gtest.h>

TEST(CStringTest, BuildsComparesAndSlices)
{
    CString s("Hello");
    s += ", ";
    s += CString("World");
    s += '!';
    EXPECT_STREQ("Hello, World!", (LPCSTR)s);
    EXPECT_EQ(13, s.GetLength());
    EXPECT_TRUE(s == "Hello, World!");
    EXPECT_EQ("World", s.Mid(7, 5));
    EXPECT_EQ("World!", s.Mid(7));
    EXPECT_EQ("Hel", s.Left(3));
    EXPECT_EQ("d!", s.Right(2));
    EXPECT_EQ("", s.Mid(50, 2));      // out of range gives empty, not a crash
    EXPECT_EQ("Hello, World!", s.Left(99));
    EXPECT_EQ(7, s.Find("World"));
    EXPECT_EQ(4, s.Find('o'));
    // The search starts at index 5, past the 'o' at 4, yet the result still counts from the start
    // of the string.
    EXPECT_EQ(8, s.Find('o', 5));
    EXPECT_EQ(-1, s.Find('z'));
    EXPECT_EQ(8, s.ReverseFind('o'));
    EXPECT_EQ(5, s.FindOneOf(",!"));

    // Byte order is unsigned: 0xE1 sorts after 'z'.
    EXPECT_LT(CString("z"), CString("\xE1"));
    EXPECT_EQ(0, CString("Setup\\Install").CompareNoCase("SETUP\\install"));
    EXPECT_GT(CString("b").Compare("a"), 0);
    EXPECT_TRUE("abc" < CString("abd"));
}

TEST(CStringTest, EditsInPlace)
{
    CString s("  a-b-c \t\r\n");
    s.TrimRight();
    s.TrimLeft();
    EXPECT_EQ("a-b-c", s);
    EXPECT_EQ(2, s.Replace('-', '+'));
    EXPECT_EQ("a+b+c", s);
    EXPECT_EQ(2, s.Replace("+", "::"));
    EXPECT_EQ("a::b::c", s);
    // Removing four colons leaves "abc"; the insertion makes "aXYbc", and deleting one character
    // at index 0 gives "XYbc".
    EXPECT_EQ(4, s.Remove(':'));
    s.Insert(1, "XY");
    s.Delete(0, 1);
    EXPECT_EQ("XYbc", s);
    s.MakeLower();
    EXPECT_EQ("xybc", s);
    s.MakeUpper();
    s.MakeReverse();
    EXPECT_EQ("CBYX", s);
    CString t("xxhixx");
    t.TrimLeft('x');
    t.TrimRight("x");
    EXPECT_EQ("hi", t);
    // Letters outside ASCII are left alone by the case functions.
    CString arabic("\xC7\xE1");
    arabic.MakeUpper();
    EXPECT_EQ("\xC7\xE1", arabic);
}

TEST(CStringTest, FormatUsesWindowsWidths)
{
    CString s;
    LONG lNegative = -42;
    // The value -5000000000 needs more than 32 bits, so a cut to int would show in the text.
    s.Format("%05ld|%s|%c|%x|%I64d|%.2f", (long)7, "txt", 'q', 255u, (long long)-5000000000LL, 2.5);
    EXPECT_EQ("00007|txt|q|ff|-5000000000|2.50", s);
    s.Format("%ld", lNegative);   // a 32-bit LONG through %ld
    EXPECT_EQ("-42", s);
    s.AppendFormat("/%d", 3);
    EXPECT_EQ("-42/3", s);
    CString big;
    big.Format("%s%s", (LPCSTR)CString('a', 300), (LPCSTR)CString('b', 300));
    EXPECT_EQ(600, big.GetLength());
}

TEST(CStringTest, BufferAccessAndResources)
{
    CString s;
    char* p = s.GetBuffer(10);
    strcpy(p, "abc");
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    // Asking for the buffer again keeps "abc"; the write makes "aXc" and ReleaseBuffer(2) cuts it
    // to "aX".
    p = s.GetBuffer(0);
    p[1] = 'X';
    s.ReleaseBuffer(2);
    EXPECT_EQ("aX", s);
    s.GetBufferSetLength(4)[2] = 'y';
    EXPECT_EQ(4, s.GetLength());

    host::RegisterString(101, "Insert disk %d");
    CString r;
    EXPECT_TRUE(r.LoadString(101));
    EXPECT_EQ("Insert disk %d", r);
    CString f;
    // This overload takes its format text from resource 101.
    f.Format(101, 2);
    EXPECT_EQ("Insert disk 2", f);
    EXPECT_FALSE(r.LoadString(999));
    EXPECT_TRUE(r.IsEmpty());
}
