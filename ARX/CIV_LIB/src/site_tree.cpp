/*
 * Looks up alignments in the host's collections and copies the tree of sites, alignments, profile
 * views and profiles into plain records. Alignments outside a site come from the document, those
 * in sites from the database. kelua_c3d_getsites builds a tree that kelua_c3d_relsites must free,
 * since the records are linked by bare pointers; findAlignment returns a host reference instead,
 * which its caller has to release.
 */
#include "civ_lib.h"
#include "civil_access.h"
#include "com_walk.h"
#include "entity_access.h"
#include "lookups.h"

#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/dbopen.h"

namespace civlib {

using namespace comwalk;

// The result stays null when kelua_c3d_aeccObject fills in nothing, so callers test it. They use
// it without releasing it.
IAeccDocument* heldDocument()
{
    IAeccDocument* document = nullptr;
    kelua_c3d_aeccObject(&document, nullptr);
    return document;
}

IAeccDatabase* heldDatabase()
{
    IAeccDatabase* database = nullptr;
    kelua_c3d_aeccObject(nullptr, &database);
    return database;
}

namespace {

CString toCString(const std::wstring& text)
{
    return CString(text.c_str(), static_cast<int>(text.size()));
}

// The caller owns the record and all that hangs from it. A collection the host does not deliver
// leaves its list empty, and the record is returned all the same.
talignment* alignmentRecord(IAeccAlignment* a)
{
    auto* record = new talignment;
    record->name = toCString(TextOf(a, &IAeccAlignment::get_Name));
    record->description = toCString(TextOf(a, &IAeccAlignment::get_Description));
    record->handle = EntityHandleText(objectIdOf(a));
    CComPtr<IAeccProfileViews> views;
    if (SUCCEEDED(profileViewsOf(a, &views)))
        ForEachItem<IAeccProfileView>(views.p, [&](IAeccProfileView* v) {
            auto* view = new tprofileview;
            view->name = toCString(TextOf(v, &IAeccProfileView::get_Name));
            view->description = toCString(TextOf(v, &IAeccProfileView::get_Description));
            record->profileViews.Add(view);
            return true;
        });
    CComPtr<IAeccProfiles> profiles;
    if (SUCCEEDED(profilesOf(a, &profiles)))
        ForEachItem<IAeccProfile>(profiles.p, [&](IAeccProfile* p) {
            auto* profile = new tprofile;
            profile->name = toCString(TextOf(p, &IAeccProfile::get_Name));
            profile->description = toCString(TextOf(p, &IAeccProfile::get_Description));
            profile->handle = EntityHandleText(objectIdOf(p));
            long type = 0;
            p->get_Type(&type);
            // Other host types keep 0, the kind callers take as the default.
            if (type == 2)
                profile->kind = 1;
            record->profiles.Add(profile);
            return true;
        });
    return record;
}

void appendAlignments(IAeccAlignments* alignments, tsite* site)
{
    ForEachItem<IAeccAlignment>(alignments, [&](IAeccAlignment* a) {
        site->alignments.Add(alignmentRecord(a));
        return true;
    });
}

}  // namespace

// With firstSiteOnly just the first site of that name is searched: if two sites are called A and
// the alignment is in the second, the result is null. Without the flag the walk goes on and finds
// it. A null name finds nothing.
IAeccAlignment* findAlignment(const wchar_t* site, const wchar_t* name, bool firstSiteOnly)
{
    if (!name)
        return nullptr;
    if (MeansNoSite(site)) {
        CComPtr<IAeccAlignments> siteless;
        IAeccDocument* document = heldDocument();
        if (!document || FAILED(document->get_AlignmentsSiteless(&siteless)))
            return nullptr;
        return FirstNamed<IAeccAlignment>(siteless.p, name);
    }
    IAeccDatabase* database = heldDatabase();
    CComPtr<IAeccSites> sites;
    if (!database || FAILED(database->get_Sites(&sites)))
        return nullptr;
    IAeccAlignment* found = nullptr;
    ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* s) {
        if (!SameName(TextOf(s, &IAeccSite::get_Name), site))
            return true;
        CComPtr<IAeccAlignments> alignments;
        if (SUCCEEDED(s->get_Alignments(&alignments)))
            found = FirstNamed<IAeccAlignment>(alignments.p, name);
        // True goes on to the next site. The walk ends at the first hit, so found is not
        // overwritten while it holds a reference.
        return !found && !firstSiteOnly;
    });
    return found;
}

}  // namespace civlib

using namespace civlib;

// Frees from the inside out, because views and profiles are reached only through their alignment's
// arrays and alignments only through their site's. The array itself stays with the caller, empty
// and ready for reuse.
extern "C" void kelua_c3d_relsites(CPtrArray* sites)
{
    if (!sites)
        return;
    for (INT_PTR i = 0; i < sites->GetSize(); ++i) {
        auto* site = static_cast<tsite*>(sites->GetAt(i));
        for (INT_PTR j = 0; j < site->alignments.GetSize(); ++j) {
            talignment* a = site->alignments.GetAt(j);
            for (INT_PTR k = 0; k < a->profileViews.GetSize(); ++k)
                delete a->profileViews.GetAt(k);
            a->profileViews.RemoveAll();
            for (INT_PTR k = 0; k < a->profiles.GetSize(); ++k)
                delete a->profiles.GetAt(k);
            a->profiles.RemoveAll();
            delete a;
        }
        site->alignments.RemoveAll();
        delete site;
    }
    sites->RemoveAll();
}

extern "C" int kelua_c3d_getsites(CPtrArray* sites)
{
    // Frees the tree of an earlier call, so pointers kept into it become invalid here.
    kelua_c3d_relsites(sites);
    // Entry 0 is the unnamed site for alignments outside any site; it is added even without a
    // document, so the count is at least 1.
    auto* siteless = new tsite;
    sites->Add(siteless);
    if (IAeccDocument* document = heldDocument()) {
        CComPtr<IAeccAlignments> alignments;
        if (SUCCEEDED(document->get_AlignmentsSiteless(&alignments)))
            appendAlignments(alignments, siteless);
    }
    CComPtr<IAeccSites> all;
    IAeccDatabase* database = heldDatabase();
    if (database && SUCCEEDED(database->get_Sites(&all))) {
        ForEachItem<IAeccSite>(all.p, [&](IAeccSite* s) {
            auto* site = new tsite;
            site->name = toCString(TextOf(s, &IAeccSite::get_Name));
            site->description = toCString(TextOf(s, &IAeccSite::get_Description));
            // Added before its alignments are asked for, so the site is listed even if they cannot
            // be read.
            sites->Add(site);
            CComPtr<IAeccAlignments> alignments;
            if (SUCCEEDED(s->get_Alignments(&alignments)))
                appendAlignments(alignments, site);
            return true;
        });
    }
    return static_cast<int>(sites->GetSize());
}

// Searches on through further sites of the same name, unlike the profile calls, which stop at the
// first.
extern "C" int kelua_c3d_getAlignmentPtr(const wchar_t* site, const wchar_t* name, IAeccAlignment** out)
{
    return handOut(findAlignment(site, name, false), out);
}
