// Automation interfaces of pipe networks, with the members callers use (the
// pipe application and its document are in aecc_interfaces.h): the settings with the parts lists, the
// catalog families and sizes with their part data, networks, pipes,
// structures, their labels, and the styles and label styles. README.md lists
// which member stands for which slot of the host's method tables.
#pragma once

#include "civil/aecc_object.h"

struct IAeccDocument;
struct IAeccPipeNetworks;
struct IAeccPipeNetwork;
struct IAeccPipes;
struct IAeccPipe;
struct IAeccStructures;
struct IAeccStructure;
struct IAeccPoint3d;
struct IAeccPartsLists;
struct IAeccPartsList;
struct IAeccPartFamily;
struct IAeccSizeFilters;
struct IAeccPartSize;
struct IAeccPartDataRecord;
struct IAeccPartDataField;
struct IAeccPartStyles;
struct IAeccPartStyle;
struct IAeccPipeLabelStyleRoot;
struct IAeccSettingsRoot;
struct IAeccPipeDrawingSettings;
struct IAeccUnitZoneSettings;

struct IAeccSettingsRoot : IDispatch {
  virtual HRESULT get_DrawingSettings(IAeccPipeDrawingSettings** settings) = 0;
 protected:
  ~IAeccSettingsRoot() = default;
};

struct IAeccPipeSettingsRoot : IAeccSettingsRoot {
  virtual HRESULT get_PartsLists(IAeccPartsLists** lists) = 0;
 protected:
  ~IAeccPipeSettingsRoot() = default;
};

struct IAeccPipeDrawingSettings : IDispatch {
  virtual HRESULT get_UnitZoneSettings(IAeccUnitZoneSettings** settings) = 0;
 protected:
  ~IAeccPipeDrawingSettings() = default;
};

struct IAeccUnitZoneSettings : IDispatch {
  // The factor of label text heights and marker sizes (1000 for 1:1000).
  virtual HRESULT get_DrawingScale(double* scale) = 0;
  // E_INVALIDARG for a scale that is not positive.
  virtual HRESULT put_DrawingScale(double scale) = 0;
 protected:
  ~IAeccUnitZoneSettings() = default;
};

// Collections answer Count and Item(index): an integer VARIANT (0-based) or,
// where items have names, the item's name.
struct IAeccPartsLists : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccPartsList** list) = 0;
 protected:
  ~IAeccPartsLists() = default;
};

struct IAeccPartsList : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_PartFamilyCount(long* count) = 0;
  virtual HRESULT PartFamily(VARIANT index, IAeccPartFamily** family) = 0;
 protected:
  ~IAeccPartsList() = default;
};

struct IAeccPartFamily : IDispatch {
  // The catalog part id (a GUID text).
  virtual HRESULT get_GUID(BSTR* id) = 0;
  virtual HRESULT get_Name(BSTR* description) = 0;
  // 1 pipes, 2 structures.
  virtual HRESULT get_Domain(long* domain) = 0;
  virtual HRESULT get_SizeFilters(IAeccSizeFilters** sizes) = 0;
 protected:
  ~IAeccPartFamily() = default;
};

struct IAeccSizeFilters : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccPartSize** size) = 0;
 protected:
  ~IAeccSizeFilters() = default;
};

struct IAeccPartSize : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_SizeDataRecord(IAeccPartDataRecord** record) = 0;
 protected:
  ~IAeccPartSize() = default;
};

struct IAeccPartDataRecord : IDispatch {
  // E_INVALIDARG when the record has no field of that context name.
  virtual HRESULT GetDataFieldBy(BSTR contextName, IAeccPartDataField** field) = 0;
 protected:
  ~IAeccPartDataRecord() = default;
};

struct IAeccPartDataField : IDispatch {
  virtual HRESULT get_ContextName(BSTR* name) = 0;
  // VT_R8 for dimensions (millimetres), VT_BSTR for texts ("PrtID").
  virtual HRESULT get_Value(VARIANT* value) = 0;
 protected:
  ~IAeccPartDataField() = default;
};

struct IAeccPartStyles : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccPartStyle** style) = 0;
  // E_INVALIDARG for an empty name or one in use.
  virtual HRESULT Add(BSTR name, IAeccPartStyle** style) = 0;
 protected:
  ~IAeccPartStyles() = default;
};

