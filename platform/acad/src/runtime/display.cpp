// The display of the headless host: nothing is drawn; regenerations, redraws,
// graphics flushes and view changes are recorded for tests and scripts.
#include <cmath>
#include <string>
#include <vector>

#include "../db/internal.h"
#include "acad/acedads.h"
#include "acad/acedview.h"
#include "acad/actrans.h"
#include "acad/dbentity.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"
#include "internal.h"

using vantor::db::formatDoubleW;

namespace vantor::host {

namespace {
std::vector<std::wstring>& events() {
  static std::vector<std::wstring> e;
  return e;
}

std::wstring point(std::initializer_list<double> coords) {
  std::wstring out = L"(";
  // A size of 1 means only the bracket is there, so the first number gets no comma: two
  // coordinates give "(x,y)".
  for (double c : coords) out += (out.size() > 1 ? L"," : L"") + formatDoubleW(c);
  return out + L")";
}
}  // namespace

const std::vector<std::wstring>& displayEvents() { return events(); }
void clearDisplayEvents() { events().clear(); }

}  // namespace vantor::host

using vantor::host::events;

int ads_regen() {
  events().push_back(L"regen");
  return RTNORM;
}

int acedRedraw(const ads_name ent, int mode) {
  if (mode < 1 || mode > 4) return RTERROR;
  // A null name or one of two zeros stands for the whole drawing, recorded without a handle.
  if (!ent || (ent[0] == 0 && ent[1] == 0)) {
    events().push_back(L"redraw " + std::to_wstring(mode));
    return RTNORM;
  }
  AcDbObjectId id;
  // The id is tested before its stub is followed, and the cast turns away objects that are not
  // entities.
  if (acdbGetObjectId(id, ent) != Acad::eOk || !id.isValid() || !AcDbEntity::cast(id.stub()->object))
    return RTERROR;
  events().push_back(L"redraw #" + vantor::host::detail::handleOfEntityName(ent) + L" " + std::to_wstring(mode));
  return RTNORM;
}

namespace {

// World to the coordinate system of code (0 world, 1 user, 2 display); false for others.
bool toWorld(int code, const DbViewState& view, AcGeMatrix3d& m) {
  if (code == 0) m = AcGeMatrix3d();
  else if (code == 1) m = view.ucs;
  else if (code == 2) m = displayToWorld(view);
  else return false;
  return true;
}

}  // namespace

// Converts by way of world: out of from's system, then into to's. With a UCS whose origin lies at
// world (10,0,0) and whose axes follow the world's, the point (12,0,0) taken from code 0 to code 1
// becomes (2,0,0); with disp set it is a displacement and stays (12,0,0).
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!pt || !from || !to || !result || from->restype != RTSHORT || to->restype != RTSHORT) return RTERROR;
  // Without a working database a default view state is used instead of failing.
  const DbViewState view = db ? db->impl().view : DbViewState{};
  AcGeMatrix3d fromToWorld, toToWorld;
  if (!toWorld(from->resval.rint, view, fromToWorld) || !toWorld(to->resval.rint, view, toToWorld)) return RTERROR;
  const AcGeMatrix3d m = toToWorld.inverse() * fromToWorld;
  if (disp) {
    // The vector form leaves out the matrix's translation. All of pt is read before result is
    // written, so both may be the same array.
    const AcGeVector3d v = m * AcGeVector3d(pt[0], pt[1], pt[2]);
    result[0] = v.x, result[1] = v.y, result[2] = v.z;
  } else {
    const AcGePoint3d p = m * AcGePoint3d(pt[0], pt[1], pt[2]);
    result[0] = p.x, result[1] = p.y, result[2] = p.z;
  }
  return RTNORM;
}

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  mat = db->impl().view.ucs;
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  // Only axes at right angles, equally scaled and of length 1 to within 1e-9 are accepted. A
  // matrix of scale 2 is refused, and the old UCS stays.
  if (!mat.isUniScaledOrtho() || std::fabs(mat.scale() - 1.0) > 1e-9) return Acad::eInvalidInput;
  db->impl().view.ucs = mat;
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* v, AcDbViewport* viewport) {
  // Written as !(x > 0.0) so that NaN is refused along with zero and negative sizes. The viewport
  // argument must be null, and as the tests come before the first write, a refused call leaves the
  // view unchanged.
  if (!v || viewport || !(v->height() > 0.0) || !(v->width() > 0.0) || v->viewDirection().isZeroLength())
    return Acad::eInvalidInput;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  // A reference to the database's own state, so acedTrans uses the new view in its next display
  // conversion.
  DbViewState& s = db->impl().view;
  s.center = v->centerPoint();
  s.height = v->height();
  s.width = v->width();
  s.target = v->target();
  s.direction = v->viewDirection();
  s.twist = v->viewTwist();
  s.lens = v->lensLength();
  s.front = v->frontClipDistance();
  s.back = v->backClipDistance();
  s.mode = v->viewMode();
  using vantor::host::point;
  events().push_back(L"view center=" + point({s.center.x, s.center.y}) + L" height=" + formatDoubleW(s.height) +
                     L" width=" + formatDoubleW(s.width) + L" direction=" +
                     point({s.direction.x, s.direction.y, s.direction.z}) + L" target=" +
                     point({s.target.x, s.target.y, s.target.z}) + L" twist=" + formatDoubleW(s.twist) +
                     L" lens=" + formatDoubleW(s.lens) + L" mode=" + std::to_wstring(s.mode) + L" front=" +
                     formatDoubleW(s.front) + L" back=" + formatDoubleW(s.back) +
                     (v->isPaperspaceView() ? L" paper" : L" model"));
  return Acad::eOk;
}

// ---- transaction manager

Acad::ErrorStatus AcTransactionManager::queueForGraphicsFlush() {
  events().push_back(L"queue graphics");
  return Acad::eOk;
}

Acad::ErrorStatus AcTransactionManager::flushGraphics() {
  // With flushing disabled the call still succeeds but records nothing; queueForGraphicsFlush
  // records whatever the switch says.
  if (m_enabled) events().push_back(L"flush graphics");
  return Acad::eOk;
}

Acad::ErrorStatus AcTransactionManager::enableGraphicsFlush(bool doEnable) {
  m_enabled = doEnable;
  return Acad::eOk;
}

AcTransactionManager* acTransactionManagerPtr() {
  // One manager for the whole process, so a change by enableGraphicsFlush holds for later callers
  // too.
  static AcTransactionManager manager;
  return &manager;
}
