// CIV_REB021IMPORT: a grade-line file built into a new profile of an
// alignment, shown in an existing or a new profile view.

#include "acad/acdocman.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "layer_names.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "profile_construction.h"
#include "reb/grade_records.h"
#include "reb021_dlg.h"
#include "reb_app.h"

namespace civreb {

using namespace comwalk;

namespace {

// Fallback layer names, used when the drawing settings give no text for the layer.
constexpr const wchar_t* kProfileLayer = L"C-Längsschnittlinie";
constexpr const wchar_t* kProfileViewLayer = L"C-Höhenplan Ausstattung - Bänder";

// Replaces whatever the list held, so it ends with this collection's names alone.
void StyleNames(IAeccStyles* styles, CStringArray& names)
{
    names.RemoveAll();
    ForEachItem<IAeccStyle>(styles, [&](IAeccStyle* style) {
        names.Add(TextOf(style, &IAeccStyle::get_Name).c_str());
        return true;
    });
}

// Reads one text setting through the getter it is handed, so one function serves the three style
// names and both layers. An empty text counts as not set and gives the fallback.
CString SettingOr(IAeccDrawingSettings* settings, HRESULT (IAeccDrawingSettings::*getter)(BSTR*),
                  const wchar_t* fallback)
{
    const std::wstring value = TextOf(settings, getter);
    return value.empty() ? CString(fallback) : CString(value.c_str());
}

// Reads the file, builds the profile from its vertices and frees them. The vertices stay owned
// here throughout; CreateProfileWithView may move the end stations and shorten tangents in them,
// which touches nothing but this local array.
void Import(const reb021Dlg& dialog, const CString& viewLayer)
{
    reb::VertexArray vertices;
    int n = reb::ReadKA21(dialog.m_file, vertices);
    // One vertex makes no grade line; a syntax error keeps its line number.
    if (n > 0 && vertices.GetSize() < 2)
        n = 0;
    // The reader refuses stations that repeat or turn back against the
    // line's direction, which would give infinite grades, at their line.
    if (n <= 0) {
        // Here n is 0 or negative: a file with a single vertex arrives as 0, while a negative
        // result from the reader is passed on unchanged.
        ShowReaderError(n, dialog.m_file);
    } else {
        // The request holds bare pointers into the strings of the dialog and of viewLayer, so both
        // must outlive the call below and stay unchanged during it.
        ProfileRequest request;
        request.site = dialog.m_site;
        request.alignment = dialog.m_alignment;
        request.profileView = dialog.m_profileView;
        request.profile = dialog.m_profile;
        request.profileViewStyle = dialog.m_viewStyle;
        request.bandSet = dialog.m_bandSet;
        request.profileStyle = dialog.m_profileStyle;
        request.profileKind = 1;
        request.profileLayer = dialog.m_layer;
        // Comes from the caller's drawing settings; the profile's own layer is the one chosen in
        // the dialog.
        request.profileViewLayer = viewLayer;
        CreateProfileWithView(request, vertices);
    }
    reb::DeleteRecords(vertices);
}

// Looks the picked id up in the site tree. A profile view fills in site, alignment and view; an
// alignment fills in the first two only. Without a match the dialog keeps its fields.
void TakePick(reb021Dlg& dialog, const SiteArray& sites)
{
    CString className;
    INT64 id = 0;
    if (!PickCivilEntity(127, 129, {L"AECC_PROFILE_VIEW", L"AECC_ALIGNMENT"}, className, id))
        return;
    for (INT_PTR s = 0; s < sites.GetSize(); ++s)
        for (INT_PTR a = 0; a < sites[s]->alignments.GetSize(); ++a) {
            const reb::talignment& alignment = *sites[s]->alignments[a];
            const CString site = sites[s]->name.IsEmpty() ? GetMessageText(9) : sites[s]->name;
            if (className == L"AECC_ALIGNMENT" && alignment.id == id) {
                dialog.m_site = site;
                dialog.m_alignment = alignment.name;
                // A view named earlier may belong to a different alignment, so it does not stay
                // beside the new one.
                dialog.m_profileView.Empty();
            }
            for (INT_PTR v = 0; v < alignment.profileviews.GetSize(); ++v)
                if (className == L"AECC_PROFILE_VIEW" && alignment.profileviews[v]->id == id) {
                    dialog.m_site = site;
                    dialog.m_alignment = alignment.name;
                    dialog.m_profileView = alignment.profileviews[v]->name;
                }
        }
}

}  // namespace

void importRebProfile()
{
    CStringArray viewStyles, bandSets, profileStyles, layers;
    CString profileLayer = kProfileLayer;
    CString viewLayer = kProfileViewLayer;
    CollectLayerNames(&layers);
    AcApDocument* document = acDocManager->curDocument();
    // Leaves before the lock is taken and the tree is collected, so there is nothing to undo.
    if (!document)
        return;
    // Held until the end of the command, so it covers picks and the building of the profile alike;
    // TakePick needs no lock of its own here.
    acDocManager->lockDocument(document, AcAp::kWrite);
    SiteArray sites;
    if (ConnectCivil()) {
        IAeccDatabase* db = CivilDatabase();
        CComPtr<IAeccStyles> styles;
        if (SUCCEEDED(db->get_ProfileViewStyles(&styles)))
            StyleNames(styles, viewStyles);
        // The pointer is used for three collections in turn. It must be empty before its address
        // is passed again, or the reference it holds would be lost.
        styles.Release();
        if (SUCCEEDED(db->get_ProfileViewBandSetStyles(&styles)))
            StyleNames(styles, bandSets);
        styles.Release();
        if (SUCCEEDED(db->get_ProfileStyles(&styles)))
            StyleNames(styles, profileStyles);
        CComPtr<IAeccDrawingSettings> settings;
        db->get_Settings(&settings);
        const CString viewStyle = SettingOr(settings, &IAeccDrawingSettings::get_ProfileViewStyle, L"Standard");
        const CString bandSet = SettingOr(settings, &IAeccDrawingSettings::get_ProfileViewBandSet, L"Standard");
        const CString profileStyle = SettingOr(settings, &IAeccDrawingSettings::get_ProfileStyle, L"Standard");
        profileLayer = SettingOr(settings, &IAeccDrawingSettings::get_ProfileLayer, kProfileLayer);
        viewLayer = SettingOr(settings, &IAeccDrawingSettings::get_ProfileViewLayer, kProfileViewLayer);
        settings.Release();
        CollectSiteTree(sites);
        DropEmptySites(sites);
        {
            // Declared before the dialog and so destroyed after it, which keeps the plug-in's
            // resources in place for the dialog's whole life.
            PluginResourceScope resources;
            reb021Dlg dialog(&sites, L"", L"", L"", L"", viewStyles, viewStyle, bandSets, bandSet,
                             profileStyles, profileStyle, layers, profileLayer, MainWindow());
            // Mode 1 imports once and ends the loop, also when the file was refused. Mode 2 takes
            // a pick and shows the same dialog again with its entries.
            while (dialog.mode != 1) {
                if (dialog.DoModal() != IDOK)
                    break;
                if (dialog.mode == 1)
                    Import(dialog, viewLayer);
                else if (dialog.mode == 2 && acDocManager->curDocument())
                    TakePick(dialog, sites);
            }
            ReleaseCivil();
        }
    }
    // Uses the pointer that was locked, not the current document asked for anew, so lock and
    // unlock concern the same document.
    acDocManager->unlockDocument(document);
    FreeSiteTree(sites);
}

}  // namespace civreb
