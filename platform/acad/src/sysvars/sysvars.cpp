/*
 * Reads and writes system variables by name on the working database. acedGetVar answers CMDNAMES
 * and UNDOCTL from the running session, then tries the view variables, then the kVars table, whose
 * values live in the drawing's header under the name with a $ in front. acedSetVar follows the
 * same path without the session variables and checks type and range before it stores anything. The
 * view helpers return 0 for a name that is not theirs, which sends the caller on to the table.
 */
#include "acad/acedsysvar.h"

#include "acad/dbdatabase.h"
#include "acad/resbuf.h"
#include "acad/gemat3d.h"
#include "acad/hostsession.h"

#include "../db/internal.h"
#include "../runtime/internal.h"
#include "../runtime/text_util.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "acad/typed_number.h"

namespace {

// Decides the result type a caller sees and the group code the value is filed under. Angle is
// handled like Real but filed under code 50 instead of 40.
enum class Kind { Short, Real, Angle, Point2d };

constexpr double kBig = vantor::host::kLargestTypedNumber;

// The values a variable takes (each coordinate of a point); above low only
// when low itself is no value of it.
struct Range {
  double low, high;
  bool aboveLow = false;
};

constexpr Range kAnyShort{-32768, 32767};
constexpr Range kAnyReal{-kBig, kBig};
constexpr Range kPositive{0, kBig, true};

// One variable kept in the header. The name is in upper case, as find compares it, and has no $.
// The fallback is what a drawing without the variable reports; its second number counts for points
// alone.
struct SysVar {
  const wchar_t* name;
  Kind kind;
  double fallback[2];
  Range range;
};

// Values of a new drawing in metric units.
const SysVar kVars[] = {
    {L"USERI1", Kind::Short, {0, 0}, kAnyShort},
    {L"USERI2", Kind::Short, {0, 0}, kAnyShort},
    {L"USERI3", Kind::Short, {0, 0}, kAnyShort},
    {L"USERI4", Kind::Short, {0, 0}, kAnyShort},
    {L"USERI5", Kind::Short, {0, 0}, kAnyShort},
    {L"USERR1", Kind::Real, {0, 0}, kAnyReal},
    {L"USERR2", Kind::Real, {0, 0}, kAnyReal},
    {L"USERR3", Kind::Real, {0, 0}, kAnyReal},
    {L"USERR4", Kind::Real, {0, 0}, kAnyReal},
    {L"USERR5", Kind::Real, {0, 0}, kAnyReal},
    {L"LIMMIN", Kind::Point2d, {0, 0}, kAnyReal},
    {L"LIMMAX", Kind::Point2d, {420, 297}, kAnyReal},
    {L"GRIDUNIT", Kind::Point2d, {10, 10}, kPositive},
    {L"SNAPANG", Kind::Angle, {0, 0}, kAnyReal},
    {L"ANGBASE", Kind::Angle, {0, 0}, kAnyReal},
    {L"TEXTSIZE", Kind::Real, {2.5, 0}, kPositive},
    {L"SORTENTS", Kind::Short, {127, 0}, {0, 255}},
    // Decimal places of lengths as the host shows them.
    {L"LUPREC", Kind::Short, {4, 0}, {0, 8}},
    // Paper units per drawing unit of the current annotation scale.
    {L"CANNOSCALEVALUE", Kind::Real, {1, 0}, kPositive},
};

// LUPREC takes 0 and 8 but not 9. TEXTSIZE, whose range is kPositive, takes 0.1 but not 0.
bool inRange(const Range& r, double v) {
  return std::isfinite(v) && (r.aboveLow ? v > r.low : v >= r.low) && v <= r.high;
}

std::wstring rangeText(const Range& r) {
  wchar_t text[96];
  if (r.aboveLow) std::swprintf(text, 96, L"more than %g, up to %g", r.low, r.high);
  else std::swprintf(text, 96, L"%g to %g", r.low, r.high);
  return text;
}

const SysVar* find(const ACHAR* sym) {
  if (!sym) return nullptr;
  const std::wstring name = vantor::host::detail::upper(sym);
  for (const SysVar& v : kVars)
    if (name == v.name) return &v;
  return nullptr;
}

// Group codes of the header variable, as drawing files carry them.
int codeOf(const SysVar& v) {
  // SORTENTS is a Short but has a code of its own, so it is picked out before the kind decides.
  if (std::wstring(v.name) == L"SORTENTS") return 280;
  switch (v.kind) {
    case Kind::Short: return 70;
    case Kind::Angle: return 50;
    // The code of x; acedSetVar writes y under 20 itself.
    case Kind::Point2d: return 10;
    default: return 40;
  }
}

void setPoint(resbuf* r, const AcGePoint3d& p) {
  r->restype = RT3DPOINT;
  r->resval.rpoint[0] = p.x;
  r->resval.rpoint[1] = p.y;
  r->resval.rpoint[2] = p.z;
}
void setReal(resbuf* r, double v) {
  r->restype = RTREAL;
  r->resval.rreal = v;
}
void setShort(resbuf* r, int v) {
  r->restype = RTSHORT;
  r->resval.rint = short(v);
}

// The variables of the current view (the world is the user coordinate system here).
// 0: not one of them.
int getViewVar(const std::wstring& name, const AcDbDatabase::Impl& d, resbuf* r) {
  const DbViewState& v = d.view;
  // The direction is added to the origin because setPoint takes a point. Further down, the view's
  // centre is kept in display coordinates and goes through displayToWorld with z 0. TILEMODE comes
  // from the header instead of the view and is 1 where the header lacks it.
  if (name == L"VIEWDIR") setPoint(r, AcGePoint3d::kOrigin + v.direction);
  else if (name == L"TARGET") setPoint(r, v.target);
  else if (name == L"VIEWCTR") setPoint(r, displayToWorld(v) * AcGePoint3d(v.center.x, v.center.y, 0.0));
  else if (name == L"VIEWSIZE") setReal(r, v.height);
  else if (name == L"VIEWTWIST") setReal(r, v.twist);
  else if (name == L"LENSLENGTH") setReal(r, v.lens);
  else if (name == L"FRONTZ") setReal(r, v.front);
  else if (name == L"BACKZ") setReal(r, v.back);
  else if (name == L"VIEWMODE") setShort(r, v.mode);
  else if (name == L"CVPORT") setShort(r, v.cvport);
  else if (name == L"TILEMODE") setShort(r, d.headerInt(L"$TILEMODE", 1));
  else return 0;
  // RTNORM is not 0, so the caller can tell an answer from a name that is no view variable.
  return RTNORM;
}

// The view variables are read-only, but for the space switches.
int setViewVar(const std::wstring& name, AcDbDatabase::Impl& d, const resbuf* value) {
  if (name == L"CVPORT" || name == L"TILEMODE") {
    // The type must be RTSHORT exactly; a real with a whole value is refused, not converted.
    if (value->restype != RTSHORT) return RTERROR;
    const int n = value->resval.rint;
    if (name == L"CVPORT") {
      if (n < 1) return RTERROR;
      d.view.cvport = n;
    } else {
      if (n != 0 && n != 1) return RTERROR;
      d.setHeaderInt(L"$TILEMODE", 70, n);
    }
    return RTNORM;
  }
  for (const wchar_t* v : {L"VIEWDIR", L"TARGET", L"VIEWCTR", L"VIEWSIZE", L"VIEWTWIST", L"LENSLENGTH", L"FRONTZ",
                           L"BACKZ", L"VIEWMODE"})
    if (name == v) return RTERROR;
  return 0;
}

// A null name becomes an empty one, which matches no variable and so ends in RTERROR.
std::wstring upper(const ACHAR* sym) { return vantor::host::detail::upper(sym ? sym : L""); }

AcDbDatabase::Impl* drawing() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? &db->impl() : nullptr;
}

}  // namespace

