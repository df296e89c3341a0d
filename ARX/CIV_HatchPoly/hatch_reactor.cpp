/*
 * Keeps slope hatchings in step with the edges and four-point polygons they are built from. A
 * changed holder leads to UpdateHatchesOf, which finds the records listing it, copies each to the
 * last-used record, runs the rebuild command and then removes the old hatching. An erased holder
 * takes the same path first and is then struck from the lists that still name it.
 * g_reactorsEnabled guards all this: the notifications and the catch-up for erased holders lower
 * it while they work, so that their own edits start no further rebuild. The catch-up functions
 * walk the records for changes no notification reported.
 */
#include "hatch_reactor.h"

#include <cwchar>

#include "KeluaXrecord.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "checked_format.h"
#include "followed_bases.h"
#include "hatch_commands.h"
#include "hatch_poly.h"
#include "hatch_records.h"
#include "hatchpoly_msg.h"
#include "hatchpoly_frame.h"
#include "reactor_switches.h"
#include "stored_handle.h"

namespace {

constexpr const wchar_t* kHolderKeys[] = {hatch_key::kEdgesUp, hatch_key::kEdgesDown, hatch_key::kPointsHolder};

// Puts the separator only between pieces, unlike the drawn handles, which end in one; SplitText
// reads both forms alike.
CString Joined(const CStringArray& pieces)
{
    CString text;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        if (i > 0)
            text += L";";
        text += pieces[i];
    }
    return text;
}

// The record's holder handles: the entities a hatching is built from stay
// when its drawn entities go.
CStringArray* HolderHandles(int n, CStringArray& holders)
{
    holders.RemoveAll();
    KeluaXrecord record(RecordName(kHatchName, n), AcDb::kForRead);
    for (const wchar_t* key : kHolderKeys) {
        CString text;
        if (!record.Get(key, 1, &text, 0))
            continue;
        CStringArray pieces;
        SplitText(text, L";", &pieces);
        holders.Append(pieces);
    }
    return &holders;
}

bool Contains(const CStringArray& list, const CString& text)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text)
            return true;
    return false;
}

// Erases the entities record n drew and removes the record; its holders stay.
void EraseHatching(int n)
{
    // The drawn handles are read from the record, so this has to come before its removal. The
    // false spares the holder polygon, which may be listed among them.
    EraseHatchingDrawn(ReadHatchingDrawn(kHatchName, n), false);
    RemoveRecord(kHatchName, n);
}

bool IsLive(const CString& handle)
{
    // A text that names no object gives a null id and so counts as not live, the same as an erased
    // entity.
    const AcDbObjectId id = ObjectOfHandle(handle);
    return id.isValid() && !id.isErased();
}

int LiveEntities(const std::vector<CString>& handles)
{
    int live = 0;
    for (const CString& handle : handles)
        live += IsLive(handle);
    return live;
}

// A hatching that goes with its last edge of a kind is named, as every
// dependant an erased base takes along.
void SayErasedWithEdge(const wchar_t* key, const CString& record, int entities, const CString& edge)
{
    // The number also picks the built-in text: 10051 for the lower edges less 10050 is index 1.
    // Messages and defaults must therefore keep the same order.
    const int number = std::wcscmp(key, hatch_key::kEdgesUp) == 0     ? 10050
                       : std::wcscmp(key, hatch_key::kEdgesDown) == 0 ? 10051
                                                                       : 10052;
    static const wchar_t* const kDefaults[] = {
        L"B\u00f6schungsschraffur %s mit ihren %d Objekten gel\u00f6scht: ihre letzte obere Kante ist gel\u00f6scht: %s",
        L"B\u00f6schungsschraffur %s mit ihren %d Objekten gel\u00f6scht: ihre letzte untere Kante ist gel\u00f6scht: %s",
        L"B\u00f6schungsschraffur %s mit ihren %d Objekten gel\u00f6scht: ihr Randpunkt-Polygon ist gel\u00f6scht: %s"};
    const CString format = GetMsg('D', number);
    CString text;
    // Every wording has to take the record name, the count and the edge handle in this order, as
    // %s, %d and %s.
    text.Format(CheckedFormat(format, kDefaults[number - 10050]), record.GetString(), entities, edge.GetString());
    acutPrintf(L"\n%ls", text.GetString());
}

}  // namespace

