#include "surface_file_reads.h"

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
    points_.pointsRead = ++serial_;
    return points_.result;
}

int SurfaceFileReads::Referring(Read& read, const CString& path,
                                int (*reader)(const wchar_t*, reb::RebSurfaceData&, int,
                                              reb::ReaderNotes*))
{
    const Stamp stamp = StampOf(path);
    if (read.done && points_.done && read.stamp == stamp && read.pointsRead == serial_)
        return read.result;
    read.notes = reb::ReaderNotes();
    read.result = reader(path, data_, 0, &read.notes);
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
    taken_ = 0;
    if (!points_.done || points_.result <= 0 || !(points_.stamp == StampOf(path)))
        return 0;
    const int result = points_.result;
    MoveRecords(data_.points, points);
    lines = std::move(lines_);
    lines_.clear();
    // Triangles and breaklines still refer to these points, now the caller's.
    points_.done = false;
    taken_ = serial_;
    return result;
}

bool SurfaceFileReads::Taken(Read& read, const CString& path, int& result,
                             std::vector<CString>& notes)
{
    if (!read.done || !read.notes.complete || taken_ == 0 || read.pointsRead != taken_ ||
        !(read.stamp == StampOf(path)))
        return false;
    read.done = false;
    result = read.result;
    notes = std::move(read.notes.lines);
    read.notes = reb::ReaderNotes();
    return true;
}

bool SurfaceFileReads::TakeTriangles(const CString& path, reb::RebSurfaceData& data, int& result,
                                     std::vector<CString>& notes)
{
    const bool taken = Taken(triangles_, path, result, notes);
    if (taken)
        MoveRecords(data_.triangles, data.triangles);
    return taken;
}

bool SurfaceFileReads::TakeBreaklines(const CString& path, reb::RebSurfaceData& data, int& result,
                                      std::vector<CString>& notes)
{
    const bool taken = Taken(breaklines_, path, result, notes);
    if (taken)
        MoveRecords(data_.breaklines, data.breaklines);
    return taken;
}

}  // namespace civreb
