// Automation interfaces of the style collections and the drawing settings.
#pragma once

#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"
#include "win/oleauto.h"
#include "win/unknwn.h"

// A style of one of the collections (its name comes with IAeccStyleBase).
struct IAeccStyle : IAeccStyleBase {
 protected:
  ~IAeccStyle() = default;
};

// One of the database's style collections, in collection order.
struct IAeccStyles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the style's name.
  virtual HRESULT Item(VARIANT index, IAeccStyle** style) = 0;
  // Fails for an empty name or a name in use.
  virtual HRESULT Add(BSTR name, IAeccStyle** style) = 0;
 protected:
  ~IAeccStyles() = default;
};

// Object layers and creation defaults; an empty text means "not set".
struct IAeccDrawingSettings : IDispatch {
#define AECC_SETTING(NAME)                        \
  virtual HRESULT get_##NAME(BSTR* value) = 0;    \
  virtual HRESULT put_##NAME(BSTR value) = 0;
  AECC_SETTING(AlignmentLayer)
  AECC_SETTING(FeatureLineLayer)
  AECC_SETTING(ProfileLayer)
  AECC_SETTING(ProfileViewLayer)
  AECC_SETTING(PointLayer)
  AECC_SETTING(SurfaceLayer)
  AECC_SETTING(AlignmentStyle)
  AECC_SETTING(AlignmentLabelSet)
  AECC_SETTING(ProfileStyle)
  AECC_SETTING(ProfileViewStyle)
  AECC_SETTING(ProfileViewBandSet)
  AECC_SETTING(PointStyle)
  AECC_SETTING(PointLabelStyle)
  AECC_SETTING(SurfaceStyle)
#undef AECC_SETTING
 protected:
  ~IAeccDrawingSettings() = default;
};

VANTOR_UUID(IAeccStyle, "{6A7E016A-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccStyles, "{6A7E016B-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccDrawingSettings, "{6A7E016C-9C41-4B5A-8E2D-5F0C1B7A3D01}");
