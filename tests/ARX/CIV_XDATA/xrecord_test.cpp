/*
 * Runs KeluaXrecord against a real drawing database and compares what it reports with what the
 * database then holds. Values go in through Set, Add and InsertAt and come back through Get. Raw
 * goes round the class: it opens the same entry with plain database calls and turns its chain into
 * code and text pairs. The remaining checks cover presence, removal and listing of keys, and the
 * refusals: wrong value kind, missing names, an xrecord held open, an entry of another class.
 */
#include "KeluaXrecord.h"

#include <algorithm>
#include <functional>

#include "drawing_fixture.h"

namespace {

class XrecordTest : public DrawingTest {
protected:
  // The raw items of an xrecord, or nothing when it does not exist.
  std::vector<Item> Raw(const ACHAR* dictName, const ACHAR* key) {
    AcDbXrecord* xrec = nullptr;
    AcDbObjectId id = EntryId(dictName, key);
    // The null test comes first, so no open is tried for a missing entry. An entry of another
    // class fails the typed open and gives an empty list as well.
    if (id.isNull() || acdbOpenObject(xrec, id, AcDb::kForRead) != Acad::eOk) return {};
    resbuf* chain = nullptr;
    // rbChain hands out a newly allocated copy of the chain, which is why the xrecord can be
    // closed before the items are read.
    xrec->rbChain(&chain);
    xrec->close();
    return Items(chain);
  }
};

// ---- each value type under the codes the plug-ins use -----------------------------

struct ValueCase {
  const char* name;
  int code;
  std::function<bool(KeluaXrecord&)> set;
  std::function<bool(KeluaXrecord&)> add;
  // The text Raw gives for the item. Reals are in std::to_wstring form, so 0.1 appears as 0.100000
  // and the point as 10.500000,-3.000000,0.250000.
  std::wstring stored;
  // True only if Get succeeds and the value matches; index counts among the items of the case's
  // code.
  std::function<bool(KeluaXrecord&, int index)> readsBack;
};

std::vector<ValueCase> ValueCases() {
  // The lambdas capture the point by value, because they run after this function has returned.
  const AcGePoint3d p(10.5, -3, 0.25);
  return {
      {"text code 1", 1, [](KeluaXrecord& x) { return x.Set(1, CString(L"Straße")); },
       [](KeluaXrecord& x) { return x.Add(1, CString(L"Straße")); }, L"Straße",
       [](KeluaXrecord& x, int i) {
         CString v;
         return x.Get(1, &v, i) && v == L"Straße";
       }},
      {"32-bit integer code 90", 90, [](KeluaXrecord& x) { return x.Set(90, 1234567); },
       [](KeluaXrecord& x) { return x.Add(90, 1234567); }, L"1234567",
       [](KeluaXrecord& x, int i) {
         int v = 0;
         return x.Get(90, &v, i) && v == 1234567;
       }},
      {"16-bit integer code 70, sign-extended", 70, [](KeluaXrecord& x) { return x.Set(70, -5); },
       [](KeluaXrecord& x) { return x.Add(70, -5); }, L"-5",
       [](KeluaXrecord& x, int i) {
         // A 16-bit item has to be widened with its sign: -5 read back without it would be 65531.
         int v = 0;
         return x.Get(70, &v, i) && v == -5;
       }},
      {"real code 40", 40, [](KeluaXrecord& x) { return x.Set(40, 0.1); },
       [](KeluaXrecord& x) { return x.Add(40, 0.1); }, std::to_wstring(0.1),
       [](KeluaXrecord& x, int i) {
         double v = 0;
         // The exact comparison is intended. The double must come back bit for bit, which the six
         // decimals of the stored text could not show.
         return x.Get(40, &v, i) && v == 0.1;
       }},
      {"point code 10", 10, [p](KeluaXrecord& x) { return x.Set(10, p); },
       [p](KeluaXrecord& x) { return x.Add(10, p); },
       std::to_wstring(10.5) + L"," + std::to_wstring(-3.0) + L"," + std::to_wstring(0.25),
       [p](KeluaXrecord& x, int i) {
         AcGePoint3d v;
         return x.Get(10, &v, i) && v == p;
       }},
  };
}

TEST_F(XrecordTest, EachValueTypeIsSetAddedAndReadBack) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.name);
    // All cases share the key SET, so from the second case on Set must also replace an item of a
    // different code. After the text case, for example, the integer case must leave only the item
    // of code 90.
    KeluaXrecord x(L"KELUA_TEST", L"SET", AcDb::kForWrite);
    EXPECT_TRUE(c.set(x));
    EXPECT_TRUE(c.readsBack(x, 0));
    // Set leaves one item, so index 1 has nothing to give.
    EXPECT_FALSE(c.readsBack(x, 1));
    EXPECT_EQ(Raw(L"KELUA_TEST", L"SET"), (std::vector<Item>{{c.code, c.stored}}));

    KeluaXrecord y(L"KELUA_TEST", L"ADD", AcDb::kForWrite);
    // Clears what the previous case added. In the first case there is no such key and RemoveKey
    // answers false, which the second half of the condition accepts.
    EXPECT_TRUE(y.RemoveKey(L"ADD") || !y.HasValue(L"ADD"));
    EXPECT_TRUE(c.add(y));
    EXPECT_TRUE(c.add(y));
    EXPECT_TRUE(c.readsBack(y, 1));
    EXPECT_EQ(Raw(L"KELUA_TEST", L"ADD"), (std::vector<Item>{{c.code, c.stored}, {c.code, c.stored}}));
  }
}

