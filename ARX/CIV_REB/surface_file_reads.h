#pragma once
// The point, triangle and breakline files of an import as last read. A file
// is read again only when its path, size or last write time changed (and
// triangles and breaklines also when the points they refer to were read
// again): the import dialog refreshes its list on every change of a path
// field, and the import takes what the dialog read.

#include <cstdint>
#include <vector>

#include "reb/records.h"

namespace civreb {

class SurfaceFileReads {
public:
    SurfaceFileReads() = default;
    ~SurfaceFileReads();
    SurfaceFileReads(const SurfaceFileReads&) = delete;
    SurfaceFileReads& operator=(const SurfaceFileReads&) = delete;

    // The readers' results, from the last read while the file is unchanged.
    // Triangles and breaklines are read quietly (no messages about
    // references that match no point) and refer to the points last read.
    int Points(const CString& path);
    int Triangles(const CString& path);
    int Breaklines(const CString& path);

    const reb::RebSurfaceData& Data() const { return data_; }

    // Moves the points read from `path` and their file lines to the caller
    // when they were read and the file is unchanged since, and answers the
    // reader's result; 0 (nothing moved) otherwise.
    int TakePoints(const CString& path, reb::PointArray& points, std::vector<int>& lines);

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
        std::uint64_t pointsRead = 0; // points_.serial the records refer to
        int result = 0;
    };
    static Stamp StampOf(const CString& path);
    // A read of records that refer to the points.
    int Referring(Read& read, const CString& path,
                  int (*reader)(const wchar_t*, reb::RebSurfaceData&, int));

    reb::RebSurfaceData data_;
    std::vector<int> lines_;
    Read points_, triangles_, breaklines_;
    std::uint64_t serial_ = 0; // counts reads of points
};

}  // namespace civreb
