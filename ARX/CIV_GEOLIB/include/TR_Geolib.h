// Polyline geometry for the plug-ins: lightweight polylines from curves,
// offsets, points at a distance, shortening, extension, reversal, joining,
// intersections, tangent circles and small drawing helpers.
//
// Results: 0 success, small positive numbers for failures. Every entity a
// function creates is a new object outside any database that the caller
// owns (append it to a drawing or delete it); only the model-space helpers
// append to the working database themselves.
#pragma once

#include <acad/arx.h>
#include <win/mfc.h>

#define TR_API extern "C"

// ---- Polylines from curves
// 0 converted; 1 null entity; 2 kind not converted; 3 conversion failed.
// The output is set to null first.
TR_API int TR_CreatePoly(AcDbEntity* entity, AcDbPolyline** polyline);
TR_API int TR_Create2DPoly(void* first, void* second);
TR_API CString TR_Msg(int section, int number);

// ---- Offsets and points at a distance
// 0 done; 1 null source or not exactly one offset curve; at distance 0 and
// for an offset curve that is not a polyline, the result of TR_CreatePoly.
TR_API int TR_SimpleParallel(AcDbCurve* source, double distance, AcDbPolyline** polyline);
// Vertices moved by a against (d = 1) or along (d = -1) the local direction
// and by b to the left (c = 1) or right (c = -1), with round joins at bends.
// A closed source gives a closed locus. Null when the host gives no direction
// at a vertex.
TR_API AcDbPolyline* TR_CreateParallelPoly(AcDbPolyline* source, double a, double b, int c, int d);
// The curve's point at straight distance sqrt(dx^2 + dy^2) from the centre:
// farthest from the reference for dx >= 0, nearest for dx < 0.
TR_API int TR_GetPntOnPoly(AcDbCurve* curve, const AcGePoint3d& centre, const AcGePoint3d& reference, double dx,
                           double dy, AcGePoint3d& point);
// As TR_GetPntOnPoly, ranked by position along the curve; 1 when a crossing
// cannot be placed along it.
TR_API int TR_GetPntOnPolyS(AcDbCurve* curve, const AcGePoint3d& centre, int side, double dx, double dy,
                            AcGePoint3d& point);

// ---- Editing polylines
// 0 done; 1 null source or length not measurable; 2 start at or beyond the
// end; 3 a host query failed; 4 a vertex could not be added or changed.
// On a closed polyline the distances run on over its closing segment.
TR_API int TR_ShortenPolyline(AcDbPolyline* source, double from, double to, AcDbPolyline** polyline);
// Adds a straight piece of 10000 units at the end nearer to the point.
TR_API int TR_PolyExtend(AcDbPolyline* polyline, const AcGePoint3d& point);
// 0 done; 1 null polyline or fewer than 2 vertices; 2 the polyline is in a
// drawing (it is left as it is).
TR_API int TR_ChangePolylineDirection(AcDbPolyline** polyline);
// 0 joined; otherwise the result of converting the first curve, or 1 for a
// null second polyline (the output stays null).
TR_API int TR_JoinPolylines(AcDbCurve* first, AcDbPolyline* second, AcDbPolyline** polyline);

// ---- Intersections, snaps and tangent circles
TR_API int TR_Presecisce(AcDbEntity* first, AcDbEntity* second, const AcGePoint3d& reference, AcGePoint3d& point);
TR_API int TR_PresecisceExtend(AcDbPolyline* first, AcDbPolyline* second, const AcGePoint3d& reference,
                               AcGePoint3d& point);
TR_API int TR_FindClosesPnt(AcDbEntity* entity, const AcGePoint3d& given, AcGePoint3d& point);
TR_API int TR_TangentaNaKrog(AcDbEntity* entity, const AcGePoint3d& from, const AcGePoint3d& pick,
                             AcGePoint3d& point);
TR_API int TR_KrogNaTanToc(AcDbCurve* curve, const AcGePoint3d& through, int side, const AcGePoint3d& reference,
                           double radius, AcDbCircle** circle);
TR_API int TR_KrogNaCirToc(AcDbCircle* given, const AcGePoint3d& through, int side, const AcGePoint3d& direction,
                           double radius, AcDbCircle** circle);
// side: 1 left of the curve's direction, -1 right, 0 on it.
TR_API int TR_GetSideOfPoint(const AcGePoint3d& point, AcDbCurve* curve, int* side);

// ---- Drawing helpers (working database)
TR_API AcDbObjectId TR_OIdFromHandle(AcDbHandle handle);
TR_API int TR_createLayer(const ACHAR* name, AcDbObjectId& layerId, int colorIndex);
TR_API int TR_createBlockRecord(void* unused);
// The entity stays open; the status is the append's (or closing model
// space's when the append succeeded).
TR_API Acad::ErrorStatus TR_addToModelSpace(AcDbObjectId& id, AcDbEntity* entity);
TR_API AcDbObjectId TR_AddArcText(const AcGePoint3d& p1, const AcGePoint3d& p2, double radius, AcDbObjectId layer,
                                  double height);
TR_API Acad::ErrorStatus TR_DrawLine(const AcGePoint3d& start, const AcGeVector3d& offset);
// Closes an object of a drawing, deletes one outside any; the pointer becomes
// null. A close that fails is reported on the command line (the host goes on).
TR_API AcDbObjectId TR_CloseEnt(AcDbObject*& object);
TR_API AcGePoint3d TR_AdsToAcGePoint(const ads_point point);
TR_API int TR_AcGeToAdsPoint(const AcGePoint3d& point, ads_point result);
TR_API const ACHAR* TR_DoubleToStr(double value, CString& text, int unit, int precision);
TR_API void TR_printDbEvent(const AcDbObject* object, const ACHAR* event);
TR_API void TR_printObj(const AcDbObject* object);
// Inserts a drawing found on the search path as a block of that name and
// references it at the origin of model space: 0 inserted, 1 not found,
// 2 not readable, 3 not inserted, 4 the reference could not be added.
TR_API int TR_InsertDWT(CString file);
