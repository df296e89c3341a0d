#include "pipe_network_session.h"

#include "reb/replacing_file.h"

#include "acad/acutads.h"
#include "win/combase.h"
#include "win/stdio.h"

#include <cstring>

namespace isybau {

namespace {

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
    if (points)
        for (int i = 0; i < points->length(); ++i) {
            const AcGePoint3d& p = (*points)[i];
            vantor::win::fwprintf(file.Stream(), L"%d %f %f %f\r\n", i + 1, p.x, p.y, p.z);
            ++lines;
        }
    return file.Commit() ? lines : failed();
}

}  // namespace

int WritePointFile(const AcGePoint3dArray* points, const wchar_t* path)
{
    if (!points)
        return 0;
    const int lines = WritePoints(points, path);
    return lines < 0 ? 0 : lines;
}

CString PointFilePrefix(const wchar_t* folder)
{
    CString prefix(folder);
    if (prefix.IsEmpty() || prefix[prefix.GetLength() - 1] != L'\\')
        prefix += L'\\';
    return prefix + L"_";
}

CString FileNameOfSurface(const wchar_t* name)
{
    CString file(name);
    for (int i = 0; i < file.GetLength(); ++i) {
        const wchar_t c = file[i];
        if (c < 32 || std::wcschr(L"\\/:*?\"<>|", c))
            file.SetAt(i, L'_');
    }
    return file;
}

void CivilSession::CreateSurfaceFromPoints(const wchar_t* surfaceName, const wchar_t* layerName,
                                           const wchar_t* styleName, const AcGePoint3dArray* points)
{
    CComBSTR folder;
    if (!pipeDocument || FAILED(pipeDocument->get_Path(&folder)) || folder.Length() == 0)
        return;
    const CString prefix = PointFilePrefix(folder);
    if (!surfaces)
        return;
    CComPtr<IAeccTinCreationData> data;
    if (FAILED(CoCreateInstance(vantor::civil::CLSID_AeccTinCreationData, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IAeccTinCreationData), reinterpret_cast<void**>(&data))) ||
        !data)
        return;
    data->put_BaseLayer(CComBSTR(L"0"));
    data->put_Description(CComBSTR(L""));
    if (layerName)
        data->put_Layer(CComBSTR(layerName));
    if (surfaceName)
        data->put_Name(CComBSTR(surfaceName));
    if (styleName)
        data->put_Style(CComBSTR(styleName));
    CComPtr<IAeccTinSurface> surface;
    if (FAILED(surfaces->AddTinSurface(data, &surface)) || !surface)
        return;
    // The host's surface option object has no counterpart in this layer's
    // surfaces, so there is nothing to switch on.
    CComBSTR name;
    if (FAILED(surface->get_Name(&name)))
        return;
    const CString path = prefix + FileNameOfSurface(name.m_str ? name.m_str : L"") + L".txt";
    CString reason;
    if (WritePoints(points, path, &reason) < 0) {
        // A source that names a file never written would leave the surface
        // depending on whatever lies there later.
        acutPrintf(L"\nPoint file %s could not be written (%s).\n", static_cast<const wchar_t*>(path),
                   reason.GetString());
        return;
    }
    CComPtr<IAeccSurfacePointFiles> files;
    if (SUCCEEDED(surface->get_PointFiles(&files)) && files)
        files->Add(CComBSTR(path), CComBSTR(kPointFileFormat), VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE);
}

}  // namespace isybau
