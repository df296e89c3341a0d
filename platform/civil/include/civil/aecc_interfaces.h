// The civil automation interfaces, with the members callers use: the
// applications, document, database and sites here; each family of civil
// objects in a header of its own (aecc_alignments.h, ...), included below.
#pragma once

#include "civil/aecc_alignments.h"
#include "civil/aecc_ids.h"
#include "civil/aecc_object.h"
#include "civil/aecc_pipes.h"
#include "civil/aecc_points.h"
#include "civil/aecc_roadway.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_profiles.h"
#include "civil/aecc_styles.h"
#include "civil/aecc_sample_lines.h"
#include "civil/aecc_surfaces.h"

struct IAeccDocument;
struct IAeccDatabase;
struct IAeccSites;
struct IAeccSite;
struct IAeccAlignments;
struct IAeccAlignment;

struct IAcadMenuGroups;

struct IAcadApplication : IDispatch {
  virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
  virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
  // The application object registered for a ProgID.
  virtual HRESULT GetInterfaceObject(BSTR progId, IDispatch** object) = 0;
  virtual HRESULT get_MenuGroups(IAcadMenuGroups** groups) = 0;
 protected:
  ~IAcadApplication() = default;
};

struct IAeccApplication : IDispatch {
  virtual HRESULT get_ActiveDocument(IAeccDocument** document) = 0;
 protected:
  ~IAeccApplication() = default;
};

// The roadway application answers with the same members.
struct IAeccRoadwayApplication : IAeccApplication {
 protected:
  ~IAeccRoadwayApplication() = default;
};

struct IAeccDocument : IDispatch {
  virtual HRESULT get_Database(IAeccDatabase** database) = 0;
  // The alignments that belong to no site.
  virtual HRESULT get_AlignmentsSiteless(IAeccAlignments** alignments) = 0;
  virtual HRESULT get_Sites(IAeccSites** sites) = 0;
  // The automation object of a database object (id as AcDbObjectId::asOldId):
  // the view its class registered (civil/object_view.h), else a plain object
  // or entity view. E_INVALIDARG for a null, foreign or erased id.
  virtual HRESULT ObjectIdToObject(LONG_PTR id, IDispatch** object) = 0;
  // The drawing's COGO points and point groups (civil/aecc_points.h).
  virtual HRESULT get_Points(IAeccPoints** points) = 0;
  virtual HRESULT get_PointGroups(IAeccPointGroups** groups) = 0;
  // The drawing's TIN and TIN volume surfaces, and its surface styles.
  virtual HRESULT get_Surfaces(IAeccSurfaces** surfaces) = 0;
  virtual HRESULT get_SurfaceStyles(IAeccSurfaceStyles** styles) = 0;
 protected:
  ~IAeccDocument() = default;
};

// The document as the roadway application hands it out.
struct IAeccRoadwayDocument : IAeccDocument {
  virtual HRESULT get_Corridors(IAeccCorridors** corridors) = 0;
 protected:
  ~IAeccRoadwayDocument() = default;
};

// The pipe application answers with the same members.
struct IAeccPipeApplication : IAeccApplication {
 protected:
  ~IAeccPipeApplication() = default;
};

// The document as the pipe application hands it out; one document answers
// the land, roadway and pipe interfaces.
struct IAeccPipeDocument : IAeccRoadwayDocument {
  // The folder of the drawing's file; empty for a drawing not yet saved.
  virtual HRESULT get_Path(BSTR* folder) = 0;
  // The settings root; it answers IAeccPipeSettingsRoot.
  virtual HRESULT get_Settings(IAeccSettingsRoot** settings) = 0;
  virtual HRESULT get_PipeStyles(IAeccPartStyles** styles) = 0;
  virtual HRESULT get_StructureStyles(IAeccPartStyles** styles) = 0;
  virtual HRESULT get_PipeNetworks(IAeccPipeNetworks** networks) = 0;
  virtual HRESULT get_LabelStyles(IAeccPipeLabelStyleRoot** labelStyles) = 0;
 protected:
  ~IAeccPipeDocument() = default;
};

struct IAeccDatabase : IDispatch {
  virtual HRESULT get_Sites(IAeccSites** sites) = 0;
  virtual HRESULT ObjectIdToObject(LONG_PTR id, IDispatch** object) = 0;
  // Style collections (names in collection order) and the drawing settings.
  virtual HRESULT get_AlignmentStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_AlignmentLabelStyleSets(IAeccStyles** styles) = 0;
  virtual HRESULT get_FeatureLineStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_ProfileStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_ProfileViewStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_ProfileViewBandSetStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_PointStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_PointLabelStyles(IAeccStyles** styles) = 0;
  virtual HRESULT get_Settings(IAeccDrawingSettings** settings) = 0;
  // The drawing's COGO points and point groups, as the document gives them.
  virtual HRESULT get_Points(IAeccPoints** points) = 0;
  virtual HRESULT get_PointGroups(IAeccPointGroups** groups) = 0;
  // The drawing's surfaces and its surface styles (style objects, not names).
  virtual HRESULT get_Surfaces(IAeccSurfaces** surfaces) = 0;
  virtual HRESULT get_SurfaceStyles(IAeccSurfaceStyles** styles) = 0;
 protected:
  ~IAeccDatabase() = default;
};

struct IAeccSites : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: an integer VARIANT (0-based) or the site's name.
  virtual HRESULT Item(VARIANT index, IAeccSite** site) = 0;
  // Refused (E_INVALIDARG) for an empty name or one in use (any case).
  virtual HRESULT Add(BSTR name, IAeccSite** site) = 0;
 protected:
  ~IAeccSites() = default;
};

struct IAeccSite : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Alignments(IAeccAlignments** alignments) = 0;
  virtual HRESULT get_FeatureLines(IAeccFeatureLines** featureLines) = 0;
 protected:
  ~IAeccSite() = default;
};

VANTOR_UUID(IAcadApplication, "{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");
VANTOR_UUID(IAeccApplication, "{E9330002-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccRoadwayApplication, "{E9350002-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccDocument, "{E9330004-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccRoadwayDocument, "{6A7E010A-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipeApplication, "{E9370002-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccPipeDocument, "{6A7E0180-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccDatabase, "{E932003A-0050-4186-8DF9-3D5372B7DC57}");
// Collections and sites: ids of our own until a caller names the host's.
VANTOR_UUID(IAeccSites, "{6A7E0101-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSite, "{6A7E0102-9C41-4B5A-8E2D-5F0C1B7A3D01}");
