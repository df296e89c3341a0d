/*
 * Exercises KeluaXdata, which keeps typed values as extended data of a drawing object, one
 * registered application name per key. The checks go in both directions: what the class writes is
 * looked at as raw resbuf items, and raw items are planted for the class to read. A single value
 * is picked by class and index: the group code is mapped to a class, and the index counts the
 * values of that class. The raw helpers open the carrier themselves, so an instance that has it
 * open for writing must be closed first.
 */
#include "KeluaXdata.h"

#include <functional>

#include "drawing_fixture.h"

namespace {

// Exposes the protected helpers the plug-ins never call directly.
class XdataProbe : public KeluaXdata {
public:
  using KeluaXdata::KeluaXdata;
  using KeluaXdata::GetXdata;
  using KeluaXdata::RtDataType;
  using KeluaXdata::SetXdata;
};

class XdataTest : public DrawingTest {
protected:
  void SetUp() override {
    DrawingTest::SetUp();
    id_ = NewCarrier();
  }

  // The raw items of one application on the carrier, its 1001 item first.
  std::vector<Item> Raw(const ACHAR* app) {
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, id_, AcDb::kForRead), Acad::eOk);
    // xData returns a chain that the caller owns, and Items releases it; for an application
    // without data the chain is null and the list comes out empty.
    std::vector<Item> items = Items(obj->xData(app));
    obj->close();
    return items;
  }

  // Writes raw extended data onto the carrier.
  void WriteRaw(resbuf* chain) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id_, AcDb::kForWrite), Acad::eOk);
    // The database rejects data of an unregistered application, so each 1001 name is registered
    // before setXData.
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == 1001) acdbRegApp(rb->resval.rstring);
    EXPECT_EQ(obj->setXData(chain), Acad::eOk);
    acutRelRb(chain);
    obj->close();
  }

  AcDbObjectId id_;
};

// ---- each value type through SetValue / AddValue / GetValue ------------------

struct ValueCase {
  // One row per value type: set and add write a fixed value under the given application, code and
  // stored say how the raw item must look, and readsBack is true only if GetValue succeeds and
  // yields the same value.
  const char* name;
  std::function<bool(KeluaXdata&, const ACHAR*)> set;
  std::function<bool(KeluaXdata&, const ACHAR*)> add;  // empty: no AddValue form
  int code;
  std::wstring stored;
  std::function<bool(KeluaXdata&, const ACHAR*)> readsBack;
};

const AcDbHandle kHandle(Adesk::UInt64(0x2A7F));

// An int goes to 1071, which holds 32 bits, and a short to 1070, which holds 16; 123456789 would
// not survive in the latter. Expected reals use the same to_wstring as ItemText, so 2.75 appears
// as 2.750000 on both sides.
std::vector<ValueCase> ValueCases() {
  return {
      {"text", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, L"Fahrstreifen"); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, L"Fahrstreifen"); }, 1000, L"Fahrstreifen",
       [](KeluaXdata& x, const ACHAR* a) {
         CString v;
         return x.GetValue(a, &v, 0) && v == L"Fahrstreifen";
       }},
      {"int", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, 123456789); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, 123456789); }, 1071, L"123456789",
       [](KeluaXdata& x, const ACHAR* a) {
         int v = 0;
         return x.GetValue(a, &v, 0) && v == 123456789;
       }},
      {"short", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, short(-12)); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, short(-12)); }, 1070, L"-12",
       [](KeluaXdata& x, const ACHAR* a) {
         short v = 0;
         return x.GetValue(a, &v, 0) && v == -12;
       }},
      {"double", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, 2.75); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, 2.75); }, 1040, std::to_wstring(2.75),
       [](KeluaXdata& x, const ACHAR* a) {
         double v = 0;
         return x.GetValue(a, &v, 0) && v == 2.75;
       }},
      {"handle", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, kHandle); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, kHandle); }, 1005, L"2A7F",
       [](KeluaXdata& x, const ACHAR* a) {
         AcDbHandle v;
         return x.GetValue(a, &v, 0) && v == kHandle;
       }},
      {"point", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, AcGePoint3d(1, -2, 3.5)); },
       [](KeluaXdata& x, const ACHAR* a) { return x.AddValue(a, AcGePoint3d(1, -2, 3.5)); }, 1011,
       std::to_wstring(1.0) + L"," + std::to_wstring(-2.0) + L"," + std::to_wstring(3.5),
       [](KeluaXdata& x, const ACHAR* a) {
         AcGePoint3d v;
         return x.GetValue(a, &v, 0) && v == AcGePoint3d(1, -2, 3.5);
       }},
      {"vector", [](KeluaXdata& x, const ACHAR* a) { return x.SetValue(a, AcGeVector3d(0, 1, 0)); }, nullptr, 1012,
       std::to_wstring(0.0) + L"," + std::to_wstring(1.0) + L"," + std::to_wstring(0.0),
       [](KeluaXdata& x, const ACHAR* a) {
         // The item written as a vector is also read as a point: codes 1011 and 1012 fall into one
         // class, so GetValue for either type hits it.
         AcGeVector3d v;
         AcGePoint3d p;
         return x.GetValue(a, &v, 0) && v == AcGeVector3d(0, 1, 0) && x.GetValue(a, &p, 0) &&
                p == AcGePoint3d(0, 1, 0);
       }},
  };
}

