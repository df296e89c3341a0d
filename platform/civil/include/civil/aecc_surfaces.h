// Automation interfaces of TIN surfaces, TIN volume surfaces, their
// collections, definitions, statistics, creation data and styles.
#pragma once

#include "civil/aecc_object.h"
#include "civil/db_surface.h"
#include "win/guid.h"

struct IAeccPointGroup;
struct IAeccSurface;
struct IAeccTinSurface;
struct IAeccTinVolumeSurface;

// Properties of a TIN surface to be made (creation data, made in process).
struct IAeccTinCreationData : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Style(BSTR* style) = 0;
  virtual HRESULT put_Style(BSTR style) = 0;
  // The surface's layer (created when missing; empty: the current layer).
  virtual HRESULT get_Layer(BSTR* layer) = 0;
  virtual HRESULT put_Layer(BSTR layer) = 0;
  // Kept for the caller; the stand-in draws no separate base.
  virtual HRESULT get_BaseLayer(BSTR* layer) = 0;
  virtual HRESULT put_BaseLayer(BSTR layer) = 0;
 protected:
  ~IAeccTinCreationData() = default;
};

struct IAeccTinVolumeCreationData : IAeccTinCreationData {
  virtual HRESULT get_BaseSurface(IAeccSurface** surface) = 0;
  virtual HRESULT put_BaseSurface(IAeccSurface* surface) = 0;
  virtual HRESULT get_ComparisonSurface(IAeccSurface** surface) = 0;
  virtual HRESULT put_ComparisonSurface(IAeccSurface* surface) = 0;
 protected:
  ~IAeccTinVolumeCreationData() = default;
};

// How a style shows triangles in one view direction.
struct IAeccDisplayStyle : IDispatch {
  virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
  virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
  virtual HRESULT get_Layer(BSTR* layer) = 0;
  virtual HRESULT put_Layer(BSTR layer) = 0;
 protected:
  ~IAeccDisplayStyle() = default;
};

// The triangle part of a surface style. DisplayMode: 2 flattens to
// FlattenElevation, 4 exaggerates by ExaggerationFactor, other values show
// the surface's own elevations.
struct IAeccSurfaceTriangleStyle : IDispatch {
  virtual HRESULT get_DisplayMode(long* mode) = 0;
  virtual HRESULT put_DisplayMode(long mode) = 0;
  virtual HRESULT get_FlattenElevation(double* z) = 0;
  virtual HRESULT put_FlattenElevation(double z) = 0;
  virtual HRESULT get_ExaggerationFactor(double* factor) = 0;
  virtual HRESULT put_ExaggerationFactor(double factor) = 0;
  virtual HRESULT get_DisplayStylePlan(IAeccDisplayStyle** display) = 0;
  virtual HRESULT get_DisplayStyleModel(IAeccDisplayStyle** display) = 0;
 protected:
  ~IAeccSurfaceTriangleStyle() = default;
};

struct IAeccSurfaceStyle : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_TriangleStyle(IAeccSurfaceTriangleStyle** triangles) = 0;
 protected:
  ~IAeccSurfaceStyle() = default;
};

struct IAeccSurfaceStyles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the style's name.
  virtual HRESULT Item(VARIANT index, IAeccSurfaceStyle** style) = 0;
  // Refused (E_INVALIDARG) for an empty name or one in use.
  virtual HRESULT Add(BSTR name, IAeccSurfaceStyle** style) = 0;
 protected:
  ~IAeccSurfaceStyles() = default;
};

// Figures of a TIN surface when asked.
struct IAeccTinSurfaceStatistics : IDispatch {
  virtual HRESULT get_NumberOfPoints(long* count) = 0;
  virtual HRESULT get_NumberOfTriangles(long* count) = 0;
  virtual HRESULT get_MinimumElevation(double* z) = 0;
  virtual HRESULT get_MaximumElevation(double* z) = 0;
  virtual HRESULT get_Area2D(double* area) = 0;
  virtual HRESULT get_Area3D(double* area) = 0;
 protected:
  ~IAeccTinSurfaceStatistics() = default;
};

