/*
 * Remembers the last read of the point, triangle and breakline files, so that an unchanged file
 * isn't read again. Each read is kept with a stamp of its file, and serial_ numbers the point
 * reads, which ties triangles and breaklines to the points their references were resolved against.
 * An import moves the data out and must ask for the points first, since that call decides whether
 * the other two may be moved.
 */
#include "surface_file_reads.h"

#include "acad/acutads.h"
#include "bounded_notes.h"
#include "reb/surface_records.h"
#include "win/files.h"

namespace civreb {

SurfaceFileReads::~SurfaceFileReads()
{
    reb::DeleteRecords(breaklines_data_);
}

SurfaceFileReads::Stamp SurfaceFileReads::StampOf(const CString& path)
{
    Stamp stamp;
    stamp.path = path;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // An empty path or a missing file keeps the default stamp with exists false, so a failed read
    // is remembered too until the file appears.
    if (!path.IsEmpty() && GetFileAttributesEx(path, GetFileExInfoStandard, &data)) {
        stamp.exists = true;
        stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        stamp.written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
    }
    return stamp;
}

int SurfaceFileReads::Points(const CString& path)
{
    // The stamp is taken before reading: a file changed during the read then differs from its
    // stamp and is read again next time.
    const Stamp stamp = StampOf(path);
    if (points_.done && points_.stamp == stamp)
        return points_.result;
    points_.result = reb::ReadDA45(path, points_data_, &lines_);
    points_.stamp = stamp;
    points_.done = true;
    ++serial_;
    return points_.result;
}

template <class ReadNow>
int SurfaceFileReads::Referring(Read& read, const CString& path, ReadNow readNow)
{
    const Stamp stamp = StampOf(path);
    // points_.done is tested as well because ImportPoints empties points_data_ without changing
    // serial_, so the serial alone would still match.
    if (read.done && points_.done && read.stamp == stamp && read.pointsRead == serial_)
        return read.result;
    read.notes = reb::ReaderNotes();
    read.result = readNow(&read.notes);
    read.stamp = stamp;
    read.done = true;
    read.pointsRead = serial_;
    return read.result;
}

int SurfaceFileReads::Triangles(const CString& path)
{
    return Referring(triangles_, path, [&](reb::ReaderNotes* notes) {
        return reb::ReadDA58(path, points_data_, triangles_data_, notes);
    });
}

int SurfaceFileReads::Breaklines(const CString& path)
{
    return Referring(breaklines_, path, [&](reb::ReaderNotes* notes) {
        return reb::ReadDA49(path, points_data_, breaklines_data_, notes);
    });
}

int SurfaceFileReads::ImportPoints(const CString& path, reb::CompactPoints& points,
                                   std::vector<int>& lines)
{
    // Zero matches no read, as the first one makes serial_ 1; if the points are read afresh below,
    // Movable refuses the old triangles and breaklines.
    taken_ = 0;
    if (!points_.done || points_.result <= 0 || !(points_.stamp == StampOf(path)))
        return reb::ReadDA45(path, points, &lines);
    points = std::move(points_data_);
    points_data_.clear();
    lines = std::move(lines_);
    lines_.clear();
    // Triangles and breaklines still refer to these points, now the caller's.
    points_.done = false;
    taken_ = serial_;
    return points_.result;
}

bool SurfaceFileReads::Movable(Read& read, const CString& path)
{
    if (!read.done || !read.notes.complete || taken_ == 0 || read.pointsRead != taken_ ||
        !(read.stamp == StampOf(path)))
        return false;
    BoundedNotes said;
    for (const CString& note : read.notes.lines)
        if (said.Wanted())
            acutPrintf(L"%s\n", note.GetString());
    // The records leave with the caller, so the read no longer counts as done; call this only when
    // the move follows at once.
    read.done = false;
    read.notes = reb::ReaderNotes();
    return true;
}

int SurfaceFileReads::ImportTriangles(const CString& path, const reb::CompactPoints& points,
                                      reb::CompactTriangles& triangles)
{
    if (!Movable(triangles_, path))
        return reb::ReadDA58(path, points, triangles, nullptr);
    triangles = std::move(triangles_data_);
    triangles_data_ = reb::CompactTriangles();
    return triangles_.result;
}

int SurfaceFileReads::ImportBreaklines(const CString& path, const reb::CompactPoints& points,
                                       reb::BreaklineArray& breaklines)
{
    if (!Movable(breaklines_, path))
        return reb::ReadDA49(path, points, breaklines, nullptr);
    reb::DeleteRecords(breaklines);
    breaklines.Append(breaklines_data_);
    // The records now belong to the caller, so the array only forgets them; deleting them here
    // would leave the caller's array dangling.
    breaklines_data_.RemoveAll();
    return breaklines_.result;
}

}  // namespace civreb