TEST_F(XrecordTest, FirstWriteCreatesDictionaryAndXrecord) {
  // Opened for read on purpose: the mode given here does not stop the Set below from creating the
  // dictionary and the xrecord.
  KeluaXrecord x(L"KELU_HALIGN_2F", L"REACTOR_ENABLED", AcDb::kForRead);
  EXPECT_TRUE(x.Set(90, 7));
  EXPECT_EQ(Raw(L"KELU_HALIGN_2F", L"REACTOR_ENABLED"), (std::vector<Item>{{90, L"7"}}));
  int v = 0;
  EXPECT_TRUE(x.Get(90, &v, 0));
  EXPECT_EQ(v, 7);
  v = 3;
  EXPECT_FALSE(x.Get(90, &v, 1));
  EXPECT_EQ(v, 0);  // reset: the xrecord exists
  // The same reset for text: the xrecord holds only a code 90 item, so asking for code 1 fails and
  // empties the string.
  CString text = L"before";
  EXPECT_FALSE(x.Get(1, &text, 0));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(XrecordTest, ReadsOfMissingPlacesCreateNothingAndLeaveTheOutput) {
  // Gives the cases below an existing dictionary with one other key, so that a missing key can be
  // told from a missing dictionary.
  EXPECT_TRUE(KeluaXrecord(L"PRESENT", L"OTHER", AcDb::kForWrite).Set(1, CString(L"o")));
  struct Case {
    const char* name;
    const ACHAR* dict;
    const ACHAR* key;
  } cases[] = {{"missing dictionary", L"NO_SUCH_DICT", L"KEY"},
               {"missing key", L"PRESENT", L"NO_SUCH_KEY"},
               {"empty key", L"PRESENT", L""},
               {"empty dictionary name", L"", L"KEY"}};
  // Taken after the setup write, so any dictionary created by a mere read would show up as a
  // difference.
  const std::vector<std::wstring> names = EntryNames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeluaXrecord x(c.dict, c.key, AcDb::kForRead);
    // The outputs start with values a reset would destroy. When the place itself is missing Get
    // must not touch them, unlike the case where the xrecord exists but lacks the item.
    CString text = L"untouched";
    int number = 42;
    AcGePoint3d point(1, 2, 3);
    CStringArray list;
    EXPECT_FALSE(x.Get(1, &text, 0));
    EXPECT_FALSE(x.Get(90, &number, 0));
    EXPECT_FALSE(x.Get(10, &point, 0));
    EXPECT_FALSE(x.Get(1, list));
    EXPECT_EQ(x.Get(), nullptr);
    EXPECT_EQ(text, L"untouched");
    EXPECT_EQ(number, 42);
    EXPECT_EQ(point, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(EntryNames(), names);
    EXPECT_EQ(EntryNames(L"PRESENT"), (std::vector<std::wstring>{L"OTHER"}));
  }
}

TEST_F(XrecordTest, IndexCountsTheItemsOfTheGivenCodeOnly) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  EXPECT_TRUE(x.Add(1, CString(L"A")));
  EXPECT_TRUE(x.Add(90, 3));
  EXPECT_TRUE(x.Add(1, CString(L"B")));
  // The chain is A, 3, B. Index 1 of code 1 is therefore B, although B is the third item. Reading
  // code 90 into a string fails even though the item exists, and the string is emptied just as for
  // an index out of range.
  struct Case {
    int code, index;
    bool found;
    const wchar_t* text;
    int number;
  } cases[] = {{1, 0, true, L"A", 0}, {1, 1, true, L"B", 0}, {1, 2, false, L"", 0},
               {90, 0, false, L"", 3}, {1, -1, false, L"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << "/" << c.index);
    CString text = L"x";
    EXPECT_EQ(x.Get(c.code, &text, c.index), c.found);
    EXPECT_EQ(text, c.text);
  }
  int number = 0;
  EXPECT_TRUE(x.Get(90, &number, 0));
  EXPECT_EQ(number, 3);
}

TEST_F(XrecordTest, IntegersFollowTheWidthOfTheirCode) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  // Code 90 keeps 32 bits, code 70 only 16. The limits 32767 and -32768 survive, while 40000 wraps
  // to 40000 - 65536 = -25536, and the write still reports success.
  struct Case {
    int code, written, read;
  } cases[] = {{90, 100000, 100000}, {90, -70000, -70000}, {70, 32767, 32767}, {70, -32768, -32768},
               {70, 40000, 40000 - 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << ":" << c.written);
    EXPECT_TRUE(x.Set(c.code, c.written));
    int v = 0;
    EXPECT_TRUE(x.Get(c.code, &v, 0));
    EXPECT_EQ(v, c.read);
  }
}

