#pragma once
// Point, triangle and breakline records: DA45 (with the second point record
// "30"), DA58 and DA49. Triangles and breaklines refer to points by name in
// the file and by position in the point list in memory, so DA45 is read
// first. Results as every record reader and writer (see
// alignment_records.h).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "reb/compact_points.h"
#include "reb/record_writer.h"
#include "reb/records.h"

namespace reb {

// The readers' messages about references that match no point and about
// triangles given twice (DA58 keeps the first), one line each without its
// line end, kept for later instead of printed: a file read while a path is
// typed is imported without being read again, and its messages come out at
// the import. At most `limit` are kept; a file that gives more leaves the
// notes incomplete, and is better read again than held in memory line by
// line.
struct ReaderNotes {
    std::vector<CString> lines;
    std::size_t limit = 10000;
    bool complete = true;
};

// Notes that keep none: a quiet read.
struct QuietNotes : ReaderNotes {
    QuietNotes() { limit = 0; }
};

// A point list's size and a point's easting, northing and elevation, from
// records or from the import's compact list.
inline std::size_t PointCount(const PointArray& points)
{
    return static_cast<std::size_t>(points.GetSize());
}
inline std::size_t PointCount(const CompactPoints& points)
{
    return points.size();
}
inline std::array<double, 3> PointCoordinates(const PointArray& points, std::size_t p)
{
    const tpoint& point = *points[static_cast<INT_PTR>(p)];
    return {point.x, point.y, point.z};
}
inline std::array<double, 3> PointCoordinates(const CompactPoints& points, std::size_t p)
{
    return points.Coordinates(p);
}

// Result: the number of "45" and "30" lines read (a line may hold two points).
// lines, when given, receives the file line of each point.
int ReadDA45(const wchar_t* path, PointArray& points, std::vector<int>* lines = nullptr);
// The same points, as the surface import keeps them.
int ReadDA45(const wchar_t* path, CompactPoints& points, std::vector<int>* lines = nullptr);
// Without notes the messages go to the command line.
int ReadDA58(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes = nullptr);
int ReadDA49(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes = nullptr);
int ReadDA49(const wchar_t* path, const CompactPoints& points, BreaklineArray& breaklines,
             ReaderNotes* notes = nullptr);

// DA58 triangles as the surface import keeps them: corners and a horizon
// code among few, without the prism volumes' fields, as millions of full
// records would cost most of the import's memory. Read as ReadDA58 reads
// them (same triangles, order and messages), referring to the points as the
// import keeps them.
struct CompactTriangles {
    struct Triangle {
        int corners[3];  // positions in the point list
        int number;      // as in the file
        int code;        // into codes
    };
    std::vector<Triangle> triangles;
    std::vector<CString> codes;  // in order of first appearance
};
int ReadDA58(const wchar_t* path, const CompactPoints& points, CompactTriangles& triangles,
             ReaderNotes* notes = nullptr);

// A surface as the writers read it: points and triangles by position, so a
// surface of millions of points is written straight from where it is kept,
// without a record per point and triangle. Corners and breakline points are
// point positions.
class SurfaceSource {
public:
    virtual ~SurfaceSource() = default;
    virtual INT_PTR PointCount() const = 0;
    virtual void Point(INT_PTR p, double& x, double& y, double& z) const = 0;
    // The text that names point p in the files, into text.
    virtual void Identifier(INT_PTR p, std::wstring& text) const = 0;
    virtual INT_PTR TriangleCount() const = 0;
    virtual const CString& TriangleCode(INT_PTR t) const = 0;
    virtual void Triangle(INT_PTR t, INT_PTR corners[3]) const = 0;
    virtual const BreaklineArray& Breaklines() const = 0;
};

int WriteDA45(const wchar_t* path, const SurfaceSource& surface, int append,
              CString* error = nullptr);
int WriteDA58(const wchar_t* path, const SurfaceSource& surface, int append,
              CString* error = nullptr);
int WriteDA49(const wchar_t* path, const SurfaceSource& surface, int append,
              CString* error = nullptr);

int WriteDA45(const wchar_t* path, const PointArray* points, int append,
              CString* error = nullptr);
int WriteDA58(const wchar_t* path, const RebSurfaceData* surface, int append,
              CString* error = nullptr);
int WriteDA49(const wchar_t* path, const RebSurfaceData* surface, int append,
              CString* error = nullptr);

// The text that names point position p in the files: its name, else its
// description, else its number when it has one, else p + 1.
CString PointIdentifier(const PointArray& points, INT_PTR p);

}  // namespace reb