// Cut: volume where the comparison lies below the base; fill: above; both
// positive. Net = fill − cut.
struct IAeccTinVolumeSurfaceStatistics : IAeccTinSurfaceStatistics {
  virtual HRESULT get_CutVolume(double* volume) = 0;
  virtual HRESULT get_FillVolume(double* volume) = 0;
  virtual HRESULT get_NetVolume(double* volume) = 0;
 protected:
  ~IAeccTinVolumeSurfaceStatistics() = default;
};

// One range of a surface's elevation analysis: minimum < z <= maximum.
struct IAeccSurfaceElevationRange : IDispatch {
  virtual HRESULT get_MinimumElevation(double* z) = 0;
  virtual HRESULT get_MaximumElevation(double* z) = 0;
  virtual HRESULT get_Color(long* color) = 0;
 protected:
  ~IAeccSurfaceElevationRange() = default;
};

struct IAeccSurfaceElevationRanges : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(long index, IAeccSurfaceElevationRange** range) = 0;
  // Refused (E_INVALIDARG) when minimum > maximum or the colour is not 0..256.
  virtual HRESULT Add(double minimum, double maximum, long color) = 0;
  virtual HRESULT Clear() = 0;
 protected:
  ~IAeccSurfaceElevationRanges() = default;
};

struct IAeccSurface : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  // A name another surface has is refused (E_INVALIDARG).
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Type(AeccSurfaceType* type) = 0;
  // The style by name.
  virtual HRESULT get_Style(BSTR* style) = 0;
  virtual HRESULT put_Style(BSTR style) = 0;
  // The style object of that name; E_INVALIDARG when the drawing has none.
  virtual HRESULT get_StyleObject(IAeccSurfaceStyle** style) = 0;
  // S_OK with the elevation; off the surface E_INVALIDARG and *z = -99999.99.
  virtual HRESULT FindElevationAtXY(double x, double y, double* z) = 0;
  // 1-D array of doubles, x, y, z per point where the segment crosses a
  // triangle edge (ends included when on the surface), ordered from the first
  // point; VT_EMPTY when the segment misses the surface.
  virtual HRESULT SampleElevations(double x1, double y1, double x2, double y2, VARIANT* points) = 0;
  // 1-D array of doubles, 9 per triangle (x, y, z of its three corners).
  virtual HRESULT GetTriangles(VARIANT* triangles) = 0;
  // The ranges of its elevation analysis.
  virtual HRESULT get_ElevationRanges(IAeccSurfaceElevationRanges** ranges) = 0;
 protected:
  ~IAeccSurface() = default;
};

struct IAeccSurfacePointFiles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // Reads the file now; its points join the definition. The three switches
  // are kept for the caller's sake. An unknown format or an unreadable file
  // is refused (E_INVALIDARG) and changes nothing.
  virtual HRESULT Add(BSTR path, BSTR format, VARIANT_BOOL expandCoordinates, VARIANT_BOOL useAdjusted,
                      VARIANT_BOOL convertElevations) = 0;
 protected:
  ~IAeccSurfacePointFiles() = default;
};

struct IAeccSurfaceBreakline : IDispatch {
  // 1: standard.
  virtual HRESULT get_Type(long* type) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  // 1-D array of the source entities' object ids (VT_I8, AcDbObjectId::asOldId).
  virtual HRESULT get_BreaklineEntities(VARIANT* ids) = 0;
 protected:
  ~IAeccSurfaceBreakline() = default;
};

struct IAeccSurfaceBreaklines : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(long index, IAeccSurfaceBreakline** breakline) = 0;
  // entities: a 1-D array of automation objects (VT_DISPATCH or VARIANTs
  // holding them) of lines, polylines, 2D and 3D polylines; each becomes a
  // breakline through its vertices. Another kind of object refuses the whole
  // call (E_INVALIDARG) and changes nothing.
  virtual HRESULT AddStandardBreakline(VARIANT entities, BSTR description, double midOrdinate,
                                       IAeccSurfaceBreakline** breakline) = 0;
 protected:
  ~IAeccSurfaceBreaklines() = default;
};

