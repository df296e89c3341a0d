/*
 * Runs the library's drawing-database helpers against the fixture's working drawing, and its point
 * and number conversions without one. Entities go in through the library's own append and are then
 * reopened by id, so a check sees what the drawing holds and not a leftover pointer. Read access
 * mostly goes through Open, whose result closes the object when it leaves scope; such a reader has
 * to be gone before the same object is opened for write. The tests of printed output share the
 * host's transcript and clear it just before the call they check.
 */
#include "geolib_fixture.h"

#include <acad/hostsession.h>

#include <string>

namespace {

class Helpers : public DrawingTest {
protected:
  // The deleter closes the object instead of deleting it, because the database owns it. A failed
  // open is recorded but does not stop the test, so the result can be null.
  template <class T>
  std::unique_ptr<T, void (*)(T*)> Open(AcDbObjectId id) {
    T* obj = nullptr;
    EXPECT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    return {obj, [](T* o) {
              if (o) o->close();
            }};
  }
  // The id outlives the table's close, so callers can compare it freely.
  AcDbObjectId StandardStyle() {
    AcDbTextStyleTable* styles = nullptr;
    AcDbObjectId id;
    db_->getTextStyleTable(styles, AcDb::kForRead);
    styles->getAt(L"Standard", id);
    styles->close();
    return id;
  }
};

TEST_F(Helpers, ObjectIdFromHandle) {
  const AcDbObjectId id = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  EXPECT_EQ(TR_OIdFromHandle(id.handle()), id);
  // No object in this small drawing has a handle that high, so the lookup has to answer with a
  // null id.
  EXPECT_TRUE(TR_OIdFromHandle(AcDbHandle(0xFFFFFF)).isNull());
}

TEST_F(Helpers, CreateLayerAddsOrMakesUsable) {
  AcDbObjectId id;
  EXPECT_EQ(TR_createLayer(L"ROUNDINGS", id, 3), 0);
  {
    // The inner scope ends this read access before the write open below, which would be refused
    // while a reader is still open.
    auto layer = Open<AcDbLayerTableRecord>(id);
    EXPECT_EQ(layer->nameText(), L"ROUNDINGS");
    EXPECT_EQ(layer->color().colorIndex(), 3);
  }
  AcDbLayerTableRecord* w = nullptr;
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
  // All three states are set so that the second TR_createLayer call has something to undo in each.
  w->setIsFrozen(true);
  w->setIsLocked(true);
  w->setIsOff(true);
  w->close();

  AcDbObjectId again;
  // Asking for colour 5 on a layer that exists gives back the same id and clears the three states,
  // but the colour stays 3.
  EXPECT_EQ(TR_createLayer(L"ROUNDINGS", again, 5), 0);
  EXPECT_EQ(again, id);
  auto layer = Open<AcDbLayerTableRecord>(id);
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_FALSE(layer->isLocked());
  EXPECT_FALSE(layer->isOff());
  EXPECT_EQ(layer->color().colorIndex(), 3);
  EXPECT_EQ(TR_createBlockRecord(nullptr), 0);
}

TEST_F(Helpers, AddToModelSpaceReportsTheAppend) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  EXPECT_EQ(TR_addToModelSpace(id, line), Acad::eOk);
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(line->ownerId(), db_->modelSpaceId());
  // It stays open for the caller: a second append is refused, and said so.
  AcDbObjectId second;
  EXPECT_EQ(TR_addToModelSpace(second, line), Acad::eAlreadyInDb);
  EXPECT_TRUE(second.isNull());
  // A clean close proves that the line was still open after both append calls.
  EXPECT_EQ(line->close(), Acad::eOk);
  EXPECT_EQ(TR_addToModelSpace(second, nullptr), Acad::eNullEntityPointer);
}

