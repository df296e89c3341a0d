// Automation interfaces of COGO points and point groups, with the members
// callers use.
#pragma once

#include "civil/aecc_object.h"

struct IAeccPoint;
struct IAeccPointGroup;
struct IAeccPointGroupQueryBuilder;

// The drawing's points, in order of creation.
struct IAeccPoints : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT, 0-based.
  virtual HRESULT Item(VARIANT index, IAeccPoint** point) = 0;
  // location: an array of 3 doubles (2 gives elevation 0). The point gets
  // the drawing's next free number.
  virtual HRESULT Add(VARIANT location, IAeccPoint** point) = 0;
  // The point of a number (E_INVALIDARG when there is none).
  virtual HRESULT Find(long number, IAeccPoint** point) = 0;
  virtual HRESULT Remove(long number) = 0;
 protected:
  ~IAeccPoints() = default;
};

struct IAeccPoint : IAcadEntity {
  virtual HRESULT get_Number(long* number) = 0;
  // Refused (E_INVALIDARG) for a number in use or outside 1 .. 2147483647.
  virtual HRESULT put_Number(long number) = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  // The description as entered; the full description after description keys.
  virtual HRESULT get_RawDescription(BSTR* description) = 0;
  virtual HRESULT put_RawDescription(BSTR description) = 0;
  virtual HRESULT get_FullDescription(BSTR* description) = 0;
  // The raw description under its short name.
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Easting(double* easting) = 0;
  virtual HRESULT put_Easting(double easting) = 0;
  virtual HRESULT get_Northing(double* northing) = 0;
  virtual HRESULT put_Northing(double northing) = 0;
  virtual HRESULT get_Elevation(double* elevation) = 0;
  virtual HRESULT put_Elevation(double elevation) = 0;
  // Array of 3 doubles.
  virtual HRESULT get_Location(VARIANT* location) = 0;
  // Styles by name.
  virtual HRESULT get_Style(BSTR* style) = 0;
  virtual HRESULT put_Style(BSTR style) = 0;
  virtual HRESULT get_LabelStyle(BSTR* style) = 0;
  virtual HRESULT put_LabelStyle(BSTR style) = 0;
 protected:
  ~IAeccPoint() = default;
};

// The drawing's point groups, in order of creation.
struct IAeccPointGroups : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the group's name.
  virtual HRESULT Item(VARIANT index, IAeccPointGroup** group) = 0;
  // Refused (E_INVALIDARG) for an empty name or one in use (exact compare).
  virtual HRESULT Add(BSTR name, IAeccPointGroup** group) = 0;
  virtual HRESULT Remove(VARIANT index) = 0;
 protected:
  ~IAeccPointGroups() = default;
};

struct IAeccPointGroup : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_QueryBuilder(IAeccPointGroupQueryBuilder** query) = 0;
  // The numbers of the drawing's points in the group: a 1-D array of 32-bit
  // integers, ascending, lower bound 0 (empty when none).
  virtual HRESULT GetPointNumbers(VARIANT* numbers) = 0;
  virtual HRESULT get_NumberOfPoints(long* count) = 0;
  virtual HRESULT ContainsPoint(long number, VARIANT_BOOL* contained) = 0;
  virtual HRESULT get_PointStyleOverride(VARIANT_BOOL* on) = 0;
  virtual HRESULT put_PointStyleOverride(VARIANT_BOOL on) = 0;
  virtual HRESULT get_LabelStyleOverride(VARIANT_BOOL* on) = 0;
  virtual HRESULT put_LabelStyleOverride(VARIANT_BOOL on) = 0;
  // Styles by name, used for the group's points while overridden.
  virtual HRESULT get_PointStyle(BSTR* style) = 0;
  virtual HRESULT put_PointStyle(BSTR style) = 0;
  virtual HRESULT get_LabelStyle(BSTR* style) = 0;
  virtual HRESULT put_LabelStyle(BSTR style) = 0;
  // Brings the membership up to date (it always is here).
  virtual HRESULT Update() = 0;
 protected:
  ~IAeccPointGroup() = default;
};

// The query of a point group.
struct IAeccPointGroupQueryBuilder : IDispatch {
  // The included point numbers as text: "1, 2, 5-9". Text that does not
  // parse is refused (E_INVALIDARG) and the query stays as it was.
  virtual HRESULT get_IncludeNumbers(BSTR* text) = 0;
  virtual HRESULT put_IncludeNumbers(BSTR text) = 0;
 protected:
  ~IAeccPointGroupQueryBuilder() = default;
};

// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccPoints, "{7C0C0001-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccPoint, "{7C0C0002-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccPointGroups, "{7C0C0003-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccPointGroup, "{7C0C0004-5A11-4E3B-9D21-6F0B3C2A9E41}");
VANTOR_UUID(IAeccPointGroupQueryBuilder, "{7C0C0005-5A11-4E3B-9D21-6F0B3C2A9E41}");
