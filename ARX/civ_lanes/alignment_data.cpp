/*
 * Keeps the lane data stored in named dictionaries, one per alignment handle, in step with the
 * drawing's alignments and loads it into the site tree. LoadSitesWithLaneData fetches the sites,
 * lets ReconcileAlignmentData settle which dictionary belongs to which alignment, and only then
 * reads the data by handle. The NAME and SITE texts in a dictionary identify its alignment when
 * the handle no longer does. Leftover dictionaries are removed only when ListingIsComplete
 * confirms the tree.
 */
#include "alignment_data.h"

#include "KeluaXrecord.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "civ_lib.h"
#include "civil/civil_drawing.h"
#include "lane_table.h"
#include "lanes_msg.h"

namespace {

// A record that cannot be read gives empty text, which callers treat as nothing stored.
CString ReadText(const CString& dictionary, const wchar_t* key)
{
    KeluaXrecord record(dictionary, key, AcDb::kForRead);
    CString text;
    if (!record.Get(1, &text, 0))
        text.Empty();
    return text;
}

void WriteText(const CString& dictionary, const wchar_t* key, const CString& text)
{
    KeluaXrecord record(dictionary, key, AcDb::kForWrite);
    record.Set(1, text);
}

// An empty name and one beginning with an asterisk both stand for no site; ReconcileAlignmentData
// stores either as an empty SITE.
bool SitelessName(const CString& name) { return name.IsEmpty() || name[0] == L'*'; }

// Whether the lane data under dictionary belongs to the alignment of the site
// by its stored name and site (its handle aside).
bool StoredFor(const CString& dictionary, const tsite* site, const talignment* alignment)
{
    const CString name = ReadText(dictionary, L"NAME");
    // A dictionary without a NAME fits no alignment, not even one whose own name is empty.
    if (name.IsEmpty() || name != alignment->name)
        return false;
    const CString storedSite = ReadText(dictionary, L"SITE");
    return storedSite == site->name || (storedSite.IsEmpty() && SitelessName(site->name));
}

void RemoveFirst(CStringArray& list, const CString& value)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] == value) {
            list.RemoveAt(i);
            return;
        }
    }
}

void RemoveEvery(CStringArray& list, const CString& value)
{
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (int i = static_cast<int>(list.GetSize()) - 1; i >= 0; --i)
        if (list[i] == value)
            list.RemoveAt(i);
}

bool Contains(const CStringArray& list, const CString& value)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == value)
            return true;
    return false;
}

// Through the civil layer's index of model space: opening every entity of a
// large drawing on each load of the lane data costs more than the lanes.
int CountDrawingAlignments(AcDbDatabase* db)
{
    return static_cast<int>(vantor::civil::allAlignments(db).size());
}

}  // namespace

// True only when each listed alignment has a handle and their number equals the drawing's: 12
// listed against 13 in the drawing gives false. It is also false without a civil document or
// working database, so doubt keeps data from being removed.
bool ListingIsComplete(const CPtrArray* sites)
{
    IAeccDocument* document = nullptr;
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_aeccObject(&document, &database) < 1 || document == nullptr || database == nullptr)
        return false;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return false;
    int listed = 0;
    for (int s = 0; s < sites->GetSize(); ++s) {
        const auto* site = static_cast<const tsite*>(sites->GetAt(s));
        for (int a = 0; a < site->alignments.GetSize(); ++a) {
            if (site->alignments[a]->handle.IsEmpty())
                return false;
            ++listed;
        }
    }
    return listed == CountDrawingAlignments(db);
}

// Appends what follows the prefix in each matching key: with prefix "AB", the key "AB2F" adds
// "2F". The list is not cleared first, and the result is its whole size, earlier entries included.
int ListAlignmentDataHandles(const wchar_t* prefix, CStringArray* handles)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db != nullptr && db->getNamedObjectsDictionary(named, AcDb::kForRead) == Acad::eOk) {
        const CString start(prefix);
        AcDbDictionaryIterator* it = named->newIterator();
        for (; !it->done(); it->next()) {
            const CString key(it->name());
            if (key.Find(start) == 0)
                handles->Add(key.Mid(start.GetLength()));
        }
        // newIterator hands the iterator to the caller, so it is deleted here, before its
        // dictionary is closed.
        delete it;
        named->close();
    }
    return static_cast<int>(handles->GetSize());
}

// A null key removes the whole dictionary, otherwise just that entry inside it. Returns 1 only
// when the removed object was erased as well.
int RemoveAlignmentData(const wchar_t* dictionaryName, const wchar_t* key)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return 0;
    int result = 0;
    AcDbObjectId removed;
    if (key == nullptr) {
        // The dictionary was opened for read and must be upgraded before an entry can go. If that
        // fails, removed stays null and nothing is erased below.
        if (named->upgradeOpen() == Acad::eOk && named->remove(dictionaryName, removed) != Acad::eOk)
            removed = AcDbObjectId();
    } else {
        AcDbObject* found = nullptr;
        if (named->getAt(dictionaryName, found, AcDb::kForWrite) == Acad::eOk) {
            if (auto* dictionary = AcDbDictionary::cast(found)) {
                if (dictionary->remove(key, removed) != Acad::eOk)
                    removed = AcDbObjectId();
            }
            found->close();
        }
    }
    AcDbObject* object = nullptr;
    // Taking the entry out of its dictionary does not delete the object, so it is erased as a
    // second step.
    if (!removed.isNull() && acdbOpenAcDbObject(object, removed, AcDb::kForWrite) == Acad::eOk) {
        if (object->erase() == Acad::eOk)
            result = 1;
        object->close();
    }
    named->close();
    return result;
}

