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
    reb::DeleteRecords(data_.triangles);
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

int SurfaceFileReads::Referring(Read& read, const CString& path, Reader reader)
{
    const Stamp stamp = StampOf(path);
    if (read.done && points_.done && read.stamp == stamp && read.pointsRead == serial_)
        return read.result;
    read.notes = reb::ReaderNotes();
    read.result = reader(path, data_, &read.notes);
    read.stamp = stamp;
    read.done = true;
    read.pointsRead = serial_;
    return read.result;
}

int SurfaceFileReads::Triangles(const CString& path)
{
    return Referring(triangles_, path, reb::ReadDA58);
}

int SurfaceFileReads::Breaklines(const CString& path)
{
    return Referring(breaklines_, path, reb::ReadDA49);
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

template <class Records>
int SurfaceFileReads::ImportReferring(Read& read, const CString& path, Reader reader,
                                      Records reb::RebSurfaceData::*records,
                                      reb::RebSurfaceData& data)
{
    if (!read.done || !read.notes.complete || taken_ == 0 || read.pointsRead != taken_ ||
        !(read.stamp == StampOf(path)))
        return reader(path, data, nullptr);
    MoveRecords(data_.*records, data.*records);
    for (const CString& note : read.notes.lines)
        acutPrintf(L"%s\n", note.GetString());
    read.done = false;
    read.notes = reb::ReaderNotes();
    return read.result;
}

int SurfaceFileReads::ImportTriangles(const CString& path, reb::RebSurfaceData& data)
{
    return ImportReferring(triangles_, path, reb::ReadDA58, &reb::RebSurfaceData::triangles, data);
}

int SurfaceFileReads::ImportBreaklines(const CString& path, reb::RebSurfaceData& data)
{
    return ImportReferring(breaklines_, path, reb::ReadDA49, &reb::RebSurfaceData::breaklines,
                           data);
}

}  // namespace civreb
