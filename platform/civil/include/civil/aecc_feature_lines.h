// Automation interfaces of feature lines.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"
#include "win/oleauto.h"
#include "win/unknwn.h"

// Points are given as VARIANTs holding three doubles (x, y, z); a point is
// found by its plan position, z is not compared. ObjectID, Layer and the other
// entity members come with IAcadEntity.
struct IAeccFeatureLine : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  // Names are unique among the drawing's feature lines: a name in use fails.
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Style(BSTR* style) = 0;
  // kind 1 all points, 2 the points of intersection (the same here), 3 the
  // elevation points (none here): a one-dimensional array of x, y, z triples.
  virtual HRESULT GetPoints(long kind, VARIANT* points) = 0;
  virtual HRESULT GetBulgeAtPoint(VARIANT point, double* bulge) = 0;
  virtual HRESULT SetBulgeAtPoint(VARIANT point, double bulge) = 0;
  virtual HRESULT DeleteFeaturePoint(VARIANT point) = 0;
  // kind 1 (a point of intersection) only. A point on the line splits its
  // segment; any other point extends the line at its end.
  virtual HRESULT InsertFeaturePoint(VARIANT point, long kind) = 0;
 protected:
  ~IAeccFeatureLine() = default;
};

struct IAeccFeatureLines : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the feature line's name.
  virtual HRESULT Item(VARIANT index, IAeccFeatureLine** featureLine) = 0;
  // A new feature line with the vertices, bulges and elevation of a
  // lightweight polyline (which stays in the drawing), on the polyline's
  // layer, named "Feature Line N". style: a style object, name or position.
  virtual HRESULT AddFromPolyline(LONG_PTR polylineId, VARIANT style, IAeccFeatureLine** featureLine) = 0;
 protected:
  ~IAeccFeatureLines() = default;
};

VANTOR_UUID(IAeccFeatureLine, "{6A7E0168-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccFeatureLines, "{6A7E0169-9C41-4B5A-8E2D-5F0C1B7A3D01}");
