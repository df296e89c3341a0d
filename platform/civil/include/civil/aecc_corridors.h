// Automation interfaces of corridors, with the members callers use: the
// corridors of the roadway document, baselines, regions and their section
// stations, and what an applied assembly holds at a section station
// (subassemblies, shapes, links and points with their codes).
#pragma once

#include "civil/aecc_object.h"

struct IAeccCorridor;
struct IAeccBaselines;
struct IAeccBaseline;
struct IAeccBaselineRegions;
struct IAeccBaselineRegion;
struct IAeccBaselineStations;
struct IAeccAppliedAssembly;
struct IAeccAppliedAssemblies;
struct IAeccAppliedSubassemblies;
struct IAeccAppliedSubassembly;
struct IAeccCalculatedShapes;
struct IAeccCalculatedShape;
struct IAeccCalculatedLinks;
struct IAeccCalculatedLink;
struct IAeccCalculatedPoints;
struct IAeccCalculatedPoint;
struct IAeccCorridorCodes;
struct IAeccAlignment;
struct IAeccProfile;

// Collections answer Count and Item(index): an integer VARIANT (VT_INT,
// VT_I4, ...; 0-based) or, where items have names, the item's name.
struct IAeccCorridors : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccCorridor** corridor) = 0;
 protected:
  ~IAeccCorridors() = default;
};

struct IAeccCorridor : IAcadEntity {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT get_Baselines(IAeccBaselines** baselines) = 0;
  // Section stations of every region from its frequency and added stations.
  virtual HRESULT Rebuild() = 0;
 protected:
  ~IAeccCorridor() = default;
};

struct IAeccBaselines : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccBaseline** baseline) = 0;
 protected:
  ~IAeccBaselines() = default;
};

struct IAeccBaseline : IDispatch {
  virtual HRESULT get_Alignment(IAeccAlignment** alignment) = 0;
  // E_FAIL for a baseline without a profile.
  virtual HRESULT get_Profile(IAeccProfile** profile) = 0;
  virtual HRESULT get_BaselineRegions(IAeccBaselineRegions** regions) = 0;
  virtual HRESULT get_StartStation(double* station) = 0;
  virtual HRESULT get_EndStation(double* station) = 0;
  // The assembly applied at a section station (a number VARIANT); S_FALSE
  // and null at any other station.
  virtual HRESULT GetAppliedAssemblyAtStation(VARIANT station, IAeccAppliedAssembly** assembly) = 0;
  // Into the region holding the station; a section station after Rebuild.
  // E_INVALIDARG for a station outside every region.
  virtual HRESULT AddStation(double station, BSTR description) = 0;
 protected:
  ~IAeccBaseline() = default;
};

struct IAeccBaselineRegions : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccBaselineRegion** region) = 0;
 protected:
  ~IAeccBaselineRegions() = default;
};

struct IAeccBaselineRegion : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_StartStation(double* station) = 0;
  virtual HRESULT get_EndStation(double* station) = 0;
  // The section stations of the last rebuild, ascending: a new 1-D SAFEARRAY
  // of doubles (lower bound 0) in *stations; one the caller passed in is
  // destroyed first.
  virtual HRESULT GetStations(SAFEARRAY** stations) = 0;
  // The same stations through an object of their own.
  virtual HRESULT get_Stations(IAeccBaselineStations** stations) = 0;
  // E_INVALIDARG for a station outside the region.
  virtual HRESULT AddStation(double station, BSTR description) = 0;
  // The region's own assembly at each of its section stations, in station
  // order; at a station two regions share, each region answers its own.
  virtual HRESULT get_AppliedAssemblies(IAeccAppliedAssemblies** assemblies) = 0;
 protected:
  ~IAeccBaselineRegion() = default;
};

struct IAeccAppliedAssemblies : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccAppliedAssembly** assembly) = 0;
 protected:
  ~IAeccAppliedAssemblies() = default;
};

struct IAeccBaselineStations : IDispatch {
  virtual HRESULT GetStations(SAFEARRAY** stations) = 0;
 protected:
  ~IAeccBaselineStations() = default;
};

