#pragma once
// Reading TIN surfaces, point groups and their points into the REB records.
// Needs the civil connection; only reads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reb/records.h"
#include "reb/surface_records.h"

class AeccDbSurfaceTin;

namespace civreb {

// The drawing's point groups, in collection order; result their number.
int CollectPointGroups(reb::PointGroupArray& groups);

// The points of the group, in the order of its number list; result their
// number (0 when no group has that name).
int GetPointGroupPoints(const CString& groupName, reb::PointArray& points);

// Points, counter-clockwise triangles (code "0") and, for a TIN surface, the
// breaklines whose vertices are all surface points. arcsFound (when given)
// becomes 1 when a breakline entity has an arc, 0 when entities were read and
// none has. Result the number of triangles.
int GetSurfaceTriangles(const CString& surfaceName, reb::RebSurfaceData* surfaceData,
                        int* arcsFound);

// A surface as GetSurfaceTriangles reads it, for the writers to read straight
// from the surface's own triangles: a surface of millions of points is
// exported without a record per point and triangle. The surface stays open
// for read while this lives.
class SurfaceForExport final : public reb::SurfaceSource {
public:
    SurfaceForExport() = default;
    ~SurfaceForExport() override;
    SurfaceForExport(const SurfaceForExport&) = delete;
    SurfaceForExport& operator=(const SurfaceForExport&) = delete;

    // False when the drawing has no TIN surface of that name. arcsFound as
    // GetSurfaceTriangles gives it.
    bool Read(const CString& surfaceName, int* arcsFound);
    // As NamesConflict and AssignSurfaceIdentifiers of the points.
    bool NamesConflict() const;
    void AssignIdentifiers(int nameMode);

    INT_PTR PointCount() const override { return static_cast<INT_PTR>(vertexAt_.size()); }
    void Point(INT_PTR p, double& x, double& y, double& z) const override;
    void Identifier(INT_PTR p, std::wstring& text) const override;
    INT_PTR TriangleCount() const override;
    const CString& TriangleCode(INT_PTR) const override { return code_; }
    void Triangle(INT_PTR t, INT_PTR corners[3]) const override;
    const reb::BreaklineArray& Breaklines() const override { return breaklines_; }

private:
    void Close();
    void Corners(size_t t, std::uint32_t corners[3]) const;
    // The named point of each point that has one (the records stay named_'s).
    void Matched(reb::PointArray& matched) const;

    AeccDbSurfaceTin* entity_ = nullptr;
    std::vector<std::uint32_t> vertexAt_;  // the mesh vertex of each point
    std::vector<std::int32_t> positionOf_;  // the point of each mesh vertex; -1 unused
    std::vector<std::array<std::int32_t, 3>> triangles_;  // points, counter-clockwise, in written order
    reb::PointArray named_;  // the points of the definition's point groups
    std::vector<std::int32_t> match_;  // the named point of each point; -1 none (empty: none has)
    // Each point's number, or -1 - n for the name of named point n (empty: position + 1).
    std::vector<std::int64_t> identifiers_;
    reb::BreaklineArray breaklines_;
    CString code_ = L"0";
};

}  // namespace civreb
