/*
 * Copies the civil objects of the drawing into plain records, so that dialogs can list them
 * without holding COM references. CollectSiteTree builds sites, their alignments and, through
 * FillAlignment, the profiles and profile views; CollectSurfaces makes a separate flat list. The
 * arrays hold raw pointers to records made with new, so they own them: a tree is released with
 * FreeSiteTree, never by just emptying the array. Both collectors first delete what the array
 * held, which invalidates record pointers kept from an earlier call.
 */
#include "site_tree.h"

#include "civil/db_surface.h"
#include "civil_connection.h"
#include "com_walk.h"

namespace civreb {

using namespace comwalk;

namespace {

INT64 IdOf(IAcadObject* object)
{
    // Starts at 0, so an object that supplies no id is recorded with 0.
    LONG_PTR id = 0;
    object->get_ObjectID(&id);
    return static_cast<INT64>(id);
}

void DeleteSite(reb::tsite* site)
{
    // Works from the leaves up: the records below an alignment are reachable only through it, so
    // they go before it does.
    for (INT_PTR a = 0; a < site->alignments.GetSize(); ++a) {
        reb::talignment* alignment = site->alignments[a];
        reb::DeleteRecords(alignment->profiles);
        reb::DeleteRecords(alignment->profileviews);
        reb::DeleteRecords(alignment->surfaces);
        delete alignment;
    }
    site->alignments.RemoveAll();
    delete site;
}

void FillAlignment(reb::talignment& record, IAeccAlignment* alignment)
{
    record.name = TextOf(alignment, &IAeccAlignment::get_Name).c_str();
    record.description = TextOf(alignment, &IAeccAlignment::get_Description).c_str();
    record.id = IdOf(alignment);
    CComPtr<IAeccProfileViews> views;
    if (SUCCEEDED(alignment->get_ProfileViews(&views)))
        ForEachItem<IAeccProfileView>(static_cast<IAeccProfileViews*>(views), [&](IAeccProfileView* view) {
            auto* v = new reb::tprofileview;
            v->name = TextOf(view, &IAeccProfileView::get_Name).c_str();
            v->description = TextOf(view, &IAeccProfileView::get_Description).c_str();
            v->id = IdOf(view);
            record.profileviews.Add(v);
            return true;
        });
    CComPtr<IAeccProfiles> profiles;
    if (SUCCEEDED(alignment->get_Profiles(&profiles)))
        ForEachItem<IAeccProfile>(static_cast<IAeccProfiles*>(profiles), [&](IAeccProfile* profile) {
            auto* p = new reb::tprofile;
            p->name = TextOf(profile, &IAeccProfile::get_Name).c_str();
            p->description = TextOf(profile, &IAeccProfile::get_Description).c_str();
            p->id = IdOf(profile);
            long type = 0;
            profile->get_Type(&type);
            // Reduces the profile type to two kinds: type 2 becomes 1 and every other value 0,
            // also when the type could not be read.
            p->kind = type == 2 ? 1 : 0;
            record.profiles.Add(p);
            return true;
        });
}

void AddAlignments(reb::tsite& site, IAeccAlignments* alignments)
{
    ForEachItem<IAeccAlignment>(alignments, [&](IAeccAlignment* alignment) {
        auto* record = new reb::talignment;
        // Added to the site before it is filled, so the tree already owns the record while its
        // details are being read.
        site.alignments.Add(record);
        FillAlignment(*record, alignment);
        return true;
    });
}

}  // namespace

void FreeSiteTree(SiteArray& sites)
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        DeleteSite(sites[i]);
    sites.RemoveAll();
}

void DropEmptySites(SiteArray& sites)
{
    // Runs backwards because RemoveAt moves the later entries down. With sites 1 and 2 of four
    // empty, 2 goes first and 1 keeps its index; a forward loop would skip a neighbour. The
    // siteless entry can be dropped too, so index 0 need not be it afterwards.
    for (INT_PTR i = sites.GetSize() - 1; i >= 0; --i)
        if (sites[i]->alignments.IsEmpty()) {
            DeleteSite(sites[i]);
            sites.RemoveAt(i);
        }
}

int CollectSiteTree(SiteArray& sites)
{
    FreeSiteTree(sites);
    auto* siteless = new reb::tsite;
    // Added even without a document or any siteless alignment, so the result is at least 1 and the
    // first entry has this meaning until DropEmptySites is called.
    sites.Add(siteless);
    if (IAeccDocument* document = CivilDocument()) {
        CComPtr<IAeccAlignments> alignments;
        if (SUCCEEDED(document->get_AlignmentsSiteless(&alignments)))
            AddAlignments(*siteless, alignments);
    }
    if (IAeccDatabase* database = CivilDatabase()) {
        CComPtr<IAeccSites> collection;
        if (SUCCEEDED(database->get_Sites(&collection)))
            ForEachItem<IAeccSite>(static_cast<IAeccSites*>(collection), [&](IAeccSite* site) {
                auto* record = new reb::tsite;
                sites.Add(record);
                record->name = TextOf(site, &IAeccSite::get_Name).c_str();
                record->description = TextOf(site, &IAeccSite::get_Description).c_str();
                CComPtr<IAeccAlignments> alignments;
                if (SUCCEEDED(site->get_Alignments(&alignments)))
                    AddAlignments(*record, alignments);
                return true;
            });
    }
    return static_cast<int>(sites.GetSize());
}

int CollectSurfaces(SurfaceArray& surfaces)
{
    // The old records go before the connection is tried, so a failure returns 0 with an empty
    // array and not with stale surfaces.
    for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
        delete surfaces[i];
    surfaces.RemoveAll();
    IAeccDatabase* database = CivilDatabase();
    CComPtr<IAeccSurfaces> collection;
    if (!database || FAILED(database->get_Surfaces(&collection)) || !collection)
        return 0;
    int count = 0;
    ForEachItem<IAeccSurface>(static_cast<IAeccSurfaces*>(collection), [&](IAeccSurface* surface) {
        // Initialised because the value is tested below without looking at the result of the call.
        // Surfaces of other types are passed over without a record.
        AeccSurfaceType type{};
        surface->get_Type(&type);
        if (type == aeccTinSurface || type == aeccTinVolumeSurface) {
            auto* record = new reb::tsurface;
            record->name = TextOf(surface, &IAeccSurface::get_Name).c_str();
            record->description = TextOf(surface, &IAeccSurface::get_Description).c_str();
            record->id = IdOf(surface);
            surfaces.Add(record);
            ++count;
        }
        return true;
    });
    return count;
}

}  // namespace civreb