TEST_F(XdataTest, EachValueTypeIsWrittenWithItsCodeAndReadBack) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.name);
    KeluaXdata x(id_, AcDb::kForWrite);
    ASSERT_TRUE(x.IsValid());
    EXPECT_TRUE(c.set(x, L"KEY_SET"));
    EXPECT_TRUE(c.readsBack(x, L"KEY_SET"));
    // Raw opens the carrier for reading, which fails while x still has it open for writing.
    x.Close();
    EXPECT_EQ(Raw(L"KEY_SET"), (std::vector<Item>{{1001, L"KEY_SET"}, {c.code, c.stored}}));

    if (!c.add) continue;
    // Adding follows the existing items; to an application without data it sets.
    KeluaXdata y(id_, AcDb::kForWrite);
    EXPECT_TRUE(c.add(y, L"KEY_ADD"));
    EXPECT_TRUE(c.add(y, L"KEY_ADD"));
    y.Close();
    EXPECT_EQ(Raw(L"KEY_ADD"), (std::vector<Item>{{1001, L"KEY_ADD"}, {c.code, c.stored}, {c.code, c.stored}}));
    // KEY_ADD is cleared so that the next type starts without data again; KEY_SET needs no
    // clearing because SetValue replaces.
    KeluaXdata z(id_, AcDb::kForWrite);
    EXPECT_TRUE(z.RemoveKey(L"KEY_ADD"));
  }
}

TEST_F(XdataTest, SetReplacesTheApplicationsDataAndAddAppends) {
  KeluaXdata x(id_, AcDb::kForWrite);
  EXPECT_TRUE(x.SetValue(L"C3D_LANE", 5));
  EXPECT_TRUE(x.AddValue(L"C3D_LANE", L"x"));
  x.Close();
  EXPECT_EQ(Raw(L"C3D_LANE"), (std::vector<Item>{{1001, L"C3D_LANE"}, {1071, L"5"}, {1000, L"x"}}));

  // The application was registered by the first write.
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db_->getRegAppTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has(L"C3D_LANE"));
  table->close();

  // Close detached the instance, but it can be opened again. Setting a real now drops both the int
  // and the text stored before.
  x.Open(id_, AcDb::kForWrite);
  EXPECT_TRUE(x.SetValue(L"C3D_LANE", 2.0));
  x.Close();
  EXPECT_EQ(Raw(L"C3D_LANE"), (std::vector<Item>{{1001, L"C3D_LANE"}, {1040, std::to_wstring(2.0)}}));
}

// ---- addressing by class and index -------------------------------------------

