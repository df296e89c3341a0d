/*
 * Builds two temporary surfaces from horizon data, lets Civil compute the volume surface between
 * them and reads back cut, fill and shared area. RunPrismSurfaces drives the steps in a fixed
 * order: shift the elevations, pick free names, create both surfaces, create and evaluate the
 * volume surface, then remove all three and their work files. The steps share no objects, just the
 * two names, from which the volume surface's name is derived, and each looks its surfaces up again
 * in the drawing. A failed creation therefore shows up as a surface that evaluation cannot find.
 */
#include "prism_surfaces.h"

#include "civil_connection.h"
#include "prism_geometry.h"
#include "prism_zero_line.h"
#include "message_table.h"
#include "surface_builder.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/files.h"
#include "win/ui.h"

namespace civreb {

namespace {

// Null when there is no Civil database or the collection cannot be had; callers test for it or
// pass it on to FindSurface, which accepts null.
CComPtr<IAeccSurfaces> Surfaces()
{
    CComPtr<IAeccSurfaces> surfaces;
    IAeccDatabase* database = CivilDatabase();
    if (!database || FAILED(database->get_Surfaces(&surfaces)))
        return nullptr;
    return surfaces;
}

// The name goes in as a string variant, so Item looks up by name and not by position. Null stands
// for both a missing surface and a missing collection.
CComPtr<IAeccSurface> FindSurface(IAeccSurfaces* surfaces, const CString& name)
{
    CComPtr<IAeccSurface> found;
    CComVariant index(static_cast<const wchar_t*>(name));
    if (!surfaces || FAILED(surfaces->Item(index, &found)))
        return nullptr;
    return found;
}

// Creation, evaluation, removal and the search for free names all derive the name here and so
// agree on it: "AA" and "BB" give "AA_BB".
CString VolumeName(const CString& baseName, const CString& comparisonName)
{
    return baseName + L"_" + comparisonName;
}

// A temporary surface's file goes with it; while the surface stays in the
// drawing it may still refer to the file.
void RemoveWorkFile(const CString& surfaceName, const CString& file)
{
    if (!file.IsEmpty() && !FindSurface(Surfaces(), surfaceName))
        _wremove(file);
}

void RaiseElevations(reb::RebSurfaceData& data, double by)
{
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i)
        data.points[i]->z += by;
}

}  // namespace

void FreeTemporaryNames(CString& baseName, CString& comparisonName)
{
    CComPtr<IAeccSurfaces> surfaces = Surfaces();
    // Both names take the same number even if just one was in use. With a "BB" in the drawing the
    // first round fails, and the second tries "AA1", "BB1" and "AA1_BB1".
    for (int n = 0;; ++n) {
        baseName = L"AA";
        comparisonName = L"BB";
        if (n > 0) {
            baseName.AppendFormat(L"%d", n);
            comparisonName.AppendFormat(L"%d", n);
        }
        if (!FindSurface(surfaces, baseName) && !FindSurface(surfaces, comparisonName) &&
            !FindSurface(surfaces, VolumeName(baseName, comparisonName)))
            return;
    }
}

int CreateVolumeSurface(const CString& baseName, const CString& comparisonName)
{
    CComPtr<IAeccSurfaces> surfaces = Surfaces();
    if (!surfaces)
        return 0;
    CComPtr<IAeccSurfaceStyles> styles;
    // CivilDatabase() can be used without a test here, since Surfaces() has just obtained its
    // collection from it.
    if (FAILED(CivilDatabase()->get_SurfaceStyles(&styles)) || !styles) {
        AfxMessageBox(GetMessageText(32), MB_OK);
        return -1;
    }
    const CString preferred = GetMessageText(31);
    CString styleName;
    bool preferredFound = false;
    long count = 0;
    styles->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSurfaceStyle> style;
        CComVariant index;
        // An integer variant makes Item select by position.
        index.vt = VT_INT;
        index.intVal = static_cast<int>(i);
        if (FAILED(styles->Item(index, &style)) || !style)
            continue;
        CComBSTR name;
        style->get_Name(&name);
        const CString text(name ? static_cast<const wchar_t*>(name) : L"");
        // The first style is the fallback, replaced when the preferred name turns up later in the
        // list. With styles "A" and "B", a preferred "B" gives "B", and a preferred "C" gives "A".
        if (i == 0 && !preferredFound)
            styleName = text;
        if (!preferred.IsEmpty() && text == preferred) {
            styleName = text;
            preferredFound = true;
        }
    }
    CComPtr<IAeccTinVolumeCreationData> data;
    if (FAILED(data.CoCreateInstance(vantor::civil::CLSID_AeccTinVolumeCreationData, nullptr,
                                     CLSCTX_INPROC_SERVER)) ||
        !data)
        return 0;
    CComPtr<IAeccSurface> base = FindSurface(surfaces, baseName);
    CComPtr<IAeccSurface> comparison = FindSurface(surfaces, comparisonName);
    data->put_BaseSurface(base);
    data->put_ComparisonSurface(comparison);
    data->put_BaseLayer(CComBSTR(L"0"));
    const CString description = GetMessageText(19) + baseName + GetMessageText(20) + comparisonName;
    data->put_Description(CComBSTR(static_cast<const wchar_t*>(description)));
    data->put_Layer(CComBSTR(L"0"));
    data->put_Name(CComBSTR(static_cast<const wchar_t*>(VolumeName(baseName, comparisonName))));
    data->put_Style(CComBSTR(static_cast<const wchar_t*>(styleName)));
    if (!base || !comparison)
        return 0;  // a volume surface needs both sides
    CComPtr<IAeccTinVolumeSurface> added;
    // The outcome of adding is not returned; the caller learns it from EvaluateVolumeSurface,
    // which looks for the new surface by name.
    surfaces->AddTinVolumeSurface(data, &added);
    return 0;
}

