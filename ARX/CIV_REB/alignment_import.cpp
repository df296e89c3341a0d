// CIV_REB040IMPORT and CIV_REB050IMPORT: the axes of a KA40 or DA50 file
// built into alignments.

#include <vector>

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "alignment_construction.h"
#include "alignment_geometry.h"
#include "axis_as_read.h"
#include "axis_departure.h"
#include "axis_lead_in.h"
#include "axis_chain.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "layer_names.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "profile_vertices.h"
#include "reb/alignment_records.h"
#include "reb/axis_geometry.h"
#include "reb040_dlg.h"
#include "reb_app.h"
#include "tangent_polygon.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr int kDrawPi = 0;
constexpr int kDrawFloating = 1;

void StyleNames(IAeccStyles* styles, CStringArray& names)
{
    names.RemoveAll();
    ForEachItem<IAeccStyle>(styles, [&](IAeccStyle* style) {
        names.Add(TextOf(style, &IAeccStyle::get_Name).c_str());
        return true;
    });
}

CString SettingOr(IAeccDrawingSettings* settings, HRESULT (IAeccDrawingSettings::*getter)(BSTR*),
                  const wchar_t* fallback)
{
    const std::wstring value = TextOf(settings, getter);
    return value.empty() ? CString(fallback) : CString(value.c_str());
}

// A name no alignment of the tree has yet ("-(1)" appended while taken),
// recorded in the tree under the chosen site.
CString UniqueName(CString name, const CString& site, SiteArray& sites)
{
    const bool noSite = MeansNoSite(site);
    for (;;) {
        reb::tsite* target = nullptr;
        bool taken = false;
        for (INT_PTR s = 0; s < sites.GetSize(); ++s) {
            reb::tsite* entry = sites[s];
            if (!target && ((noSite && entry->name.IsEmpty()) || (!noSite && entry->name == site)))
                target = entry;
            for (INT_PTR a = 0; a < entry->alignments.GetSize() && !taken; ++a)
                taken = entry->alignments[a]->name == name;
        }
        if (taken) {
            name += L"-(1)";
            continue;
        }
        if (!target) {
            target = new reb::tsite;
            target->name = site;
            sites.Add(target);
        }
        auto* record = new reb::talignment;
        record->name = name;
        target->alignments.Add(record);
        return name;
    }
}

bool HasCompoundSpiral(const reb::thalign& axis)
{
    for (INT_PTR i = 0; i < axis.elements.GetSize(); ++i)
        if (axis.elements[i]->radius2 != 0.0)
            return true;
    return false;
}

// The axis by its code, or by the alignment it became when the file gives
// it none (a file's single axis may have no code).
CString AxisName(const reb::thalign& axis, const CString& alignment)
{
    if (!axis.code.IsEmpty())
        return axis.code;
    CString text;
    text.Format(L"\"%s\"", alignment.GetString());
    return text;
}

bool Selected(const CStringArray& codes, const CString& code)
{
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        if (codes[i] == code)
            return true;
    return false;
}

// The PI construction, kept only where it holds the file's axis: a group the
// tangent polygon cannot carry exactly (a turn of more than 200 gon, spirals
// at an end, a curve that had to shrink) draws the axis with floating
// entities instead, and the command line says why.
BuildStatus DrawByPolygon(const reb040Dlg& dialog, const CString& name, const CString& named,
                          const reb::thalign& axis)
{
    if (axis.elements.IsEmpty()) {
        acutPrintf(L"\nAxis %s has no element (only one main point): no alignment was made.\n",
                   named.GetString());
        return BuildStatus::kBuilt;
    }
    reb::VertexArray polygon;
    std::vector<CString> notes;
    BuildStatus status = BuildStatus::kNotCreated;
    // A vertex that cannot be placed would pull the alignment to the origin.
    const bool placed = BuildTangentPolygon(axis.elements, polygon) > 1;
    if (placed)
        status = CreateAlignmentFromPolygon(dialog.m_site, name, dialog.m_style, dialog.m_labelSet, axis.station,
                                            polygon, dialog.m_layer, nullptr, nullptr, &notes);
    reb::DeleteRecords(polygon);
    if (placed && status == BuildStatus::kNotCreated)
        return status;
    CComPtr<IAeccAlignment> alignment;
    CString departure;
    if (placed) {
        alignment.Attach(FindAlignment(dialog.m_site, name));
        reb::ElementArray drawn;
        double drawnStation = 0.0;
        if (readAlignmentGeometry(dialog.m_site, name, &drawnStation, drawn) >= 0)
            departure = AxisDeparture(axis.elements, axis.station, drawn, drawnStation);
        else
            departure = L"a spiral of the drawing cannot be read back";
        reb::DeleteRecords(drawn);
        if (departure.IsEmpty()) {
            // Marked as drawn by the import, so a first element of the axis
            // is never taken for a lead-in.
            if (alignment)
                MarkLeadIn(alignment, 0);
            for (const CString& note : notes)
                acutPrintf(L"%s", note.GetString());
            // The alignment holds the axis: nothing is missing, whatever
            // the construction met on its way there.
            return BuildStatus::kBuilt;
        }
    } else {
        departure = L"its tangent polygon has parallel tangents";
    }
    acutPrintf(L"\nAxis %s: the PI form cannot hold it (%s); it is drawn with floating entities "
               L"instead.\n",
               named.GetString(), departure.GetString());
    if (!alignment)
        return CreateAlignmentFromAxis(dialog.m_site, name, dialog.m_style, dialog.m_labelSet, axis.station,
                                       axis.elements, dialog.m_layer);
    return DrawAxisEntities(alignment, name, axis.station, axis.elements);
}

