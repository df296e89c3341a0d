// Automation interfaces of profiles, PVIs and profile views.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"
#include "win/oleauto.h"
#include "win/unknwn.h"

struct IAeccProfile;

// The vertical curve at a PVI. Type: 1 none, 2 circular, 3 parabolic. A PVI
// answers QueryInterface for this interface; the curve answers it for the
// interface of its kind.
struct IAeccProfileCurve : IDispatch {
  virtual HRESULT get_Type(long* type) = 0;
 protected:
  ~IAeccProfileCurve() = default;
};

struct IAeccProfileCurveCircular : IAeccProfileCurve {
  virtual HRESULT get_Radius(double* radius) = 0;
  // Horizontal length between the tangent points.
  virtual HRESULT get_Length(double* length) = 0;
 protected:
  ~IAeccProfileCurveCircular() = default;
};

struct IAeccProfileCurveParabolic : IAeccProfileCurve {
  // Length per unit change of grade (the vertex radius of the parabola).
  virtual HRESULT get_Radius(double* radius) = 0;
  virtual HRESULT get_Length(double* length) = 0;
 protected:
  ~IAeccProfileCurveParabolic() = default;
};

struct IAeccProfilePVI : IDispatch {
  virtual HRESULT get_Station(double* station) = 0;
  virtual HRESULT get_Elevation(double* elevation) = 0;
  // The curve at the PVI (type 1 when it has none).
  virtual HRESULT get_VerticalCurve(IAeccProfileCurve** curve) = 0;
 protected:
  ~IAeccProfilePVI() = default;
};

// In station order.
struct IAeccProfilePVIs : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccProfilePVI** pvi) = 0;
  // curveType 1 none, 2 circular (p1 the radius), 3 parabolic (p1 the curve
  // length). Fails with E_INVALIDARG when the PVI does not fit: a station in
  // use or outside the alignment, or a curve that would overlap another.
  virtual HRESULT Add(double station, double elevation, long curveType, double p1, double p2,
                      IAeccProfilePVI** pvi) = 0;
 protected:
  ~IAeccProfilePVIs() = default;
};

// ObjectID, Layer (refused for a layer the drawing lacks) and the other
// entity members come with IAcadEntity.
struct IAeccProfile : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  // 1 surface profile, 2 layout profile.
  virtual HRESULT get_Type(long* type) = 0;
  virtual HRESULT get_Style(BSTR* style) = 0;
  virtual HRESULT get_PVIs(IAeccProfilePVIs** pvis) = 0;
  virtual HRESULT get_StartingStation(double* station) = 0;
  virtual HRESULT get_EndingStation(double* station) = 0;
  // Fail with E_INVALIDARG outside the profile's stations.
  virtual HRESULT ElevationAt(double station, double* elevation) = 0;
  virtual HRESULT GradeAt(double station, double* grade) = 0;
 protected:
  ~IAeccProfile() = default;
};

struct IAeccProfiles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the profile's name.
  virtual HRESULT Item(VARIANT index, IAeccProfile** profile) = 0;
  // style: the position in the database's profile styles (integer VARIANT),
  // a style object or a style name.
  virtual HRESULT Add(BSTR name, long type, VARIANT style, IAeccProfile** profile) = 0;
 protected:
  ~IAeccProfiles() = default;
};

// One profile of the view's alignment and whether the view draws it.
struct IAeccProfileViewProfile : IDispatch {
  virtual HRESULT get_Profile(IAeccProfile** profile) = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_Draw(VARIANT_BOOL* draw) = 0;
  virtual HRESULT put_Draw(VARIANT_BOOL draw) = 0;
 protected:
  ~IAeccProfileViewProfile() = default;
};

// One entry per profile of the alignment, in the order of its profiles.
struct IAeccProfileViewProfiles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccProfileViewProfile** entry) = 0;
 protected:
  ~IAeccProfileViewProfiles() = default;
};

struct IAeccProfileView : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  // Three doubles x, y, z.
  virtual HRESULT get_Location(VARIANT* location) = 0;
  virtual HRESULT get_Style(BSTR* style) = 0;
  virtual HRESULT get_BandSet(BSTR* bandSet) = 0;
  virtual HRESULT get_ProfileViewProfiles(IAeccProfileViewProfiles** entries) = 0;
 protected:
  ~IAeccProfileView() = default;
};

struct IAeccProfileViews : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccProfileView** view) = 0;
  // location: three doubles; style and bandSet: style objects, names or positions.
  virtual HRESULT Add(BSTR name, BSTR layer, VARIANT location, VARIANT style, VARIANT bandSet,
                      IAeccProfileView** view) = 0;
 protected:
  ~IAeccProfileViews() = default;
};

VANTOR_UUID(IAeccProfileCurve, "{E93202BE-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccProfileCurveCircular, "{E93202BF-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccProfileCurveParabolic, "{E93202C0-0050-4186-8DF9-3D5372B7DC57}");
// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccProfilePVI, "{6A7E0160-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfilePVIs, "{6A7E0161-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfile, "{6A7E0162-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfiles, "{6A7E0163-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfileViewProfile, "{6A7E0164-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfileViewProfiles, "{6A7E0165-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfileView, "{6A7E0166-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccProfileViews, "{6A7E0167-9C41-4B5A-8E2D-5F0C1B7A3D01}");
