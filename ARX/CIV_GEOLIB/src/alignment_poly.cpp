// Polylines from civil alignments, through the use-counted civil connection:
// the alignment's bulge points (spirals come as chains of arcs) become the
// vertices, each point's z its bulge.
#include "poly_builder.h"

#include <civ_lib.h>
#include <civil/aecc_alignments.h>
#include <civil/aecc_object.h>
#include <win/atlcom.h>

#include <cwchar>

namespace civ_geolib {
namespace {

// The alignment interface of an entity of the document, or null.
CComPtr<IAeccAlignment> alignmentOf(IAeccDocument& document, const AcDbEntity& entity) {
  CComPtr<IDispatch> object;
  if (FAILED(document.ObjectIdToObject(entity.objectId().asOldId(), &object)) || !object) return nullptr;
  CComPtr<IAcadObject> dbObject;
  CComBSTR name;
  if (FAILED(object->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&dbObject))) || !dbObject ||
      FAILED(dbObject->get_ObjectName(&name)) || !name || wcscmp(name, L"AeccDbAlignment") != 0)
    return nullptr;
  CComPtr<IAeccAlignment> alignment;
  if (FAILED(object->QueryInterface(__uuidof(IAeccAlignment), reinterpret_cast<void**>(&alignment)))) return nullptr;
  return alignment;
}

}  // namespace

AcDbPolyline* polylineFromAlignment(AcDbEntity* entity) {
  IAeccDocument* document = nullptr;  // borrowed from the connection
  // Only a use this call took is given back: releasing after a failed take
  // would end another caller's use and the document it still holds.
  if (kelua_c3d_getAeccObject(&document, nullptr) != 1) return nullptr;
  AcDbPolyline* result = nullptr;
  if (document != nullptr) {
    if (CComPtr<IAeccAlignment> alignment = alignmentOf(*document, *entity)) {
      AcGePoint3dArray points;
      if (kelua_c3d_gethelemp(alignment, nullptr, nullptr, &points) > 0) {
        PolyBuilder out(static_cast<unsigned int>(points.length()));
        for (int i = 0; i < points.length(); ++i) out.add(xy(points[i]), points[i].z);
        result = out.release();
      }
    }
  }
  kelua_c3d_releaseAeccObject();
  return result;
}

}  // namespace civ_geolib
