// The drawing-object interfaces every automation object of a database object
// answers: what the host's object model gives any object and any entity.
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

struct IAcadObject : IDispatch {
  virtual HRESULT get_Handle(BSTR* handle) = 0;
  // The object's run-time class name ("AeccDbAlignment", "AcDb2dPolyline", ...).
  virtual HRESULT get_ObjectName(BSTR* name) = 0;
  // The object id as a 64-bit integer (AcDbObjectId::asOldId).
  virtual HRESULT get_ObjectID(LONG_PTR* id) = 0;
  virtual HRESULT get_OwnerID(LONG_PTR* id) = 0;
  // Erases the object (its persistent reactors are told `erased`).
  virtual HRESULT Delete() = 0;
 protected:
  ~IAcadObject() = default;
};

struct IAcadEntity : IAcadObject {
  virtual HRESULT get_Layer(BSTR* layer) = 0;
  // Refused (E_INVALIDARG) when the drawing has no layer of that name.
  virtual HRESULT put_Layer(BSTR layer) = 0;
  virtual HRESULT get_Linetype(BSTR* linetype) = 0;
  virtual HRESULT put_Linetype(BSTR linetype) = 0;
 protected:
  ~IAcadEntity() = default;
};

// What every style, label-set and band-set object answers, so that adders
// taking a style object (VT_DISPATCH) can read its name.
struct IAeccStyleBase : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
 protected:
  ~IAeccStyleBase() = default;
};

// A lightweight polyline of the drawing.
struct IAcadLWPolyline : IAcadEntity {
  // x0, y0, x1, y1, ... as a VARIANT holding a SAFEARRAY of doubles.
  virtual HRESULT get_Coordinates(VARIANT* coordinates) = 0;
  virtual HRESULT get_Elevation(double* elevation) = 0;
  virtual HRESULT GetBulge(long index, double* bulge) = 0;
 protected:
  ~IAcadLWPolyline() = default;
};

// Ids of our own until a caller names the host's.
VANTOR_UUID(IAcadObject, "{6A7E0110-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAcadEntity, "{6A7E0111-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAcadLWPolyline, "{6A7E0112-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccStyleBase, "{6A7E0113-9C41-4B5A-8E2D-5F0C1B7A3D01}");