// The file's records go with the alignment that holds the whole axis, with
// the geometry it holds now, for an export that finds it unchanged.
void KeepRecords(const CString& site, const CString& name, int kind, reb::thalign& axis)
{
    // DA50 has no end record: its end point is where the axis was laid out to.
    if (kind == 1 && !axis.asRead.empty() && !axis.elements.IsEmpty()) {
        const reb::taxel& last = *axis.elements[axis.elements.GetSize() - 1];
        reb::MainPointRecord& end = axis.asRead.back();
        end.bearing = reb::BearingFromDirection(last.endDirection);
        end.east = last.endX;
        end.north = last.endY;
    }
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(site, name));
    if (!alignment)
        return;
    reb::ElementArray drawn;
    double station = 0.0;
    if (readAlignmentGeometry(site, name, &station, drawn) > 0)
        KeepAxisAsRead(alignment, axis, station, drawn);
    reb::DeleteRecords(drawn);
}

void ImportAxes(int kind, reb040Dlg& dialog, SiteArray& sites)
{
    reb::AxisArray axes;
    const int read = kind == 0 ? reb::ReadKA40(dialog.m_file, axes)
                               : reb::ReadDA50Elements(dialog.m_file, axes);
    if (read <= 0) {
        ShowReaderError(read, dialog.m_file);
    } else {
        const bool single = axes.GetSize() == 1;
        for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
            reb::thalign& axis = *axes[i];
            if (!single && !Selected(dialog.m_selectedAxes, axis.code))
                continue;
            const CString name = UniqueName(single ? dialog.m_alignment : axis.code, dialog.m_site, sites);
            if (dialog.m_drawMode == kDrawPi && HasCompoundSpiral(axis)) {
                AfxMessageBox(GetMessageText(106), MB_OK | MB_ICONEXCLAMATION);
                dialog.m_drawMode = kDrawFloating;
            }
            const CString named = AxisName(axis, name);
            LayAxisByBearings(axis.elements, named, axis.station);
            BuildStatus status = BuildStatus::kBuilt;
            if (dialog.m_drawMode == kDrawFloating) {
                status = CreateAlignmentFromAxis(dialog.m_site, name, dialog.m_style, dialog.m_labelSet,
                                                 axis.station, axis.elements, dialog.m_layer);
            } else {
                status = DrawByPolygon(dialog, name, named, axis);
            }
            if (status == BuildStatus::kBuilt)
                KeepRecords(dialog.m_site, name, kind, axis);
            if (status == BuildStatus::kNotCreated)
                acutPrintf(L"\nAxis %s was not imported.\n", named.GetString());
            else if (status == BuildStatus::kPartial)
                acutPrintf(L"\nAxis %s was imported in part.\n", named.GetString());
        }
    }
    reb::DeleteAxes(axes);
}

}  // namespace

void importRebAlignment(int kind)
{
    CStringArray styles, labelSets, layers;
    CString layer = L"C-Achse";
    CollectLayerNames(&layers);
    AcApDocument* document = acDocManager->curDocument();
    if (!document)
        return;
    acDocManager->lockDocument(document, AcAp::kWrite);
    SiteArray sites;
    if (ConnectCivil()) {
        IAeccDatabase* db = CivilDatabase();
        CComPtr<IAeccStyles> collection;
        if (SUCCEEDED(db->get_AlignmentStyles(&collection)))
            StyleNames(collection, styles);
        collection.Release();
        if (SUCCEEDED(db->get_AlignmentLabelStyleSets(&collection)))
            StyleNames(collection, labelSets);
        CComPtr<IAeccDrawingSettings> settings;
        db->get_Settings(&settings);
        const CString style = SettingOr(settings, &IAeccDrawingSettings::get_AlignmentStyle, L"Standard");
        const CString labelSet = SettingOr(settings, &IAeccDrawingSettings::get_AlignmentLabelSet, L"Standard");
        layer = SettingOr(settings, &IAeccDrawingSettings::get_AlignmentLayer, layer);
        CollectSiteTree(sites);
        {
            PluginResourceScope resources;
            reb040Dlg dialog(kind, &sites, L"", L"", styles, style, labelSets, labelSet, layers, layer,
                             MainWindow());
            if (dialog.DoModal() == IDOK)
                ImportAxes(kind, dialog, sites);
        }
        ReleaseCivil();
    }
    acDocManager->unlockDocument(document);
    FreeSiteTree(sites);
}

}  // namespace civreb
