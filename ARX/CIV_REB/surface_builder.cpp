/*
 * Builds a TIN surface by writing one horizon to a temporary file and having the civil application
 * read it. WriteSurfaceFile, in two overloads that share WriteHorizonFile, picks the horizon,
 * gathers its breaklines and writes LandXML or, without triangles, a point file.
 * BuildSurfaceFromFile then creates the surface and adds breaklines and boundary as 3D polylines.
 * SurfaceFile carries everything between the steps, so the records may be freed after the first.
 * CreateSurfaceFromFile runs both in a row.
 */
#include "surface_builder.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "acad/acedads.h"
#include "civil/aecc_ids.h"
#include "civil_connection.h"
#include "drawing_entities.h"
#include "drawing_helpers.h"
#include "file_messages.h"
#include "message_table.h"
#include "surface_files.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/ui.h"

namespace civreb {

namespace {

// Gives the file writers a plain function to call, so they need not know the status bar.
void ShowProgress(int position) { acedSetStatusBarProgressMeterPos(position); }

bool SurfaceExists(IAeccDatabase* database, const CString& name)
{
    CComPtr<IAeccSurfaces> surfaces;
    if (!database || FAILED(database->get_Surfaces(&surfaces)) || !surfaces)
        return false;
    // The collection is asked by name instead of by position; a failed lookup counts as absent.
    // False is also the answer when the collection cannot be reached.
    CComVariant index(static_cast<const wchar_t*>(name));
    CComPtr<IAeccSurface> found;
    return SUCCEEDED(surfaces->Item(index, &found)) && found;
}

// Gives a new reference that the caller releases, or null for a null id, a missing database or a
// failed conversion.
IDispatch* AutomationObject(IAeccDatabase* database, AcDbObjectId id)
{
    IDispatch* object = nullptr;
    if (database && !id.isNull() && FAILED(database->ObjectIdToObject(id.asOldId(), &object)))
        object = nullptr;
    return object;
}

// The point-file path: a new surface that triangulates the file's points.
CComPtr<IAeccTinSurface> SurfaceFromPointFile(IAeccDatabase* database, const CString& path,
                                              const CString& name, const CString& style,
                                              const wchar_t* surfaceLayer)
{
    CComPtr<IAeccTinSurface> surface;
    CComPtr<IAeccTinCreationData> data;
    if (FAILED(data.CoCreateInstance(vantor::civil::CLSID_AeccTinCreationData, nullptr,
                                     CLSCTX_INPROC_SERVER)) ||
        !data)
        return surface;
    const CComBSTR layer(surfaceLayer ? surfaceLayer : L"0");
    // Name, layers and style travel in the creation data, so they must be filled in before
    // AddTinSurface takes it.
    data->put_BaseLayer(layer);
    data->put_Description(CComBSTR(L""));
    data->put_Layer(layer);
    data->put_Name(CComBSTR(static_cast<const wchar_t*>(name)));
    data->put_Style(CComBSTR(static_cast<const wchar_t*>(style)));
    CComPtr<IAeccSurfaces> surfaces;
    if (FAILED(database->get_Surfaces(&surfaces)) || !surfaces ||
        FAILED(surfaces->AddTinSurface(data, &surface)))
        return nullptr;
    surface->put_DefinitionOption(7, VARIANT_TRUE);
    // The points are not copied by this code: the file is attached to the surface's definition by
    // its path.
    CComPtr<IAeccSurfacePointFiles> files;
    if (SUCCEEDED(surface->get_PointFiles(&files)) && files)
        files->Add(CComBSTR(static_cast<const wchar_t*>(path)), CComBSTR(kPointFileFormat),
                   VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE);
    return surface;
}

CComPtr<IAeccTinSurface> SurfaceFromLandXml(IAeccDatabase* database, const CString& path)
{
    CComPtr<IAeccTinSurface> surface;
    CComPtr<IAeccSurfaces> surfaces;
    // The import takes only the path; the surface name was written into the file by
    // WriteHorizonFile, and style and layer are set afterwards by BuildSurfaceFromFile.
    if (SUCCEEDED(database->get_Surfaces(&surfaces)) && surfaces)
        surfaces->ImportXML(CComBSTR(static_cast<const wchar_t*>(path)), &surface);
    return surface;
}

// The breaklines of the horizon as their vertices, taken while the records
// are there; a line of fewer than two points is left out, yet still makes
// its layer.
template <class Points>
void GatherBreaklines(const Points& points, const reb::BreaklineArray& breaklines,
                      const CString& code, SurfaceFile& file)
{
    for (INT_PTR b = 0; b < breaklines.GetSize(); ++b) {
        const reb::tbreakline& line = *breaklines[b];
        if (line.code != code)
            continue;
        // Set before the length test: a horizon whose only line has one point gets the flag but no
        // vertices, so AddBreaklines makes the layer and draws nothing.
        file.anyBreakline = true;
        if (line.points.GetSize() < 2)
            continue;
        file.breaklines.push_back(BreaklineVertices(points, line));
    }
}

void AddBreaklines(IAeccDatabase* database, IAeccTinSurface* surface, const SurfaceFile& file,
                   const wchar_t* breaklineLayer)
{
    if (!file.anyBreakline)
        return;
    // The layer must be there before the polylines are created on it.
    if (breaklineLayer)
        EnsureLayer(breaklineLayer, kNewLayerColor);
    // Holds one reference for each object, released at the end. A polyline without an automation
    // object is left out, so the array is sized from this list and not from file.breaklines.
    std::vector<IDispatch*> objects;
    for (const AcGePoint3dArray& vertices : file.breaklines) {
        const AcDbObjectId id = Create3dPolyline(&vertices, breaklineLayer ? breaklineLayer : L"0");
        if (IDispatch* object = AutomationObject(database, id))
            objects.push_back(object);
    }
    if (objects.empty())
        return;
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(objects.size()));
    // Putting an IDispatch into a SAFEARRAY adds a reference of its own, so the array and the list
    // each have theirs to give back.
    for (LONG i = 0; i < static_cast<LONG>(objects.size()); ++i)
        SafeArrayPutElement(array, &i, objects[static_cast<size_t>(i)]);
    VARIANT entities;
    VariantInit(&entities);
    entities.vt = VT_ARRAY | VT_DISPATCH;
    entities.parray = array;
    CComPtr<IAeccSurfaceBreaklines> breaklines;
    if (SUCCEEDED(surface->get_Breaklines(&breaklines)) && breaklines) {
        CComPtr<IAeccSurfaceBreakline> added;
        breaklines->AddStandardBreakline(entities, CComBSTR(L"1"), 0.1, &added);
    }
    // Frees the array and its references; the loop below then releases those of the list.
    VariantClear(&entities);
    for (IDispatch* object : objects)
        object->Release();
}

void AddBoundary(IAeccTinSurface* surface, const CString& name,
                 const AcGePoint3dArray& outline, const wchar_t* boundaryLayer)
{
    if (boundaryLayer)
        EnsureLayer(boundaryLayer, kNewLayerColor);
    // The polyline is drawn first because the boundary is defined by an entity of the drawing, not
    // by coordinates. It is created even if the boundary cannot be added afterwards.
    const AcDbObjectId id = Create3dPolyline(&outline, boundaryLayer ? boundaryLayer : L"0");
    CComPtr<IDispatch> object;
    if (IAeccDocument* document = CivilDocument())
        document->ObjectIdToObject(id.asOldId(), &object);
    surface->put_DefinitionOption(6, VARIANT_TRUE);
    CComPtr<IAeccSurfaceBoundaries> boundaries;
    // The boundary gets the name of the surface itself. A failed conversion leaves object null and
    // skips the call.
    if (object && SUCCEEDED(surface->get_Boundaries(&boundaries)) && boundaries)
        boundaries->Add(object, CComBSTR(static_cast<const wchar_t*>(name)), 4, VARIANT_TRUE, 1.0);
    SendEntityToBack(id);
}

}  // namespace

