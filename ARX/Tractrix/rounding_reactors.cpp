/*
 * Keeps roundings in step with the two edges they were built on. A change to an edge's geometry
 * reaches the notifier, which lists the drawing's roundings, compares their stored edge handles as
 * text and sends each one concerned through UpdateRounding; that loads it, solves it, redraws it
 * and stores its settings again. An erased edge leads to messages only. The functions for a
 * drawing met again work from the same list. Rebuilding changes entities itself, so it runs with
 * the shared reactor flag at 0. The older reactor class files its state and ends in UpdateRounding
 * too.
 */
#include "rounding_reactors.h"

#include <cwchar>
#include <memory>
#include <set>
#include <vector>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "acad/dbdict.h"
#include "acad/dbfiler.h"
#include "entity_access.h"
#include "followed_bases.h"
#include "acad/dbopen.h"
#include "reactor_switches.h"
#include "rounding_load.h"
#include "rounding_xdata.h"
#include "stored_handle.h"
#include "tractrix_frame.h"
#include "tractrix_msg.h"

namespace {

CString HandleText(const AcDbHandle& handle)
{
    // A handle has at most 16 hexadecimal digits, plus the closing null. Handles are compared as
    // text throughout, so this and EdgeText both return capitals.
    wchar_t text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    CString result(text);
    result.MakeUpper();
    return result;
}

CString DxfNameOf(const AcDbObject* object)
{
    AcRxClass* type = object->isA();
    const ACHAR* name = type != nullptr ? type->dxfName() : nullptr;
    // A class without a DXF name gives an empty text, which equals none of the names compared
    // here.
    return CString(name != nullptr ? name : L"");
}

// An edge key of the object as handle text: the stored handle, else the
// stored text (older drawings).
CString EdgeText(const AcDbObject* object, const wchar_t* key)
{
    CString text;
    resbuf* chain = object->xData(key);
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if ((rb->restype == 1005 || rb->restype == 1000) && rb->resval.rstring != nullptr) {
            // A text item stands only until a handle item turns up. The handle ends the search, so
            // it wins even when a text comes before it.
            text = rb->resval.rstring;
            if (rb->restype == 1005)
                break;
        }
    acutRelRb(chain);
    text.MakeUpper();
    return text;
}

// A main element: "TR;ROUND;" and its number of arcs (its sub-entities
// carry their kind there).
bool IsRounding(const AcDbObject* object)
{
    resbuf* chain = object->xData(kElemType);
    bool rounding = false;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring != nullptr) {
            const wchar_t* type = rb->resval.rstring;
            // The prefix is nine characters long, and the tenth is read only after those nine
            // matched, so at worst it is the closing null. "TR;ROUND;3" is a main element,
            // "TR;ROUND;X" is not. The first text item alone decides.
            rounding = std::wcsncmp(type, kRoundPrefix, 9) == 0 && type[9] >= L'0' && type[9] <= L'9';
            break;
        }
    acutRelRb(chain);
    return rounding;
}

// All three are handles as text in capitals. An empty edge means that its key is missing or holds
// no usable item.
struct StoredRounding {
    CString handle;
    CString input;
    CString output;
};

// Every rounding of the drawing with its two edges, in selection order.
std::vector<StoredRounding> AllRoundings()
{
    std::vector<StoredRounding> found;
    // By the type alone: one whose edge key is missing is named, not passed over.
    resbuf* filter = acutBuildList(-3, 1001, kElemType, 0);
    const std::vector<AcDbObjectId> ids = SelectAllMatching(filter);
    acutRelRb(filter);
    found.reserve(ids.size());
    for (const AcDbObjectId& id : ids) {
        AcDbObject* object = nullptr;
        // An element that cannot be opened for reading is left out of the list without a message.
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (IsRounding(object))
            found.push_back({HandleText(object->objectId().handle()), EdgeText(object, kInputElem),
                             EdgeText(object, kOutputElem)});
        // Each element is closed before the next is opened, so callers get plain text and can
        // rebuild the roundings without finding them still open.
        object->close();
    }
    return found;
}

// A rounding left on an erased edge is named with the edge.
void SayLeftOnErasedEdge(const StoredRounding& rounding, const CString& edge)
{
    const CString text =
        GetTrMsg('m', 40779) + L" " + rounding.handle + L", " + GetTrMsg('m', 40780) + L" " + edge + L"\n";
    acutPrintf(L"%ls", text.GetString());
}

bool NamesLiveObject(const CString& handle)
{
    const AcDbObjectId id = ObjectOfStoredHandle(handle);
    // An erased object keeps its id and handle while the drawing is open, so a valid id alone does
    // not prove that the edge is still there.
    return id.isValid() && !id.isErased();
}

