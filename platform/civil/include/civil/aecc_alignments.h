// Alignments and their collections.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"

struct IAeccAlignment;
struct IAeccAlignmentEntities;
struct IAeccDesignSpeeds;
struct IAcadLWPolyline;

struct IAeccAlignments : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the alignment's name.
  virtual HRESULT Item(VARIANT index, IAeccAlignment** alignment) = 0;
  // style and labelSet: a name (VT_BSTR) or nothing; the layer is created when
  // missing. Refused (E_INVALIDARG) for an empty name or one in use anywhere in
  // the drawing.
  virtual HRESULT Add(BSTR name, BSTR layer, VARIANT style, VARIANT labelSet,
                      IAeccAlignment** alignment) = 0;
 protected:
  ~IAeccAlignments() = default;
};

struct IAeccAlignment : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_StyleName(BSTR* style) = 0;
  virtual HRESULT put_StyleName(BSTR style) = 0;
  virtual HRESULT get_LabelSetName(BSTR* labelSet) = 0;
  virtual HRESULT put_LabelSetName(BSTR labelSet) = 0;
  // Empty for an alignment that belongs to no site.
  virtual HRESULT get_SiteName(BSTR* site) = 0;
  virtual HRESULT get_StartingStation(double* station) = 0;
  virtual HRESULT put_StartingStation(double station) = 0;
  virtual HRESULT get_EndingStation(double* station) = 0;
  // Easting, northing and bearing (clockwise from north) at a station and
  // offset (positive to the right).
  virtual HRESULT PointLocation(double station, double offset, double tolerance, double* easting,
                                double* northing, double* bearing) = 0;
  virtual HRESULT StationOffset(double easting, double northing, double* station,
                                double* offset) = 0;
  virtual HRESULT get_Entities(IAeccAlignmentEntities** entities) = 0;
  virtual HRESULT get_DesignSpeeds(IAeccDesignSpeeds** speeds) = 0;
  // A new lightweight polyline in model space that follows the alignment
  // (spirals as chains of arcs); the caller erases it (Delete) when done.
  virtual HRESULT GetPolyline(IAcadLWPolyline** polyline) = 0;
  // Brings derived data up to date (kept for callers; nothing is deferred here).
  virtual HRESULT Update() = 0;
 protected:
  ~IAeccAlignment() = default;
};

VANTOR_UUID(IAeccAlignment, "{E9320016-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccAlignments, "{6A7E0103-9C41-4B5A-8E2D-5F0C1B7A3D01}");
