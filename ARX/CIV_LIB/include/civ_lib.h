#pragma once
// Exported functions of the civil object access library. Every caller
// brackets its work with kelua_c3d_getAeccObject / kelua_c3d_releaseAeccObject;
// the document and database handed out are borrowed, objects that lookups
// return are the caller's to release.

#include "acad/gearrays.h"
#include "civ_records.h"
#include "acad/dbid.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_profiles.h"
#include "win/mfc.h"

extern "C" {

// ---- Connection
// 1: connection available (use counted), requested pointers written;
// 0: refused (no land user-interface module) or failed, nothing written.
int kelua_c3d_getAeccObject(IAeccDocument** document, IAeccDatabase** database);
// 1: one use given back; 0: no use was held.
int kelua_c3d_releaseAeccObject();
// The held pointers without counting a use; 0 when no connection is open.
int kelua_c3d_aeccObject(IAeccDocument** document, IAeccDatabase** database);

// ---- Site tree and lookups (site name "" or "*...": alignments of no site)
int kelua_c3d_getsites(CPtrArray* sites);
void kelua_c3d_relsites(CPtrArray* sites);
int kelua_c3d_getAlignmentPtr(const wchar_t* site, const wchar_t* name, IAeccAlignment** alignment);
int kelua_c3d_getProfilePtr(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile,
                            IAeccProfile** out);

// ---- Horizontal geometry
int kelua_c3d_gethelemp(IAeccAlignment* alignment, double* startStation, CPtrArray* elements,
                        AcGePoint3dArray* points);
int kelua_c3d_gethelem(const wchar_t* site, const wchar_t* name, double* startStation,
                       CPtrArray* elements, AcGePoint3dArray* points);
// Writes 2 + 8n values; the caller must provide that room. Prefer
// kelua_c3d_gethelem_dotNET2, which is told the buffer's size.
int kelua_c3d_gethelem_dotNET(const wchar_t* site, const wchar_t* name, double* output);
// As kelua_c3d_gethelem_dotNET, but writes only when the 2 + 8n values fit
// into capacity doubles. Result: n when written (0 when there are no
// elements), or -(2 + 8n) when the buffer is too small (nothing written),
// so a call with capacity 0 asks for the size.
int kelua_c3d_gethelem_dotNET2(const wchar_t* site, const wchar_t* name, double* output,
                               int capacity);
// Intersection of two lines given as {x, y, direction}; out {x, y, status}.
// 1 intersection, -1 parallel and distinct.
int kelua_c3d_ill(const double* line1, const double* line2, double* out);

// ---- Alignment creation
int kelua_c3d_createAlignment(const wchar_t* site, const wchar_t* name, double startStation,
                              const wchar_t* style, const wchar_t* labelSet, const wchar_t* layer);
int kelua_c3d_drawhelem(const wchar_t* site, const wchar_t* name, double startStation,
                        CPtrArray* elements, const wchar_t* style, const wchar_t* labelSet,
                        const wchar_t* layer);

// ---- Alignment from PI vertices
// Number of vertices written; 0 for no elements; -1 (no vertices) when a
// curve group turns by exactly pi, so that its PI cannot be placed.
int kelua_c3d_ax2poly(CPtrArray* elements, CPtrArray* vertices);
int kelua_c3d_drawhelempoly(const wchar_t* site, const wchar_t* name, double startStation,
                            CPtrArray* vertices, const wchar_t* style, const wchar_t* labelSet,
                            const wchar_t* layer);

// ---- Vertical geometry
// kind: 1 for the host's profile type 2, else 0. getvelemp appends to the
// list (a null list only counts); getvelem empties it first.
int kelua_c3d_getvelemp(IAeccProfile* profile, int* kind, CPtrArray* vertices);
int kelua_c3d_getvelem(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile, int* kind,
                       CPtrArray* vertices);

// ---- Profile creation
// 2 + the number of vertical curves added; 0 when the alignment is not found,
// the insertion point pick is cancelled or the profile cannot be created.
int kelua_c3d_drawvelem(const wchar_t* site, const wchar_t* alignment, const wchar_t* profileView,
                        const wchar_t* profile, int kind, CPtrArray* vertices,
                        const wchar_t* profileViewStyle, const wchar_t* bandSet,
                        const wchar_t* profileStyle, const wchar_t* profileLayer,
                        const wchar_t* profileViewLayer, const wchar_t* prompt);

// ---- Feature lines
// 1 created, -1 a feature line of that name exists in some site, 0 site or
// feature-line name missing or nothing could be created.
int kelua_c3d_createFeatureLine(const wchar_t* site, const wchar_t* name, AcGePoint3dArray* points,
                                const wchar_t* style, const wchar_t* layer, AcDbObjectId* out);
int kelua_c3d_getflineptsp(IAeccFeatureLine* featureLine, AcGePoint3dArray* points, AcArray<double>* bulges);
int kelua_c3d_getflinepts(const wchar_t* site, const wchar_t* name, AcGePoint3dArray* points,
                          AcArray<double>* bulges);

}  // extern "C"
