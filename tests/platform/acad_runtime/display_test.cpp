// The headless display: views set by plug-ins, coordinate conversion through the
// current view, and the recorded regenerations, redraws and graphics flushes.
#include <cmath>
#include <vector>

#include "acad/acedsysvar.h"
#include "test_entities.h"

namespace host = vantor::host;

namespace {

constexpr double kPi = 3.14159265358979323846;

using DisplayTest = RuntimeSession;

// Makes the short value by which acedTrans is told a coordinate system: 0 world, 1 user, 2
// display, 3 paper space display. The tests also use it to set integer variables.
resbuf code(short c) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = c;
  return rb;
}

// The buffer starts zeroed, so a variable that cannot be read fails the check and yields the
// origin instead of leftover memory.
AcGePoint3d pointVar(const ACHAR* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << name;
  return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
}

double realVar(const ACHAR* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << name;
  // Integer and real variables fill different members of the union, so the type decides which to
  // read.
  return rb.restype == RTSHORT ? rb.resval.rint : rb.resval.rreal;
}

// A zoom to a window as plug-ins do it: corners converted into display coordinates,
// the view built from the view variables and made current.
TEST_F(DisplayTest, ZoomWindowThroughTheCurrentView) {
  const resbuf ucs = code(1), dcs = code(2), wcs = code(0);
  ads_point p1 = {10, 0, 0}, p2 = {40, 20, 0}, d1, d2, dir;
  const AcGePoint3d viewdir = pointVar(L"VIEWDIR");
  ads_point vd = {viewdir.x, viewdir.y, viewdir.z};
  ASSERT_EQ(acedTrans(vd, &ucs, &wcs, 0, dir), RTNORM);
  ASSERT_EQ(acedTrans(p1, &ucs, &dcs, 0, d1), RTNORM);
  ASSERT_EQ(acedTrans(p2, &ucs, &dcs, 0, d2), RTNORM);
  AcDbViewTableRecord view;
  view.setViewDirection(AcGeVector3d(dir[0], dir[1], dir[2]));
  // The centre is the middle of the two corners: (10, 0) and (40, 20) give (25, 10), with height
  // 20 and width 30.
  view.setCenterPoint(AcGePoint2d((d1[0] + d2[0]) * 0.5, (d1[1] + d2[1]) * 0.5));
  // The absolute value allows the corners to be picked in either order.
  view.setHeight(std::fabs(d2[1] - d1[1]));
  view.setWidth(std::fabs(d2[0] - d1[0]));
  view.setLensLength(realVar(L"LENSLENGTH"));
  view.setViewTwist(realVar(L"VIEWTWIST"));
  // VIEWMODE is a set of bits: 1 perspective, 2 front clipping, 4 back clipping. Bit 16 says the
  // front plane is not at the eye, hence the negation below.
  const int mode = int(realVar(L"VIEWMODE"));
  view.setPerspectiveEnabled(mode & 1);
  view.setFrontClipEnabled(mode & 2);
  view.setBackClipEnabled(mode & 4);
  view.setFrontClipAtEye(!(mode & 16));
  EXPECT_EQ(realVar(L"TILEMODE"), 1);
  view.setIsPaperspaceView(false);
  view.setFrontClipDistance(realVar(L"FRONTZ"));
  view.setBackClipDistance(realVar(L"BACKZ"));
  view.setTarget(pointVar(L"TARGET"));
  // Drops earlier records, so that the single event expected below comes from this call.
  host::clearDisplayEvents();
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);

  ASSERT_EQ(host::displayEvents().size(), 1u);
  EXPECT_EQ(host::displayEvents()[0],
            L"view center=(25.0,10.0) height=20.0 width=30.0 direction=(0.0,0.0,1.0) target=(0.0,0.0,0.0) "
            L"twist=0.0 lens=50.0 mode=0 front=0.0 back=0.0 model");
  EXPECT_TRUE(pointVar(L"VIEWCTR").isEqualTo(AcGePoint3d(25, 10, 0)));
  EXPECT_DOUBLE_EQ(realVar(L"VIEWSIZE"), 20.0);
}

// After a twisted view about a target, display coordinates turn with it; displacements
// do not move with the target.
TEST_F(DisplayTest, DisplayCoordinatesFollowTargetAndTwist) {
  AcDbViewTableRecord view;
  view.setTarget(AcGePoint3d(100, 0, 0));
  view.setViewTwist(kPi / 2);
  view.setHeight(10);
  view.setWidth(10);
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  struct Case {
    short from, to;
    int disp;
    AcGePoint3d in, out;
  };
  // World (100, 1, 0) less the target is (0, 1, 0), and the quarter turn of the twist makes it
  // (-1, 0, 0). A displacement skips the subtraction, so (1, 0, 0) only turns to (0, 1, 0). The
  // third row runs the first one backwards.
  const Case cases[] = {
      {0, 2, 0, {100, 1, 0}, {-1, 0, 0}},  // north of the target shows to the left
      {0, 2, 1, {1, 0, 0}, {0, 1, 0}},
      {2, 0, 0, {-1, 0, 0}, {100, 1, 0}},
      {1, 0, 0, {3, 4, 5}, {3, 4, 5}},  // the user system is the world
  };
  for (const Case& c : cases) {
    const resbuf from = code(c.from), to = code(c.to);
    ads_point in = {c.in.x, c.in.y, c.in.z}, out;
    ASSERT_EQ(acedTrans(in, &from, &to, c.disp, out), RTNORM);
    EXPECT_TRUE(AcGePoint3d(out[0], out[1], out[2]).isEqualTo(c.out))
        << c.from << "->" << c.to << ": " << out[0] << "," << out[1] << "," << out[2];
  }
  const resbuf wcs = code(0), psdcs = code(3);
  ads_point in = {0, 0, 0}, out;
  // From world straight to paper space display is refused, and the output is not looked at.
  EXPECT_EQ(acedTrans(in, &wcs, &psdcs, 0, out), RTERROR);
}

