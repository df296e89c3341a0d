#pragma once
// The point, triangle and breakline files of an import as last read. A file
// is read again only when its path, size or last write time changed (and
// triangles and breaklines also when the points they refer to were read
// again): the import dialog refreshes its list on every change of a path
// field, and the import takes what the dialog read, messages included.

#include <cstdint>
#include <vector>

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

    const reb::RebSurfaceData& Data() const { return data_; }

    // Moves the points read from `path` and their file lines to the caller
    // when they were read and the file is unchanged since, and answers the
    // reader's result; 0 (nothing moved) otherwise.
    int TakePoints(const CString& path, reb::PointArray& points, std::vector<int>& lines);
    // Then the triangles or breaklines read from `path` and referring to the
    // points just taken, with the reader's messages, when the file is
    // unchanged and its messages were all kept: moved into `data` (replacing
    // what it held) and the reader's result in `result`. False when nothing
    // was moved.
    bool TakeTriangles(const CString& path, reb::RebSurfaceData& data, int& result,
                       std::vector<CString>& notes);
    bool TakeBreaklines(const CString& path, reb::RebSurfaceData& data, int& result,
                        std::vector<CString>& notes);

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
        reb::ReaderNotes notes;
    };
    static Stamp StampOf(const CString& path);
    // A read of records that refer to the points.
    int Referring(Read& read, const CString& path,
                  int (*reader)(const wchar_t*, reb::RebSurfaceData&, int, reb::ReaderNotes*));
    bool Taken(Read& read, const CString& path, int& result, std::vector<CString>& notes);

    reb::RebSurfaceData data_;
    std::vector<int> lines_;
    Read points_, triangles_, breaklines_;
    std::uint64_t serial_ = 0; // counts reads of points
    std::uint64_t taken_ = 0;  // serial of the points last taken
};

}  // namespace civreb