struct StoredSettings {
    bool alignment = false;
    CString site, alignmentName, style, labelStyle, layer, hatchLayer;
    int hatchCheck = 0;
    int hatchColor = 0;
};

}  // namespace

int AttachTractrixReactor(AcDbObject* entity)
{
    if (acdbHostApplicationServices()->workingDatabase() == nullptr || entity == nullptr)
        return 0;
    return AttachNotifier<C3D_BRIXTractrixReactor>(entity);
}

void C3D_BRIXTractrixReactor::geometryModified(const AcDbObject* object)
{
    // During an undo the host restores the roundings along with the edge; a rebuild would
    // interfere with that.
    if (!TractrixReactorsEnabled() || object->isErased() || object->isUndoing())
        return;
    if (!AutomationReactorOn(kIslandsFamily))
        return;
    // Holds the flag at 0 until this method returns, on every path.
    TractrixReactorsScope quiet(0);
    if (acDocManager == nullptr || acDocManager->curDocument() == nullptr)
        return;
    const CString edge = HandleText(object->objectId().handle());
    // An alignment has a switch of its own, looked up by its handle; any answer but 1 means that
    // its roundings do not follow.
    if (DxfNameOf(object) == L"AECC_ALIGNMENT" && ReadAlignmentReactorSwitch(edge) != 1)
        return;
    // The roundings on the edge, then those built on a rebuilt rounding's
    // curve, each once: the rebuild's own changes start no notification
    // while the flag is 0, so they follow here.
    const std::vector<StoredRounding> all = AllRoundings();
    // A work list that grows while it is walked. If R1 lies on edge A and R2 on R1, it starts as
    // {A}, becomes {A, R1} once R1 is rebuilt, and R2 is then found through R1. It is walked by
    // index because push_back may move the elements.
    std::vector<CString> edges = {edge};
    std::set<CString> rebuilt;
    for (size_t e = 0; e < edges.size(); ++e)
        for (const StoredRounding& rounding : all) {
            // The insert comes last, so a rounding is marked only when it lies on this edge. The
            // mark also ends the loop if roundings refer to each other in a circle.
            if ((rounding.input != edges[e] && rounding.output != edges[e]) ||
                !rebuilt.insert(rounding.handle).second)
                continue;
            // A rounding that cannot be loaded is not added, so those built on it are not followed
            // through it. One without a solution also returns 0 and is added.
            if (UpdateRounding(AcDbHandle(rounding.handle.GetString())) == 0)
                edges.push_back(rounding.handle);
        }
}

void C3D_BRIXTractrixReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    // An undo takes back what a command made; only an erase is told.
    if (!TractrixReactorsEnabled() || !erasing || object->isUndoing())
        return;
    const CString edge = HandleText(object->objectId().handle());
    for (const StoredRounding& rounding : AllRoundings())
        if (rounding.input == edge || rounding.output == edge)
            SayLeftOnErasedEdge(rounding, edge);
}

