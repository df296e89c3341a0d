// Alignments and their collections.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"

struct IAeccAlignment;
struct IAeccAlignmentEntities;
struct IAeccAlignmentEntity;
struct IAeccAlignmentSubEntity;
struct IAeccDesignSpeeds;
struct IAeccDesignSpeed;
struct IAcadLWPolyline;
struct IAeccSampleLineGroups;

// One entity of an alignment. The object also answers QueryInterface with the
// group interface id of its type (kAlignmentEntityGroupIids[type - 1]), giving
// this same interface.
struct IAeccAlignmentEntity : IDispatch {
  // 1 line, 2 arc, 3 spiral, 4 spiral-arc-spiral, 5 spiral-line-spiral,
  // 6 spiral-line, 7 line-spiral, 8 spiral-arc, 9 arc-spiral, 10 spiral-spiral-arc,
  // 11 arc-spiral-spiral, 12 spiral-arc-spiral-arc-spiral,
  // 13 spiral-arc-spiral-spiral-arc-spiral, 14 spiral-spiral.
  virtual HRESULT get_Type(long* type) = 0;
  virtual HRESULT get_Id(long* id) = 0;
  // The neighbours in station order (0 = none).
  virtual HRESULT get_EntityBefore(long* id) = 0;
  virtual HRESULT get_EntityAfter(long* id) = 0;
  virtual HRESULT get_Length(double* length) = 0;
  virtual HRESULT get_StartingStation(double* station) = 0;
  // Bearings (radians clockwise from north) at the entity's start and end.
  virtual HRESULT get_StartDirection(double* bearing) = 0;
  virtual HRESULT get_EndDirection(double* bearing) = 0;
  virtual HRESULT get_SubEntityCount(long* count) = 0;
  // The group's members in station order (0-based).
  virtual HRESULT SubEntity(long index, IAeccAlignmentSubEntity** subEntity) = 0;
 protected:
  ~IAeccAlignmentEntity() = default;
};

// A line, arc or spiral of an entity. Points are easting/northing, directions
// bearings. Members that do not apply to the kind answer E_NOTIMPL.
struct IAeccAlignmentSubEntity : IDispatch {
  // 1 line, 2 arc, 3 spiral.
  virtual HRESULT get_Type(long* type) = 0;
  virtual HRESULT get_Length(double* length) = 0;
  virtual HRESULT get_StartingStation(double* station) = 0;
  virtual HRESULT get_StartEasting(double* value) = 0;
  virtual HRESULT get_StartNorthing(double* value) = 0;
  virtual HRESULT get_EndEasting(double* value) = 0;
  virtual HRESULT get_EndNorthing(double* value) = 0;
  virtual HRESULT get_StartDirection(double* bearing) = 0;
  virtual HRESULT get_EndDirection(double* bearing) = 0;
  // Arcs.
  virtual HRESULT get_Radius(double* radius) = 0;
  virtual HRESULT get_Clockwise(VARIANT_BOOL* clockwise) = 0;
  // Spirals: definition 1 (clothoid); radii at the start and end, an
  // infinite one as 1e309 (> 1e308); turn direction 1 left, 2 right; spiral
  // direction 1 when the curvature grows (entering), 2 when it shrinks
  // (leaving); compound when both radii are finite.
  virtual HRESULT get_SpiralDefinition(long* definition) = 0;
  virtual HRESULT get_RadiusIn(double* radius) = 0;
  virtual HRESULT get_RadiusOut(double* radius) = 0;
  virtual HRESULT get_Direction(long* turn) = 0;
  virtual HRESULT get_SpiralDirection(long* direction) = 0;
  virtual HRESULT get_Compound(VARIANT_BOOL* compound) = 0;
 protected:
  ~IAeccAlignmentSubEntity() = default;
};