struct IAeccPartStyle : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
 protected:
  ~IAeccPartStyle() = default;
};

struct IAeccPipeLabelStyleRoot : IDispatch {
  virtual HRESULT get_PipeLabelStyles(IAeccPartStyles** styles) = 0;
  virtual HRESULT get_StructureLabelStyles(IAeccPartStyles** styles) = 0;
 protected:
  ~IAeccPipeLabelStyleRoot() = default;
};

struct IAeccPipeNetworks : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccPipeNetwork** network) = 0;
  // E_INVALIDARG for an empty name or one in use.
  virtual HRESULT Add(BSTR name, IAeccPipeNetwork** network) = 0;
 protected:
  ~IAeccPipeNetworks() = default;
};

struct IAeccPipeNetwork : IAcadObject {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Pipes(IAeccPipes** pipes) = 0;
  virtual HRESULT get_Structures(IAeccStructures** structures) = 0;
  // A surface object of the drawing (or none to clear).
  virtual HRESULT put_ReferenceSurface(IDispatch* surface) = 0;
 protected:
  ~IAeccPipeNetwork() = default;
};

struct IAeccPipes : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccPipe** pipe) = 0;
  // A pipe of a size of the family from start to end (arrays of 3 doubles),
  // followed in the drawing by its label. E_INVALIDARG for a size of another
  // family or one the parts lists do not hold, or a point that is no point.
  virtual HRESULT Add(BSTR family, IAeccPartSize* size, VARIANT start, VARIANT end, IAeccPipe** pipe) = 0;
 protected:
  ~IAeccPipes() = default;
};

struct IAeccStructures : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccStructure** structure) = 0;
  // A structure at a position (array of 3 doubles: its rim), followed in
  // the drawing by its label.
  virtual HRESULT Add(BSTR family, IAeccPartSize* size, VARIANT position, double rotation,
                      IAeccStructure** structure) = 0;
 protected:
  ~IAeccStructures() = default;
};

// A point handed out by value: changing it changes nothing else.
struct IAeccPoint3d : IDispatch {
  virtual HRESULT get_X(double* x) = 0;
  virtual HRESULT put_X(double x) = 0;
  virtual HRESULT get_Y(double* y) = 0;
  virtual HRESULT put_Y(double y) = 0;
  virtual HRESULT get_Z(double* z) = 0;
  virtual HRESULT put_Z(double z) = 0;
 protected:
  ~IAeccPoint3d() = default;
};

struct IAeccPipe : IAcadEntity {
  // Moves the pipe by to - from (arrays of 3 doubles).
  virtual HRESULT Move(VARIANT from, VARIANT to) = 0;
  // The material of its catalog family.
  virtual HRESULT get_Material(BSTR* material) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  // E_INVALIDARG for an empty name or one in use in the network; the pipe
  // keeps the name it had.
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_PartDataRecord(IAeccPartDataRecord** record) = 0;
  virtual HRESULT get_StartPoint(IAeccPoint3d** point) = 0;
  virtual HRESULT get_EndPoint(IAeccPoint3d** point) = 0;
  // end 0: the start, 1: the end. E_INVALIDARG for a structure of another network.
  virtual HRESULT ConnectToStructure(long end, IAeccStructure* structure) = 0;
  // The size of the family nearest in inner width or diameter (millimetres).
  virtual HRESULT ChangePartSize(BSTR family, double innerDiameterOrWidth, long rule) = 0;
  // Kept as given; callers set 2 around a size change and 0 after.
  virtual HRESULT SetSizingMode(long mode) = 0;
  // 2 circular, 3 rectangular, 5 egg.
  virtual HRESULT get_CrossSectionalShape(long* shape) = 0;
  virtual HRESULT get_Length2D(double* length) = 0;
  virtual HRESULT get_Length3D(double* length) = 0;
  // S_FALSE and null when that end is not connected.
  virtual HRESULT get_StartStructure(IAeccStructure** structure) = 0;
  virtual HRESULT get_EndStructure(IAeccStructure** structure) = 0;
  virtual HRESULT get_Style(IAeccPartStyle** style) = 0;
  virtual HRESULT put_Style(IAeccPartStyle* style) = 0;
  virtual HRESULT get_ReferenceSurface(IDispatch** surface) = 0;
  virtual HRESULT put_ReferenceSurface(IDispatch* surface) = 0;
  // Metres.
  virtual HRESULT get_InnerDiameterOrWidth(double* width) = 0;
  virtual HRESULT get_OuterDiameterOrWidth(double* width) = 0;
  virtual HRESULT get_InnerHeight(double* height) = 0;
  // The point of the centre line nearest to a point (arrays of 3 doubles).
  virtual HRESULT GetClosestPointTo(VARIANT point, VARIANT* closest) = 0;
 protected:
  ~IAeccPipe() = default;
};