void NameRoundingsOfEdgesErasedMeanwhile()
{
    if (!TractrixReactorsEnabled() || acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    for (const StoredRounding& rounding : AllRoundings())
        for (const CString& edge : {rounding.input, rounding.output})
            if (!edge.IsEmpty() && !NamesLiveObject(edge))
                SayLeftOnErasedEdge(rounding, edge);
}

void NameRoundingsFollowingNoEdge()
{
    if (!TractrixReactorsEnabled() || acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    // A main element that lost its type is no rounding any more: named.
    resbuf* filter = acutBuildList(-3, 1001, kInputElem, 0);
    // Selected by the edge key instead of the type, because AllRoundings cannot find an element
    // whose type is lost.
    const std::vector<AcDbObjectId> edged = SelectAllMatching(filter);
    acutRelRb(filter);
    for (const AcDbObjectId& id : edged) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // The chain is a copy that belongs to the caller, so it stays valid after the object is
        // closed and has to be released below.
        resbuf* type = object->xData(kElemType);
        object->close();
        if (type == nullptr)
            NameStoredFault(L"Ausrundung #" + HandleText(id.handle()), MissingKeyFault(kElemType),
                            L"die Ausrundung folgt ihren Kanten nicht");
        acutRelRb(type);
    }
    for (const StoredRounding& rounding : AllRoundings()) {
        // An edge erased meanwhile was named as such.
        if ((!rounding.input.IsEmpty() && !NamesLiveObject(rounding.input)) ||
            (!rounding.output.IsEmpty() && !NamesLiveObject(rounding.output)))
            continue;
        // An empty answer means that both edges can be followed; any other text is the reason put
        // into the message.
        const CString fault = StoredEdgeFault(ObjectOfStoredHandle(rounding.handle), rounding.input, rounding.output);
        if (!fault.IsEmpty())
            NameStoredFault(L"Ausrundung #" + rounding.handle, fault, L"die Ausrundung folgt dieser Kante nicht");
    }
}

namespace {

// Puts the roundings into the general form that the code for followed bases takes: a kind, a
// handle and the handles of the objects it depends on.
std::vector<DependantOnBases> RoundingsOnEdges()
{
    std::vector<DependantOnBases> roundings;
    for (const StoredRounding& rounding : AllRoundings())
        roundings.push_back({L"Ausrundung", rounding.handle, {rounding.input, rounding.output}});
    return roundings;
}

}  // namespace

void FollowEdgesChangedMeanwhile()
{
    if (!TractrixReactorsEnabled() || acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    FollowChangedBases<C3D_BRIXTractrixReactor>(RoundingsOnEdges());
}

void NoteEdgesAsFollowed(bool newNotes)
{
    // Unlike FollowEdgesChangedMeanwhile, this does not ask whether the reactors are enabled.
    if (acdbHostApplicationServices()->workingDatabase() != nullptr)
        NoteBasesFollowed<C3D_BRIXTractrixReactor>(RoundingsOnEdges(), newNotes);
}

int UpdateRounding(AcDbHandle mainHandle)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId id;
    ads_name name;
    // The conditions run from left to right: the handle is looked up only when it is set and a
    // database exists, and the name is made only from an id that was found.
    if (mainHandle.isNull() || db == nullptr || db->getAcDbObjectId(id, false, mainHandle) != Acad::eOk ||
        id.isNull() || acdbGetAdsName(name, id) != Acad::eOk)
        return 1;
    // Set here as well, because UpdateRounding is also called from outside geometryModified, for
    // instance by the older reactor.
    TractrixReactorsScope quiet(0);
    keluaZaokrozitev* loaded = nullptr;
    // The result is the number of arcs. Zero is told to the user, a negative one is not; in both
    // cases whatever was loaded is deleted here, before the unique_ptr takes over ownership.
    if (const int arcs = LoadRounding(name, &loaded); arcs < 1) {
        if (arcs == 0)
            PrintTrMsg(40721);
        delete loaded;
        return 1;
    }
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    StoredSettings stored;
    bool found = false;
    {
        AcDbObjectId mainId;
        AcDbObject* main = nullptr;
        if (db->getAcDbObjectId(mainId, false, rounding->m_mainHandle) == Acad::eOk &&
            acdbOpenObject(main, mainId, AcDb::kForRead) == Acad::eOk) {
            // The settings are written back below only if the main element could be read here, so
            // values that were never read do not replace stored ones.
            found = true;
            // The element's own class decides whether it carries the alignment's keys; a polyline
            // has just the layer and the hatch.
            stored.alignment = DxfNameOf(main) == L"AECC_ALIGNMENT";
            KeluaXdata data(main);
            if (stored.alignment) {
                data.GetValue(kC3dSite, &rounding->m_site, 0);
                data.GetValue(kC3dAlignment, &rounding->m_alignmentName, 0);
                data.GetValue(kC3dStyle, &rounding->m_alignmentStyle, 0);
                data.GetValue(kC3dLabelStyle, &rounding->m_labelStyle, 0);
            }
            // The hatch's keys came checked with the rounding; read again
            // here they would bring back a value it named and replaced.
            data.GetValue(kLayerKey, &rounding->m_layer, 0);
            data.Close();
            // Closed before the redraw and before the write access below, which an object still
            // open for reading would refuse.
            main->close();
        }
    }
    if (rounding->m_inputPoly == nullptr || rounding->m_outputPoly == nullptr) {
        // An edge erased: the rounding cannot be solved again, and says so.
        const CString text = GetTrMsg('m', 40781) + L" " + HandleText(rounding->m_mainHandle) + L"\n";
        acutPrintf(L"%ls", text.GetString());
    } else {
        rounding->GetOrientationPoints(0);
        // Zero means solved. Otherwise nothing is redrawn and the old curve stays, but the
        // settings are still written and the call returns 0.
        if (rounding->FindSolution(0) == 0) {
            rounding->ReDraw();
            if (rounding->m_hatchCheck != 0)
                rounding->DrawHatch();
        }
        AcDbObjectId mainId;
        // The main element is looked up again by its handle after the redraw instead of trusting
        // the id from before.
        if (found && db->getAcDbObjectId(mainId, false, rounding->m_mainHandle) == Acad::eOk && !mainId.isNull()) {
            KeluaXdata data(mainId, AcDb::kForWrite);
            if (stored.alignment) {
                data.SetValue(kC3dSite, rounding->m_site.GetString());
                data.SetValue(kC3dAlignment, rounding->m_alignmentName.GetString());
                data.SetValue(kC3dStyle, rounding->m_alignmentStyle.GetString());
                data.SetValue(kC3dLabelStyle, rounding->m_labelStyle.GetString());
            }
            data.SetValue(kLayerKey, rounding->m_layer.GetString());
            data.SetValue(kHatchCheck, rounding->m_hatchCheck);
            data.SetValue(kHatchColor, rounding->m_hatchColor);
            data.SetValue(kHatchLayer, rounding->m_hatchLayer.GetString());
            data.Close();
        }
    }
    return 0;
}

// ---- the older reactor class

AcRxClass* keluaZaokrozitevReaktor::desc()
{
    // Before rxInit has run here, the class dictionary is asked by name.
    if (s_desc != nullptr)
        return s_desc;
    return static_cast<AcRxClass*>(acrxClassDictionary->at(kRunTimeName));
}

keluaZaokrozitevReaktor* keluaZaokrozitevReaktor::cast(const AcRxObject* p)
{
    // Compares the exact class, so an object of a derived class is not accepted.
    return p != nullptr && p->isA() == desc() ? static_cast<keluaZaokrozitevReaktor*>(const_cast<AcRxObject*>(p))
                                              : nullptr;
}

void keluaZaokrozitevReaktor::rxInit()
{
    // A repeated call does nothing while the dictionary still holds this descriptor. A different
    // class under the same name stops the host, as stored objects could no longer be matched to
    // one class. If the entry is gone, the class is registered again.
    if (s_desc != nullptr) {
        AcRxObject* known = acrxClassDictionary->at(kRunTimeName);
        if (known == s_desc)
            return;
        if (known != nullptr)
            acrx_abort(L"Class mismatch");
    }
    s_desc = newAcRxClass(kRunTimeName, L"AcDbObject", 29, 6, 0, &pseudoConstructor, kDxfName, kAppName);
}

void keluaZaokrozitevReaktor::rxUninit()
{
    // The descriptor is deleted only if the dictionary still lists it. Clearing the pointer lets a
    // later rxInit register anew.
    if (s_desc != nullptr && acrxClassDictionary->at(kRunTimeName) == s_desc)
        deleteAcRxClass(s_desc);
    s_desc = nullptr;
}

Acad::ErrorStatus keluaZaokrozitevReaktor::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // The order of reading has to match dwgOutFields: base class, flag, handle. A reordering would
    // misread stored drawings. The flag starts as false in case the read delivers nothing.
    Adesk::Boolean armed = Adesk::kFalse;
    filer->readBool(&armed);
    m_armed = armed ? 1 : 0;
    filer->readHandle(&m_rounding);
    // The filer remembers a failed read, so one check at the end covers both fields.
    return filer->filerStatus();
}