// Each alignment ends in one of three ways: its own dictionary already bears its name, a
// dictionary under another handle fits and is renamed to its handle, or its own gets a new NAME
// and SITE. Settled handles leave candidates, so a dictionary is not taken twice and what remains
// at the end is unclaimed.
void ReconcileAlignmentData(CPtrArray* sites)
{
    CStringArray candidates;
    ListAlignmentDataHandles(kLaneDataPrefix, &candidates);
    for (int s = 0; s < sites->GetSize(); ++s) {
        auto* site = static_cast<tsite*>(sites->GetAt(s));
        for (int a = 0; a < site->alignments.GetSize(); ++a) {
            talignment* alignment = site->alignments[a];
            const CString own = LaneDataDictionary(alignment->handle);
            const CString ownName = ReadText(own, L"NAME");
            if (!ownName.IsEmpty() && ownName == alignment->name) {
                RemoveFirst(candidates, alignment->handle);
                continue;
            }
            int taken = -1;
            // The first fit wins. It cannot be the alignment's own dictionary, whose NAME has just
            // failed the same comparison. For example, an alignment with handle 2F takes the data
            // under 1A when name and site agree.
            for (int c = 0; c < candidates.GetSize() && taken < 0; ++c)
                if (StoredFor(LaneDataDictionary(candidates[c]), site, alignment))
                    taken = c;
            if (taken < 0) {
                // Nothing stored fits, so the identity is written under the present handle, where
                // the next load recognises it by NAME.
                WriteText(own, L"SITE", SitelessName(site->name) ? CString() : site->name);
                WriteText(own, L"NAME", alignment->name);
                RemoveEvery(candidates, alignment->handle);
                continue;
            }
            const CString takenHandle = candidates[taken];
            // Frees the alignment's own key for the rename below; the dictionary there bears no
            // name or a different one.
            if (Contains(candidates, alignment->handle)) {
                RemoveAlignmentData(own, nullptr);
                RemoveFirst(candidates, alignment->handle);
            }
            AcDbDictionary* named = nullptr;
            AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
            if (db != nullptr && db->getNamedObjectsDictionary(named, AcDb::kForWrite) == Acad::eOk) {
                const CString from = LaneDataDictionary(takenHandle);
                // Renaming the key moves the dictionary with all its records, so no lane data has
                // to be copied.
                if (named->has(from))
                    named->setName(from, own);
                named->close();
            }
            // Done even when the rename did not take place, so that the cleanup below does not
            // erase data recognised as this alignment's.
            RemoveFirst(candidates, takenHandle);
        }
    }
    // A tree that misses alignments cannot tell orphans from dictionaries of
    // alignments it failed to list: those stay until a complete load.
    if (!ListingIsComplete(sites))
        return;
    for (int c = 0; c < candidates.GetSize(); ++c)
        RemoveAlignmentData(LaneDataDictionary(candidates[c]), nullptr);
}

// Goes by stored name and site, not by handle, so the alignment that claims the data may have a
// different handle.
bool ClaimedByAnAlignment(const CPtrArray* sites, const CString& handle)
{
    const CString dictionary = LaneDataDictionary(handle);
    for (int s = 0; s < sites->GetSize(); ++s) {
        const auto* site = static_cast<const tsite*>(sites->GetAt(s));
        for (int a = 0; a < site->alignments.GetSize(); ++a)
            if (StoredFor(dictionary, site, site->alignments[a]))
                return true;
    }
    return false;
}

int LoadSitesWithLaneData(CPtrArray* sites)
{
    const int count = kelua_c3d_getsites(sites);
    // Has to precede the reading below, which looks up lanes by the alignment's present handle.
    ReconcileAlignmentData(sites);
    for (int s = 0; s < sites->GetSize(); ++s) {
        auto* site = static_cast<tsite*>(sites->GetAt(s));
        // Filled in only after reconciling, where an empty name means no site; the display text
        // would be compared and stored as a real site name.
        if (site->name.IsEmpty())
            site->name = GetMsg(0, 9003);
        for (int a = 0; a < site->alignments.GetSize(); ++a) {
            talignment* alignment = site->alignments[a];
            const CString dictionary = LaneDataDictionary(alignment->handle);
            KeluaXrecord predefined(dictionary, L"PREDEF_LANES", AcDb::kForRead);
            CString text;
            // Without a stored record, predefinedLanes keeps the value it had.
            if (predefined.Get(1, &text, 0))
                alignment->predefinedLanes = text;
            ReadLanes(alignment->handle, alignment->laneData);
            ReadAlignmentCategory(alignment->handle, &alignment->designParameters);
        }
    }
    return count;
}