struct IAeccStructure : IAcadEntity {
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_Position(IAeccPoint3d** position) = 0;
  virtual HRESULT get_PartDataRecord(IAeccPartDataRecord** record) = 0;
  virtual HRESULT ConnectToPipe(IAeccPipe* pipe, long end) = 0;
  // family: the structure's own part id. E_INVALIDARG for another family
  // or a sump above the rim.
  virtual HRESULT SetRimAndSumpElevations(BSTR family, double rim, double sump) = 0;
  virtual HRESULT get_Style(IAeccPartStyle** style) = 0;
  virtual HRESULT put_Style(IAeccPartStyle* style) = 0;
  // 1 round, 2 rectangular.
  virtual HRESULT get_BoundingShape(long* shape) = 0;
  virtual HRESULT get_ConnectedPipesCount(long* count) = 0;
  virtual HRESULT ConnectedPipe(long index, IAeccPipe** pipe) = 0;
  virtual HRESULT put_ReferenceSurface(IDispatch* surface) = 0;
  // Metres.
  virtual HRESULT get_InnerDiameterOrWidth(double* width) = 0;
  virtual HRESULT get_InnerLength(double* length) = 0;
  virtual HRESULT get_SumpElevation(double* elevation) = 0;
  virtual HRESULT get_RimElevation(double* elevation) = 0;
 protected:
  ~IAeccStructure() = default;
};

struct IAeccPartLabel : IAcadEntity {
  // The labelled pipe or structure.
  virtual HRESULT get_FeatureId(LONG_PTR* id) = 0;
  virtual HRESULT get_LabelStyle(IAeccPartStyle** style) = 0;
  // A style object or a style's name; E_INVALIDARG for a name no label
  // style of its kind has.
  virtual HRESULT put_LabelStyle(VARIANT style) = 0;
 protected:
  ~IAeccPartLabel() = default;
};

struct IAeccPipeLabel : IAeccPartLabel {
 protected:
  ~IAeccPipeLabel() = default;
};

struct IAeccStructureLabel : IAeccPartLabel {
 protected:
  ~IAeccStructureLabel() = default;
};

VANTOR_UUID(IAeccPipeSettingsRoot, "{E9360017-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccPipeLabel, "{E9360094-0050-4186-8DF9-3D5372B7DC57}");
VANTOR_UUID(IAeccStructureLabel, "{E9360095-0050-4186-8DF9-3D5372B7DC57}");
// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccSettingsRoot, "{6A7E0181-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipeDrawingSettings, "{6A7E0182-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccUnitZoneSettings, "{6A7E0183-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartsLists, "{6A7E0184-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartsList, "{6A7E0185-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartFamily, "{6A7E0186-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccSizeFilters, "{6A7E0187-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartSize, "{6A7E0188-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartDataRecord, "{6A7E0189-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartDataField, "{6A7E018A-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartStyles, "{6A7E018B-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartStyle, "{6A7E018C-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipeLabelStyleRoot, "{6A7E018D-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipeNetworks, "{6A7E018E-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipeNetwork, "{6A7E018F-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipes, "{6A7E0190-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccStructures, "{6A7E0191-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPoint3d, "{6A7E0192-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPipe, "{6A7E0193-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccStructure, "{6A7E0194-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccPartLabel, "{6A7E0195-9C41-4B5A-8E2D-5F0C1B7A3D01}");