Acad::ErrorStatus keluaZaokrozitevReaktor::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeBool(m_armed != 0 ? Adesk::kTrue : Adesk::kFalse);
    filer->writeHandle(m_rounding);
    return filer->filerStatus();
}

Acad::ErrorStatus keluaZaokrozitevReaktor::dxfInFields(AcDbDxfFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk)
        return es;
    // The marker must be the name that dxfOutFields writes under code 100; otherwise the data
    // belong to another class.
    if (!filer->atSubclassData(kRunTimeName))
        return Acad::eBadDxfSequence;
    for (;;) {
        resbuf item{};
        // The end of the data also arrives as a failed read, so the filer's own status tells
        // whether it was an error.
        if (filer->readItem(&item) != Acad::eOk)
            return filer->filerStatus();
        if (item.restype == 70) {
            m_armed = item.resval.rint;
        } else if (item.restype == 5 && item.resval.rstring != nullptr) {
            m_rounding = AcDbHandle(item.resval.rstring);
        } else {
            // A code that is not known here goes back to the filer, so the next reader finds it.
            // Codes 70 and 5 may come in either order.
            filer->pushBackItem();
            return Acad::eOk;
        }
    }
}

Acad::ErrorStatus keluaZaokrozitevReaktor::dxfOutFields(AcDbDxfFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeString(100, kRunTimeName);
    // The codes 70 and 5 are the ones dxfInFields looks for.
    filer->writeInt16(70, static_cast<Adesk::Int16>(m_armed));
    filer->writeHandle(5, m_rounding);
    return filer->filerStatus();
}

// The older class showed a box at every notification; it shows none now.
void keluaZaokrozitevReaktor::modifiedGraphics(const AcDbObject*)
{
    assertWriteEnabled();
    // The change is only noted here, as the entity is still open; the rebuild waits for
    // objectClosed.
    m_armed = 1;
}

void keluaZaokrozitevReaktor::objectClosed(const AcDbObjectId)
{
    // An entity is also closed after mere reading; without a change noted before, nothing is
    // rebuilt.
    if (m_armed != 1)
        return;
    // Disarmed before the rebuild, so that a close caused by the rebuild itself finds nothing to
    // do and does not start another.
    m_armed = 0;
    UpdateRounding(m_rounding);
}
