#pragma once
// A corner rounding: two edges (lines, arcs, polylines, alignments) joined
// near their corner by one, two or three arcs tangent to the edges and to
// each other. The input edge (suffix V) is where the rounding starts, the
// output edge (suffix I) where it ends.
//
// Orientation of an edge, +1 or -1: direction +1 when going from the corner
// into the kept part of the edge runs the way the edge's polyline runs; side
// +1 when the rounding lies to the left of the polyline's direction, seen
// from +z.
//
// FindSolution results: 0 solved, 1 no solution, 3 no tangent point on the
// input edge, 4 none on the output edge. mode 1 (create, edit) stores the
// orientation it finds and prints why it failed; mode 0 (rebuild) keeps the
// stored orientation and prints nothing.
//
// The classes are exported with all members; owners delete a rounding
// through the base type.

#include "acad/arx.h"
#include "win/mfc.h"

class AcDbSortentsTable;
struct IAeccAlignmentEntities;

#define TRACTRIX_EXPORT __attribute__((visibility("default")))

class TRACTRIX_EXPORT keluaZaokrozitev {
public:
    keluaZaokrozitev();

    virtual int FindSolution(int mode);
    // The number of arcs.
    virtual int Stopnja();
    virtual ~keluaZaokrozitev();

    keluaZaokrozitev(const keluaZaokrozitev&) = delete;
    keluaZaokrozitev& operator=(const keluaZaokrozitev&) = delete;

    // Back to no edges, no drawn entity, orientation -1, corner at the origin.
    void Initialize();

    // The edge the user picked, converted to a working polyline; the edge
    // point is the polyline's point nearest to the pick. 0 done, 1 the entity
    // cannot be opened or converted; GetPolylineI gives 2 (and message 40732)
    // for the input edge picked again.
    int GetPolylineV(AcDbObjectId edge, ads_point pick);
    int GetPolylineI(AcDbObjectId edge, ads_point pick);
    // The same from an open entity (which stays open), the edge point in the
    // plane z = 0: 0 done, 1 not converted.
    int SetPolylineV(AcDbEntity* edge, AcGePoint3d point);
    int SetPolylineI(AcDbEntity* edge, AcGePoint3d point);
    // The same from a stored handle: 1 when the entity cannot be opened, else
    // 0 (a failed conversion leaves the working polyline null).
    int SetPolylineV(AcDbHandle edge, ads_point point);
    int SetPolylineI(AcDbHandle edge, ads_point point);

    // Finds the corner, the sides and directions (stored with mode 1) and cuts
    // both working polylines to a short piece around the corner. 0 done (also
    // without both edges), 1 the host gave no distance or direction at the
    // corner or a pick.
    int GetOrientation(int mode);
    // For a stored rounding: the corner again, and each edge point moved next
    // to it on the kept part. 0 done, 1 the edges do not meet (message 40736
    // with mode > 0), 2 the host gave no distance or point on an edge.
    int GetOrientationPoints(int mode);

    // Drawing in the working drawing. The reactors-enabled flag is 0 while
    // these write and back to what it was afterwards.
    // Draw: 0 drawn; 1 the alignment was not drawn.
    int Draw();
    // Rebuilds the drawn rounding, its main element kept while the kind
    // stays: 0 rebuilt; 1 nothing rebuilt (no or erased main element, the
    // alignment refused).
    int ReDraw();
    // Erases the sub-entities and drops the geometry data of the main element.
    void EraseSubEnt();
    // Erases the whole rounding; the edges stay.
    void Erase();
    // The alignment kind: 1 drawn or rebuilt; 0 not.
    int DrawCivil();
    int ReDrawCivil();
    // Writes the stored data on the main element and draws radius lines,
    // marks and labels (labels on layer).
    void DrawMarks(AcDbObjectId main, const ACHAR* layer);
    // A solid hatch of the cut-off corner at the bottom of the draw order:
    // true when made.
    bool DrawHatch();