namespace {

// select(horizon) fills the horizon; gather(file) takes its breaklines.
template <class Select, class Gather>
bool WriteHorizonFile(const CString& surfaceName, const CString& tempBasePath, bool anyPoint,
                      bool anyTriangle, const wchar_t* surfaceLayer, SurfaceFile& file,
                      Select select, Gather gather)
{
    // Starts from an empty result, so every early return leaves an empty path, which
    // BuildSurfaceFromFile takes as nothing to do.
    file = SurfaceFile();
    IAeccDatabase* database = CivilDatabase();
    if (!anyPoint || !database)
        return false;
    if (surfaceLayer)
        EnsureLayer(surfaceLayer, kNewLayerColor);
    const wchar_t* extension = anyTriangle ? L"xml" : L"txt";
    // A surface of that name is not replaced; the check comes before any file is made, though the
    // layer may already have been added.
    if (SurfaceExists(database, surfaceName))
        return false;
    const CString path = FreeTemporaryName(tempBasePath, extension);
    // An empty path means that no free name was found; this is reported, unlike the silent returns
    // above.
    if (path.IsEmpty()) {
        FailForNoFreeName(tempBasePath, extension, kLastTemporarySuffix);
        return false;
    }

    // The meter runs from 0 to 4: 1 once the horizon is selected, further steps from the writer,
    // then 3 and 4 in BuildSurfaceFromFile, which sets up the meter again.
    acedSetStatusBarProgressMeter(GetMessageText(186), 0, 4);
    acedSetStatusBarProgressMeterPos(0);
    bool written = false;
    {
        // Gone before the surface is built from the file.
        Horizon horizon;
        select(horizon);
        acedSetStatusBarProgressMeterPos(1);
        // Decided by the selected horizon and not by the whole surface. The build step goes by
        // this flag, not by the file extension.
        file.pointFile = horizon.triangles.empty();
        gather(file);
        written = file.pointFile
                      ? WritePointFile(path, horizon, &ShowProgress)
                      : WriteLandXmlFile(path, surfaceName, horizon, file.faces, &ShowProgress);
    }
    if (!written) {
        // Nothing is built from a file that is not complete, and the fragment
        // is of no use to anyone.
        const CString reason(std::strerror(errno));
        // The error text was taken before this call because removing the file can itself change
        // errno.
        _wremove(path);
        acedRestoreStatusBar();
        ShowWriteError(vantor::win::NativePath(static_cast<const wchar_t*>(path)).c_str(), reason);
        // Drops the breaklines and face count already gathered, so a failed write leaves the same
        // empty state as an early return.
        file = SurfaceFile();
        return false;
    }
    acedRestoreStatusBar();
    // Stored only after a complete write, so a path that is not empty stands for a finished file.
    file.path = path;
    return true;
}

}  // namespace

