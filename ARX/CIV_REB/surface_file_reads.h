#pragma once
// The point, triangle and breakline files of an import as last read. A file
// is read again only when its path, size or last write time changed (and
// triangles and breaklines also when the points they refer to were read
// again): the import dialog refreshes its list on every change of a path
// field, and the import takes what the dialog read, messages included.

#include <cstdint>
#include <vector>

#include "reb/compact_points.h"
#include "reb/records.h"
#include "reb/surface_records.h"

namespace civreb {

class SurfaceFileReads {
public:
    SurfaceFileReads() = default;
    ~SurfaceFileReads();
    SurfaceFileReads(const SurfaceFileReads&) = delete;
    SurfaceFileReads& operator=(const SurfaceFileReads&) = delete;

    // The readers' results, from the last read while the file is unchanged.
    // Triangles and breaklines are read quietly (their messages about
    // references that match no point are kept for the import) and refer to
    // the points last read.
    int Points(const CString& path);
    int Triangles(const CString& path);
    int Breaklines(const CString& path);

    // What was read, kept as the import keeps it.
    const reb::CompactPoints& PointData() const { return points_data_; }
    const reb::CompactTriangles& TriangleData() const { return triangles_data_; }
    const reb::BreaklineArray& BreaklineData() const { return breaklines_data_; }

    // For the import: the reader's result and what it read, moved to the caller (replacing what it held) when the file is
    // unchanged since it was read here, else read now. Points first, with
    // their file lines; triangles and breaklines are moved only when they
    // refer to the points just moved and all their messages were kept, which
    // are printed now, as the read would have.
    int ImportPoints(const CString& path, reb::CompactPoints& points, std::vector<int>& lines);
    int ImportTriangles(const CString& path, const reb::CompactPoints& points,
                        reb::CompactTriangles& triangles);
    int ImportBreaklines(const CString& path, const reb::CompactPoints& points,
                         reb::BreaklineArray& breaklines);

private:
    struct Stamp {
        CString path;
        std::uint64_t size = 0, written = 0;
        bool exists = false;
        bool operator==(const Stamp&) const = default;
    };
    struct Read {
        bool done = false;
        Stamp stamp;
        std::uint64_t pointsRead = 0; // serial_ of the points the records refer to
        int result = 0;
        reb::ReaderNotes notes;
    };
    static Stamp StampOf(const CString& path);
    // A read of records that refer to the points: readNow(notes) reads them.
    template <class ReadNow>
    int Referring(Read& read, const CString& path, ReadNow readNow);
    // Whether read's records may be moved to the import: read from this
    // file, unchanged, referring to the points just moved, every message
    // kept (printed now, as the read would have).
    bool Movable(Read& read, const CString& path);

    reb::CompactPoints points_data_;
    reb::CompactTriangles triangles_data_;
    reb::BreaklineArray breaklines_data_;
    std::vector<int> lines_;
    Read points_, triangles_, breaklines_;
    std::uint64_t serial_ = 0; // counts reads of points
    std::uint64_t taken_ = 0;  // serial_ of the points last moved out
};

}  // namespace civreb
