#include "widening_reactor.h"

#include <cwchar>

#include "KeluaXdata.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include <vector>
#include "civ_lib.h"
#include "entity_access.h"
#include "followed_bases.h"
#include "not_built_report.h"
#include "outline_geometry.h"
#include "outline_writer.h"
#include "reactor_switches.h"
#include "stored_handle.h"
#include "widening_frame.h"
#include "widening_outline.h"
#include "widening_records.h"

namespace {

bool IsAlignment(const AcDbObject* object)
{
    const ACHAR* dxf = object->isA() != nullptr ? object->isA()->dxfName() : nullptr;
    return dxf != nullptr && std::wcscmp(dxf, L"AECC_ALIGNMENT") == 0;
}

std::vector<AcDbObjectId> SelectWideningsAndBusBays()
{
    // By their marks or their base: one that lost either is named, not
    // passed over.
    resbuf* filter = acutBuildList(-4, L"<OR", -3, 1001, L"CIV_WIDENING", -3, 1001, L"C3D_BUSSTOP", -3, 1001,
                                   L"C3D_MAINHANDLE", -4, L"OR>", 0);
    std::vector<AcDbObjectId> found = SelectAllMatching(filter);
    acutRelRb(filter);
    return found;
}

}  // namespace

CString HandleTextOf(const AcDbObject* object)
{
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    CString result(text);
    result.MakeUpper();
    return result;
}

int AttachWideningNotifier(AcDbObject* base) { return AttachNotifier<KELUACIV_WideningReactor>(base); }

namespace {

// Whether the element that follows nothing is told of the first time this
// run; the run's list remembers it.
bool FirstTold(const CString& elementHandle, CStringArray& handled)
{
    const CString seen = L"!" + elementHandle;
    for (INT_PTR i = 0; i < handled.GetSize(); ++i)
        if (handled[i] == seen)
            return false;
    handled.Add(seen);
    return true;
}

// An element that keeps a widening's or bus bay's keys without its mark is
// no longer rebuilt: said once a run.
void SayMarkMissing(AcDbObjectId id, const CString& elementHandle, CStringArray& handled)
{
    KeluaXdata data(id, AcDb::kForRead);
    const bool widening = data.HasValue(L"WID_TYPE1");
    if ((widening || data.HasValue(L"BUS_T")) && FirstTold(elementHandle, handled))
        ReportNotRebuilt(widening ? kWideningContext : kBusStopContext, elementHandle,
                         MissingKeyFault(widening ? L"CIV_WIDENING" : L"C3D_BUSSTOP"));
}

// What a widening or bus bay expects of its base: a curve it is built
// along that carries the widenings' notifier.
const HandleExpectation& WideningBase()
{
    static const HandleExpectation base = [] {
        HandleExpectation expected;
        expected.takes = IsPathCurve;
        expected.kindText = L"keine Bezugslinie";
        expected.notifierKey = KELUACIV_WideningReactor::kKey;
        return expected;
    }();
    return base;
}

// The handle of an entity as the host prints it.
CString ElementHandleText(AcDbObjectId id)
{
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text, 17);
    return text;
}

// Every widening and bus bay whose base the test finds gone stays as drawn
// and follows nothing from now on; each is named, so that none is left
// behind unnoticed.
template <class IsGone>
void ReportDependantsOfErasedBases(IsGone isGone)
{
    for (const AcDbObjectId& id : SelectWideningsAndBusBays()) {
        twidening record;
        tbusstop bus;
        CString mainHandle;
        int context = kWideningContext;
        if (!ReadWideningData(id, record, &mainHandle)) {
            if (!ReadBusStopData(id, bus, &mainHandle))
                continue;
            context = kBusStopContext;
        }
        mainHandle.MakeUpper();
        if (!mainHandle.IsEmpty() && isGone(mainHandle))
            ReportBaseErased(context, ElementHandleText(id), mainHandle);
    }
}

}  // namespace

void KELUACIV_WideningReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    if (g_wideningReactorsEnabled != 1)
        return;
    ReactorsOffScope quiet;
    countErase(object, erasing);
    if (!erasing)
        return;
    // An undo takes back what a command made; only an erase is told.
    if (object != nullptr && !object->isUndoing()) {
        const CString baseHandle = HandleTextOf(object);
        ReportDependantsOfErasedBases([&](const CString& mainHandle) { return mainHandle == baseHandle; });
    }
}

