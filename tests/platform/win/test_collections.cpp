/*
 * Checks the framework's arrays, lists, maps and typed pointer containers, then its runtime class
 * information. Array edits run from a table, each on a new array of 1, 2, 3. Lists and maps are
 * walked with a POSITION that the container moves on and sets to null after the last element.
 * Pointer containers hold addresses only, so the tests fill them with local objects that must
 * outlive the use. Bad indexes and reads from an empty list must throw, which ThrowsInvalidArg
 * turns into a bool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "win/mfc.h"

namespace {

std::vector<int> Items(const CArray<int, int>& a) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

// One edit and the content it must leave. The lambdas capture nothing, so they convert to a plain
// function pointer.
struct ArrayCase {
  const char* label;
  void (*edit)(CArray<int, int>&);
  std::vector<int> expected;
};

TEST(CArrayTest, InsertRemoveGrow) {
  // Inserting at 5 into three elements fills places 3 and 4 with zero. In SetSize(4, 8) the 8 is
  // the growth step, not a fill value. Append returns the index of the first element added, 3, and
  // adding an array to itself must stop at its old size.
  const ArrayCase cases[] = {
      {"Add returns index", [](CArray<int, int>& a) { EXPECT_EQ(a.Add(9), 3); }, {1, 2, 3, 9}},
      {"insert at front", [](CArray<int, int>& a) { a.InsertAt(0, 0); }, {0, 1, 2, 3}},
      {"insert count", [](CArray<int, int>& a) { a.InsertAt(1, 7, 2); }, {1, 7, 7, 2, 3}},
      {"insert past end grows", [](CArray<int, int>& a) { a.InsertAt(5, 8); }, {1, 2, 3, 0, 0, 8}},
      {"SetAtGrow", [](CArray<int, int>& a) { a.SetAtGrow(4, 5); }, {1, 2, 3, 0, 5}},
      {"SetAtGrow inside", [](CArray<int, int>& a) { a.SetAtGrow(0, 5); }, {5, 2, 3}},
      {"RemoveAt", [](CArray<int, int>& a) { a.RemoveAt(0, 2); }, {3}},
      {"SetSize shrinks", [](CArray<int, int>& a) { a.SetSize(1); }, {1}},
      {"SetSize zero-fills", [](CArray<int, int>& a) { a.SetSize(4, 8); }, {1, 2, 3, 0}},
      {"Append self", [](CArray<int, int>& a) { EXPECT_EQ(a.Append(a), 3); }, {1, 2, 3, 1, 2, 3}},
      {"InsertAt array", [](CArray<int, int>& a) {
         CArray<int, int> b;
         b.Add(8);
         b.Add(9);
         a.InsertAt(1, &b);
       }, {1, 8, 9, 2, 3}},
  };
  for (const auto& c : cases) {
    CArray<int, int> a;
    for (int v : {1, 2, 3}) a.Add(v);
    c.edit(a);
    EXPECT_EQ(Items(a), c.expected) << c.label;
    EXPECT_EQ(a.GetUpperBound(), static_cast<INT_PTR>(c.expected.size()) - 1) << c.label;
  }
}

TEST(CArrayTest, InvalidIndexThrowsFrameworkException) {
  CArray<double, double> a;
  a.Add(1.0);
  using Edit = void (*)(CArray<double, double>&);
  // The array has one element, so each of these indexes, counts or sizes lies outside what it
  // allows.
  const Edit bad[] = {
      [](CArray<double, double>& x) { (void)x.GetAt(1); },
      [](CArray<double, double>& x) { (void)x[-1]; },
      [](CArray<double, double>& x) { x.SetAt(2, 0.0); },
      [](CArray<double, double>& x) { x.RemoveAt(0, 2); },
      [](CArray<double, double>& x) { x.InsertAt(-1, 0.0); },
      [](CArray<double, double>& x) { x.SetSize(-1); },
  };
  for (Edit e : bad) EXPECT_TRUE(ThrowsInvalidArg([&] { e(a); }));
  // The refused edits changed nothing.
  EXPECT_EQ(a.GetSize(), 1);
}

struct Site {
  int id;
};

TEST(TypedPtrArray, HoldsTypedPointers) {
  Site a{1}, b{2}, c{3};
  // Elements come back as Site* without a cast. The array does not delete them, which suits the
  // local objects above.
  CTypedPtrArray<CPtrArray, Site*> sites;
  sites.Add(&b);
  sites.InsertAt(0, &a);
  // Index 2 equals the current size, so this adds one element without a gap.
  sites.SetAtGrow(2, &c);
  ASSERT_EQ(sites.GetCount(), 3);
  EXPECT_EQ(sites[0]->id, 1);
  EXPECT_EQ(sites.GetAt(2)->id, 3);
  sites[1] = &c;
  EXPECT_EQ(sites.GetAt(1), &c);
  CStringArray names;
  names.Add(L"Höhe");
  names.Add(CString(L"b"));
  names.InsertAt(0, L"a");
  EXPECT_EQ(names[0], L"a");
  EXPECT_EQ(names.GetAt(1), L"Höhe");
  CStringArray copy;
  copy.Copy(names);
  // The copy has strings of its own, so names keeps its "a".
  copy[0] = L"z";
  EXPECT_EQ(names[0], L"a");
}

TEST(CListTest, PositionIterationAndEdits) {
  CStringList list;
  list.AddTail(L"b");
  list.AddHead(L"a");
  // This position stays valid while elements are inserted around it; Find returns the same one
  // below.
  const POSITION c = list.AddTail(L"c");
  list.InsertBefore(c, L"b2");
  list.InsertAfter(c, L"d");
  // With a null position the element goes to the head.
  list.InsertBefore(nullptr, L"0");

  std::vector<std::wstring> forward;
  // GetNext returns the element at p and then moves p on, so the loop ends once p is null.
  for (POSITION p = list.GetHeadPosition(); p;) forward.push_back(list.GetNext(p).GetString());
  EXPECT_EQ(forward, (std::vector<std::wstring>{L"0", L"a", L"b", L"b2", L"c", L"d"}));
  std::vector<std::wstring> backward;
  for (POSITION p = list.GetTailPosition(); p;) backward.push_back(list.GetPrev(p).GetString());
  EXPECT_EQ(backward.front(), L"d");
  EXPECT_EQ(backward.back(), L"0");

  EXPECT_EQ(list.Find(L"c"), c);
  // The search starts after the given position, and "a" lies before c.
  EXPECT_EQ(list.Find(L"a", c), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), L"b");
  // Six elements have the indexes 0 to 5.
  EXPECT_EQ(list.FindIndex(6), nullptr);
  list.RemoveAt(c);
  EXPECT_EQ(list.RemoveHead(), L"0");
  EXPECT_EQ(list.RemoveTail(), L"d");
  // Six less "c", "0" and "d" leaves "a", "b" and "b2".
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetTail(), L"b2");

  CStringList twice;
  twice.AddTail(L"x");
  // Adding a list to itself must stop at the old tail, or it would never end.
  twice.AddTail(&twice);
  EXPECT_EQ(twice.GetCount(), 2);
  list.RemoveAll();
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetAt(nullptr); }));
}

TEST(CListTest, TypedPointerList) {
  Site a{1}, b{2};
  CTypedPtrList<CPtrList, Site*> list;
  list.AddTail(&a);
  list.AddHead(&b);
  POSITION p = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(p)->id, 2);
  EXPECT_EQ(list.GetNext(p)->id, 1);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(list.RemoveHead(), &b);
}

struct resbuf {
  int code;
};

TEST(CMapTest, LookupOverwriteRemoveAndOrder) {
  CTypedPtrMap<CMapStringToPtr, CString, resbuf*> map;
  resbuf r1{1}, r2{2}, r3{3};
  map.SetAt(L"KELU", &r1);
  map[L"APP"] = &r2;
  map.SetAt(L"Höhe", &r3);
  map.SetAt(L"KELU", &r3);  // overwrite keeps its place

  resbuf* found = nullptr;
  EXPECT_TRUE(map.Lookup(L"KELU", found));
  EXPECT_EQ(found, &r3);
  EXPECT_FALSE(map.Lookup(L"kelu", found));  // keys are case-sensitive
  EXPECT_EQ(map.GetCount(), 3);

  std::vector<std::wstring> keys;
  for (POSITION p = map.GetStartPosition(); p;) {
    CString key;
    resbuf* value;
    map.GetNextAssoc(p, key, value);
    keys.push_back(key.GetString());
  }
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"KELU", L"APP", L"Höhe"}));

  EXPECT_TRUE(map.RemoveKey(L"APP"));
  // A key that isn't there is reported as false, not as an error.
  EXPECT_FALSE(map.RemoveKey(L"APP"));
  map.SetAt(L"APP", &r2);  // a removed key comes back at the end
  keys.clear();
  for (POSITION p = map.GetStartPosition(); p;) {
    CString key;
    resbuf* value;
    map.GetNextAssoc(p, key, value);
    keys.push_back(key.GetString());
  }
  // The walk follows the order of insertion, and APP has lost its old second place.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"KELU", L"Höhe", L"APP"}));
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapTest, ValueMaps) {
  CMapStringToString names;
  names[L"a"] = L"1";
  CString v;
  EXPECT_TRUE(names.Lookup(L"a", v));
  EXPECT_EQ(v, L"1");
  CMap<int, int, int, int> ints;
  // The index operator adds a missing key with value 0, so the two additions give 4.
  ints[5] += 2;
  ints[5] += 2;
  int n = 0;
  EXPECT_TRUE(ints.Lookup(5, n));
  EXPECT_EQ(n, 4);
}

// The macro pair gives the class its name, its link to CObject and a way to be created at run
// time, all used below.
class Shape : public CObject {
  DECLARE_DYNCREATE(Shape)
};
IMPLEMENT_DYNCREATE(Shape, CObject)

TEST(CObjectTest, RuntimeClasses) {
  CObList list;
  Shape s;
  list.AddTail(&s);
  EXPECT_TRUE(list.GetHead()->IsKindOf(RUNTIME_CLASS(Shape)));
  // IsKindOf follows the chain of base classes, so a Shape also counts as a CObject.
  EXPECT_TRUE(list.GetHead()->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(list.GetHead()->IsKindOf(RUNTIME_CLASS(CException)));
  CObject* made = RUNTIME_CLASS(Shape)->CreateObject();
  EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "Shape");
  // CreateObject makes a heap object that the caller owns, unlike the local s in the list.
  delete made;
}

}  // namespace