struct IAeccSurfaceBoundaries : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // type: 1 outer, 2 hide, 3 show, 4 data clip. The entity's vertices are the
  // outline (closed implicitly).
  virtual HRESULT Add(IDispatch* entity, BSTR name, long type, VARIANT_BOOL nonDestructive,
                      double midOrdinate) = 0;
 protected:
  ~IAeccSurfaceBoundaries() = default;
};

// The point groups a TIN surface's definition took its points from.
struct IAeccSurfacePointGroups : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(long index, IAeccPointGroup** group) = 0;
  // The group's points (as it includes them now) join the definition.
  // A group of another drawing is refused (E_INVALIDARG).
  virtual HRESULT Add(IAeccPointGroup* group) = 0;
 protected:
  ~IAeccSurfacePointGroups() = default;
};

struct IAeccTinSurface : IAeccSurface {
  // The yes/no switches of the definition, by position (1-based).
  virtual HRESULT get_DefinitionOption(long position, VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DefinitionOption(long position, VARIANT_BOOL value) = 0;
  virtual HRESULT get_PointFiles(IAeccSurfacePointFiles** files) = 0;
  virtual HRESULT get_Breaklines(IAeccSurfaceBreaklines** breaklines) = 0;
  virtual HRESULT get_Boundaries(IAeccSurfaceBoundaries** boundaries) = 0;
  virtual HRESULT get_PointGroups(IAeccSurfacePointGroups** groups) = 0;
  // Triangles follow every definition change; Rebuild builds them now.
  virtual HRESULT Rebuild() = 0;
  virtual HRESULT get_Statistics(IAeccTinSurfaceStatistics** statistics) = 0;
 protected:
  ~IAeccTinSurface() = default;
};

struct IAeccTinVolumeSurface : IAeccSurface {
  virtual HRESULT get_Statistics(IAeccTinVolumeSurfaceStatistics** statistics) = 0;
 protected:
  ~IAeccTinVolumeSurface() = default;
};

struct IAeccSurfaces : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the surface's name (exact).
  virtual HRESULT Item(VARIANT index, IAeccSurface** surface) = 0;
  // A taken name gets " (1)", " (2)", ... appended.
  virtual HRESULT AddTinSurface(IAeccTinCreationData* data, IAeccTinSurface** surface) = 0;
  virtual HRESULT AddTinVolumeSurface(IAeccTinVolumeCreationData* data, IAeccTinVolumeSurface** surface) = 0;
  // A TIN surface per surface of the LandXML file, named as in the file;
  // answers the first. A file that cannot be read adds nothing (E_FAIL).
  virtual HRESULT ImportXML(BSTR path, IAeccTinSurface** surface) = 0;
  // Erases the surface (index or name).
  virtual HRESULT Remove(VARIANT index) = 0;
 protected:
  ~IAeccSurfaces() = default;
};

namespace vantor::civil {
// Creation data are made in process by these class ids.
inline constexpr CLSID CLSID_AeccTinCreationData = vantor::win::Guid("{E93200C2-0050-4186-8DF9-3D5372B7DC57}");
inline constexpr CLSID CLSID_AeccTinVolumeCreationData = vantor::win::Guid("{E93200C3-0050-4186-8DF9-3D5372B7DC57}");
} // namespace vantor::civil

VANTOR_UUID(IAeccTinCreationData, "{E9320382-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccTinVolumeCreationData, "{E9320384-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccTinSurface, "{E9320398-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccTinVolumeSurface, "{E9320399-0050-4186-8DF9-3D5372B7DC57}");
// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccSurface, "{6A7E0140-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaces, "{6A7E0141-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceStyle, "{6A7E0142-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceStyles, "{6A7E0143-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccTinSurfaceStatistics, "{6A7E0144-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccTinVolumeSurfaceStatistics, "{6A7E0145-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfacePointFiles, "{6A7E0146-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceBreakline, "{6A7E0147-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceBreaklines, "{6A7E0148-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceBoundaries, "{6A7E0149-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceTriangleStyle, "{6A7E014A-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccDisplayStyle, "{6A7E014B-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceElevationRange, "{6A7E014C-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfaceElevationRanges, "{6A7E014D-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSurfacePointGroups, "{6A7E014E-9C41-4B5A-8E2D-5F0C1B7A3D01}");