    AcDbHandle m_inputHandle;
    AcDbHandle m_outputHandle;
    AcGePoint3d m_inputPoint;
    AcGePoint3d m_outputPoint;
    // Working copies of the edges, owned, never in a drawing.
    AcDbPolyline* m_inputPoly = nullptr;
    AcDbPolyline* m_outputPoly = nullptr;
    // Per arc from the input edge; m_angles and m_points hold one more entry.
    CArray<double, double> m_angles;
    CArray<double, double> m_radii;
    CArray<double, double> m_angleRatios;
    CArray<double, double> m_radiusRatios;
    AcGePoint3dArray m_centers;
    // Start on the input edge, the joints, end on the output edge.
    AcGePoint3dArray m_points;
    AcDbHandle m_mainHandle;
    int m_drawCenterMarks = 0;
    int m_drawLabels = 0;
    int m_drawTangentMarks = 0;
    int m_legacyReactor = 0;
    int m_inputSide = -1;
    int m_outputSide = -1;
    int m_inputDir = -1;
    int m_outputDir = -1;
    CString m_site;
    CString m_alignmentName;
    CString m_alignmentStyle;
    CString m_labelStyle;
    CString m_layer;
    CString m_hatchLayer;
    int m_hatchColor = 0;
    int m_hatchCheck = 0;
    int m_asPolyline = 0;
    AcGePoint3d m_corner;

private:
    // Makes the layer with the colour when the drawing lacks it.
    void createLayer(const ACHAR* name, unsigned colorIndex);
    // Puts the entity on m_layer, making the layer (colour 2) when missing.
    void setLayerMaking(AcDbEntity* entity);
    // Joins the pieces of the three curves between their intersections into
    // one closed polyline, which then is the list's only entry.
    bool createShape(CArray<AcDbPolyline*, AcDbPolyline*>* list);
    // eOk when the hatch is in the drawing and recorded on the main element.
    Acad::ErrorStatus CreateHatch(CString layer, CArray<AcDbPolyline*, AcDbPolyline*>* list);
    void SendBack(AcDbObjectId id);
    AcDbSortentsTable* get_sortents_table_of(AcDbEntity* entity);
    // The arcs of the rounding added to an alignment's entities: false when
    // one is refused.
    bool addArcs(IAeccAlignmentEntities* entities);

    // The solved rounding as a new polyline (null when it has no points).
    void createPoly(AcDbPolyline*& out);
    // Direction of v in the plane, counter-clockwise from +x.
    double getAngle(AcGeVector3d v);
    // Signed radius (the bulge's sign) of the arc segment, its centre in centre.
    double getArcCenterRadius(AcGePoint3d start, AcGePoint3d end, double bulge, AcGePoint3d& centre);
    // Bulge of the part of the arc segment from division to end (part 1) or
    // from start to division (otherwise).
    double getArcSubDivisionBulge(AcGePoint3d start, AcGePoint3d end, double bulge, AcGePoint3d division, int part);
    // Appends the piece of source between two distances along it (run
    // backwards when from > to) to out, made when null. False for no source or
    // distances within 1e-6 of each other once clamped to the source.
    bool getPolylineSegment(double from, double to, AcDbPolyline* source, AcDbPolyline*& out);
    // Reverses the polyline in place; a closed one keeps its first vertex.
    bool getReversedPolyline(AcDbPolyline*& polyline);
    // Appends source's vertices from index first on to target.
    void setPoints(AcDbPolyline*& target, AcDbPolyline*& source, int first);

    // The tests reach the private geometry through this.
    friend struct RoundingInternals;
};

class TRACTRIX_EXPORT keluaZaokrozitev1 : public keluaZaokrozitev {
public:
    explicit keluaZaokrozitev1(int asPolyline);
    ~keluaZaokrozitev1() override;
    int FindSolution(int mode) override;
    int Stopnja() override;

private:
    void Initialize();
};

class TRACTRIX_EXPORT keluaZaokrozitev2 : public keluaZaokrozitev {
public:
    explicit keluaZaokrozitev2(int asPolyline);
    ~keluaZaokrozitev2() override;
    int FindSolution(int mode) override;
    int Stopnja() override;

private:
    void Initialize();
    // The compound curve for the first arc's angle in m_angles[0].
    int FindSolution1(int mode);

    friend struct RoundingInternals;
};

class TRACTRIX_EXPORT keluaZaokrozitev3 : public keluaZaokrozitev {
public:
    explicit keluaZaokrozitev3(int asPolyline);
    ~keluaZaokrozitev3() override;
    int FindSolution(int mode) override;
    int Stopnja() override;

private:
    void Initialize();
};
