/*
 * Fills a view record for the window between two corners and makes it the current view. The
 * corners are converted to display coordinates to give centre and size; the remaining settings are
 * read from system variables, because a new record would otherwise bring its own defaults. If a
 * corner cannot be converted, the function gives up before the view is touched.
 */
#include "zoom_window.h"

#include <cmath>

#include "acad/acedads.h"
#include "acad/acedsysvar.h"
#include "acad/acedview.h"
#include "acad/dbsymtb.h"

namespace {

constexpr short kWorld = 0;
constexpr short kUser = 1;
constexpr short kDisplay = 2;

// acedTrans takes a coordinate system as a short result buffer: 0 for world, 1 for user, 2 for
// display.
resbuf System(short code)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = code;
    return rb;
}

bool Transform(const ads_point in, short from, short to, ads_point out)
{
    const resbuf f = System(from);
    const resbuf t = System(to);
    return acedTrans(in, &f, &t, 0, out) == RTNORM;
}

double RealVar(const wchar_t* name)
{
    resbuf rb{};
    return acedGetVar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}

int ShortVar(const wchar_t* name)
{
    resbuf rb{};
    return acedGetVar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

bool PointVar(const wchar_t* name, ads_point point)
{
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT))
        return false;
    point[0] = rb.resval.rpoint[0];
    point[1] = rb.resval.rpoint[1];
    // A 2D point carries no usable third value, so z becomes 0.
    point[2] = rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0;
    return true;
}

}  // namespace

bool SetView(double x1, double y1, double x2, double y2)
{
    AcDbViewTableRecord view;

    ads_point direction{0.0, 0.0, 1.0};
    ads_point worldDirection{0.0, 0.0, 1.0};
    if (PointVar(L"VIEWDIR", direction) && Transform(direction, kUser, kWorld, worldDirection))
        view.setViewDirection(AcGeVector3d(worldDirection[0], worldDirection[1], worldDirection[2]));

    const ads_point p1{x1, y1, 0.0};
    const ads_point p2{x2, y2, 0.0};
    ads_point d1{};
    ads_point d2{};
    if (!Transform(p1, kUser, kDisplay, d1) || !Transform(p2, kUser, kDisplay, d2))
        return false;
    // Corners at (10, 20) and (4, 50) in display coordinates give centre (7, 35), height 30 and
    // width 6; fabs makes their order irrelevant.
    view.setCenterPoint(AcGePoint2d((d1[0] + d2[0]) * 0.5, (d1[1] + d2[1]) * 0.5));
    view.setHeight(std::fabs(d2[1] - d1[1]));
    view.setWidth(std::fabs(d2[0] - d1[0]));

    view.setLensLength(RealVar(L"LENSLENGTH"));
    view.setViewTwist(RealVar(L"VIEWTWIST"));

    const int mode = ShortVar(L"VIEWMODE");
    view.setPerspectiveEnabled((mode & 1) != 0);
    view.setFrontClipEnabled((mode & 2) != 0);
    view.setBackClipEnabled((mode & 4) != 0);
    // Bit 16 is set when the front clip is not at the eye, hence the reversed test.
    view.setFrontClipAtEye((mode & 16) == 0);

    // Paper space itself is current, rather than a model viewport in it; the clip distances are
    // zero there.
    if (ShortVar(L"TILEMODE") == 0 && ShortVar(L"CVPORT") == 1) {
        view.setIsPaperspaceView(true);
        view.setFrontClipDistance(0.0);
        view.setBackClipDistance(0.0);
    } else {
        view.setIsPaperspaceView(false);
        view.setFrontClipDistance(RealVar(L"FRONTZ"));
        view.setBackClipDistance(RealVar(L"BACKZ"));
    }

    ads_point target{};
    ads_point worldTarget{};
    if (PointVar(L"TARGET", target) && Transform(target, kUser, kWorld, worldTarget))
        view.setTarget(AcGePoint3d(worldTarget[0], worldTarget[1], worldTarget[2]));

    return acedSetCurrentView(&view, nullptr) == Acad::eOk;
}