int EnsureNotifier(AcDbObject* entity)
{
    return AttachNotifier<KELUACIV_HatchPolyReactor>(entity);
}

int AttachHatchNotifier(const CString& handle)
{
    AcDbObject* entity = nullptr;
    const AcDbObjectId id = ObjectOfHandle(handle);
    if (id.isNull() || acdbOpenAcDbObject(entity, id, AcDb::kForWrite) != Acad::eOk)
        return 0;
    // The attachment changes the entity; its close must rebuild nothing. The
    // caller's flag comes back, also inside a rebuild.
    const int previous = g_reactorsEnabled;
    g_reactorsEnabled = 0;
    const int attached = EnsureNotifier(entity);
    entity->close();
    g_reactorsEnabled = previous;
    return attached;
}

void UpdateHatchesOf(CString handle)
{
    if (!AutomationReactorOn(kSlopeFamily))
        return;
    // Collected before the pass: a rebuilt hatching is stored under the
    // smallest free number and would be met again further on.
    CArray<int> numbers;
    // A record that lists the handle under several keys is still collected once, so it is not
    // rebuilt twice.
    FindAllRecordsByHandle(kHatchName, {hatch_key::kEdgesUp, hatch_key::kEdgesDown, hatch_key::kPointsHolder},
                           handle, numbers);
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
        // A record that names what is not its own builds and erases nothing.
        if (const CString fault = HatchRecordFault(kHatchName, numbers[i]); !fault.IsEmpty()) {
            NameStoredFault(L"W\u00f6rterbuch " + RecordName(kHatchName, numbers[i]), fault,
                            L"die B\u00f6schungsschraffur bleibt, wie sie ist");
            continue;
        }
        CopyRecordToLdd(kHatchName, numbers[i]);
        // The old hatching goes only after a rebuild that returned 0, so a failed one leaves the
        // drawing as it was. Its record still holds its number meanwhile, so the new one cannot
        // land on it: with records 1 and 2 to rebuild, 1 comes back as 3 and is removed, then 2
        // comes back as the freed 1.
        if (HatchCommand(2) == 0)
            EraseHatching(numbers[i]);
    }
    FlushAndRedraw();
}

void KELUACIV_HatchPolyReactor::geometryModified(const AcDbObject* object)
{
    // An erased object is left to erased(), and during an undo the host itself restores the
    // earlier state.
    if (g_reactorsEnabled != 1 || object->isErased() || object->isUndoing())
        return;
    g_reactorsEnabled = 0;
    UpdateHatchesOf(HandleText(object->objectId()));
    // The guard above let only 1 through, so setting 1 restores what was found.
    g_reactorsEnabled = 1;
}

void KELUACIV_HatchPolyReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    if (g_reactorsEnabled == 0)
        return;
    g_reactorsEnabled = 0;
    // erasing is false when an erase is taken back; that rebuilds nothing and is only passed on to
    // countErase.
    if (erasing)
        FollowErasedBase(HandleText(object->objectId()));
    countErase(object, erasing);
    g_reactorsEnabled = 1;
}

