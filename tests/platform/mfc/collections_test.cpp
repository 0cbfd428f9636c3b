/*
 * Tests the MFC arrays, lists, maps and run-time class information by running short sequences of
 * changes and comparing the resulting contents. Invalid array indexes go through a helper that
 * turns the thrown exception into a bool, while the host's debug records confirm that an assertion
 * was reported as well. Debug echo is switched off around expected failures and back on
 * afterwards.
 */
#include <afxwin.h>
#include <afxtempl.h>
#include <host.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// True when the call throws the framework's exception (which is then deleted, as callers must).
template <class F>
bool ThrowsFrameworkException(F f)
{
    try {
        f();
    } catch (CException* e) {
        // The class is examined before Delete, because the object is gone after it. Another kind
        // of CException is also deleted but gives false, as does a call that throws nothing.
        bool bInvalidArg = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
        e->Delete();
        return bInvalidArg;
    }
    return false;
}

} // namespace

TEST(MfcCollections, ArrayGrowsInsertsAndRemoves)
{
    CArray<CRect, const CRect&> rects;
    rects.SetSize(3);
    EXPECT_EQ(3, rects.GetSize());
    EXPECT_TRUE(rects[2].IsRectNull()) << "new elements are cleared";
    rects.SetAtGrow(5, CRect(1, 2, 3, 4));
    EXPECT_EQ(6, rects.GetSize());
    EXPECT_EQ(CRect(1, 2, 3, 4), rects[5]);

    CArray<int, int> a;
    for (int i = 0; i < 5; i++)
        a.Add(i);
    // Starting from 0 1 2 3 4, this gives 9 0 1 2 3 4. Two 7s at index 2 make 9 0 7 7 1 2 3 4, and
    // removing two at index 4 leaves 9 0 7 7 3 4.
    a.InsertAt(0, 9);           // on top
    a.InsertAt(2, 7, 2);
    a.RemoveAt(4, 2);
    std::string s;
    for (INT_PTR i = 0; i < a.GetSize(); i++)
        s += std::to_string(a[i]);
    EXPECT_EQ("907734", s);
    // The size is 6, so inserting at 8 fills indexes 6 and 7 with zero and ends at size 9.
    a.InsertAt(8, 5);            // past the end: the array grows first
    EXPECT_EQ(9, a.GetSize());
    EXPECT_EQ(0, a[7]);
    a.Add(a[0]);                 // an element of the array itself
    EXPECT_EQ(9, a[9]);

    host::ClearDebugRecords();
    host::SetDebugEcho(false);
    // The array now holds 10 elements: index 10 is one past the end, and removing 5 from index 8
    // would run beyond it.
    EXPECT_TRUE(ThrowsFrameworkException([&] { a.GetAt(10); }));
    EXPECT_TRUE(ThrowsFrameworkException([&] { a.RemoveAt(8, 5); }));
    host::SetDebugEcho(true);
    EXPECT_EQ(2, host::CountDebugRecords(host::DebugKind::Assert)) << "a bad index is reported first";
}

TEST(MfcCollections, ListKeepsOrderAndPositions)
{
    // The 10 is the number of nodes allocated per block, not an initial length. Arguments are
    // CString&, so the calls need named strings rather than literals.
    CList<CString, CString&> names(10);
    CString a = "b", b = "c", c = "a";
    names.AddTail(a);
    names.AddTail(b);
    POSITION head = names.AddHead(c);
    CString d = "ab";
    names.InsertAfter(head, d);
    std::string s;
    // GetNext returns the element at pos and then advances pos, which becomes NULL after the tail.
    for (POSITION pos = names.GetHeadPosition(); pos;)
        s += std::string(names.GetNext(pos)) + " ";
    EXPECT_EQ("a ab b c ", s);
    POSITION found = names.Find(b);
    ASSERT_NE(nullptr, found);
    names.RemoveAt(found);
    EXPECT_EQ(3, names.GetCount());
    EXPECT_EQ("b", names.GetTail());
    EXPECT_EQ("a", names.RemoveHead());
    // After removing c and the head, ab and b remain, so index 2 is past the end and index 1 is b.
    EXPECT_EQ(nullptr, names.FindIndex(2));
    EXPECT_EQ("b", names.GetAt(names.FindIndex(1)));

    CStringList list;
    list.AddTail("x");
    list.AddTail("y");
    EXPECT_EQ(list.GetTailPosition(), list.Find("y"));
    EXPECT_EQ(nullptr, list.Find("Y"));
}

TEST(MfcCollections, MapsLookUpAndIterate)
{
    CMapStringToPtr map;
    int x = 1, y = 2;
    map.SetAt("one", &x);
    // The index operator adds a missing key and returns a reference to its value.
    map["two"] = &y;
    void* p = NULL;
    EXPECT_TRUE(map.Lookup("one", p));
    EXPECT_EQ(&x, p);
    EXPECT_FALSE(map.Lookup("ONE", p)) << "string keys compare exactly";
    EXPECT_EQ(2, map.GetCount());
    int n = 0;
    // Map order is unspecified, so the expected value is chosen by key rather than by turn.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key == "one" ? (void*)&x : (void*)&y, value);
        n++;
    }
    EXPECT_EQ(2, n);
    EXPECT_TRUE(map.RemoveKey("one"));
    EXPECT_FALSE(map.RemoveKey("one"));
    EXPECT_EQ(1, map.GetCount());

    CMap<int, int, CString, LPCSTR> numbers;
    for (int i = 0; i < 100; i++)
        numbers[i].Format("%d", i * i);
    EXPECT_EQ("81", numbers[9]);
    EXPECT_EQ(100, numbers.GetCount());

    CTypedPtrArray<CPtrArray, CRect*> typed;
    CRect r(1, 1, 2, 2);
    typed.Add(&r);
    EXPECT_EQ(&r, typed[0]);
    CStringArray strings;
    strings.Add("x");
    strings.Add(CString("y"));
    EXPECT_EQ("y", strings[1]);
}

namespace {
// DECLARE_DYNCREATE adds a factory to the run-time class, while DECLARE_DYNAMIC on the derived
// class supplies type information alone. CreateObject therefore works for CShape and returns null
// for CCircle.
class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
};
class CCircle : public CShape {
    DECLARE_DYNAMIC(CCircle)
};
IMPLEMENT_DYNCREATE(CShape, CObject)
IMPLEMENT_DYNAMIC(CCircle, CShape)
} // namespace

TEST(MfcObjects, RunTimeClasses)
{
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_STREQ("CCircle", circle.GetRuntimeClass()->m_lpszClassName);
    // The object comes from the heap and belongs to the caller.
    CObject* p = RUNTIME_CLASS(CShape)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CShape)));
    delete p;
    host::SetDebugEcho(false);
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CCircle)->CreateObject()) << "only DYNCREATE classes are made by name";
    host::SetDebugEcho(true);
}