struct IAeccAppliedAssembly : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_Station(double* station) = 0;
  virtual HRESULT get_AppliedSubassemblies(IAeccAppliedSubassemblies** subassemblies) = 0;
  // Every subassembly's shapes, links and points, subassembly by subassembly.
  virtual HRESULT get_CalculatedShapes(IAeccCalculatedShapes** shapes) = 0;
  virtual HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) = 0;
  virtual HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) = 0;
  // Those carrying the code (exact), in the same order.
  virtual HRESULT GetShapesByCode(BSTR code, IAeccCalculatedShapes** shapes) = 0;
  virtual HRESULT GetLinksByCode(BSTR code, IAeccCalculatedLinks** links) = 0;
  virtual HRESULT GetPointsByCode(BSTR code, IAeccCalculatedPoints** points) = 0;
 protected:
  ~IAeccAppliedAssembly() = default;
};

struct IAeccAppliedSubassemblies : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccAppliedSubassembly** subassembly) = 0;
 protected:
  ~IAeccAppliedSubassemblies() = default;
};

struct IAeccAppliedSubassembly : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  // The distinct codes of its shapes, in order of first appearance.
  virtual HRESULT get_ShapeCodes(IAeccCorridorCodes** codes) = 0;
  virtual HRESULT get_CalculatedShapes(IAeccCalculatedShapes** shapes) = 0;
  virtual HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) = 0;
  virtual HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) = 0;
 protected:
  ~IAeccAppliedSubassembly() = default;
};

struct IAeccCalculatedShapes : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccCalculatedShape** shape) = 0;
 protected:
  ~IAeccCalculatedShapes() = default;
};

// A closed chain: each link ends where the next begins.
struct IAeccCalculatedShape : IDispatch {
  virtual HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) = 0;
  virtual HRESULT get_CalculatedLinks(IAeccCalculatedLinks** links) = 0;
 protected:
  ~IAeccCalculatedShape() = default;
};

struct IAeccCalculatedLinks : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccCalculatedLink** link) = 0;
 protected:
  ~IAeccCalculatedLinks() = default;
};

struct IAeccCalculatedLink : IDispatch {
  virtual HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) = 0;
  // In link order.
  virtual HRESULT get_CalculatedPoints(IAeccCalculatedPoints** points) = 0;
 protected:
  ~IAeccCalculatedLink() = default;
};

struct IAeccCalculatedPoints : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, IAeccCalculatedPoint** point) = 0;
 protected:
  ~IAeccCalculatedPoints() = default;
};

struct IAeccCalculatedPoint : IDispatch {
  virtual HRESULT get_CorridorCodes(IAeccCorridorCodes** codes) = 0;
  // Station, offset (right positive) and elevation above the baseline
  // profile: a VARIANT holding a 1-D array of 3 doubles, bounds 0..2.
  virtual HRESULT GetStationOffsetElevationToBaseline(VARIANT* soe) = 0;
 protected:
  ~IAeccCalculatedPoint() = default;
};

struct IAeccCorridorCodes : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  virtual HRESULT Item(VARIANT index, BSTR* code) = 0;
 protected:
  ~IAeccCorridorCodes() = default;
};

// Ids of our own until a caller names the host's.
VANTOR_UUID(IAeccCorridors, "{6A7E0109-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCorridor, "{6A7E0170-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccBaselines, "{6A7E0171-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccBaseline, "{6A7E0172-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccBaselineRegions, "{6A7E0173-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccBaselineRegion, "{6A7E0174-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccBaselineStations, "{6A7E0175-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAppliedAssembly, "{6A7E0176-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAppliedSubassemblies, "{6A7E0177-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAppliedSubassembly, "{6A7E0178-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedShapes, "{6A7E0179-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedShape, "{6A7E017A-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedLinks, "{6A7E017B-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedLink, "{6A7E017C-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedPoints, "{6A7E017D-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCalculatedPoint, "{6A7E017E-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccCorridorCodes, "{6A7E017F-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAeccAppliedAssemblies, "{6A7E01A0-9C41-4B5A-8E2D-5F0C1B7A3D01}");
