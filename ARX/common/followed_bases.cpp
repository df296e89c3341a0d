/*
 * Finds out whether objects that others were built on changed while no reactor was listening.
 * NoteBasesFollowedOf stores each watched base's geometry as a list of numbers under its handle,
 * and FollowChangedBasesOf compares those notes with the present state and has the notifier follow
 * each difference. Following only reads the notes, so it must come before noting: a note renewed
 * first would hide the change. Both reach the bases through VisitWatchedBases, which passes on
 * just those that carry the notifier.
 */
#include "followed_bases.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "KeluaXrecord.h"
#include "acad/acutads.h"
#include "acad/dbcurve.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "entity_access.h"
#include "notifier_reactor.h"
#include "stored_handle.h"

namespace {

// A base moved by less than this has not moved.
constexpr double kSamePlace = 1e-6;

CString StoreName(const wchar_t* notifierKey) { return CString(L"BRIX_FOLLOWED_") + notifierKey; }

// The plan extents, then for a curve its ends and its length.
std::vector<double> StateOf(const AcDbObject* base)
{
    // The length of the list tells which parts could be read: four numbers for the extents and
    // five more for a curve, so nine for a curve with both. A part that fails is left out whole.
    std::vector<double> state;
    const auto* entity = AcDbEntity::cast(base);
    AcDbExtents extents;
    if (entity != nullptr && entity->getGeomExtents(extents) == Acad::eOk)
        for (double v : {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y})
            state.push_back(v);
    if (const auto* curve = AcDbCurve::cast(base)) {
        AcGePoint3d start, end;
        double endParam = 0.0, length = 0.0;
        if (curve->getStartPoint(start) == Acad::eOk && curve->getEndPoint(end) == Acad::eOk &&
            curve->getEndParam(endParam) == Acad::eOk && curve->getDistAtParam(endParam, length) == Acad::eOk)
            for (double v : {start.x, start.y, end.x, end.y, length})
                state.push_back(v);
    }
    return state;
}

bool SameState(const CArray<double>& noted, const std::vector<double>& now)
{
    // Lists of different length differ, for instance when the extents can no longer be read.
    if (noted.GetSize() != static_cast<INT_PTR>(now.size()))
        return false;
    // The negated comparison makes a NaN on either side count as a change; a plain "greater than"
    // would let it pass as the same.
    for (size_t i = 0; i < now.size(); ++i)
        if (!(std::fabs(noted[static_cast<INT_PTR>(i)] - now[i]) <= kSamePlace))
            return false;
    return true;
}

// The live object a handle text names, else null.
AcDbObjectId LiveObject(const CString& text)
{
    // An erased object can still be found by its handle, so it is turned into a null id here and
    // callers need to test only for null.
    const AcDbObjectId id = ObjectOfStoredHandle(text);
    return id.isErased() ? AcDbObjectId() : id;
}

// Each live base of the dependants that carries the notifier, once, open for
// read while visit runs, with its handle as the store names it (upper case).
void VisitWatchedBases(const wchar_t* notifierKey, const std::vector<DependantOnBases>& dependants,
                       const std::function<void(const CString&, const AcDbObject*)>& visit)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId notifier = FindNotifier(db, notifierKey);
    if (notifier.isNull())
        return;
    std::set<CString> seen;
    for (const DependantOnBases& dependant : dependants)
        for (const CString& text : dependant.bases) {
            const AcDbObjectId id = LiveObject(text);
            if (id.isNull())
                continue;
            // The handle is written anew from the id, so that different spellings of one handle in
            // the dependants meet in one entry of seen and one store key.
            const CString handle = HandleToText(id.handle());
            AcDbObject* base = nullptr;
            // The handle is entered before the open, so a base shared by several dependants is
            // visited once, and one that fails to open is not tried again.
            if (!seen.insert(handle).second || acdbOpenAcDbObject(base, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (base->hasPersistentReactor(notifier))
                visit(handle, base);
            base->close();
        }
}

void SayNeverNoted(const DependantOnBases& dependant, const std::vector<CString>& bases)
{
    CString list;
    for (const CString& base : bases)
        list += (list.IsEmpty() ? L"" : L", ") + base;
    const bool one = bases.size() == 1;
    acutPrintf(L"\n%ls %ls bleibt, wie gezeichnet: ob %ls %ls ge\u00e4ndert %ls, w\u00e4hrend das Programm nicht "
               L"geladen war, ist nicht bekannt.\n",
               dependant.kind.GetString(), dependant.handle.GetString(), one ? L"die Basis" : L"die Basen",
               list.GetString(), one ? L"wurde" : L"wurden");
}

}  // namespace

void NoteBasesFollowedOf(const wchar_t* notifierKey, const std::vector<DependantOnBases>& dependants,
                         bool newNotes)
{
    VisitWatchedBases(notifierKey, dependants, [&](const CString& handle, const AcDbObject* base) {
        const std::vector<double> state = StateOf(base);
        CArray<double> noted;
        const bool known = KeluaXrecord(StoreName(notifierKey), handle, AcDb::kForRead).Get(40, noted);
        // A note that still fits is not rewritten. A base without a note gets one only when
        // newNotes is set; otherwise just existing notes are brought up to date.
        if ((known && SameState(noted, state)) || (!known && !newNotes))
            return;
        CArray<double> values;
        for (double v : state)
            values.Add(v);
        KeluaXrecord(StoreName(notifierKey), handle, AcDb::kForWrite).Set(40, values);
    });
}

void FollowChangedBasesOf(const wchar_t* notifierKey, AcRxClass* notifierClass,
                          const std::vector<DependantOnBases>& dependants)
{
    // Changed bases are only collected during the visit and followed after it, when the visit has
    // closed them again.
    std::vector<CString> changed;
    std::set<CString> neverNoted;
    VisitWatchedBases(notifierKey, dependants, [&](const CString& handle, const AcDbObject* base) {
        CArray<double> noted;
        if (!KeluaXrecord(StoreName(notifierKey), handle, AcDb::kForRead).Get(40, noted))
            neverNoted.insert(handle);
        else if (!SameState(noted, StateOf(base)))
            changed.push_back(handle);
    });
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (const DependantOnBases& dependant : dependants) {
        std::vector<CString> unknown;
        for (const CString& text : dependant.bases) {
            const AcDbObjectId id = LiveObject(text);
            const CString handle = id.isNull() ? CString() : HandleToText(id.handle());
            // neverNoted holds only bases that were visited, so those without the notifier raise
            // no message. The search in unknown keeps a base that a dependant lists twice from
            // being named twice.
            if (neverNoted.count(handle) != 0 && std::find(unknown.begin(), unknown.end(), handle) == unknown.end())
                unknown.push_back(handle);
        }
        if (!unknown.empty())
            SayNeverNoted(dependant, unknown);
    }
    const AcDbObjectId notifierId = FindNotifier(db, notifierKey);
    for (const CString& handle : changed) {
        // Opened as the host opens a reactor for a notification, so that the
        // rebuild may attach the notifier anew (which writes it).
        AcDbObject* notifier = nullptr;
        if (acdbOpenAcDbObject(notifier, notifierId, AcDb::kForNotify) != Acad::eOk)
            continue;
        AcDbObject* base = nullptr;
        // The class is compared before the static_cast, which checks nothing itself. The handle is
        // looked up again because an earlier rebuild may have erased the base; the id is then
        // null, the open fails and the base is passed over.
        if (notifier->isA() == notifierClass &&
            acdbOpenAcDbObject(base, LiveObject(handle), AcDb::kForRead) == Acad::eOk) {
            static_cast<NotifierReactorBase*>(notifier)->followMissedChange(base);
            base->close();
        }
        notifier->close();
    }
}
