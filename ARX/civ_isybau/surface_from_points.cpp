/*
 * Makes a TIN surface and feeds it its points through a text file beside the drawing.
 * CreateSurfaceFromPoints creates the surface first, writes the file under the name the host gave
 * it, attaches the file and finally counts the triangles. WritePoints does the writing for it and
 * for WritePointFile, and tells a failure (-1) from a file without lines (0).
 */
#include "pipe_network_session.h"

#include "file_name_part.h"
#include "isy_type.h"

#include "reb/record_writer.h"
#include "reb/replacing_file.h"

#include "win/combase.h"
#include "win/stdio.h"

#include <cstring>

namespace isybau {

namespace {

// Passed to the host along with the file; the space-separated lines from WritePoints have to suit
// this format.
constexpr const wchar_t* kPointFileFormat = L"PRHZ (Leerzeichentrennung)";

// -1 when the file cannot be written whole (an older one then stays, the
// reason goes to reason), else the lines written.
int WritePoints(const AcGePoint3dArray* points, const wchar_t* path, CString* reason = nullptr)
{
    reb::ReplacingFile file;
    const auto failed = [&] {
        if (reason)
            *reason = file.Reason().c_str();
        return -1;
    };
    // A name of our own beside the drawing: a link there is replaced.
    if (!file.Open(path, false, reb::AtALink::kReplaceLink))
        return failed();
    int lines = 0;
    std::wstring line;
    if (points)
        for (int i = 0; i < points->length(); ++i) {
            const AcGePoint3d& p = (*points)[i];
            // Starts the line with the point's number, one above its index. A first point (1, 2,
            // 3) becomes "1 1.000000 2.000000 3.000000".
            reb::AssignDecimal(line, i + 1);
            for (const double value : {p.x, p.y, p.z})
                line += L" " + reb::FixedText(value, 6);
            line += L"\r\n";
            vantor::win::fputws(line.c_str(), file.Stream());
            ++lines;
        }
    // The count is returned only when Commit succeeds, however many lines were written before it.
    return file.Commit() ? lines : failed();
}

}  // namespace

int WritePointFile(const AcGePoint3dArray* points, const wchar_t* path)
{
    // Returns before any file is opened; WritePoints itself would commit an empty file for a null
    // array.
    if (!points)
        return 0;
    const int lines = WritePoints(points, path);
    return lines < 0 ? 0 : lines;
}

CString PointFilePrefix(const wchar_t* folder)
{
    CString prefix(folder);
    // An empty folder also gets a backslash, and testing for it first keeps the index from
    // becoming -1.
    if (prefix.IsEmpty() || prefix[prefix.GetLength() - 1] != L'\\')
        prefix += L'\\';
    return prefix + L"_";
}

CString CivilSession::CreateSurfaceFromPoints(const wchar_t* surfaceName, const wchar_t* layerName,
                                              const wchar_t* styleName, const AcGePoint3dArray* points)
{
    // The messages format the name with %s, so a null name is replaced by empty text.
    const wchar_t* named = surfaceName ? surfaceName : L"";
    CComBSTR folder;
    // Checked before anything is created, so a drawing without a folder does not end up with a
    // surface that can have no point file.
    if (!pipeDocument || FAILED(pipeDocument->get_Path(&folder)) || folder.Length() == 0)
        return FormatMsg(1540, L"\nSurface %s not made: the drawing was never saved, its point file has no folder.",
                         named);
    const CString prefix = PointFilePrefix(folder);
    CComPtr<IAeccTinCreationData> data;
    if (!surfaces ||
        FAILED(CoCreateInstance(vantor::civil::CLSID_AeccTinCreationData, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IAeccTinCreationData), reinterpret_cast<void**>(&data))) ||
        !data)
        return FormatMsg(1541, L"\nSurface %s not made: the host refused it.", named);
    data->put_BaseLayer(CComBSTR(L"0"));
    data->put_Description(CComBSTR(L""));
    // Layer, name and style are optional: a null argument leaves the creation data's own value in
    // place.
    if (layerName)
        data->put_Layer(CComBSTR(layerName));
    if (surfaceName)
        data->put_Name(CComBSTR(surfaceName));
    if (styleName)
        data->put_Style(CComBSTR(styleName));
    CComPtr<IAeccTinSurface> surface;
    // Read back from the surface because the point file and the later messages go by the name the
    // host gave, not the one asked for.
    CComBSTR name;
    if (FAILED(surfaces->AddTinSurface(data, &surface)) || !surface || FAILED(surface->get_Name(&name)))
        return FormatMsg(1541, L"\nSurface %s not made: the host refused it.", named);
    // The host's surface option object has no counterpart in this layer's
    // surfaces, so there is nothing to switch on.
    const CString madeName(name.m_str ? name.m_str : L"");
    const CString path = prefix + FileNamePart(madeName) + L".txt";
    CString reason;
    // A source that names a file never written would leave the surface
    // depending on whatever lies there later.
    if (WritePoints(points, path, &reason) < 0)
        return FormatMsg(1542, L"\nSurface %s without points: point file %s cannot be written (%s).",
                         madeName.GetString(), path.GetString(), reason.GetString());
    CComPtr<IAeccSurfacePointFiles> files;
    // The result of Add is not returned: points that do not arrive show up below as a surface
    // without triangles.
    if (SUCCEEDED(surface->get_PointFiles(&files)) && files)
        files->Add(CComBSTR(path), CComBSTR(kPointFileFormat), VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE);
    CComPtr<IAeccTinSurfaceStatistics> statistics;
    long triangles = 0;
    // Unreadable statistics count as no triangles. Points that all lie on one line also end here,
    // since they cannot form a triangle.
    if (FAILED(surface->get_Statistics(&statistics)) || !statistics ||
        FAILED(statistics->get_NumberOfTriangles(&triangles)))
        triangles = 0;
    if (triangles > 0)
        return CString();
    return FormatMsg(1543, L"\nSurface %s without triangles: its %d points span no area.", madeName.GetString(),
                     points ? points->length() : 0);
}

}  // namespace isybau
