/*
 * Turns the points and triangles of one horizon into a text file, either a plain point list or
 * LandXML. SelectHorizon picks the triangles of a code and renumbers their corners from zero
 * without gaps, and the writers then put out those positions plus one. Both writers send their
 * text through LineFile, which collects errors silently, so only the result of its Close tells
 * whether the file is whole. FreeTemporaryName supplies a name that is already claimed by an empty
 * file.
 */
#include "surface_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "reb/record_writer.h"
#include "win/codepage.h"
#include "win/stdio.h"

namespace civreb {

namespace {

constexpr size_t kFlushBytes = 1 << 20;

// Lines gathered in memory and written in large pieces; any failed write
// makes the whole file count as failed, and Close leaves its reason in errno.
class LineFile {
public:
    // A failed open that leaves errno at zero is recorded as EIO, so that Close can't take it for
    // success.
    explicit LineFile(const CString& path) : file_(_wfopen(path, L"wb")), error_(file_ ? 0 : (errno ? errno : EIO))
    {
        // The extra 256 bytes let the line that crosses the flush limit fit, as a rule, without
        // the buffer growing.
        text_.reserve(kFlushBytes + 256);
    }
    // Closes the file only when Close was not reached; text still in the buffer is then dropped.
    ~LineFile()
    {
        if (file_)
            std::fclose(file_);
    }
    bool IsOpen() const { return file_ != nullptr; }

    LineFile& operator<<(std::string_view text)
    {
        text_.append(text);
        return *this;
    }
    LineFile& Integer(long long value)
    {
        // A long long needs at most 20 characters, 19 digits and a sign, so to_chars can't run out
        // of room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
        return *this;
    }
    // As "%.8f" in the C locale, a zero without sign.
    LineFile& Fixed(double value)
    {
        char digits[reb::kFixedChars];
        text_.append(digits, reb::FixedChars(value, 8, digits));
        return *this;
    }
    void EndLine()
    {
        text_.append("\r\n");
        // Flushing happens only here and in Close, so text without line ends would pile up in
        // memory.
        if (text_.size() >= kFlushBytes)
            Flush();
    }
    bool Close()
    {
        Flush();
        // Closing can be the first step to report a full disk, so its result counts as well; an
        // earlier error keeps precedence.
        if (file_ && std::fclose(file_) != 0 && !error_)
            error_ = errno ? errno : EIO;
        // Cleared so that the destructor doesn't close the file a second time.
        file_ = nullptr;
        errno = error_;
        return error_ == 0;
    }

private:
    void Flush()
    {
        if (file_ && !text_.empty() &&
            std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size() && !error_)
            error_ = errno ? errno : EIO;
        // The text is dropped even after a failed write, which keeps memory bounded while the
        // caller goes on adding lines.
        text_.clear();
    }