TEST_F(XrecordTest, ValueOfAnotherKindThanTheCodeIsRefused) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  EXPECT_TRUE(x.Set(1, CString(L"kept")));
  EXPECT_FALSE(x.Set(1, 5));
  EXPECT_FALSE(x.Set(90, CString(L"t")));
  EXPECT_FALSE(x.Add(40, AcGePoint3d(1, 1, 1)));
  EXPECT_FALSE(x.Set(10, 2.5));
  // The refused Set calls must not have emptied the chain first: the text written at the start is
  // still its only item.
  EXPECT_EQ(Raw(L"D", L"K"), (std::vector<Item>{{1, L"kept"}}));
}

// ---- lists ---------------------------------------------------------------------

TEST_F(XrecordTest, ListsWriteOneItemPerElementAndAppendOnRead) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  CStringArray texts;
  texts.Add(L"a");
  texts.Add(L"b");
  texts.Add(L"c");
  EXPECT_TRUE(x.Set(1, texts));
  EXPECT_EQ(Raw(L"D", L"K"), (std::vector<Item>{{1, L"a"}, {1, L"b"}, {1, L"c"}}));
  CStringArray back;
  // A value already in the array shows that reading a list appends and does not clear the array.
  back.Add(L"held");
  EXPECT_TRUE(x.Get(1, back));
  EXPECT_EQ(Names(back), (std::vector<std::wstring>{L"held", L"a", L"b", L"c"}));

  CArray<double> reals;
  reals.Add(0.5);
  reals.Add(-1.25);
  // The keyed writes from here on go to entries of their own, so the three texts under K stay as
  // they are for the last check of this test.
  EXPECT_TRUE(x.Set(L"REALS", 40, reals));
  CArray<double> realsBack;
  EXPECT_TRUE(x.Get(L"REALS", 40, realsBack));
  ASSERT_EQ(realsBack.GetSize(), 2);
  EXPECT_EQ(realsBack[1], -1.25);

  CArray<int> ints;
  ints.Add(1);
  // Too large for 16 bits, so it only survives if list elements are written at the full width of
  // code 90.
  ints.Add(-100000);
  EXPECT_TRUE(x.Set(L"INTS", 90, ints));
  CArray<int> intsBack;
  EXPECT_TRUE(x.Get(L"INTS", 90, intsBack));
  ASSERT_EQ(intsBack.GetSize(), 2);
  EXPECT_EQ(intsBack[1], -100000);

  AcGePoint3dArray points;
  points.append(AcGePoint3d(1, 2, 3));
  points.append(AcGePoint3d(4, 5, 6));
  EXPECT_TRUE(x.Set(L"POINTS", 10, points));
  AcGePoint3dArray pointsBack;
  EXPECT_TRUE(x.Get(L"POINTS", 10, pointsBack));
  ASSERT_EQ(pointsBack.length(), 2);
  EXPECT_EQ(pointsBack[1], AcGePoint3d(4, 5, 6));

  // An empty list leaves the xrecord as it was.
  CStringArray none;
  EXPECT_FALSE(x.Set(1, none));
  EXPECT_EQ(Raw(L"D", L"K"), (std::vector<Item>{{1, L"a"}, {1, L"b"}, {1, L"c"}}));
}

