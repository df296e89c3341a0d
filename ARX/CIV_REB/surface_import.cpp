// CIV_REB045IMPORT: REB points, triangles and breaklines into COGO points,
// a point group, one TIN surface per chosen horizon, or breaklines alone.

#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "bounded_notes.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "layer_names.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "point_placement.h"
#include "reb/point_name_index.h"
#include "reb/surface_records.h"
#include "reb045_dlg.h"
#include "reb_app.h"
#include "surface_builder.h"
#include "surface_readers.h"
#include "win/files.h"
#include "win/stdio.h"
#include "working_folder.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr const wchar_t* kPointLayer = L"C-Punkte";
constexpr const wchar_t* kSurfaceLayer = L"C-DGM";
constexpr const wchar_t* kBreaklineLayer = L"0";

template <class Collection, class Item>
void NamesOf(Collection* collection, CStringArray& names)
{
    names.RemoveAll();
    ForEachItem<Item>(collection, [&](Item* item) {
        names.Add(TextOf(item, &Item::get_Name).c_str());
        return true;
    });
}

CString SettingOr(IAeccDrawingSettings* settings, HRESULT (IAeccDrawingSettings::*getter)(BSTR*),
                  const wchar_t* fallback)
{
    const std::wstring value = TextOf(settings, getter);
    return value.empty() ? CString(fallback) : CString(value.c_str());
}

bool InList(const SurfaceArray& surfaces, const CString& name)
{
    for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
        if (surfaces[i]->name == name)
            return true;
    return false;
}

// The temporary files of a surface: beside the DA58 file when a file can be
// made there, else in the system's temporary folder.
CString TemporaryBasePath(const CString& trianglePath, const CString& surfaceName)
{
    CString folder, base;
    ChooseWorkingFolder(trianglePath, folder, base);
    return WorkFileBase(folder, L"DA45", base, surfaceName);
}

// What the import reads, kept compactly: millions of points and triangles.
struct ImportData {
    reb::CompactPoints points;
    reb::CompactTriangles triangles;
    reb::BreaklineArray breaklines;
    ~ImportData() { reb::DeleteRecords(breaklines); }
};

// Every chosen horizon's file is written first (with its breaklines'
// vertices) and what was read given back before the civil layer reads the
// files: nothing after needs it, and millions of points and triangles
// would otherwise be held twice, as read and as the surface.
void BuildSurfaces(const reb045Dlg& dialog, const SurfaceArray& surfaces, ImportData& data)
{
    struct Written {
        CString name;
        SurfaceFile file;
    };
    std::vector<Written> written;
    for (INT_PTR c = 0; c < dialog.m_selectedCodes.GetSize(); ++c) {
        const CString& code = dialog.m_selectedCodes[c];
        CString name = code;
        while (InList(surfaces, name))
            name += L"-(1)";
        SurfaceFile file;
        if (WriteSurfaceFile(name, code, TemporaryBasePath(dialog.m_fileDA58, name), data.points,
                             data.triangles, data.breaklines, dialog.m_surfaceLayer, file))
            written.push_back({name, std::move(file)});
    }
    data.points.clear();
    data.triangles = reb::CompactTriangles();
    reb::DeleteRecords(data.breaklines);
    for (const Written& w : written)
        BuildSurfaceFromFile(w.file, w.name, dialog.m_surfaceStyle, nullptr, dialog.m_surfaceLayer,
                             dialog.m_breaklineLayer, dialog.m_surfaceLayer);
}

// Later points of a number already read are named and not made: references
// of triangles and breaklines go to the first one.
std::vector<bool> RepeatedPoints(const reb::CompactPoints& points, const std::vector<int>& lines,
                                 const CString& path)
{
    std::vector<bool> repeated(points.size(), false);
    const reb::PointNameIndex& index = points.Names();
    BoundedNotes notes;
    for (const int later : index.Repeats()) {
        const size_t i = static_cast<size_t>(later);
        const std::wstring name(points.Name(i));
        repeated[i] = true;
        if (notes.Wanted())
            acutPrintf(L"\nPoint %s in line %d of %s repeats the one in line %d; only the first is "
                   L"made.\n",
                   name.c_str(), lines[i], static_cast<const wchar_t*>(path),
                   lines[static_cast<size_t>(index.Find(name))]);
    }
    return repeated;
}