bool EvaluateVolumeSurface(const CString& zeroLineLayer, int drawZeroLine, const CString& baseName,
                           const CString& comparisonName, double* results)
{
    // results must have room for three values and is left untouched when the surface or its
    // statistics cannot be had.
    CComPtr<IAeccSurface> item = FindSurface(Surfaces(), VolumeName(baseName, comparisonName));
    CComPtr<IAeccTinVolumeSurface> volume;
    if (!item || FAILED(item->QueryInterface(__uuidof(IAeccTinVolumeSurface),
                                             reinterpret_cast<void**>(&volume))) ||
        !volume)
        return false;
    CComPtr<IAeccTinVolumeSurfaceStatistics> statistics;
    if (FAILED(volume->get_Statistics(&statistics)) || !statistics)
        return false;
    statistics->get_CutVolume(&results[0]);
    statistics->get_FillVolume(&results[1]);
    statistics->get_Area2D(&results[2]);
    // The zero line is taken from the volume surface itself, so it has to be drawn before
    // RemoveTemporarySurfaces runs.
    if (drawZeroLine)
        DrawZeroLine(zeroLineLayer, volume);
    return true;
}

bool RemoveTemporarySurfaces(const CString& baseName, const CString& comparisonName)
{
    CComPtr<IAeccSurfaces> surfaces = Surfaces();
    if (!surfaces)
        return false;
    for (const CString& name : {baseName, comparisonName, VolumeName(baseName, comparisonName)}) {
        // Names not found are passed over, so this also cleans up after a run in which some of the
        // three surfaces were never made.
        if (FindSurface(surfaces, name))
            surfaces->Remove(CComVariant(static_cast<const wchar_t*>(name)));
    }
    return true;
}

bool RunPrismSurfaces(PrismSurfaceJob& job)
{
    // The system's temporary folder, also when TEMP is not set.
    wchar_t folder[2048] = L"";
    const CString basePath =
        CString(GetTempPath(2048, folder) > 0 ? folder : L"") + L"tinsurface.xml";

    // A side without points becomes a plane: the other side is raised by its own offset, then
    // copied with the plane's elevation in place of its heights. With comparison points at 100, an
    // offset of 0.5 and a base elevation of 110, the comparison lies at 100.5 and the base at 110.
    // Both then cover the same ground in plan.
    if (job.baseData.points.GetSize() == 0) {
        RaiseElevations(job.comparisonData, job.comparisonElevation);
        CopySurfaceData(job.comparisonData, job.baseData, job.baseElevation);
    } else if (job.comparisonData.points.GetSize() == 0) {
        RaiseElevations(job.baseData, job.baseElevation);
        CopySurfaceData(job.baseData, job.comparisonData, job.comparisonElevation);
    } else {
        RaiseElevations(job.baseData, job.baseElevation);
        RaiseElevations(job.comparisonData, job.comparisonElevation);
    }

    job.cutVolume = 0.0;
    job.fillVolume = 0.0;
    job.sharedArea = 0.0;
    // Names no surface of the drawing has, so a user's surface is neither
    // taken as input nor removed at the end.
    CString baseName, comparisonName;
    FreeTemporaryNames(baseName, comparisonName);
    CString baseFile, comparisonFile;
    // Each copy goes as soon as its surface is made: the volume surface, the
    // largest step, is computed without them.
    CreateSurfaceFromFile(baseName, L"Standard", job.baseHorizon, basePath, &job.baseData, nullptr,
                          nullptr, nullptr, nullptr, &baseFile);
    ClearSurfaceData(job.baseData);
    CreateSurfaceFromFile(comparisonName, L"Standard", job.comparisonHorizon, basePath,
                          &job.comparisonData, nullptr, nullptr, nullptr, nullptr, &comparisonFile);
    ClearSurfaceData(job.comparisonData);
    CreateVolumeSurface(baseName, comparisonName);
    double results[3] = {0.0, 0.0, 0.0};
    const bool evaluated = EvaluateVolumeSurface(job.zeroLineLayer, job.drawZeroLine, baseName,
                                                 comparisonName, results);
    // The job's zeros from above stay in place unless the evaluation succeeded.
    if (evaluated) {
        job.cutVolume = results[0];
        job.fillVolume = results[1];
        job.sharedArea = results[2];
    }
    // Surfaces go before their files, because RemoveWorkFile keeps a file as long as its surface
    // is still found in the drawing.
    RemoveTemporarySurfaces(baseName, comparisonName);
    RemoveWorkFile(baseName, baseFile);
    RemoveWorkFile(comparisonName, comparisonFile);
    return evaluated;
}

}  // namespace civreb