TEST_F(XdataTest, IndexCountsTheValuesOfOneClassOnly) {
  // The raw order is A, 2.5, B. Text index 1 therefore means B, the third value, while real index
  // 1 finds nothing. On a miss the output keeps its former value, which the presets "unchanged"
  // and -1 make visible.
  WriteRaw(acutBuildList(1001, L"APP", 1000, L"A", 1040, 2.5, 1000, L"B", 0));
  KeluaXdata x(id_, AcDb::kForRead);
  struct Case {
    int index;
    bool textFound;
    const wchar_t* text;
    bool realFound;
  } cases[] = {{0, true, L"A", true}, {1, true, L"B", false}, {2, false, L"unchanged", false},
               {-1, false, L"unchanged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CString text = L"unchanged";
    EXPECT_EQ(x.GetValue(L"APP", &text, c.index), c.textFound);
    EXPECT_EQ(text, c.text);
    double real = -1;
    EXPECT_EQ(x.GetValue(L"APP", &real, c.index), c.realFound);
    EXPECT_EQ(real, c.realFound ? 2.5 : -1);
    // A null output only tests presence.
    EXPECT_EQ(x.GetValue(L"APP", static_cast<CString*>(nullptr), c.index), c.textFound);
  }
  int missing = 7;
  EXPECT_FALSE(x.GetValue(L"OTHER", &missing, 0));
  EXPECT_EQ(missing, 7);
}

// The chain starts at the matching item and runs to the end of the application's data, whatever
// classes follow. Class 5001 with index 0 hits 2.5 and carries B and 3 along; class 5005 with
// index 1 starts at B. Class 5010 finds nothing because 1070 belongs to 5003.
TEST_F(XdataTest, GetXdataHandsOutTheChainFromTheHit) {
  WriteRaw(acutBuildList(1001, L"APP", 1000, L"A", 1040, 2.5, 1000, L"B", 1070, 3, 0));
  XdataProbe x(id_, AcDb::kForRead);
  EXPECT_EQ(Items(x.GetXdata(L"APP", 5001, 0)), (std::vector<Item>{{1040, std::to_wstring(2.5)}, {1000, L"B"}, {1070, L"3"}}));
  EXPECT_EQ(Items(x.GetXdata(L"APP", 5005, 1)), (std::vector<Item>{{1000, L"B"}, {1070, L"3"}}));
  EXPECT_EQ(x.GetXdata(L"APP", 5010, 0), nullptr);
}

// The kind argument matters in these rows only for the codes 10 to 19: 10 gives 5009 with kind 1
// and 5002 with kind 7, and under kind 3 the codes 15 and 16 fall on different sides. Application
// names (1001) and braces (1002) have class 0, and 1005 is a class of its own, which keeps handles
// apart from texts. The extended flag is 1 for the other listed codes from 1000 to 4999 and 0
// elsewhere.
TEST_F(XdataTest, ClassOfEveryGroupCode) {
  struct Case {
    int code, kind, cls, extended;
  } cases[] = {
      {1001, 1, 0, 0},    {1002, 1, 0, 0},    {1005, 1, 1005, 0}, {1000, 1, 5005, 1}, {1003, 1, 5005, 1},
      {1004, 1, 5005, 1}, {1006, 1, 5005, 1}, {1009, 1, 5005, 1}, {1010, 1, 5009, 1}, {1013, 1, 5009, 1},
      {1019, 1, 5009, 1}, {1020, 1, 5001, 1}, {1033, 1, 5001, 1}, {1040, 1, 5001, 1}, {1042, 1, 5001, 1},
      {1049, 1, 5001, 1}, {1050, 1, 5004, 1}, {1060, 1, 5003, 1}, {1070, 1, 5003, 1}, {1071, 1, 5010, 1},
      {1072, 1, 5003, 1}, {1080, 1, 5000, 1}, {4998, 1, 5000, 1}, {4999, 1, 5005, 1}, {1210, 1, 5009, 1}, {5000, 1, 5000, 0},
      {5005, 1, 5005, 0}, {5010, 1, 5010, 0}, {-3, 1, 5003, 0},   {-2, 1, 5006, 0},   {-1, 1, 5006, 0},
      {-4, 1, 5000, 0},   {0, 1, 5005, 0},    {9, 1, 5005, 0},    {10, 1, 5009, 0},   {10, 7, 5002, 0},
      {15, 3, 5002, 0},   {16, 3, 5009, 0},   {19, 7, 5002, 0},   {40, 1, 5001, 0},   {50, 1, 5004, 0},
      {70, 1, 5003, 0},   {79, 1, 5003, 0},   {80, 1, 5000, 0},   {90, 1, 5000, 0},   {210, 1, 5009, 0},
      {239, 1, 5009, 0},  {999, 1, 5005, 0},  {998, 1, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " kind " << c.kind);
    int extended = -1;
    EXPECT_EQ(XdataProbe::RtDataType(c.code, c.kind, &extended), c.cls);
    EXPECT_EQ(extended, c.extended);
    EXPECT_EQ(XdataProbe::RtDataType(c.code, c.kind, nullptr), c.cls);
  }
}

// ---- lists ---------------------------------------------------------------------

TEST_F(XdataTest, ListsRoundTripOneItemPerElement) {
  KeluaXdata x(id_, AcDb::kForWrite);
  CStringArray texts;
  texts.Add(L"a");
  texts.Add(L"b");
  CArray<double> reals;
  reals.Add(1.5);
  reals.Add(-2.0);
  CArray<int> ints;
  ints.Add(70000);
  ints.Add(-1);
  ints.Add(0);
  EXPECT_TRUE(x.SetValue(L"TEXTS", texts));
  EXPECT_TRUE(x.SetValue(L"REALS", reals));
  EXPECT_TRUE(x.SetValue(L"INTS", ints));

  CStringArray textsBack;
  // A list read appends to the array it is given, hence "kept" stays in front.
  textsBack.Add(L"kept");
  CArray<double> realsBack;
  CArray<int> intsBack;
  EXPECT_TRUE(x.GetValue(L"TEXTS", textsBack));
  EXPECT_TRUE(x.GetValue(L"REALS", realsBack));
  EXPECT_TRUE(x.GetValue(L"INTS", intsBack));
  EXPECT_EQ(Names(textsBack), (std::vector<std::wstring>{L"kept", L"a", L"b"}));
  ASSERT_EQ(realsBack.GetSize(), 2);
  EXPECT_EQ(realsBack[0], 1.5);
  EXPECT_EQ(realsBack[1], -2.0);
  ASSERT_EQ(intsBack.GetSize(), 3);
  EXPECT_EQ(intsBack[0], 70000);
  EXPECT_EQ(intsBack[1], -1);
  x.Close();
  EXPECT_EQ(Raw(L"INTS"), (std::vector<Item>{{1001, L"INTS"}, {1071, L"70000"}, {1071, L"-1"}, {1071, L"0"}}));
}

// The run a, b ends at the real, so c is never reached although it is a text too. Without a single
// value of the wanted class, as for ints here, the read reports failure.
TEST_F(XdataTest, ListReadStopsAtTheFirstValueOfAnotherClass) {
  WriteRaw(acutBuildList(1001, L"APP", 1000, L"a", 1000, L"b", 1040, 1.0, 1000, L"c", 0));
  KeluaXdata x(id_, AcDb::kForRead);
  CStringArray texts;
  EXPECT_TRUE(x.GetValue(L"APP", texts));
  EXPECT_EQ(Names(texts), (std::vector<std::wstring>{L"a", L"b"}));
  CArray<int> ints;
  EXPECT_FALSE(x.GetValue(L"APP", ints));
  EXPECT_FALSE(x.GetValue(L"MISSING", texts));
}

// The earlier 9 stays: setting an empty list does not clear an application, RemoveKey does.
TEST_F(XdataTest, EmptyListWritesNothingAndSucceeds) {
  KeluaXdata x(id_, AcDb::kForWrite);
  EXPECT_TRUE(x.SetValue(L"APP", 9));
  CStringArray none;
  EXPECT_TRUE(x.SetValue(L"APP", none));
  x.Close();
  EXPECT_EQ(Raw(L"APP"), (std::vector<Item>{{1001, L"APP"}, {1071, L"9"}}));
}

// ---- the value cache -------------------------------------------------------------

// The cached chains of an instance, in the map's order.
std::vector<std::pair<std::wstring, std::vector<Item>>> Cached(KeluaXdata& x) {
  // The chains still belong to the instance's cache, so they are copied item by item; Items would
  // release them and leave the cache pointing at freed memory.
  std::vector<std::pair<std::wstring, std::vector<Item>>> cached;
  for (POSITION pos = x.GetStartPosition(); pos;) {
    CString app;
    resbuf* chain = nullptr;
    x.GetNextAssoc(&pos, &app, &chain);
    std::vector<Item> items;
    for (resbuf* rb = chain; rb; rb = rb->rbnext) items.push_back({rb->restype, ItemText(rb)});
    cached.emplace_back(app.GetString(), items);
  }
  return cached;
}

// Braces are dropped at both nesting levels while the values inside and after them stay in one
// flat chain: FIRST gives "in", 1.0 and 4. ONLY_BRACES is cached with an empty chain, which is why
// it is counted among the three.
TEST_F(XdataTest, CacheHoldsEachApplicationsValuesWithoutBraces) {
  WriteRaw(acutBuildList(1001, L"FIRST", 1002, L"{", 1000, L"in", 1002, L"{", 1040, 1.0, 1002, L"}", 1002, L"}",
                         1070, 4,                                                    //
                         1001, L"ONLY_BRACES", 1002, L"{", 1002, L"}",               //
                         1001, L"LAST", 1040, 0.5, 0));
  KeluaXdata x(id_, AcDb::kForRead);
  EXPECT_EQ(x.GetAllValues(), 3);
  using Cache = std::vector<std::pair<std::wstring, std::vector<Item>>>;
  EXPECT_EQ(Cached(x), (Cache{{L"FIRST", {{1000, L"in"}, {1040, std::to_wstring(1.0)}, {1070, L"4"}}},
                              {L"ONLY_BRACES", {}},
                              {L"LAST", {{1040, std::to_wstring(0.5)}}}}));
  // An application whose data holds nothing but its name counts as present.
  EXPECT_TRUE(x.HasValue(L"ONLY_BRACES"));
  EXPECT_TRUE(x.GetValue(CString(L"LAST"), nullptr));
  EXPECT_FALSE(x.HasValue(L"MISSING"));
  // The result is the number of applications released, so a second call on the emptied cache gives
  // 0.
  EXPECT_EQ(x.ReleaseAllValues(), 3);
  EXPECT_EQ(x.GetStartPosition(), nullptr);
  EXPECT_EQ(x.ReleaseAllValues(), 0);
}

// The drawing database refuses a 1001 item inside braces; data from elsewhere
// may still carry one, and it must not start another application.
class HandedOutXdata : public AcDbXrecord {
public:
  // Takes the chain over and frees it at destruction. xData ignores the application name and hands
  // out a duplicate each time, because its callers release what they get; handing out chain_
  // itself would free it twice.
  explicit HandedOutXdata(resbuf* chain) : chain_(chain) {}
  ~HandedOutXdata() override { acutRelRb(chain_); }
  resbuf* xData(const ACHAR*) const override { return acutRbDup(chain_); }

private:
  resbuf* chain_;
};

TEST_F(XdataTest, ApplicationItemInsideBracesIsAValue) {
  // Declared before x so that the borrowed object outlives the instance. NESTED sits inside braces
  // and stays a 1001 value of OUTER, as does the 9 after the closing brace; NEXT stands outside
  // and opens the second application.
  HandedOutXdata obj(acutBuildList(1001, L"OUTER", 1002, L"{", 1001, L"NESTED", 1002, L"}", 1071, 9,  //
                                   1001, L"NEXT", 1000, L"n", 0));
  KeluaXdata x(&obj);
  using Cache = std::vector<std::pair<std::wstring, std::vector<Item>>>;
  EXPECT_EQ(x.GetAllValues(), 2);
  EXPECT_EQ(Cached(x), (Cache{{L"OUTER", {{1001, L"NESTED"}, {1071, L"9"}}}, {L"NEXT", {{1000, L"n"}}}}));
  CStringArray keys;
  EXPECT_EQ(x.GetKeys(&keys), 2);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"OUTER", L"NEXT"}));
}

