/*
 * Stores, returns and transforms the extended data of an object, kept as a list of applications
 * with their typed values. In a result buffer chain each application starts with a 1001 node
 * bearing its name, and its values follow; xData writes that form and setXData reads it. setXData
 * works in stages: it parses the chain, checks the applications, merges with the present data,
 * checks the size, and only then stores and updates the database's index.
 */
#include "acad/dbsymtb.h"
#include "acad/gemat3d.h"
#include "internal.h"
#include "acad/graphics_change.h"

using namespace vantor::db;

namespace {
// 1001 is not singled out here, since setXData handles it before asking. Codes in the gaps, such
// as 1006 or 1014, are refused.
bool validXDataCode(int c) {
  return (c >= 1000 && c <= 1005) || (c >= 1010 && c <= 1013) || (c >= 1040 && c <= 1042) ||
         c == 1070 || c == 1071;
}

// The host's per-object byte count of extended data.
int xdataSize(const std::vector<AcDbObject::Extras::XDataApp>& apps) {
  // An application with the text "abc" and one real counts 2 + (3 + 3) + 9 = 17. The length of its
  // name adds nothing.
  int size = 0;
  for (const auto& app : apps) {
    size += 2;
    for (const auto& v : app.items) {
      switch (v.type) {
        case AcDb::kDwgText: size += 3 + int(v.text.size()); break;
        case AcDb::kDwgBChunk: size += 2 + int(v.bytes.size()); break;
        case AcDb::kDwg3Real: size += 25; break;
        case AcDb::kDwgReal: size += 9; break;
        case AcDb::kDwgInt16: size += 3; break;
        case AcDb::kDwgInt32: size += 5; break;
        default: size += 9; break;
      }
    }
  }
  return size;
}

bool regappExists(AcDbDatabase* db, const std::wstring& app) {
  // Without a database no application counts as registered, so setXData then answers
  // eRegappIdNotFound.
  if (!db) return false;
  auto* table = peek<AcDbRegAppTable>(db->regAppTableId());
  return table && !table->findRecord(app).isNull();
}
}  // namespace

Acad::ErrorStatus AcDbObject::xDataTransformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!m_extras || m_extras->xdata.empty()) return Acad::eOk;
  // Comes after the test for empty data, so an object with nothing to transform isn't opened for a
  // change.
  assertWriteEnabled();
  const double scale = xform.scale();
  for (auto& app : m_extras->xdata)
    for (auto& v : app.items) {
      AcGePoint3d p(v.pt[0], v.pt[1], v.pt[2]);
      AcGeVector3d d(v.pt[0], v.pt[1], v.pt[2]);
      switch (v.code) {
        case 1011: p = xform * p; break;
        case 1012: d = xform * d; break;
        case 1013: {
          // A direction turns but keeps its length: (0, 0, 2) under a uniform scale of 3 becomes
          // (0, 0, 6) and is brought back to (0, 0, 2). A vector that ends up with no length can't
          // be normalized and stays zero.
          const double length = d.length();
          d = xform * d;
          if (d.length() > 0.0) d = d.normal() * length;
          break;
        }
        case 1041:
        // Continues the loop instead of breaking, because the write-back below would put the
        // unscaled d over pt.
        case 1042: v.pt[0] *= scale; continue;
        default: continue;
      }
      const bool point = v.code == 1011;
      for (unsigned k = 0; k < 3; ++k) v.pt[k] = point ? p[k] : d[k];
    }
  return Acad::eOk;
}

resbuf* AcDbObject::xData(const ACHAR* regappName) const {
  // A null result means there is no matching data, not an error. A null regappName selects every
  // application. The caller takes over the chain.
  if (!m_extras) return nullptr;
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto link = [&](resbuf* rb) {
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  };
  for (const auto& app : m_extras->xdata) {
    if (regappName && !iequals(app.app, regappName)) continue;
    resbuf* name = acutNewRb(1001);
    name->resval.rstring = heapCopy(app.app);
    link(name);
    for (const auto& v : app.items) link(v.toResbuf(database()));
  }
  return head;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (m_erased) return Acad::eWasErased;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!xdata) return Acad::eOk;
  // Parse and check everything before changing anything.
  std::vector<Extras::XDataApp> incoming;
  int depth = 0;
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
    if (rb->restype == 1001) {
      // Braces must close within their own application, so a new name at a depth other than 0 is
      // an error, as is an empty name.
      if (depth != 0 || !rb->resval.rstring || !*rb->resval.rstring) return Acad::eInvalidInput;
      incoming.push_back({rb->resval.rstring, {}});
      size_t items = 0;
      for (const resbuf* next = rb->rbnext; next && next->restype != 1001; next = next->rbnext) ++items;
      incoming.back().items.reserve(items);
      continue;
    }
    // A value ahead of the first 1001 belongs to no application and is refused.
    if (incoming.empty() || !validXDataCode(rb->restype)) return Acad::eInvalidInput;
    AcDbTypedValue& v = incoming.back().items.emplace_back();
    if (AcDbTypedValue::fromResbuf(*rb, v) != Acad::eOk || !v.finiteNumbers()) return Acad::eInvalidInput;
    if (rb->restype == 1002) {
      if (v.text == L"{") ++depth;
      else if (v.text == L"}") --depth;
      else return Acad::eInvalidInput;
      if (depth < 0) return Acad::eInvalidInput;
    }
  }
  if (depth != 0) return Acad::eInvalidInput;
  // An object that is not in a database yet is checked against the working database.
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  for (const auto& app : incoming)
    if (!regappExists(db, app.app)) return Acad::eRegappIdNotFound;

  // What the object carries is copied only when there is some to keep; on an object
  // without data a chain of distinct applications, each with items, is taken as it is.
  std::vector<Extras::XDataApp> merged;
  const bool keepsNothing = !m_extras || m_extras->xdata.empty();
  auto plain = [&] {
    for (size_t i = 0; i < incoming.size(); ++i) {
      if (incoming[i].items.empty()) return false;
      for (size_t j = 0; j < i; ++j)
        if (iequals(incoming[i].app, incoming[j].app)) return false;
    }
    return true;
  };
  // The swap leaves incoming empty, so the merge loop below has nothing left to do.
  if (keepsNothing && plain()) incoming.swap(merged);
  else if (!keepsNothing) merged = m_extras->xdata;
  // Applications the chain doesn't name keep their data. With A and B stored, a chain of the bare
  // name A and of C with one value leaves B and C. If a name comes twice, the later entry decides.
  for (auto& app : incoming) {
    auto it = merged.begin();
    while (it != merged.end() && !iequals(it->app, app.app)) ++it;
    if (app.items.empty()) {
      if (it != merged.end()) merged.erase(it);  // the name alone removes the application's data
    } else if (it != merged.end()) {
      it->items = std::move(app.items);
    } else {
      merged.push_back(std::move(app));
    }
  }
  // The limit applies to the merged total, not just to the new values, and is tested while the
  // object is still unchanged.
  if (xdataSize(merged) > kMaxXDataSize) return Acad::eXdataSizeExceeded;
  acdbAssertStoredValueWrite(this);
  // After the swap merged holds the former data, which is what indexXData receives. m_extras may
  // still be null here, so the access goes through extras().
  std::swap(extras().xdata, merged);
  if (auto* db = database()) db->impl().indexXData(m_stub, merged);
  m_xdataModified = true;
  return Acad::eOk;
}
