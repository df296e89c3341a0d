#include "surface_file_reads.h"

#include "reb/surface_records.h"
#include "win/files.h"

namespace civreb {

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
    points_.pointsRead = ++serial_;
    return points_.result;
}

int SurfaceFileReads::Referring(Read& read, const CString& path,
                                int (*reader)(const wchar_t*, reb::RebSurfaceData&, int))
{
    const Stamp stamp = StampOf(path);
    if (read.done && read.stamp == stamp && read.pointsRead == serial_)
        return read.result;
    read.result = reader(path, data_, reb::kQuietReferences);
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

int SurfaceFileReads::TakePoints(const CString& path, reb::PointArray& points, std::vector<int>& lines)
{
    if (!points_.done || points_.result <= 0 || !(points_.stamp == StampOf(path)))
        return 0;
    const int result = points_.result;
    reb::DeleteRecords(points);
    points.Append(data_.points);
    data_.points.RemoveAll();
    lines = std::move(lines_);
    lines_.clear();
    // What is left refers to points no longer held.
    points_.done = triangles_.done = breaklines_.done = false;
    reb::DeleteRecords(data_.triangles);
    reb::DeleteRecords(data_.breaklines);
    return result;
}

}  // namespace civreb