void NameDependantsOfBasesErasedMeanwhile()
{
    if (g_wideningReactorsEnabled != 1 || acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    ReactorsOffScope quiet;
    // A stored text that is no handle at all is the rebuild's to name.
    ReportDependantsOfErasedBases([](const CString& mainHandle) {
        if (!IsStoredHandleText(mainHandle))
            return false;
        const AcDbObjectId id = ObjectOfStoredHandle(mainHandle);
        return id.isNull() || id.isErased();
    });
}

namespace {

std::vector<DependantOnBases> WideningsAndBusBaysOnBases()
{
    std::vector<DependantOnBases> dependants;
    for (const AcDbObjectId& id : SelectWideningsAndBusBays()) {
        twidening record;
        tbusstop bus;
        CString mainHandle;
        const bool widening = ReadWideningData(id, record, &mainHandle);
        if (!widening && !ReadBusStopData(id, bus, &mainHandle))
            continue;
        dependants.push_back({widening ? L"Verbreiterung" : L"Busbucht", ElementHandleText(id), {mainHandle}});
    }
    return dependants;
}

}  // namespace

void FollowBasesChangedMeanwhile()
{
    if (g_wideningReactorsEnabled != 1 || acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    FollowChangedBases<KELUACIV_WideningReactor>(WideningsAndBusBaysOnBases());
}

void NoteBasesAsFollowed(bool newNotes)
{
    if (acdbHostApplicationServices()->workingDatabase() != nullptr)
        NoteBasesFollowed<KELUACIV_WideningReactor>(WideningsAndBusBaysOnBases(), newNotes);
}

void KELUACIV_WideningReactor::geometryModified(const AcDbObject* object)
{
    if (g_wideningReactorsEnabled != 1 || object == nullptr || object->isErased() || object->isUndoing())
        return;
    ReactorsOffScope quiet;
    CStringArray handled;
    RebuildWideningsForAlignment(object, handled);
}

namespace {

// One run selects the drawing's widenings and bus bays once and hands the
// list down the chain: the selection is the costly part in a large drawing,
// and what a run writes anew only replaces elements already in the list.
void RebuildOn(const AcDbObject* object, CStringArray& handled, const std::vector<AcDbObjectId>& candidates)
{
    if (!AutomationReactorOn(kLanesFamily))
        return;
    const CString baseHandle = HandleTextOf(object);
    if (IsAlignment(object) && !AlignmentReactorEnabled(baseHandle))
        return;
    const AcDbObjectId baseId = object->objectId();
    for (const AcDbObjectId& id : candidates) {
        twidening record;
        bool busBayReversed = false;
        CString elementHandle;
        {
            AcDbObject* element = nullptr;
            if (acdbOpenObject(element, id, AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbHandle handle;
            element->getAcDbHandle(handle);
            ACHAR text[17] = {};
            handle.getIntoAsciiBuffer(text, 17);
            elementHandle = text;
            element->close();
        }
        CString mainHandle;
        bool isBusBay = false;
        CString fault;
        bool mainHandleKnown = false;
        {
            KeluaXdata data(id, AcDb::kForRead);
            mainHandleKnown = data.IsValid() && data.HasValue(L"C3D_MAINHANDLE");
        }
        if (ReadWideningData(id, record, &mainHandle)) {
            fault = StoredWideningFault(record);
        } else {
            isBusBay = true;
            tbusstop bus;
            if (!ReadBusStopData(id, bus, &mainHandle)) {
                SayMarkMissing(id, elementHandle, handled);
                continue;
            }
            fault = StoredBusStopFault(bus);
            BusStopToWideningRecord(bus, record);
            busBayReversed = bus.direction == 1;
        }
        const int context = isBusBay ? kBusStopContext : kWideningContext;
        // A base key that names no base this element follows leaves it
        // following nothing: said once a run, naming it. A base erased since
        // was named at its erase.
        CString reason;
        AcDbObjectId base = ResolveStoredHandle(mainHandle, WideningBase(), reason);
        if (base == id) {
            base = AcDbObjectId();
            reason = L"das Element selbst";
        }
        if (base.isNull()) {
            if (!NamesErasedOwn(mainHandle, WideningBase()) && FirstTold(elementHandle, handled))
                ReportNotRebuilt(context, elementHandle,
                                 mainHandleKnown ? StoredValueFault(L"C3D_MAINHANDLE", mainHandle, reason)
                                                 : MissingKeyFault(L"C3D_MAINHANDLE"));
            continue;
        }
        if (base != baseId)
            continue;
        // A stored value no widening is built from stops the rebuild by name,
        // never by silence.
        if (!fault.IsEmpty()) {
            ReportNotRebuilt(context, elementHandle, fault);
            continue;
        }
        RefreshCivilAvailableQuietly();
        AcGePoint3dArray outline;
        WideningFailure failure;
        // A rebuild that does not fit leaves the old outline in place and
        // says so, naming it.
        if (BuildWideningOutline(baseId, record, outline, 1, nullptr, nullptr, &failure) < 1) {
            ReportNotBuilt(isBusBay ? kBusStopContext : kWideningContext, failure, record.side, elementHandle);
            continue;
        }
        if (busBayReversed)
            ReverseOutline(outline);
        bool seen = false;
        for (INT_PTR i = 0; i < handled.GetSize() && !seen; ++i)
            seen = handled[i] == elementHandle;
        AcDbObjectId written;
        WriteWideningOutline(&written, outline, nullptr, elementHandle);
        if (seen || written.isNull())
            continue;
        handled.Add(elementHandle);
        AcDbObject* main = nullptr;
        if (acdbOpenObject(main, written, AcDb::kForRead) == Acad::eOk) {
            RebuildOn(main, handled, candidates);
            main->close();
        }
    }
}

}  // namespace

void RebuildWideningsForAlignment(const AcDbObject* object, CStringArray& handled)
{
    if (!AutomationReactorOn(kLanesFamily))
        return;
    const std::vector<AcDbObjectId> candidates = SelectWideningsAndBusBays();
    if (!candidates.empty())
        RebuildOn(object, handled, candidates);
}
