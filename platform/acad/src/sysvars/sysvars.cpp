#include "acad/acedsysvar.h"

#include "acad/dbdatabase.h"

#include "../db/internal.h"

#include <cwctype>
#include <string>

namespace {

enum class Kind { Short, Real, Angle, Point2d };

struct SysVar {
  const wchar_t* name;
  Kind kind;
  double fallback[2];
};

// Values of a new drawing in metric units.
const SysVar kVars[] = {
    {L"USERI1", Kind::Short, {0, 0}},   {L"USERI2", Kind::Short, {0, 0}},   {L"USERI3", Kind::Short, {0, 0}},
    {L"USERI4", Kind::Short, {0, 0}},   {L"USERI5", Kind::Short, {0, 0}},   {L"USERR1", Kind::Real, {0, 0}},
    {L"USERR2", Kind::Real, {0, 0}},    {L"USERR3", Kind::Real, {0, 0}},    {L"USERR4", Kind::Real, {0, 0}},
    {L"USERR5", Kind::Real, {0, 0}},    {L"LIMMIN", Kind::Point2d, {0, 0}}, {L"LIMMAX", Kind::Point2d, {420, 297}},
    {L"GRIDUNIT", Kind::Point2d, {10, 10}}, {L"SNAPANG", Kind::Angle, {0, 0}}, {L"ANGBASE", Kind::Angle, {0, 0}},
    {L"TEXTSIZE", Kind::Real, {2.5, 0}},   {L"SORTENTS", Kind::Short, {127, 0}},
};

const SysVar* find(const ACHAR* sym) {
  if (!sym) return nullptr;
  std::wstring name(sym);
  for (wchar_t& c : name) c = wchar_t(std::towupper(c));
  for (const SysVar& v : kVars)
    if (name == v.name) return &v;
  return nullptr;
}

// Group codes of the header variable, as drawing files carry them.
int codeOf(const SysVar& v) {
  if (std::wstring(v.name) == L"SORTENTS") return 280;
  switch (v.kind) {
    case Kind::Short: return 70;
    case Kind::Angle: return 50;
    case Kind::Point2d: return 10;
    default: return 40;
  }
}

AcDbDatabase::Impl* drawing() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? &db->impl() : nullptr;
}

}  // namespace

int acedGetVar(const ACHAR* sym, resbuf* result) {
  const SysVar* v = find(sym);
  AcDbDatabase::Impl* d = drawing();
  if (!v || !d || !result) return RTERROR;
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
  const SysVar* v = find(sym);
  AcDbDatabase::Impl* d = drawing();
  if (!v || !d || !value) return RTERROR;
  const std::wstring key = std::wstring(L"$") + v->name;
  switch (v->kind) {
    case Kind::Short:
      if (value->restype != RTSHORT) return RTERROR;
      d->setHeaderInt(key, codeOf(*v), value->resval.rint);
      break;
    case Kind::Real:
    case Kind::Angle:
      if (value->restype != RTREAL && value->restype != RTANG) return RTERROR;
      d->setHeaderVar(key, {{codeOf(*v), vantor::db::formatDoubleW(value->resval.rreal)}});
      break;
    case Kind::Point2d:
      if (value->restype != RTPOINT && value->restype != RT3DPOINT) return RTERROR;
      d->setHeaderVar(key, {{10, vantor::db::formatDoubleW(value->resval.rpoint[0])},
                            {20, vantor::db::formatDoubleW(value->resval.rpoint[1])}});
      break;
  }
  return RTNORM;
}