// The label goes to the middle of the chord, shifted square to it. With chord 10 and radius 13 the
// centre is 12 from the chord, so the arc rises 13 - 12 = 1 above it. The expected shifts equal
// that rise less twice the text height: 1 - 2 * 0.5 = 0 and 1 - 2 * 0.25 = 0.5. Radius 4 cannot
// span the chord, so that label stays on its midpoint.
TEST_F(Helpers, ArcTextSitsInsideTheArc) {
  AcDbObjectId layer;
  TR_createLayer(L"LABELS", layer, 2);
  const struct {
    const char* name;
    AcGePoint3d p1, p2;
    double radius, height;
    double x, y, rotation;
  } cases[] = {
      {"label exactly at the chord", {0, 0, 0}, {10, 0, 0}, 13, 0.5, 5, 0, 0},
      {"positive radius moves along N(u)", {0, 0, 0}, {10, 0, 0}, 13, 0.25, 5, -0.5, 0},
      {"negative radius moves the other way", {0, 0, 0}, {10, 0, 0}, -13, 0.25, 5, 0.5, 0},
      {"chord longer than the diameter", {0, 0, 0}, {10, 0, 0}, 4, 0.25, 5, 0, 0},
      {"upward chord", {0, 0, 0}, {0, 10, 0}, 13, 0.25, 0.5, 5, M_PI / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AcDbObjectId id = TR_AddArcText(c.p1, c.p2, c.radius, layer, c.height);
    ASSERT_FALSE(id.isNull());
    auto text = Open<AcDbText>(id);
    ACHAR* label = text->textString();  // a copy for the caller
    // The label shows the radius without its sign, so -13 also reads R=13.00.
    EXPECT_EQ(std::wstring(label), std::fabs(c.radius) == 13 ? L"R=13.00" : L"R=4.00");
    acutDelString(label);
    // Centred, middle-aligned text is placed by its alignment point, so that is compared and not
    // the position.
    EXPECT_POINT_NEAR(text->alignmentPoint(), c.x, c.y, 1e-9);
    // The remainder drops whole turns, so a rotation stored as 2 pi still matches 0.
    EXPECT_NEAR(std::remainder(text->rotation() - c.rotation, 2 * M_PI), 0.0, 1e-12);
    EXPECT_EQ(text->height(), c.height);
    EXPECT_EQ(text->layerId(), layer);
    // Colour index 256 is ByLayer: the label takes the colour of its layer.
    EXPECT_EQ(text->colorIndex(), 256);
    EXPECT_EQ(text->horizontalMode(), AcDb::kTextCenter);
    EXPECT_EQ(text->verticalMode(), AcDb::kTextVertMid);
    EXPECT_EQ(text->textStyle(), StandardStyle());
    EXPECT_EQ(text->ownerId(), db_->modelSpaceId());
  }
}

TEST_F(Helpers, DrawLineAppendsAClosedLine) {
  // The second argument is a vector from the start and not an end point: (1,2) + (3,4) gives the
  // end (4,6) checked below.
  EXPECT_EQ(TR_DrawLine(AcGePoint3d(1, 2, 0), AcGeVector3d(3, 4, 0)), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(space->entityIds().size(), 1u);
  const AcDbObjectId id = space->entityIds()[0];
  space->close();
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);  // closed: write open succeeds
  EXPECT_POINT_NEAR(line->startPoint(), 1, 2, 0);
  EXPECT_POINT_NEAR(line->endPoint(), 4, 6, 0);
  EXPECT_EQ(line->colorIndex(), 256);
  line->close();
}

// The abort handler is a plain function pointer and can capture nothing, so the message is kept at
// namespace scope.
std::wstring g_abort;
void RecordAbort(const ACHAR* message) { g_abort = message; }

TEST_F(Helpers, CloseEntDisposesOfEitherKind) {
  // This line was never appended, so it has no id to return; the caller's pointer still has to
  // come back null.
  AcDbObject* loose = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_TRUE(TR_CloseEnt(loose).isNull());
  EXPECT_EQ(loose, nullptr);
  AcDbObject* none = nullptr;
  EXPECT_TRUE(TR_CloseEnt(none).isNull());

  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  ASSERT_EQ(TR_addToModelSpace(id, line), Acad::eOk);
  // TR_CloseEnt nulls the variable it is given, so a separate one is passed; line itself keeps its
  // old value.
  AcDbObject* open = line;
  EXPECT_EQ(TR_CloseEnt(open), id);
  EXPECT_EQ(open, nullptr);
  AcDbLine* check = nullptr;
  // An open for write succeeds only once nobody else has the object open, which shows that the
  // close took place.
  ASSERT_EQ(acdbOpenObject(check, id, AcDb::kForWrite), Acad::eOk);
  check->close();
}

TEST_F(Helpers, CloseEntReportsAFailedCloseAndGoesOn) {
  const AcDbObjectId id = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  line->close();
  g_abort.clear();
  // The handler is swapped for the one call and put back before the checks, so later tests keep
  // the host's own. An empty g_abort then means that the failed close was reported without
  // aborting.
  const AcRxAbortHandler previous = acrxSetAbortHandler(RecordAbort);
  vantor::host::clearTranscript();
  AcDbObject* stale = line;  // no longer open
  EXPECT_EQ(TR_CloseEnt(stale), id);
  acrxSetAbortHandler(previous);
  EXPECT_EQ(stale, nullptr);
  EXPECT_EQ(g_abort, L"");
  EXPECT_EQ(vantor::host::transcript(),
            L"\nFailed to close entity. Error: " + std::to_wstring(int(Acad::eNotOpenForRead)));
}

TEST(PointForms, CopyAllThreeCoordinates) {
  ads_point ads = {1.5, -2.0, 3.25};
  const AcGePoint3d p = TR_AdsToAcGePoint(ads);
  EXPECT_EQ(p, AcGePoint3d(1.5, -2.0, 3.25));
  // An ads_point is a bare array that the call fills in place; starting from zeros makes a
  // coordinate left out show up.
  ads_point back = {0, 0, 0};
  EXPECT_EQ(TR_AcGeToAdsPoint(AcGePoint3d(4, 5, 6), back), 0);
  EXPECT_EQ(back[0], 4);
  EXPECT_EQ(back[1], 5);
  EXPECT_EQ(back[2], 6);
}

TEST(DoubleToStr, FormatsInTheUnitMode) {
  // Units 1 to 5 are scientific, decimal, engineering, architectural and fractional. In the two
  // feet-and-inches modes the value counts inches: 30.5 is 2 feet and 6.5 inches. Unit -1 comes
  // out as decimal here.
  const struct {
    double value;
    int unit, precision;
    const wchar_t* text;
  } cases[] = {
      {12.5, 2, 3, L"12.500"},     {-0.126, 2, 2, L"-0.13"},          {1234.5, 1, 2, L"1.23E+03"},
      {30.5, 3, 2, L"2'-6.50\""},  {30.5, 4, 2, L"2'-6 1/2\""},      {12.5, 5, 3, L"12 1/2"},
      {2.0, -1, 1, L"2.0"},
  };
  for (const auto& c : cases) {
    CString text;
    const ACHAR* result = TR_DoubleToStr(c.value, text, c.unit, c.precision);
    EXPECT_STREQ(result, c.text) << c.value << " mode " << c.unit;
    // This compares addresses, not text: the result points into the caller's CString and is good
    // only while that string lives unchanged.
    EXPECT_EQ(result, text.GetString());
  }
}

TEST_F(Helpers, TracesNameTheObject) {
  const AcDbObjectId id = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto line = Open<AcDbLine>(id);
  // A 64-bit handle needs up to 16 hex digits, plus the terminator.
  ACHAR handle[17];
  id.handle().getIntoAsciiBuffer(handle, 17);
  vantor::host::clearTranscript();
  TR_printDbEvent(line.get(), L"objectAppended");
  const std::wstring& out = vantor::host::transcript();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; the id value that follows is left unchecked.
  EXPECT_EQ(out.rfind(L"  Event: AcDbDatabaseReactor::objectAppended \n   (class==AcDbLine, handle==" +
                          std::wstring(handle) + L", id==",
                      0),
            0u)
      << std::string(out.begin(), out.end());
  vantor::host::clearTranscript();
  TR_printObj(nullptr);
  EXPECT_EQ(vantor::host::transcript(), L"(NULL)");
}

}  // namespace
