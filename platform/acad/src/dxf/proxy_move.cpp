// Entities of kinds kept as filed move by their groups: for each kind, which
// groups are points of the world and which are points of the entity's plane (its
// normal 210); directions, sizes and angles stay. Only moves are made this way.
#include <string>
#include <string_view>
#include <vector>

#include "../db/internal.h"
#include "../ent/filing.h"
#include "../ent/sub_entities.h"
#include "acad/dbopen.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/filed_kinds.h"
#include "acad/gemat3d.h"

using namespace vantor::db;

namespace {

using Items = std::vector<std::pair<int, std::wstring>>;

struct KindPoints {
  const wchar_t* kind;
  std::vector<int> world, plane;
};

// Points by kind as the format defines them; kinds with points in sections of their
// own (MULTILEADER) or in other entities (the vertices of meshes) are moved apart.
const std::vector<KindPoints>& kindPoints() {
  static const std::vector<KindPoints> table = {
      {L"3DFACE", {10, 11, 12, 13}, {}},
      {L"TRACE", {}, {10, 11, 12, 13}},
      {L"SHAPE", {}, {10}},
      {L"SPLINE", {10, 11}, {}},
      {L"HELIX", {10, 11}, {}},
      {L"ELLIPSE", {10}, {}},
      {L"RAY", {10}, {}},
      {L"XLINE", {10}, {}},
      {L"TOLERANCE", {10}, {}},
      {L"MLINE", {10, 11}, {}},
      {L"LEADER", {10}, {}},
      {L"IMAGE", {10}, {}},
      {L"WIPEOUT", {10}, {}},
      {L"PDFUNDERLAY", {10}, {}},
      {L"DWFUNDERLAY", {10}, {}},
      {L"DGNUNDERLAY", {10}, {}},
      {L"MESH", {10}, {}},
      {L"VIEWPORT", {10}, {}},
      {L"ACAD_TABLE", {10}, {}},
      {L"DIMENSION", {10, 13, 14, 15}, {11, 12, 16}},
      {L"ARC_DIMENSION", {10, 13, 14, 15, 16, 17}, {11, 12}},
      {L"LARGE_RADIAL_DIMENSION", {10, 13, 14, 15}, {11, 12}},
      // Nothing of their own to move: they go with the entity that owns them.
      {L"SEQEND", {}, {}},
  };
  return table;
}

bool contains(const std::vector<int>& codes, int code) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

// The point whose x stands at i moved by d (its y and z follow as code + 10, + 20);
// false when a coordinate is no number.
bool shift(Items& items, size_t i, const AcGeVector3d& d) {
  const int code = items[i].first;
  for (int k = 0; k < 3; ++k) {
    const size_t at = i + size_t(k);
    if (at >= items.size() || items[at].first != code + 10 * k) break;
    double v = 0;
    if (!parseDoubleW(items[at].second, v)) return false;
    items[at].second = formatDoubleW(v + d[unsigned(k)]);
  }
  return true;
}

AcGeVector3d normalOf(const Items& items) {
  AcGeVector3d n(0, 0, 1);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].first == 210) {
      for (int k = 0; k < 3 && i + size_t(k) < items.size() && items[i + size_t(k)].first == 210 + 10 * k; ++k)
        parseDoubleW(items[i + size_t(k)].second, n[unsigned(k)]);
      break;
    }
  return n.length() > 0 ? n.normal() : AcGeVector3d(0, 0, 1);
}

bool isMove(const AcGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.entry[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return m.entry[3][3] == 1.0;
}

// A multi-leader's points lie in its context data: the content's base point (10),
// the text's place (12), the block's (15) and the plane's origin (110); in each
// leader its last point (10) and breaks (12, 13); in each leader line its vertices
// (10) and breaks (11, 12). The 10 after the context data is the block's scale.
bool moveMultiLeader(Items& items, const AcGeVector3d& d) {
  enum { kOutside, kContext, kLeader, kLine } where = kOutside;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& [code, value] = items[i];
    if (code == 300) where = kContext;
    else if (code == 301) where = kOutside;
    else if (code == 302) where = kLeader;
    else if (code == 303) where = kContext;
    else if (code == 304 && value == L"LEADER_LINE{") where = kLine;
    else if (code == 305) where = kLeader;
    const bool point = (where == kContext && (code == 10 || code == 12 || code == 15 || code == 110)) ||
                       (where == kLeader && (code == 10 || code == 12 || code == 13)) ||
                       (where == kLine && (code == 10 || code == 11 || code == 12));
    if (point && !shift(items, i, d)) return false;
  }
  return true;
}

}  // namespace

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!vantor::db::allFinite(xform)) return Acad::eInvalidInput;
  if (!isMove(xform)) return Acad::eNotApplicable;
  const std::wstring kind = m_dxfName;
  const AcGeVector3d d = xform.translation();
  Items moved = rawItems;
  std::vector<AcDbObjectId> alongside;  // entities that move with this one
  if (kind == L"MULTILEADER" || kind == L"MLEADER") {
    if (!moveMultiLeader(moved, d)) return Acad::eInvalidInput;
  } else if (kind == L"POLYLINE") {
    alongside = vantor::db::keptSubEntities(this);
  } else if (kind == L"VERTEX") {
    // Mesh vertices (64) have a place; face records (128 alone) only vertex numbers.
    long long flags = 0;
    for (const auto& [code, value] : moved)
      if (code == 70) parseIntW(value, flags);
    if (flags & 64)
      for (size_t i = 0; i < moved.size(); ++i)
        if (moved[i].first == 10 && !shift(moved, i, d)) return Acad::eInvalidInput;
  } else {
    const KindPoints* points = nullptr;
    for (const KindPoints& k : kindPoints())
      if (kind == k.kind) points = &k;
    if (!points) return Acad::eNotApplicable;
    const AcGeVector3d inPlane = AcGeMatrix3d::worldToPlane(normalOf(moved)) * d;
    for (size_t i = 0; i < moved.size(); ++i) {
      const int code = moved[i].first;
      if (code >= 1000) break;
      if (contains(points->world, code) && !shift(moved, i, d)) return Acad::eInvalidInput;
      if (contains(points->plane, code) && !shift(moved, i, inPlane)) return Acad::eInvalidInput;
    }
    // A dimension's picture is an anonymous block of its own, drawn where it was
    // made or at its insertion point: that point moves it where one is filed,
    // else its entities move.
    const vantor::db::FiledPicture picture = vantor::db::filedPicture(this);
    auto* b = peek<AcDbBlockTableRecord>(picture.block);
    if (kind.find(L"DIMENSION") != std::wstring::npos && !picture.shiftFiled && b && b->nameText().starts_with(L"*"))
      for (AcDbObjectId id : b->entityIds())
        if (id.isValid() && !id.isErased()) alongside.push_back(id);
  }
  for (AcDbObjectId id : alongside) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    ent->transformBy(xform);
    ent->xDataTransformBy(xform);
    ent->close();
  }
  assertWriteEnabled();
  rawItems = std::move(moved);
  return Acad::eOk;
}
