/*
 * Fills one drawing through KeluaXdata, KeluaXrecord and KeluaDictionary, writes it to a temporary
 * DXF file, loads that into a second database and compares what the same classes read there. The
 * fixture's db_ and the host's working database are switched together in the middle of the test,
 * so the same calls address the old drawing before the switch and the loaded one after it. Only
 * values and handles may be carried across; object ids belong to the database that is destroyed.
 */
#include "KeluaDictionary.h"
#include "KeluaXdata.h"
#include "KeluaXrecord.h"

#include <filesystem>

#include "drawing_fixture.h"

namespace {

// Everything the three classes write survives saving the drawing as DXF and
// loading it into another database.
class DxfRoundTripTest : public DrawingTest {
protected:
  // Removing a file that was never written is no error here, so a test that fails before saving
  // still tears down.
  void TearDown() override {
    std::filesystem::remove(path_);
    DrawingTest::TearDown();
  }

  // The host must point at the loaded database before db_ is replaced, because the move destroys
  // the old one and would leave the working database dangling. The constructor's false leaves out
  // the default drawing contents, as dxfIn needs an empty database to fill.
  void SaveAndReload() {
    ASSERT_EQ(db_->dxfOut(path_.wstring().c_str()), Acad::eOk);
    auto loaded = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(loaded->dxfIn(path_.wstring().c_str()), Acad::eOk) << loaded->lastDxfError();
    acdbHostApplicationServices()->setWorkingDatabase(loaded.get());
    db_ = std::move(loaded);
  }