// Points typed at a prompt are in the current user system; acedTrans takes
// them to the world. Only rigid systems are taken.
TEST_F(DisplayTest, UserSystemTurnsAndMovesPoints) {
  AcGeMatrix3d ucs;
  // The user x axis points along world y and the user y axis along world -x. For (5, 1, 2) that
  // gives (-1, 5, 2) as a displacement, and with the origin (10, 0, 0) added, (9, 5, 2) as a
  // point.
  ucs.setCoordSystem(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  AcGeMatrix3d back;
  ASSERT_EQ(acedGetCurrentUCS(back), Acad::eOk);
  EXPECT_TRUE(back.isEqualTo(ucs));
  const resbuf user = code(1), world = code(0);
  ads_point in = {5, 1, 2}, out;
  ASSERT_EQ(acedTrans(in, &user, &world, 0, out), RTNORM);
  EXPECT_TRUE(AcGePoint3d(out[0], out[1], out[2]).isEqualTo({9, 5, 2}));
  ASSERT_EQ(acedTrans(in, &user, &world, 1, out), RTNORM);
  EXPECT_TRUE(AcGePoint3d(out[0], out[1], out[2]).isEqualTo({-1, 5, 2}));
  // Scaling by 2 makes axes of length 2, so the system is not rigid.
  EXPECT_EQ(acedSetCurrentUCS(AcGeMatrix3d::scaling(2)), Acad::eInvalidInput);
}

TEST_F(DisplayTest, BadViewsAndReadOnlyVariablesAreRefused) {
  AcDbViewTableRecord flat;
  flat.setHeight(0);
  AcDbViewTableRecord good;
  good.setHeight(1);
  good.setWidth(1);
  EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(acedSetCurrentView(&flat, nullptr), Acad::eInvalidInput);
  // The view itself is valid, so the refusal comes from the viewport argument. The cast merely
  // supplies a pointer that is not null.
  EXPECT_EQ(acedSetCurrentView(&good, reinterpret_cast<AcDbViewport*>(&good)), Acad::eInvalidInput);
  resbuf size{};
  size.restype = RTREAL;
  size.resval.rreal = 5;
  // The view height can be read as a variable but changes only by setting a view.
  EXPECT_EQ(acedSetVar(L"VIEWSIZE", &size), RTERROR);
  const resbuf paper = code(0);
  EXPECT_EQ(acedSetVar(L"TILEMODE", &paper), RTNORM);
  EXPECT_EQ(realVar(L"TILEMODE"), 0);
  const resbuf two = code(2);
  // TILEMODE takes 0 or 1 and nothing else.
  EXPECT_EQ(acedSetVar(L"TILEMODE", &two), RTERROR);
}

TEST_F(DisplayTest, RegenRedrawAndFlushAreRecorded) {
  const AcDbObjectId marker = testing_support::addMarker(1.0);
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, marker), Acad::eOk);
  // Comes after the marker is added, so that only the calls below are compared.
  host::clearDisplayEvents();
  EXPECT_EQ(ads_regen(), RTNORM);
  EXPECT_EQ(acedRedraw(nullptr, 1), RTNORM);
  EXPECT_EQ(acedRedraw(name, 3), RTNORM);
  // An unknown mode returns an error and leaves no record, so it is absent from the expected list.
  EXPECT_EQ(acedRedraw(nullptr, 7), RTERROR);
  AcTransactionManager* tm = acDocManager->curDocument()->transactionManager();
  ASSERT_EQ(tm, actrTransactionManager);
  tm->queueForGraphicsFlush();
  tm->flushGraphics();
  // While flushing is disabled a flush records nothing, which is why two calls give one entry. It
  // is enabled again afterwards because the manager is shared.
  tm->enableGraphicsFlush(false);
  tm->flushGraphics();
  tm->enableGraphicsFlush(true);
  // The order of the calls is part of the check, and a redrawn entity is named by its handle, not
  // by its ads_name.
  const std::vector<std::wstring> expected = {L"regen", L"redraw 1",
                                              L"redraw #" + testing_support::handleOf(marker) + L" 3",
                                              L"queue graphics", L"flush graphics"};
  EXPECT_EQ(host::displayEvents(), expected);
}

}  // namespace