int acedGetVar(const ACHAR* sym, resbuf* result) {
  // Without a working database each variable fails, even those that are not read from the drawing.
  AcDbDatabase::Impl* d = drawing();
  if (!d || !result) return RTERROR;
  if (upper(sym) == L"CMDNAMES") {
    // Read-only; the string belongs to the caller (acutRelRb/acutDelString).
    const std::wstring names = vantor::host::detail::runningCommandNames();
    result->restype = RTSTR;
    result->resval.rstring = acutNewString(names.c_str());
    return RTNORM;
  }
  if (upper(sym) == L"UNDOCTL") {
    // Read-only, as UNDO Control sets it: 1 undo on, 2 only the latest step.
    const vantor::host::UndoControl control = vantor::host::undoControl();
    result->restype = RTSHORT;
    // The values are sums of bits: with undo on and limited to the latest step it is 1 + 2 = 3.
    result->resval.rint = control == vantor::host::UndoControl::kNone ? 0
                          : control == vantor::host::UndoControl::kOne ? 3
                                                                       : 1;
    return RTNORM;
  }
  // A result other than 0 means the name was a view variable and the answer is complete.
  if (const int rc = getViewVar(upper(sym), *d, result)) return rc;
  const SysVar* v = find(sym);
  if (!v) return RTERROR;
  const std::wstring key = std::wstring(L"$") + v->name;
  switch (v->kind) {
    case Kind::Short:
      result->restype = RTSHORT;
      result->resval.rint = short(d->headerInt(key, int(v->fallback[0])));
      break;
    case Kind::Real:
    case Kind::Angle:
      result->restype = RTREAL;
      result->resval.rreal = d->headerReal(key, v->fallback[0]);
      break;
    case Kind::Point2d: {
      result->restype = RTPOINT;
      // Starting from the fallback lets a header that holds one coordinate keep the default of the
      // other: LIMMAX filed with just code 10 = 210 reads as 210, 297.
      double xy[2] = {v->fallback[0], v->fallback[1]};
      if (const DbHeaderVar* h = d->headerVar(key))
        for (const auto& [code, text] : h->items)
          if (code == 10 || code == 20) vantor::db::parseDoubleW(text, xy[code == 10 ? 0 : 1]);
      result->resval.rpoint[0] = xy[0];
      result->resval.rpoint[1] = xy[1];
      result->resval.rpoint[2] = 0.0;
      break;
    }
  }
  return RTNORM;
}