// A list write used to report success whatever its single writes did.
TEST_F(XrecordTest, ListWriteReportsFailureWhenAWriteIsRefused) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  EXPECT_TRUE(x.Set(1, CString(L"old")));
  CStringArray texts;
  texts.Add(L"a");
  texts.Add(L"b");

  // Held open for read elsewhere: the xrecord cannot be opened for write.
  AcDbObject* held = nullptr;
  // An object open for read cannot be opened for write, so this blocks both writes below from
  // outside the class.
  ASSERT_EQ(acdbOpenAcDbObject(held, EntryId(L"D", L"K"), AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(x.Set(1, texts));
  EXPECT_FALSE(x.Add(1, CString(L"z")));
  // Must be closed before the second half, or the integer list would be refused because of the
  // open object and not because of its code.
  held->close();
  EXPECT_EQ(Raw(L"D", L"K"), (std::vector<Item>{{1, L"old"}}));

  // Integers under a text code: every write is refused.
  CArray<int> ints;
  ints.Add(1);
  ints.Add(2);
  // The old item has to survive here too, so a list write may not clear the chain before it knows
  // that the values fit the code.
  EXPECT_FALSE(x.Set(1, ints));
  EXPECT_EQ(Raw(L"D", L"K"), (std::vector<Item>{{1, L"old"}}));
}

// ---- chains, insertion ------------------------------------------------------------

TEST_F(XrecordTest, WholeChainsAreCopiedInAndOut) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  resbuf* chain = acutBuildList(1, L"name", 70, 2, 40, 1.5, 0);
  EXPECT_TRUE(x.Set(chain));
  // Set copies: the caller's chain still lists the same items afterwards.
  EXPECT_EQ(Items(chain), (std::vector<Item>{{1, L"name"}, {70, L"2"}, {40, std::to_wstring(1.5)}}));
  EXPECT_EQ(Items(x.Get()), (std::vector<Item>{{1, L"name"}, {70, L"2"}, {40, std::to_wstring(1.5)}}));
  EXPECT_FALSE(x.Set(static_cast<resbuf*>(nullptr)));
}