  // Handles are saved in the file while ids are not, so this is the way back to an object after
  // the reload. The false keeps a missing handle from being created, which makes the lookup fail
  // instead.
  AcDbObjectId ByHandle(const AcDbHandle& handle) {
    AcDbObjectId id;
    EXPECT_EQ(db_->getAcDbObjectId(id, false, handle), Acad::eOk);
    return id;
  }

  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("civ_xdata_roundtrip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ".dxf");
};

TEST_F(DxfRoundTripTest, ValuesOfAllThreeStoresReadBackEqual) {
  const AcGePoint3d point(1234.5678, -0.001, 99.25);
  const AcDbHandle target(Adesk::UInt64(0x1F4));

  // Extended data on an xrecord that the drawing keeps.
  KeluaXrecord carrierPlace(L"CARRIER", L"OBJ", AcDb::kForWrite);
  ASSERT_TRUE(carrierPlace.Set(1, CString(L"carrier")));
  const AcDbHandle carrier = EntryId(L"CARRIER", L"OBJ").handle();
  {
    KeluaXdata x(EntryId(L"CARRIER", L"OBJ"), AcDb::kForWrite);
    ASSERT_TRUE(x.IsValid());
    EXPECT_TRUE(x.SetValue(L"C3D_LANE", 3));
    EXPECT_TRUE(x.SetValue(L"ALIGNMENT_HANDLE", L"2A7"));
    EXPECT_TRUE(x.SetValue(L"HANDLE_MAIN_ELEMENT", target));
    EXPECT_TRUE(x.SetValue(L"SHORT", short(-300)));
    // The sum is 0.30000000000000004 as a double, so the exact comparison after the reload fails
    // if the file is written with too few digits.
    EXPECT_TRUE(x.SetValue(L"REAL", 0.1 + 0.2));
    EXPECT_TRUE(x.SetValue(L"POINT", point));
    EXPECT_TRUE(x.SetValue(L"DIRECTION", AcGeVector3d(0.6, 0.8, 0)));
    EXPECT_TRUE(x.SetValue(L"MIXED", L"Übergang"));
    // One key collects a text, an int, a real and a handle; each is read back with index 0, since
    // indexes count within a value's class.
    EXPECT_TRUE(x.AddValue(L"MIXED", 7));
    EXPECT_TRUE(x.AddValue(L"MIXED", 2.5));
    EXPECT_TRUE(x.AddValue(L"MIXED", target));
    CArray<int> ints;
    ints.Add(-1);
    ints.Add(1 << 20);
    EXPECT_TRUE(x.SetValue(L"INTS", ints));
  }

  // Xrecords with every value type.
  KeluaXrecord lanes(L"C3D_HALIGN_2A7", AcDb::kForWrite);
  EXPECT_TRUE(lanes.Set(L"NAME", 1, CString(L"Achse 1")));
  EXPECT_TRUE(lanes.Set(L"COUNT", 70, -2));
  // One million exceeds the 16-bit range of code 70, so it goes under code 90, which holds 32
  // bits.
  EXPECT_TRUE(lanes.Set(L"BIG", 90, 1000000));
  EXPECT_TRUE(lanes.Set(L"WIDTH", 40, 3.25));
  AcGePoint3dArray points;
  points.append(point);
  points.append(AcGePoint3d(0, 0, 0));
  EXPECT_TRUE(lanes.Set(L"POINTS", 10, points));
  EXPECT_TRUE(lanes.Add(L"MIXED", 1, CString(L"a")));
  EXPECT_TRUE(lanes.Add(L"MIXED", 90, 3));
  EXPECT_TRUE(lanes.Add(L"MIXED", 1, CString(L"b")));

  // String dictionary.
  KeluaDictionary::SetString(L"KELUA_VQ", L"AUTOMATION_REACTOR", L"0");
  KeluaDictionary::SetString(L"KELUA_VQ", L"DENSITY", 1.25);
  KeluaDictionary::SetString(L"KELUA_VQ", L"COUNT", 12);

  // Taken before the save, so that the last comparison covers the names, their number and their
  // order at once.
  CStringArray dictsBefore;
  KeluaDictionary::GetDictionaryNames(&dictsBefore);

  SaveAndReload();

  {
    KeluaXdata x(ByHandle(carrier), AcDb::kForRead);
    ASSERT_TRUE(x.IsValid());
    CStringArray keys;
    x.GetKeys(&keys);
    EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"C3D_LANE", L"ALIGNMENT_HANDLE", L"HANDLE_MAIN_ELEMENT",
                                                      L"SHORT", L"REAL", L"POINT", L"DIRECTION", L"MIXED",
                                                      L"INTS"}));
    int i = 0;
    EXPECT_TRUE(x.GetValue(L"C3D_LANE", &i, 0));
    EXPECT_EQ(i, 3);
    CString text;
    EXPECT_TRUE(x.GetValue(L"ALIGNMENT_HANDLE", &text, 0));
    EXPECT_EQ(text, L"2A7");
    AcDbHandle handle;
    EXPECT_TRUE(x.GetValue(L"HANDLE_MAIN_ELEMENT", &handle, 0));
    EXPECT_EQ(handle, target);
    short s = 0;
    EXPECT_TRUE(x.GetValue(L"SHORT", &s, 0));
    EXPECT_EQ(s, -300);
    double r = 0;
    EXPECT_TRUE(x.GetValue(L"REAL", &r, 0));
    EXPECT_EQ(r, 0.1 + 0.2);
    AcGePoint3d p;
    EXPECT_TRUE(x.GetValue(L"POINT", &p, 0));
    EXPECT_EQ(p, point);
    AcGeVector3d v;
    EXPECT_TRUE(x.GetValue(L"DIRECTION", &v, 0));
    EXPECT_EQ(v, AcGeVector3d(0.6, 0.8, 0));
    EXPECT_TRUE(x.GetValue(L"MIXED", &text, 0));
    EXPECT_EQ(text, L"Übergang");
    EXPECT_TRUE(x.GetValue(L"MIXED", &i, 0));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(x.GetValue(L"MIXED", &r, 0));
    EXPECT_EQ(r, 2.5);
    EXPECT_TRUE(x.GetValue(L"MIXED", &handle, 0));
    EXPECT_EQ(handle, target);
    CArray<int> ints;
    EXPECT_TRUE(x.GetValue(L"INTS", ints));
    ASSERT_EQ(ints.GetSize(), 2);
    EXPECT_EQ(ints[0], -1);
    EXPECT_EQ(ints[1], 1 << 20);
  }

  KeluaXrecord back(L"C3D_HALIGN_2A7", AcDb::kForRead);
  CStringArray keys;
  EXPECT_EQ(back.GetKeys(&keys), 6);
  EXPECT_EQ(Names(keys), (std::vector<std::wstring>{L"NAME", L"COUNT", L"BIG", L"WIDTH", L"POINTS", L"MIXED"}));
  CString text;
  EXPECT_TRUE(back.Get(L"NAME", 1, &text, 0));
  EXPECT_EQ(text, L"Achse 1");
  int i = 0;
  EXPECT_TRUE(back.Get(L"COUNT", 70, &i, 0));
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(back.Get(L"BIG", 90, &i, 0));
  EXPECT_EQ(i, 1000000);
  double r = 0;
  EXPECT_TRUE(back.Get(L"WIDTH", 40, &r, 0));
  EXPECT_EQ(r, 3.25);
  AcGePoint3dArray pointsBack;
  EXPECT_TRUE(back.Get(L"POINTS", 10, pointsBack));
  ASSERT_EQ(pointsBack.length(), 2);
  EXPECT_EQ(pointsBack[0], point);
  // Text, integer, text in the order they were added: items are kept in sequence and not grouped
  // by code.
  EXPECT_EQ(Items(back.Get(L"MIXED")), (std::vector<Item>{{1, L"a"}, {90, L"3"}, {1, L"b"}}));

  EXPECT_EQ(KeluaDictionary::GetString(L"KELUA_VQ", L"AUTOMATION_REACTOR"), L"0");
  EXPECT_EQ(KeluaDictionary::GetString(L"KELUA_VQ", L"DENSITY"), L"1.25");
  EXPECT_EQ(KeluaDictionary::GetString(L"KELUA_VQ", L"COUNT"), L"12");
  CStringArray dictsAfter;
  KeluaDictionary::GetDictionaryNames(&dictsAfter);
  EXPECT_EQ(Names(dictsAfter), Names(dictsBefore));
}

}  // namespace