int acedSetVar(const ACHAR* sym, const resbuf* value) {
  AcDbDatabase::Impl* d = drawing();
  if (!d || !value) return RTERROR;
  if (const int rc = setViewVar(upper(sym), *d, value)) return rc;
  const SysVar* v = find(sym);
  // CMDNAMES and UNDOCTL end here, since neither is in the table; that is what makes them
  // read-only.
  if (!v) return RTERROR;
  const std::wstring key = std::wstring(L"$") + v->name;
  switch (v->kind) {
    case Kind::Short:
      if (value->restype != RTSHORT || !inRange(v->range, value->resval.rint)) return RTERROR;
      d->setHeaderInt(key, codeOf(*v), value->resval.rint);
      break;
    case Kind::Real:
    case Kind::Angle:
      // Both types are taken for both kinds and the number is stored as given. acedGetVar reports
      // it as RTREAL afterwards, also when it was set as RTANG.
      if ((value->restype != RTREAL && value->restype != RTANG) || !inRange(v->range, value->resval.rreal))
        return RTERROR;
      d->setHeaderVar(key, {{codeOf(*v), vantor::db::formatDoubleW(value->resval.rreal)}});
      break;
    case Kind::Point2d:
      // A 3D point is accepted and its z is dropped. Both coordinates are checked before the
      // write, so a refused point leaves the old value in place.
      if ((value->restype != RTPOINT && value->restype != RT3DPOINT) || !inRange(v->range, value->resval.rpoint[0]) ||
          !inRange(v->range, value->resval.rpoint[1]))
        return RTERROR;
      // These are the codes acedGetVar looks for when it reads the point back.
      d->setHeaderVar(key, {{10, vantor::db::formatDoubleW(value->resval.rpoint[0])},
                            {20, vantor::db::formatDoubleW(value->resval.rpoint[1])}});
      break;
  }
  return RTNORM;
}

// Text for messages, such as "0 to 8" for LUPREC. Empty for names outside the table, the view
// variables among them.
std::wstring vantor::host::detail::sysVarRange(const ACHAR* name) {
  const SysVar* v = find(name);
  if (!v) return {};
  return (v->kind == Kind::Point2d ? L"each coordinate " : L"") + rangeText(v->range);
}