TEST_F(XrecordTest, InsertAtPlacesTheTextBeforeTheItemAtThePosition) {
  // Positions below zero count as the front and positions past the end append. With a and b
  // stored, 1 gives a, new, b, while 2 and 99 both put the text last.
  struct Case {
    int position;
    std::vector<std::wstring> texts;
  } cases[] = {{-3, {L"new", L"a", L"b"}},
               {0, {L"new", L"a", L"b"}},
               {1, {L"a", L"new", L"b"}},
               {2, {L"a", L"b", L"new"}},
               {99, {L"a", L"b", L"new"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
    // Set brings the entry back to a single item, which removes the three texts left by the
    // previous case.
    EXPECT_TRUE(x.Set(1, CString(L"a")));
    EXPECT_TRUE(x.Add(1, CString(L"b")));
    EXPECT_TRUE(x.InsertAt(1, CString(L"new"), c.position));
    CStringArray back;
    EXPECT_TRUE(x.Get(1, back));
    EXPECT_EQ(Names(back), c.texts);
  }
  KeluaXrecord empty(L"D", AcDb::kForWrite);
  // The key does not exist yet, so InsertAt has to create it, and position 5 in an empty chain
  // simply makes the text its first item.
  EXPECT_TRUE(empty.InsertAt(L"FRESH", 1, CString(L"only"), 5));
  EXPECT_EQ(Raw(L"D", L"FRESH"), (std::vector<Item>{{1, L"only"}}));
}

// ---- keyed forms, names -------------------------------------------------------------

TEST_F(XrecordTest, KeyedFormsWorkOnTheGivenKeyAndKeepTheInstancesKey) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  EXPECT_TRUE(x.Set(L"OTHER", 1, CString(L"o")));
  EXPECT_TRUE(x.Add(L"OTHER", 90, 5));
  // Written after two keyed calls: it must land under K, which shows that those calls did not
  // change the instance's own key.
  EXPECT_TRUE(x.Set(1, CString(L"k")));
  CString text;
  EXPECT_TRUE(x.Get(L"OTHER", 1, &text, 0));
  EXPECT_EQ(text, L"o");
  EXPECT_TRUE(x.Get(1, &text, 0));
  EXPECT_EQ(text, L"k");
  EXPECT_EQ(Raw(L"D", L"OTHER"), (std::vector<Item>{{1, L"o"}, {90, L"5"}}));
  EXPECT_EQ(Items(x.Get(L"OTHER")), (std::vector<Item>{{1, L"o"}, {90, L"5"}}));

  // Without a dictionary name the keyed forms refuse.
  KeluaXrecord unnamed;
  EXPECT_FALSE(unnamed.Set(L"OTHER", 1, CString(L"x")));
  EXPECT_FALSE(unnamed.Get(L"OTHER", 1, &text, 0));
  EXPECT_EQ(unnamed.Get(L"OTHER"), nullptr);

  // Copies name the same place; Close forgets the names.
  KeluaXrecord copy(x);
  EXPECT_TRUE(copy.Get(1, &text, 0));
  KeluaXrecord assigned;
  assigned = x;
  EXPECT_TRUE(assigned.HasValue(L"OTHER"));
  x.Close();
  EXPECT_FALSE(x.Get(1, &text, 0));
  EXPECT_FALSE(x.HasValue(L"OTHER"));
}

TEST_F(XrecordTest, EntryOfAnotherKindIsNeitherUsedNorReplaced) {
  // "OUTER" > "INNER" is a dictionary, not an xrecord.
  {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db_->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    // Once setAt succeeds the database owns the new object, so it is closed and not deleted.
    // Everything opened here must be closed before the cases run, or their own opens could fail
    // for that reason.
    auto* outer = new AcDbDictionary;
    AcDbObjectId id;
    ASSERT_EQ(nod->setAt(L"OUTER", outer, id), Acad::eOk);
    auto* inner = new AcDbDictionary;
    ASSERT_EQ(outer->setAt(L"INNER", inner, id), Acad::eOk);
    inner->close();
    outer->close();
    // "ROOT_XREC" is an xrecord, not a dictionary.
    auto* xrec = new AcDbXrecord;
    ASSERT_EQ(nod->setAt(L"ROOT_XREC", xrec, id), Acad::eOk);
    xrec->close();
    nod->close();
  }
  // Remembered so that the check after the loop can tell the original dictionary from a new object
  // put under the same name.
  const AcDbObjectId innerId = EntryId(L"OUTER", L"INNER");
  struct Case {
    const char* name;
    const ACHAR* dict;
    const ACHAR* key;
  } cases[] = {{"key names a dictionary", L"OUTER", L"INNER"}, {"name names an xrecord", L"ROOT_XREC", L"K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeluaXrecord x(c.dict, c.key, AcDb::kForWrite);
    EXPECT_FALSE(x.Set(1, CString(L"x")));
    EXPECT_FALSE(x.Add(1, CString(L"x")));
    CString text = L"untouched";
    EXPECT_FALSE(x.Get(1, &text, 0));
    EXPECT_EQ(text, L"untouched");
  }
  EXPECT_EQ(EntryId(L"OUTER", L"INNER"), innerId);
  AcDbDictionary* inner = nullptr;
  // The typed open succeeds only if the entry is still a dictionary and has not been erased.
  EXPECT_EQ(acdbOpenObject(inner, innerId, AcDb::kForRead), Acad::eOk);
  if (inner) inner->close();
}

// ---- entries: presence, removal, listing ----------------------------------------------

TEST_F(XrecordTest, RemoveKeyTakesTheEntryOutAndErasesIt) {
  KeluaXrecord x(L"D", L"K", AcDb::kForWrite);
  EXPECT_TRUE(x.Set(1, CString(L"v")));
  EXPECT_TRUE(x.Set(L"OTHER", 1, CString(L"w")));
  // Fetched before the removal, since afterwards the key no longer leads to the object.
  const AcDbObjectId removed = EntryId(L"D", L"K");
  ASSERT_FALSE(removed.isNull());

  EXPECT_TRUE(x.HasValue(L"K"));
  EXPECT_TRUE(x.RemoveKey(L"K"));
  EXPECT_FALSE(x.HasValue(L"K"));
  // Taking the name out of the dictionary is not enough; the xrecord itself must be erased as
  // well.
  EXPECT_TRUE(removed.isErased());
  EXPECT_EQ(EntryNames(L"D"), (std::vector<std::wstring>{L"OTHER"}));
  EXPECT_FALSE(x.RemoveKey(L"K"));
  EXPECT_FALSE(KeluaXrecord(L"NO_SUCH_DICT", AcDb::kForRead).RemoveKey(L"K"));

  // Without a dictionary name the entry of the named-objects dictionary goes.
  const AcDbObjectId inside = EntryId(L"D", L"OTHER");
  KeluaXrecord root;
  EXPECT_TRUE(root.RemoveKey(L"D"));
  const std::vector<std::wstring> names = EntryNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), L"D"), 0);
  EXPECT_TRUE(inside.isErased());
  EXPECT_FALSE(root.RemoveKey(L"D"));
}

TEST_F(XrecordTest, KeysAreListedInTheDictionarysOrder) {
  KeluaXrecord x(L"D", AcDb::kForWrite);
  // Written in non-alphabetical order, so a listing that sorted the keys would be noticed.
  for (const ACHAR* key : {L"ZETA", L"ALPHA", L"MID"}) EXPECT_TRUE(x.Set(key, 1, CString(key)));
  CStringArray keys;
  keys.Add(L"held");
  // The result counts the keys found, not the array, which holds four strings afterwards. With a
  // null array the keys are only counted.
  EXPECT_EQ(x.GetKeys(&keys), 3);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"held", L"ZETA", L"ALPHA", L"MID"}));
  EXPECT_EQ(x.GetKeys(nullptr), 3);

  // With no dictionary name the instance lists the named-objects dictionary itself.
  KeluaXrecord root;
  CStringArray rootKeys;
  const std::vector<std::wstring> nod = EntryNames();
  EXPECT_EQ(root.GetKeys(&rootKeys), static_cast<int>(nod.size()));
  EXPECT_EQ(Names(rootKeys), nod);
  EXPECT_EQ(KeluaXrecord(L"NO_SUCH_DICT", AcDb::kForRead).GetKeys(&keys), 0);
}

}  // namespace