    std::FILE* file_;
    int error_;
    std::string text_;
};

std::string LocalTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = "";
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

namespace {

// count triangles; corners(t, corners) gives those of triangle t in the
// horizon, else false.
template <class Points, class Corners>
void SelectTriangles(const Points& points, size_t count, Corners corners, Horizon& horizon)
{
    // The horizon must arrive empty, because positions are taken from its size and every triangle
    // in it is renumbered. With five points and the one triangle (4, 1, 3), points 1, 3 and 4 are
    // marked and get positions 0, 1 and 2, so the triangle becomes (2, 0, 1).
    const size_t pointCount = reb::PointCount(points);
    horizon.triangles.reserve(count);
    horizon.points.reserve(pointCount);  // room untouched where unused
    // The horizon's points keep the file's order (the surface's own order,
    // which its export numbers by), not the order the triangles use them.
    std::vector<int> privatePosition(pointCount, -1);
    for (size_t t = 0; t < count; ++t) {
        std::array<int, 3> triangle;
        if (!corners(t, triangle))
            continue;
        bool valid = true;
        for (int c : triangle)
            valid = valid && c >= 0 && static_cast<size_t>(c) < pointCount;
        // All three corners are checked before any is marked, so a dropped triangle leaves no
        // unused point in the horizon.
        if (!valid)
            continue;
        for (int c : triangle)
            privatePosition[static_cast<size_t>(c)] = 0;
        horizon.triangles.push_back(triangle);
    }
    for (size_t p = 0; p < pointCount; ++p)
        if (privatePosition[p] == 0) {
            privatePosition[p] = static_cast<int>(horizon.points.size());
            horizon.points.push_back(reb::PointCoordinates(points, p));
        }
    for (std::array<int, 3>& triangle : horizon.triangles)
        for (int& c : triangle)
            c = privatePosition[static_cast<size_t>(c)];
}

template <class Points>
void AllPoints(const Points& points, Horizon& horizon)
{
    const size_t count = reb::PointCount(points);
    horizon.points.reserve(count);
    for (size_t p = 0; p < count; ++p)
        horizon.points.push_back(reb::PointCoordinates(points, p));
}

}  // namespace

void SelectHorizon(const reb::RebSurfaceData& source, const CString& code, Horizon& horizon)
{
    // All points are taken only if the source has no triangles whatever; if it has some but none
    // of this code, the horizon stays empty.
    if (source.triangles.IsEmpty())
        return AllPoints(source.points, horizon);
    SelectTriangles(source.points, static_cast<size_t>(source.triangles.GetSize()),
                    [&](size_t t, std::array<int, 3>& corners) {
                        const reb::ttriangle& triangle = *source.triangles[static_cast<INT_PTR>(t)];
                        corners = {triangle.point1, triangle.point2, triangle.point3};
                        return triangle.code == code;
                    },
                    horizon);
}

void SelectHorizon(const reb::CompactPoints& points, const reb::CompactTriangles& triangles,
                   const CString& code, Horizon& horizon)
{
    if (triangles.triangles.empty())
        return AllPoints(points, horizon);
    // Triangles hold an index into codes, so the text is looked up once and the loop compares
    // integers; a code that isn't listed becomes -1.
    const auto own = std::find(triangles.codes.begin(), triangles.codes.end(), code);
    const int codeIndex =
        own == triangles.codes.end() ? -1 : static_cast<int>(own - triangles.codes.begin());
    SelectTriangles(points, triangles.triangles.size(),
                    [&](size_t t, std::array<int, 3>& corners) {
                        const auto& triangle = triangles.triangles[t];
                        corners = {triangle.corners[0], triangle.corners[1], triangle.corners[2]};
                        return triangle.code == codeIndex;
                    },
                    horizon);
}

CString FreeTemporaryName(const CString& basePath, const wchar_t* extension)
{
    CString name;
    name.Format(L"%s.%s", static_cast<const wchar_t*>(basePath), extension);
    // The name is claimed by creating the file, so that two runs at once (two
    // drawings, two sessions) never write the same temporary file.
    for (int suffix = 1;; ++suffix) {
        // The x mode makes the open fail with EEXIST if the file is there, so testing and claiming
        // are one step. The empty file stays for the writer to overwrite.
        if (std::FILE* claimed = _wfopen(name, L"wbx")) {
            std::fclose(claimed);
            return name;
        }
        if (errno != EEXIST)
            return name;  // the writer reports what is wrong with the place
        // Each pass tries the name formed by the pass before: pass 1 tries the bare name, pass 2
        // tries "_1", and pass 65535 tries "_65534" before giving up.
        if (suffix > kLastTemporarySuffix)
            return CString();
        name.Format(L"%s_%d.%s", static_cast<const wchar_t*>(basePath), suffix, extension);
    }
}

bool WritePointFile(const CString& path, const Horizon& horizon, FileProgress progress)
{
    LineFile out(path);
    // Close also works without an open file: it puts the saved reason in errno and returns false.
    if (!out.IsOpen())
        return out.Close();
    for (size_t p = 0; p < horizon.points.size(); ++p) {
        const std::array<double, 3>& point = horizon.points[p];
        out.Integer(p + 1) << " ";
        out.Fixed(point[0]) << " ";
        out.Fixed(point[1]) << " ";
        out.Fixed(point[2]).EndLine();
    }
    if (progress)
        progress(3);
    return out.Close();
}

std::string XmlAttributeText(const CString& text)
{
    // Escaping after the conversion is sound because the bytes of a multibyte UTF-8 character are
    // all above 127 and never equal a markup character. Apostrophes stay as they are, so the
    // result belongs between double quotes.
    const std::string utf8 = vantor::win::WideToUtf8(
        std::wstring_view(static_cast<const wchar_t*>(text), static_cast<size_t>(text.GetLength())));
    std::string escaped;
    escaped.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

bool WriteLandXmlFile(const CString& path, const CString& surfaceName,
                      const Horizon& horizon, int& faces, FileProgress progress)
{
    // Set before the open so that a failure there reports no faces. Later it counts lines handed
    // to the buffer, so it holds for the file only when the function returns true.
    faces = 0;
    LineFile out(path);
    if (!out.IsOpen())
        return out.Close();
    out << "<?xml version=\"1.0\" ?>";
    out.EndLine();
    out << "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
           "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\" date=\""
        << LocalTime("%d.%m.%Y") << "\" time=\"" << LocalTime("%H:%M:%S")
        << "\" version=\"1.0\" language=\"English\" readOnly=\"false\">";
    out.EndLine();
    out << " <Units><Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" "
           "volumeUnit=\"cubicMeter\" temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" "
           "angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"/></Units>";
    out.EndLine();
    out << " <Surfaces>";
    out.EndLine();
    // A name from an outside file may hold markup characters.
    out << "  <Surface name=\"" << XmlAttributeText(surfaceName) << "\" desc=\"Description\">";
    out.EndLine();
    out << "   <Definition surfType=\"TIN\">";
    out.EndLine();
    out << "    <Pnts>";
    out.EndLine();
    for (size_t p = 0; p < horizon.points.size(); ++p) {
        const std::array<double, 3>& point = horizon.points[p];
        out << "     <P id=\"";
        out.Integer(p + 1) << "\">";
        // LandXML puts northing before easting, hence the second coordinate first: a point (10,
        // 20, 5) is written as 20, 10, 5, whereas WritePointFile keeps the stored order.
        out.Fixed(point[1]) << " ";
        out.Fixed(point[0]) << " ";
        out.Fixed(point[2]) << "</P>";
        out.EndLine();
    }
    if (progress)
        progress(2);
    out << "    </Pnts>";
    out.EndLine();
    out << "    <Faces>";
    out.EndLine();
    for (const std::array<int, 3>& triangle : horizon.triangles) {
        out << "     <F>";
        // Faces refer to the P ids above, which start at 1, while corners count from 0: triangle
        // (2, 0, 1) is written as "3 1 2".
        out.Integer(triangle[0] + 1) << " ";
        out.Integer(triangle[1] + 1) << " ";
        out.Integer(triangle[2] + 1) << "</F>";
        out.EndLine();
        ++faces;
    }
    if (progress)
        progress(3);
    for (const char* line : {"    </Faces>", "   </Definition>", "  </Surface>", " </Surfaces>",
                             "</LandXML>"}) {
        out << line;
        out.EndLine();
    }
    // Write errors from any line above surface only here.
    return out.Close();
}

}  // namespace civreb