void FollowErasedBase(const CString& handle)
{
    // Has to come before the lists are changed, since the records to rebuild are found by this
    // very handle.
    UpdateHatchesOf(handle);
    for (const wchar_t* key : kHolderKeys) {
        CStringArray list;
        int found = -1;
        // The search resumes behind the record just handled, whether that one was shortened or
        // removed.
        for (int n = 1; FindRecordByHandle(kHatchName, n, key, handle, &list, &found); n = found + 1) {
            // Entries that name nothing any more (erased while the reactor
            // was away) leave the list as well.
            CStringArray remaining;
            // With "1A;2B;3C" stored and 2B erased, "1A;3C" remains; if 3C is gone as well, only
            // "1A" does.
            for (INT_PTR i = 0; i < list.GetSize(); ++i)
                if (list[i] != handle && IsLive(list[i]))
                    remaining.Add(list[i]);
            if (remaining.GetSize() > 0) {
                KeluaXrecord record(RecordName(kHatchName, found), AcDb::kForWrite);
                record.Set(key, 1, Joined(remaining));
            } else {
                // Handles and live count are taken before anything is erased, as the message after
                // the removal reports them.
                const HatchingDrawn hatching = ReadHatchingDrawn(kHatchName, found);
                const int drawn = LiveEntities(hatching.handles);
                // Here true lets a listed holder polygon go too, since the hatching itself ends.
                EraseHatchingDrawn(hatching, true);
                RemoveRecord(kHatchName, found);
                SayErasedWithEdge(key, RecordName(kHatchName, found), drawn, handle);
            }
        }
    }
}

void FollowBasesErasedMeanwhile()
{
    if (g_reactorsEnabled == 0)
        return;
    // Every holder a record names that is gone, once, in record order.
    CStringArray gone;
    // Collected in full before any is followed, because FollowErasedBase rewrites and removes the
    // records being walked. A holder shared by several hatchings enters the list once.
    for (const int n : RecordNumbers(kHatchName)) {
        CStringArray holders;
        HolderHandles(n, holders);
        for (INT_PTR i = 0; i < holders.GetSize(); ++i)
            if (!holders[i].IsEmpty() && !IsLive(holders[i]) && !Contains(gone, holders[i]))
                gone.Add(holders[i]);
    }
    if (gone.GetSize() == 0)
        return;
    // Lowered around the whole pass, so that the rebuilds and erases made for one holder do not
    // set off the reactor on another.
    g_reactorsEnabled = 0;
    for (INT_PTR i = 0; i < gone.GetSize(); ++i)
        FollowErasedBase(gone[i]);
    g_reactorsEnabled = 1;
}

void NameHatchingsFollowingNoEdge()
{
    if (g_reactorsEnabled == 0)
        return;
    // Only reports: neither the records nor the entities are changed here.
    for (const int n : RecordNumbers(kHatchName))
        if (const CString fault = HatchRecordFault(kHatchName, n); !fault.IsEmpty())
            NameStoredFault(L"W\u00f6rterbuch " + RecordName(kHatchName, n), fault,
                            L"die B\u00f6schungsschraffur folgt ihren Kanten nicht");
}

namespace {

// Each hatching with the holders it is built from.
std::vector<DependantOnBases> HatchingsOnHolders()
{
    // Built anew from the records at each call, so hatchings rebuilt or removed since are
    // accounted for. A record without readable holders still appears, with no bases.
    std::vector<DependantOnBases> hatchings;
    for (const int n : RecordNumbers(kHatchName)) {
        CStringArray holders;
        HolderHandles(n, holders);
        DependantOnBases hatching{L"B\u00f6schungsschraffur", RecordName(kHatchName, n), {}};
        for (INT_PTR i = 0; i < holders.GetSize(); ++i)
            hatching.bases.push_back(holders[i]);
        hatchings.push_back(hatching);
    }
    return hatchings;
}

}  // namespace

void FollowBasesChangedMeanwhile()
{
    if (g_reactorsEnabled == 0)
        return;
    FollowChangedBases<KELUACIV_HatchPolyReactor>(HatchingsOnHolders());
}

void NoteBasesAsFollowed(bool newNotes)
{
    // Unlike the follow-up functions above, this does not ask for the reactors flag, so the notes
    // are made while it is 0 as well.
    NoteBasesFollowed<KELUACIV_HatchPolyReactor>(HatchingsOnHolders(), newNotes);
}
