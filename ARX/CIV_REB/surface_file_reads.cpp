#include "surface_file_reads.h"

#include "acad/acutads.h"
#include "reb/surface_records.h"
#include "win/files.h"

namespace civreb {

namespace {

template <class Records>
void MoveRecords(Records& from, Records& to)
{
    reb::DeleteRecords(to);
    to.Append(from);
    from.RemoveAll();
}

}  // namespace

SurfaceFileReads::~SurfaceFileReads()
{
    reb::DeleteRecords(data_.points);
    reb::DeleteRecords(data_.breaklines);
}

SurfaceFileReads::Stamp SurfaceFileReads::StampOf(const CString& path)
{
    Stamp stamp;
    stamp.path = path;
    WIN32_FILE_ATTRIBUTE_DATA data;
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
    const Stamp stamp = StampOf(path);
    if (points_.done && points_.stamp == stamp)
        return points_.result;
    points_.result = reb::ReadDA45(path, data_.points, &lines_);
    points_.stamp = stamp;
    points_.done = true;
    ++serial_;
    return points_.result;
}

template <class ReadNow>
int SurfaceFileReads::Referring(Read& read, const CString& path, ReadNow readNow)
{
    const Stamp stamp = StampOf(path);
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
        return reb::ReadDA58(path, data_.points, triangles_data_, notes);
    });
}

int SurfaceFileReads::Breaklines(const CString& path)
{
    return Referring(breaklines_, path, [&](reb::ReaderNotes* notes) {
        return reb::ReadDA49(path, data_, notes);
    });
}

int SurfaceFileReads::ImportPoints(const CString& path, reb::PointArray& points,
                                   std::vector<int>& lines)
{
    taken_ = 0;
    if (!points_.done || points_.result <= 0 || !(points_.stamp == StampOf(path)))
        return reb::ReadDA45(path, points, &lines);
    MoveRecords(data_.points, points);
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
    for (const CString& note : read.notes.lines)
        acutPrintf(L"%s\n", note.GetString());
    read.done = false;
    read.notes = reb::ReaderNotes();
    return true;
}

int SurfaceFileReads::ImportTriangles(const CString& path, const reb::PointArray& points,
                                      reb::CompactTriangles& triangles)
{
    if (!Movable(triangles_, path))
        return reb::ReadDA58(path, points, triangles, nullptr);
    triangles = std::move(triangles_data_);
    triangles_data_ = reb::CompactTriangles();
    return triangles_.result;
}

int SurfaceFileReads::ImportBreaklines(const CString& path, reb::RebSurfaceData& data)
{
    if (!Movable(breaklines_, path))
        return reb::ReadDA49(path, data, nullptr);
    MoveRecords(data_.breaklines, data.breaklines);
    return breaklines_.result;
}

}  // namespace civreb
