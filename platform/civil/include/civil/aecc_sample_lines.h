// Automation interfaces of sample-line groups, sample lines and their
// sections, with the members callers use.
#pragma once

#include "civil/aecc_object.h"

struct IAeccSampleLineGroup;
struct IAeccSampleLines;
struct IAeccSampleLine;
struct IAeccSampleLineVertices;
struct IAeccSampleLineVertex;
struct IAeccSections;
struct IAeccSection;

// The sample-line groups of an alignment, in order of creation.
struct IAeccSampleLineGroups : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the group's name.
  virtual HRESULT Item(VARIANT index, IAeccSampleLineGroup** group) = 0;
  // Refused (E_INVALIDARG) for an empty name or one the alignment has.
  virtual HRESULT Add(BSTR name, IAeccSampleLineGroup** group) = 0;
 protected:
  ~IAeccSampleLineGroups() = default;
};

struct IAeccSampleLineGroup : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_SampleLines(IAeccSampleLines** lines) = 0;
 protected:
  ~IAeccSampleLineGroup() = default;
};

// The sample lines of a group, by station.
struct IAeccSampleLines : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the sample line's name.
  virtual HRESULT Item(VARIANT index, IAeccSampleLine** line) = 0;
  // At right angles to the alignment at a station, reaching leftWidth and
  // rightWidth to either side. Refused (E_INVALIDARG) for a name in use, a
  // station off the alignment or a negative width.
  virtual HRESULT AddByStation(BSTR name, double station, double leftWidth, double rightWidth,
                               IAeccSampleLine** line) = 0;
  // Through plan points: an array of doubles in triples (x, y, z), at least
  // two points; its station is where it meets the alignment.
  virtual HRESULT AddByPoints(BSTR name, VARIANT points, IAeccSampleLine** line) = 0;
 protected:
  ~IAeccSampleLines() = default;
};

struct IAeccSampleLine : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Station(double* station) = 0;
  virtual HRESULT get_LeftSwathWidth(double* width) = 0;
  virtual HRESULT get_RightSwathWidth(double* width) = 0;
  virtual HRESULT get_Vertices(IAeccSampleLineVertices** vertices) = 0;
  // One section per surface of the drawing, in the surfaces' order.
  virtual HRESULT get_Sections(IAeccSections** sections) = 0;
 protected:
  ~IAeccSampleLine() = default;
};

struct IAeccSampleLineVertices : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccSampleLineVertex** vertex) = 0;
 protected:
  ~IAeccSampleLineVertices() = default;
};

struct IAeccSampleLineVertex : IDispatch {
  // Array of 3 doubles: x, y, z.
  virtual HRESULT get_Location(VARIANT* location) = 0;
 protected:
  ~IAeccSampleLineVertex() = default;
};

// The sections of a sample line: one per surface.
struct IAeccSections : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the surface's name.
  virtual HRESULT Item(VARIANT index, IAeccSection** section) = 0;
 protected:
  ~IAeccSections() = default;
};

// A surface sampled across a sample line: points of offset (left of the
// alignment negative) and elevation, ascending in offset. A line that misses
// the surface gives a section without points; its ranges are then E_FAIL.
struct IAeccSection : IDispatch {
  // "<sample line> - <surface>".
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_SurfaceName(BSTR* name) = 0;
  virtual HRESULT get_Station(double* station) = 0;
  // Array of doubles in pairs: offset, elevation.
  virtual HRESULT GetPoints(VARIANT* points) = 0;
  virtual HRESULT get_PointCount(long* count) = 0;
  virtual HRESULT get_LeftOffset(double* offset) = 0;
  virtual HRESULT get_RightOffset(double* offset) = 0;
  virtual HRESULT get_MinimumElevation(double* elevation) = 0;
  virtual HRESULT get_MaximumElevation(double* elevation) = 0;
  // Elevation at an offset, interpolated between the points; E_INVALIDARG
  // outside the section.
  virtual HRESULT ElevationAt(double offset, double* elevation) = 0;
 protected:
  ~IAeccSection() = default;
};

// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccSampleLineGroups, "{7C0C0011-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSampleLineGroup, "{7C0C0012-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSampleLines, "{7C0C0013-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSampleLine, "{7C0C0014-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSampleLineVertices, "{7C0C0015-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSampleLineVertex, "{7C0C0016-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSections, "{7C0C0017-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccSection, "{7C0C0018-5A11-4E3B-9D21-6F0B3C2A9E41}");