bool WriteSurfaceFile(const CString& surfaceName, const CString& horizonCode,
                      const CString& tempBasePath, const reb::RebSurfaceData* surfaceData,
                      const wchar_t* surfaceLayer, SurfaceFile& file)
{
    // The lambdas dereference surfaceData without a test of their own. That holds because a null
    // pointer or an empty point list makes anyPoint false, and WriteHorizonFile then returns
    // before it calls them.
    return WriteHorizonFile(
        surfaceName, tempBasePath, surfaceData && !surfaceData->points.IsEmpty(),
        surfaceData && !surfaceData->triangles.IsEmpty(), surfaceLayer, file,
        [&](Horizon& horizon) { SelectHorizon(*surfaceData, horizonCode, horizon); },
        [&](SurfaceFile& f) {
            GatherBreaklines(surfaceData->points, surfaceData->breaklines, horizonCode, f);
        });
}

bool WriteSurfaceFile(const CString& surfaceName, const CString& horizonCode,
                      const CString& tempBasePath, const reb::CompactPoints& points,
                      const reb::CompactTriangles& triangles,
                      const reb::BreaklineArray& breaklines, const wchar_t* surfaceLayer,
                      SurfaceFile& file)
{
    // The lambdas hold references to the caller's records but run only inside this call; the file
    // and the copied vertices are all that the build step needs later.
    return WriteHorizonFile(
        surfaceName, tempBasePath, !points.empty(), !triangles.triangles.empty(), surfaceLayer,
        file, [&](Horizon& horizon) { SelectHorizon(points, triangles, horizonCode, horizon); },
        [&](SurfaceFile& f) { GatherBreaklines(points, breaklines, horizonCode, f); });
}

int BuildSurfaceFromFile(const SurfaceFile& file, const CString& surfaceName,
                         const CString& styleName, const AcGePoint3dArray* boundaryPoints, const wchar_t* surfaceLayer,
                         const wchar_t* breaklineLayer, const wchar_t* boundaryLayer)
{
    IAeccDatabase* database = CivilDatabase();
    // Covers a SurfaceFile left empty by a failed write as well as a closed connection.
    if (file.path.IsEmpty() || !database)
        return 0;
    acedSetStatusBarProgressMeter(GetMessageText(186), 0, 4);
    acedSetStatusBarProgressMeterPos(3);
    CComPtr<IAeccTinSurface> surface =
        file.pointFile ? SurfaceFromPointFile(database, file.path, surfaceName, styleName, surfaceLayer)
                       : SurfaceFromLandXml(database, file.path);
    acedSetStatusBarProgressMeterPos(4);
    if (surface) {
        // Set for both kinds of file, since the LandXML import was given no style.
        surface->put_Style(CComBSTR(static_cast<const wchar_t*>(styleName)));
        if (surfaceLayer)
            surface->put_Layer(CComBSTR(surfaceLayer));
        // Only the layer's name is assigned above; the layer itself was made in the write step, so
        // a caller passes the same surfaceLayer to both.
        surface->put_DefinitionOption(1, VARIANT_TRUE);
        AddBreaklines(database, surface, file, breaklineLayer);
        // The boundary is optional: a null or empty outline adds neither polyline nor layer.
        if (boundaryPoints && boundaryPoints->length() > 0)
            AddBoundary(surface, surfaceName, *boundaryPoints, boundaryLayer);
    }
    acedRestoreStatusBar();
    // Points give 0 because the faces are counted only when LandXML is written; a result of 0
    // therefore does not tell a failure from a surface built from points.
    return file.pointFile ? 0 : file.faces;
}

int CreateSurfaceFromFile(const CString& surfaceName, const CString& styleName,
                          CString horizonCode, const CString& tempBasePath,
                          const reb::RebSurfaceData* surfaceData,
                          const AcGePoint3dArray* boundaryPoints, const wchar_t* surfaceLayer,
                          const wchar_t* breaklineLayer, const wchar_t* boundaryLayer, CString* workFile)
{
    // Emptied first, so that the caller finds no old path when the write step fails.
    if (workFile)
        workFile->Empty();
    SurfaceFile file;
    if (!WriteSurfaceFile(surfaceName, horizonCode, tempBasePath, surfaceData, surfaceLayer, file))
        return 0;
    // Handed over before the build, so the caller knows the file to remove whatever the build
    // returns.
    if (workFile)
        *workFile = file.path;
    return BuildSurfaceFromFile(file, surfaceName, styleName, boundaryPoints, surfaceLayer,
                                breaklineLayer, boundaryLayer);
}

}  // namespace civreb