// The entities of an alignment in order of creation (not station order).
// Adders append the new entity at the end of the collection and hand it out,
// or refuse with E_INVALIDARG and change nothing (callers retry with smaller
// values). Points are VARIANTs holding a SAFEARRAY of 2 or 3 doubles.
struct IAeccAlignmentEntities : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based).
  virtual HRESULT Item(VARIANT index, IAeccAlignmentEntity** entity) = 0;
  // The entity with this id.
  virtual HRESULT EntityAtId(long id, IAeccAlignmentEntity** entity) = 0;
  // A line between two points; it follows an entity that ends at its start.
  virtual HRESULT AddFixedLine(VARIANT startPoint, VARIANT endPoint, IAeccAlignmentEntity** entity) = 0;
  // The minor arc of the radius between two points.
  virtual HRESULT AddFixedArc(VARIANT startPoint, VARIANT endPoint, double radius, VARIANT_BOOL clockwise,
                              IAeccAlignmentEntity** entity) = 0;
  // Tangent continuations of an entity without successor.
  virtual HRESULT AddFloatingLine(long previousId, double length, IAeccAlignmentEntity** entity) = 0;
  // parameterKind 2: value is the arc length (the only kind offered).
  virtual HRESULT AddFloatingArc(long previousId, double radius, long parameterKind, double value,
                                 VARIANT_BOOL clockwise, IAeccAlignmentEntity** entity) = 0;
  // The arc tangent to the previous entity through an end point.
  virtual HRESULT AddFloatingArcToPoint(long previousId, VARIANT endPoint, IAeccAlignmentEntity** entity) = 0;
  // A clothoid (spiralKind 1) after previousId: direction 1 from the tangent
  // to the radius (entering), 2 from the radius to the tangent (leaving).
  // previousEnd and pi are taken as the caller's reference and not needed.
  virtual HRESULT AddFloatingSpiral(long previousId, VARIANT previousEnd, VARIANT pi, double radius,
                                    double length, long direction, VARIANT_BOOL clockwise, long spiralKind,
                                    IAeccAlignmentEntity** entity) = 0;
  // A clothoid between two finite radii after previousId.
  virtual HRESULT AddFloatingSpiralCompound(long previousId, VARIANT previousEnd, VARIANT pi,
                                            double startRadius, double endRadius, double length,
                                            VARIANT_BOOL clockwise, long spiralKind,
                                            IAeccAlignmentEntity** entity) = 0;
  // An arc between two entities ending and starting with lines:
  // parameterKind 1 radius, 2 arc length; curveKind 1 (circular).
  virtual HRESULT AddFreeArc(long previousId, long nextId, long parameterKind, double value,
                             VARIANT_BOOL largeAngle, long curveKind, IAeccAlignmentEntity** entity) = 0;
  // A spiral-arc-spiral group (type 4) between two such entities.
  virtual HRESULT AddFreeSpiralArcSpiral(long previousId, long nextId, double spiralInLength, double radius,
                                         double spiralOutLength, VARIANT_BOOL largeAngle, long spiralKind,
                                         IAeccAlignmentEntity** entity) = 0;
  // index: an integer VARIANT (0-based); the neighbours are unlinked.
  virtual HRESULT Remove(VARIANT index) = 0;
  virtual HRESULT RemoveAll() = 0;
 protected:
  ~IAeccAlignmentEntities() = default;
};

// Design speeds of an alignment (km/h), in station order.
struct IAeccDesignSpeed : IDispatch {
  virtual HRESULT get_Station(double* station) = 0;
  virtual HRESULT get_Value(double* value) = 0;
  virtual HRESULT put_Value(double value) = 0;
 protected:
  ~IAeccDesignSpeed() = default;
};

struct IAeccDesignSpeeds : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccDesignSpeed** speed) = 0;
  // A new entry at the station (value 0 until set), inserted in station order
  // after any entry at the same station.
  virtual HRESULT Add(double station, IAeccDesignSpeed** speed) = 0;
  virtual HRESULT Remove(VARIANT index) = 0;
 protected:
  ~IAeccDesignSpeeds() = default;
};

struct IAeccAlignments : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the alignment's name.
  virtual HRESULT Item(VARIANT index, IAeccAlignment** alignment) = 0;
  // style and labelSet: a name (VT_BSTR), a style object (IAeccStyleBase) or
  // nothing; the layer is created when missing. Refused (E_INVALIDARG) for an empty name or one in use anywhere in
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
  // The alignment's sample-line groups (civil/aecc_sample_lines.h).
  virtual HRESULT get_SampleLineGroups(IAeccSampleLineGroups** groups) = 0;
 protected:
  ~IAeccAlignment() = default;
};

VANTOR_UUID(IAeccAlignment, "{E9320016-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccAlignments, "{6A7E0103-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAlignmentEntities, "{6A7E0104-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAlignmentEntity, "{6A7E0105-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAlignmentSubEntity, "{6A7E0106-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccDesignSpeeds, "{6A7E0107-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccDesignSpeed, "{6A7E0108-9C41-4B5A-8E2D-5F0C1B7A3D01}");