// Every file is read before anything is made, so a file that cannot be
// taken leaves the drawing as it was.
void Import(reb045Dlg& dialog, const SurfaceArray& surfaces)
{
    ImportData data;
    std::vector<int> lines;
    // The files as the dialog read them, unless they changed since.
    const int points = dialog.m_reads.ImportPoints(dialog.m_fileDA45, data.points, lines);
    if (points <= 0)
        return ShowReaderError(points, dialog.m_fileDA45);
    const bool combined =
        dialog.m_fileDA49 == dialog.m_fileDA45 && dialog.m_fileDA49 == dialog.m_fileDA58;
    if (!dialog.m_fileDA49.IsEmpty()) {
        // A breakline file named apart that holds none is the wrong file:
        // the surfaces would come out without the edges the user meant.
        const int breaklines =
            dialog.m_reads.ImportBreaklines(dialog.m_fileDA49, data.points, data.breaklines);
        if (breaklines < 0 || (breaklines == 0 && !combined))
            return ShowReaderError(breaklines, dialog.m_fileDA49);
    }
    const bool surfacesWanted = (dialog.m_importFlags & kImportSurfaces) != 0;
    if (surfacesWanted) {
        const int triangles =
            dialog.m_reads.ImportTriangles(dialog.m_fileDA58, data.points, data.triangles);
        if (triangles <= 0)
            return ShowReaderError(triangles, dialog.m_fileDA58);
    }
    const std::vector<bool> repeated = RepeatedPoints(data.points, lines, dialog.m_fileDA45);
    std::vector<int>().swap(lines);
    if (dialog.m_importFlags & kImportPointGroup)
        CreatePointsAndGroup(dialog.m_pointGroupName, dialog.m_pointLabelStyle,
                             dialog.m_pointStyle, data.points, dialog.m_pointLayer, &repeated);
    if (surfacesWanted) {
        BuildSurfaces(dialog, surfaces, data);
    } else if (dialog.m_importFlags & kImportBreaklines) {
        for (INT_PTR c = 0; c < dialog.m_selectedCodes.GetSize(); ++c)
            DrawBreaklines(dialog.m_selectedCodes[c], data.points, data.breaklines,
                           dialog.m_breaklineLayer);
    }
}

}  // namespace

}  // namespace civreb

using namespace civreb;

void kelua_civ_reb045import()
{
    AcApDocument* document = acDocManager->curDocument();
    if (!document)
        return;
    acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true);
    SurfaceArray surfaces;
    reb::PointGroupArray groups;
    if (ConnectCivil()) {
        IAeccDatabase* db = CivilDatabase();
        CStringArray pointStyles, labelStyles, surfaceStyles, layers;
        CComPtr<IAeccStyles> styles;
        if (SUCCEEDED(db->get_PointStyles(&styles)))
            NamesOf<IAeccStyles, IAeccStyle>(styles, pointStyles);
        styles.Release();
        if (SUCCEEDED(db->get_PointLabelStyles(&styles)))
            NamesOf<IAeccStyles, IAeccStyle>(styles, labelStyles);
        CComPtr<IAeccSurfaceStyles> surfaceStyleObjects;
        if (SUCCEEDED(db->get_SurfaceStyles(&surfaceStyleObjects)))
            NamesOf<IAeccSurfaceStyles, IAeccSurfaceStyle>(surfaceStyleObjects, surfaceStyles);
        CollectLayerNames(&layers);
        CComPtr<IAeccDrawingSettings> settings;
        db->get_Settings(&settings);
        const CString pointStyle = SettingOr(settings, &IAeccDrawingSettings::get_PointStyle, L"Standard");
        const CString labelStyle =
            SettingOr(settings, &IAeccDrawingSettings::get_PointLabelStyle, L"Standard");
        const CString surfaceStyle =
            SettingOr(settings, &IAeccDrawingSettings::get_SurfaceStyle, L"Standard");
        const CString pointLayer = SettingOr(settings, &IAeccDrawingSettings::get_PointLayer, kPointLayer);
        const CString surfaceLayer =
            SettingOr(settings, &IAeccDrawingSettings::get_SurfaceLayer, kSurfaceLayer);
        settings.Release();
        CollectSurfaces(surfaces);
        CollectPointGroups(groups);
        {
            PluginResourceScope resources;
            reb045Dlg dialog(&groups, L"", &surfaces, pointStyles, pointStyle, labelStyles,
                             labelStyle, surfaceStyles, surfaceStyle, layers, pointLayer,
                             surfaceLayer, kBreaklineLayer, MainWindow());
            if (dialog.DoModal() == IDOK)
                Import(dialog, surfaces);
            ReleaseCivil();
        }
    }
    acDocManager->unlockDocument(document);
    reb::DeleteRecords(groups);
    reb::DeleteRecords(surfaces);
}