// ---- keys and removal ------------------------------------------------------------

TEST_F(XdataTest, KeysAreListedInTheObjectsOrderAndRemovedOneByOne) {
  // Written out of alphabetical order, so a sorted listing would fail. Unlike the list reads
  // above, GetKeys empties the array first, and "stale" is gone.
  KeluaXdata x(id_, AcDb::kForWrite);
  EXPECT_TRUE(x.SetValue(L"ZULU", 1));
  EXPECT_TRUE(x.SetValue(L"ALPHA", L"a"));
  EXPECT_TRUE(x.SetValue(L"MIKE", 2.0));
  CStringArray keys;
  keys.Add(L"stale");
  EXPECT_EQ(x.GetKeys(&keys), 3);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"ZULU", L"ALPHA", L"MIKE"}));

  EXPECT_TRUE(x.RemoveKey(L"ALPHA"));
  EXPECT_FALSE(x.RemoveKey(L"ALPHA"));
  EXPECT_FALSE(x.HasValue(L"ALPHA"));
  EXPECT_EQ(x.GetKeys(&keys), 2);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"ZULU", L"MIKE"}));
}

// ---- attachment and refusals -------------------------------------------------------

TEST_F(XdataTest, ObjectOpenForReadRefusesEveryWrite) {
  {
    KeluaXdata x(id_, AcDb::kForWrite);
    EXPECT_TRUE(x.SetValue(L"APP", 1));
  }
  KeluaXdata x(id_, AcDb::kForRead);
  CStringArray list;
  list.Add(L"a");
  // Each write must report false, and the raw check afterwards proves that APP kept its 1 and NEW
  // was not added.
  const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
      {"set int", [&] { return x.SetValue(L"APP", 2); }},
      {"set text", [&] { return x.SetValue(L"APP", L"t"); }},
      {"add real", [&] { return x.AddValue(L"APP", 1.0); }},
      {"set list", [&] { return x.SetValue(L"APP", list); }},
      {"remove", [&] { return x.RemoveKey(L"APP"); }},
      {"new app", [&] { return x.SetValue(L"NEW", 1); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(write());
  }
  x.Close();
  EXPECT_EQ(Raw(L"APP"), (std::vector<Item>{{1001, L"APP"}, {1071, L"1"}}));
  EXPECT_TRUE(Raw(L"NEW").empty());
}

TEST_F(XdataTest, AttachingByIdByEntityNameAndBorrowed) {
  // By entity name, opened here: closed by Close.
  ads_name ent;
  ASSERT_EQ(acdbGetAdsName(ent, id_), Acad::eOk);
  {
    KeluaXdata x(ent, AcDb::kForWrite);
    ASSERT_TRUE(x.IsValid());
    EXPECT_TRUE(x.SetValue(L"APP", 3));
    x.Close();
    EXPECT_FALSE(x.IsValid());
  }
  // Borrowed: Close leaves the caller's object open and attached.
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id_, AcDb::kForWrite), Acad::eOk);
  {
    // Given an object pointer, the instance does not own the opening: neither Close nor the
    // destructor closes it, so AddValue works after Close and obj is still writable behind the
    // block.
    KeluaXdata x(obj);
    int v = 0;
    EXPECT_TRUE(x.GetValue(L"APP", &v, 0));
    EXPECT_EQ(v, 3);
    x.Close();
    EXPECT_TRUE(x.IsValid());
    EXPECT_TRUE(x.AddValue(L"APP", 4));
  }
  EXPECT_TRUE(obj->isWriteEnabled());
  obj->close();
  EXPECT_EQ(Raw(L"APP"), (std::vector<Item>{{1001, L"APP"}, {1071, L"3"}, {1071, L"4"}}));

  // An erased object is not opened: the instance stays detached.
  ASSERT_EQ(acdbOpenAcDbObject(obj, id_, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(obj->erase(), Acad::eOk);
  obj->close();
  // Opening fails for an erased object, and a detached instance answers these calls with false or
  // 0, as does one built without arguments.
  KeluaXdata erased(id_, AcDb::kForRead);
  EXPECT_FALSE(erased.IsValid());
  EXPECT_FALSE(erased.SetValue(L"APP", 1));
  EXPECT_EQ(erased.GetAllValues(), 0);
  EXPECT_EQ(erased.GetKeys(nullptr), 0);
  KeluaXdata none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.HasValue(L"APP"));
}

}  // namespace
