/*
 * Reads what an island keeps in the extended data of its main element, judges whether the island
 * can be rebuilt from it, and tags, lists and erases the entities it was drawn with.
 * ReadIslandXdata fills the one global record and notes each key that failed; StoredIslandFault
 * weighs those notes first and then the values, so it must see the record as that read left it.
 * Each read overwrites the record, so values of an earlier island have to be copied before the
 * next one. The drawing functions tag an entity with its main element's handle, and erasing relies
 * on that tag to spare other islands.
 */
#include "island_record.h"

#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <limits>
#include <memory>

#include "acad/dbcircle.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "island_drawing.h"
#include "islands_msg.h"
#include "leading_number.h"
#include "stored_handle.h"
#include "stored_number.h"

namespace ik = island_key;

namespace {

// A key holding another kind of value than it is read as is remembered,
// the first one, in the record's otherKind.
void NoteOtherKind(KeluaXdata& xdata, const wchar_t* key, const wchar_t* reason)
{
    // A failed read does not tell an absent key from one of another kind; GetShown does. The key's
    // pointer is stored, not its text, so it must outlive the record, as the island_key constants
    // do.
    CString shown;
    CString& otherKind = IslandRecord().otherKind;
    if (!xdata.GetShown(key, &shown))
        IslandRecord().missing.push_back(key);
    else if (otherKind.IsEmpty())
        otherKind.Format(L"%s \"%s\": %s", key, shown.GetString(), reason);
}

// The fallback replaces whatever the failed read left in the field, so the field is defined either
// way and the failure shows only in the notes.
void ReadInt(KeluaXdata& xdata, const wchar_t* key, int& field, int fallback)
{
    if (xdata.GetValue(key, &field, 0))
        return;
    field = fallback;
    NoteOtherKind(xdata, key, kNoWholeNumberKept);
}

// The result tells whether the stored text was read, so a caller can put in a default that is no
// literal, as for the layer.
bool ReadText(KeluaXdata& xdata, const wchar_t* key, CString& field, const wchar_t* fallback)
{
    if (xdata.GetValue(key, &field, 0))
        return true;
    field = fallback;
    NoteOtherKind(xdata, key, L"kein Text");
    return false;
}

// A failed read leaves a null handle, so no handle of the island read before stays in the record.
void ReadHandle(KeluaXdata& xdata, const wchar_t* key, AcDbHandle& field)
{
    if (xdata.GetValue(key, &field, 0))
        return;
    field = AcDbHandle();
    NoteOtherKind(xdata, key, L"kein Handle");
}

}  // namespace

tisland& IslandRecord()
{
    // Built at the first call and kept until the program ends; it belongs to no drawing.
    static tisland record;
    return record;
}

void ReadIslandXdata(KeluaXdata& xdata)
{
    tisland& r = IslandRecord();
    // The notes of the last island go first. As otherKind keeps its first entry, a leftover would
    // make StoredIslandFault refuse a sound island.
    r.otherKind.Empty();
    r.missing.clear();
    // For the tag presence is enough; its value is not read.
    if (!xdata.HasValue(ik::kTag))
        r.missing.push_back(ik::kTag);
    // The keys of all types are read whatever the type, so those of other types end up in missing
    // too. A type 3 island without RC gets rc "12" and an entry for RC, which StoredIslandFault
    // passes over because RC is not in the lists for type 3.
    ReadInt(xdata, ik::kType, r.islandType, 0);
    ReadHandle(xdata, ik::kMainElement, r.mainElement);
    ReadText(xdata, ik::kHandles, r.handles, L"");
    ReadInt(xdata, ik::kDrawHatch1, r.drawHatch1, 1);
    ReadText(xdata, ik::kHatch1Type, r.hatch1Type, L"SOLID");
    ReadInt(xdata, ik::kDrawAs, r.drawAs, 0);
    ReadText(xdata, ik::kSite, r.site, L"");
    ReadText(xdata, ik::kName, r.nameMainElement, L"");
    ReadText(xdata, ik::kStyle, r.style, L"");
    ReadText(xdata, ik::kLabelStyle, r.labelStyle, L"");
    // One key serves both fields, so after a read style and featureLineStyle hold the same text.
    ReadText(xdata, ik::kStyle, r.featureLineStyle, L"");
    if (!ReadText(xdata, ik::kLayer, r.layer, L""))
        r.layer = GetIslandMsg(45025);
    ReadInt(xdata, ik::kDrawConstructElem, r.drawConstructElem, 1);
    ReadInt(xdata, ik::kDrawCharPoints, r.drawCharPoints, 1);
    ReadHandle(xdata, ik::kHandleA, r.handleA);
    ReadHandle(xdata, ik::kHandleB, r.handleB);
    ReadHandle(xdata, ik::kHandleC, r.handleC);
    ReadHandle(xdata, ik::kHandleD, r.handleD);
    ReadInt(xdata, ik::kDirectionA, r.directionA, 1);
    // Sizes stay text, defaults included; they are turned into numbers for the check in
    // FirstFault.
    ReadText(xdata, ik::kRc, r.rc, L"12");
    ReadText(xdata, ik::kRd, r.rd, L"12");
    ReadText(xdata, ik::kRa, r.ra, L"50");
    ReadText(xdata, ik::kRoadWidth, r.roadWidth, L"10");
    ReadText(xdata, ik::kRr, r.rr, L"0.75");
    ReadInt(xdata, ik::kDrawHatch2, r.drawHatch2, 1);
    ReadText(xdata, ik::kHatch2Type, r.hatch2Type, L"ANSI31");
    ReadHandle(xdata, ik::kHandleT, r.handleT);
    ReadHandle(xdata, ik::kHandleAL, r.handleAL);
    ReadHandle(xdata, ik::kHandleBR, r.handleBR);
    ReadHandle(xdata, ik::kHandleAR, r.handleAR);
    ReadInt(xdata, ik::kDirectionAL, r.directionAL, 1);
    ReadInt(xdata, ik::kWithRightEdgeRO, r.withRightEdgeRO, 0);
    ReadInt(xdata, ik::kTypeOfReference, r.typeOfReference, 0);
    ReadText(xdata, ik::kRoadWidthExit, r.roadWidthExit, L"5.5");
    ReadText(xdata, ik::kRoadWidthEntryLeftOut, r.roadWidthEntryLeftOut, L"6.5");
    ReadText(xdata, ik::kRoadWidthEntryRightOut, r.roadWidthEntryRightOut, L"5.0");
    ReadText(xdata, ik::kRadiusRA, r.radiusRA, L"25.0");
    ReadText(xdata, ik::kOffset, r.offset, L"0.5");
    ReadText(xdata, ik::kLengthOfTransition, r.lengthOfTransition, L"35");
    ReadInt(xdata, ik::kDrawRightEdgeRO, r.drawRightEdgeRO, 1);
    ReadText(xdata, ik::kLengthM, r.lengthM, L"6.00");
    ReadText(xdata, ik::kOffsetM1, r.offsetM1, L"0.40");
    ReadText(xdata, ik::kOffsetM2, r.offsetM2, L"0.60");
    ReadText(xdata, ik::kLengthN, r.lengthN, L"6.00");
    ReadText(xdata, ik::kOffsetN1, r.offsetN1, L"0.40");
    ReadText(xdata, ik::kOffsetN2, r.offsetN2, L"0.60");
    ReadText(xdata, ik::kRadiusRounding, r.radiusRounding, L"0.50");
    ReadText(xdata, ik::kRadiusSide, r.radiusTriangularIslandSide, L"12.00");
    ReadInt(xdata, ik::kChainageFlowAX, r.chainageFlowAX, 1);
    ReadInt(xdata, ik::kChainageFlowBX, r.chainageFlowBX, 1);
    ReadInt(xdata, ik::kOrientation, r.triangularIslandOrientation, 1);
}

namespace {

// One key of an island as the islands' dialog takes it: a code from a list
// (flags 0/1, signs 1/-1), or a size kept as text that must be a number above
// 0 (or at least 0).
struct IslandKeyRule {
    // A rule with text set is a size and ignores code and codes; without text it is a code. Both
    // text and codes only refer to data held elsewhere, so a rule must not outlive the call it is
    // built for.
    const wchar_t* key;
    int code = 0;
    std::initializer_list<int> codes = {};
    const CString* text = nullptr;
    FieldFloor floor = FieldFloor::AboveZero;
    double most = std::numeric_limits<double>::max();
};

IslandKeyRule Code(const wchar_t* key, int value, std::initializer_list<int> codes)
{
    return {key, value, codes};
}

// Sets no upper bound; a size that needs one is built as an IslandKeyRule directly.
IslandKeyRule Size(const wchar_t* key, const CString& text, FieldFloor floor = FieldFloor::AboveZero)
{
    return {key, 0, {}, &text, floor};
}

// Stops at the first rule broken, so the order of the rules decides which fault is named. Empty
// means that all of them hold.
CString FirstFault(std::initializer_list<IslandKeyRule> rules)
{
    for (const IslandKeyRule& rule : rules) {
        CString fault;
        if (rule.text != nullptr) {
            // A text that gives no number within the limits comes back as not finite, and that is
            // the fault.
            const FieldLimits limits{rule.floor, rule.most};
            if (std::isfinite(FieldNumber(*rule.text, limits)))
                continue;
            // Only a rule with an upper bound names its range; the others need just the lower
            // limit in words.
            const CString reason = rule.most < std::numeric_limits<double>::max() ? NumberRangeText(limits)
                                   : rule.floor == FieldFloor::AboveZero       ? CString(L"keine Zahl \u00fcber 0")
                                                                               : CString(L"keine Zahl ab 0");
            fault.Format(L"%s \"%s\": %s", rule.key, rule.text->GetString(), reason.GetString());
            return fault;
        }
        // A sign of 0 against {1, -1} leaves listed false and is named as DIRECTION_A "0" with the
        // permitted codes.
        bool listed = false;
        for (int code : rule.codes)
            listed = listed || code == rule.code;
        if (!listed) {
            fault.Format(L"%s \"%d\": %s", rule.key, rule.code, CodeListText(rule.codes).GetString());
            return fault;
        }
    }
    return CString();
}

// The keys the writers write for every island, and for the types 0 to 3.
const std::initializer_list<const wchar_t*> kEveryIslandKeys = {
    ik::kTag,    ik::kType,   ik::kMainElement, ik::kHandles,    ik::kDrawHatch1, ik::kHatch1Type,          ik::kDrawAs,
    ik::kName,   ik::kSite,        ik::kStyle,      ik::kLabelStyle, ik::kLayer,               ik::kDrawConstructElem,
    ik::kDrawCharPoints};
// Types 0 and 1 share these keys; type 1 needs the head keys below as well.
const std::initializer_list<const wchar_t*> kDropIslandKeys = {ik::kHandleA,    ik::kHandleB, ik::kHandleC,
                                                               ik::kHandleD,    ik::kDirectionA, ik::kRc,
                                                               ik::kRd,         ik::kRa};
const std::initializer_list<const wchar_t*> kHeadKeys = {ik::kRoadWidth, ik::kRr, ik::kDrawHatch2, ik::kHatch2Type};
// HANDLE_B stands here, in the drop island keys and in the triangle keys, because each list must
// be complete for its own type.
const std::initializer_list<const wchar_t*> kPlacedIslandKeys = {
    ik::kHandleT,          ik::kHandleAL,         ik::kHandleB,       ik::kHandleBR,
    ik::kHandleAR,         ik::kDirectionAL,      ik::kWithRightEdgeRO, ik::kTypeOfReference,
    ik::kRoadWidthExit,    ik::kRoadWidthEntryLeftOut, ik::kRoadWidthEntryRightOut, ik::kRadiusRA,
    ik::kOffset,           ik::kLengthOfTransition, ik::kDrawRightEdgeRO};
const std::initializer_list<const wchar_t*> kTriangleIslandKeys = {
    ik::kHandleA,  ik::kHandleB,  ik::kLengthM,        ik::kOffsetM1,   ik::kOffsetM2,        ik::kLengthN,
    ik::kOffsetN1, ik::kOffsetN2, ik::kRadiusRounding, ik::kRadiusSide, ik::kChainageFlowAX,  ik::kChainageFlowBX,
    ik::kOrientation};

// The first key of the lists that the record was read without.
CString FirstMissing(const tisland& r, std::initializer_list<std::initializer_list<const wchar_t*>> lists)
{
    // The order of the lists decides which key is named, not the order of reading. Keys are
    // compared by text, so two pointers to equal literals still match.
    for (const auto& list : lists)
        for (const wchar_t* key : list)
            for (const wchar_t* missing : r.missing)
                if (std::wcscmp(key, missing) == 0)
                    return MissingKeyFault(key);
    return CString();
}

}  // namespace

// The order of the checks matters: a missing type was read as 0, which is a valid type, so it has
// to be caught before anything relies on the type. Hatch names, styles, site, name and layer are
// checked for presence and kind, not for content.
CString StoredIslandFault(const tisland& r)
{
    // Without its type an island is no island of any: never rebuilt as a
    // drop island.
    if (CString missing = FirstMissing(r, {{ik::kType}}); !missing.IsEmpty())
        return missing;
    // This holds for keys of every type: an RC of another kind stops a type 3 island too, although
    // that type does not use RC.
    if (!r.otherKind.IsEmpty())
        return r.otherKind;
    // A type outside 0 to 3 has no key list; it falls through to the code check below, which names
    // it, for example 7 as ISLAND_TYPE "7".
    if (IsIslandType(r.islandType)) {
        const std::initializer_list<const wchar_t*> none = {};
        const CString missing =
            FirstMissing(r, {kEveryIslandKeys, r.islandType <= 1 ? kDropIslandKeys : none,
                             r.islandType == 1 ? kHeadKeys : none, r.islandType == 2 ? kPlacedIslandKeys : none,
                             r.islandType == 3 ? kTriangleIslandKeys : none});
        if (!missing.IsEmpty())
            return missing;
    }
    const std::initializer_list<int> flag = {0, 1}, sign = {1, -1};
    CString fault = FirstFault({Code(ik::kType, r.islandType, {0, 1, 2, 3}), Code(ik::kDrawAs, r.drawAs, {0, 1, 2}),
                                Code(ik::kDrawHatch1, r.drawHatch1, flag),
                                Code(ik::kDrawConstructElem, r.drawConstructElem, flag),
                                Code(ik::kDrawCharPoints, r.drawCharPoints, flag)});
    // Past this point the type is 0 to 3, so the default branch of the switch means type 3.
    if (!fault.IsEmpty())
        return fault;
    switch (r.islandType) {
    case 0:
    case 1:
        fault = FirstFault({Code(ik::kDirectionA, r.directionA, sign), Size(ik::kRc, r.rc), Size(ik::kRd, r.rd),
                            Size(ik::kRa, r.ra)});
        // Type 0 ends here with its result, empty or not; the road width, RR and the second hatch
        // belong to type 1.
        if (!fault.IsEmpty() || r.islandType == 0)
            return fault;
        return FirstFault({Size(ik::kRoadWidth, r.roadWidth), Size(ik::kRr, r.rr),
                           Code(ik::kDrawHatch2, r.drawHatch2, flag)});
    case 2:
        // The offset and the length of transition may be 0; the widths and the radius must be
        // above it.
        return FirstFault({Code(ik::kDirectionAL, r.directionAL, sign),
                           Code(ik::kWithRightEdgeRO, r.withRightEdgeRO, flag),
                           Code(ik::kTypeOfReference, r.typeOfReference, flag),
                           Size(ik::kRoadWidthExit, r.roadWidthExit),
                           Size(ik::kRoadWidthEntryLeftOut, r.roadWidthEntryLeftOut),
                           Size(ik::kRoadWidthEntryRightOut, r.roadWidthEntryRightOut),
                           Size(ik::kRadiusRA, r.radiusRA), Size(ik::kOffset, r.offset, FieldFloor::Zero),
                           Size(ik::kLengthOfTransition, r.lengthOfTransition, FieldFloor::Zero),
                           Code(ik::kDrawRightEdgeRO, r.drawRightEdgeRO, flag)});
    default:
        // Offsets may be 0, lengths and radii may not. A side radius stored as the word for
        // "straight" becomes code 0 against the list {0}, which passes; any other text must be a
        // number within kSideRadiusLimits.
        return FirstFault({Size(ik::kLengthM, r.lengthM), Size(ik::kOffsetM1, r.offsetM1, FieldFloor::Zero),
                           Size(ik::kOffsetM2, r.offsetM2, FieldFloor::Zero), Size(ik::kLengthN, r.lengthN),
                           Size(ik::kOffsetN1, r.offsetN1, FieldFloor::Zero),
                           Size(ik::kOffsetN2, r.offsetN2, FieldFloor::Zero),
                           Size(ik::kRadiusRounding, r.radiusRounding),
                           // The list's "straight" stands for no radius.
                           r.radiusTriangularIslandSide == GetIslandMsg(45115)
                               ? Code(ik::kRadiusSide, 0, {0})
                               : IslandKeyRule{ik::kRadiusSide, 0, {}, &r.radiusTriangularIslandSide,
                                               kSideRadiusLimits.floor, kSideRadiusLimits.most},
                           Code(ik::kChainageFlowAX, r.chainageFlowAX, sign),
                           Code(ik::kChainageFlowBX, r.chainageFlowBX, sign),
                           Code(ik::kOrientation, r.triangularIslandOrientation, sign)});
    }
}

// Writes the two values IslandMainHandleOf asks for; an entity with just one of them counts as no
// part of an island. The entity stays open, and closing it is left to the caller.
void TagIslandEntity(AcDbObject* entity, const AcDbHandle& main)
{
    KeluaXdata xdata(entity);
    xdata.SetValue(ik::kTag, 1);
    xdata.SetValue(ik::kMainElement, main);
    xdata.Close();
}

namespace {

// Records and tags an entity just appended (closed) under id.
void RecordIslandEntity(AcDbObjectId id, const AcDbHandle& main, CString& handles)
{
    handles += GetHandleString(id) + L";";
    AcDbObject* object = nullptr;
    // The entity must be closed by now, since an object already open for write cannot be opened so
    // again.
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk)
        return;
    TagIslandEntity(object, main);
    object->close();
}

}  // namespace

// Each circle lies parallel to the XY plane at its point's own height. An empty array draws
// nothing and leaves handles as it was.
void AddCharPointCircles(const AcGePoint3dArray& points, double radius, int colorIndex, const wchar_t* layer,
                         const AcDbHandle& main, CString& handles)
{
    for (int i = 0; i < points.length(); ++i) {
        auto* circle = new AcDbCircle(points[i], AcGeVector3d::kZAxis, radius);
        circle->setColorIndex(static_cast<Adesk::UInt16>(colorIndex), true);
        if (layer != nullptr)
            circle->setLayer(layer);
        // The circle belongs to AddToModelSpace from here on, whether it succeeds or not, so the
        // pointer must not be used after the call.
        AcDbObjectId id;
        // A refused circle is deleted by the append and leaves no entry.
        if (AddToModelSpace(id, circle))
            RecordIslandEntity(id, main, handles);
    }
}

// The entity pointer is given away in both outcomes; go on with id, and only when the result is
// true.
bool AddIslandEntity(AcDbObjectId& id, AcDbEntity* entity, const AcDbHandle& main, CString& handles)
{
    if (!AddToModelSpace(id, entity))
        return false;
    RecordIslandEntity(id, main, handles);
    return !id.isNull();
}

// True needs both the tag and a readable main handle; on false the content of main means nothing.
bool IslandMainHandleOf(AcDbObjectId id, AcDbHandle& main)
{
    KeluaXdata xdata(id, AcDb::kForRead);
    if (!xdata.IsValid() || !xdata.HasValue(ik::kTag))
        return false;
    return xdata.GetValue(ik::kMainElement, &main, 0);
}

// Returns how many entities were really erased, which can be fewer than the list holds. With main
// 2A and the list 2A, 2B, 9F, where 2B is tagged 2A and 9F is tagged 77, the first two go and the
// result is 2.
int EraseIslandEntities(const CStringArray& handles, const AcDbHandle& main)
{
    // Handles are unique within one drawing only and are looked up in the working database, so the
    // island's drawing must be the current one.
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    int erased = 0;
    for (INT_PTR i = 0; i < handles.GetSize(); ++i) {
        const CString& text = handles[i];
        if (text.IsEmpty())
            continue;
        const AcDbHandle handle(static_cast<const wchar_t*>(text));
        AcDbObjectId id;
        // The false keeps the lookup from creating an entry for a handle the drawing does not
        // know.
        if (handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isNull())
            continue;
        AcDbHandle owner;
        // The main element is known by its handle alone and needs no tag; the others must name it
        // as their owner.
        if (handle != main && (!IslandMainHandleOf(id, owner) || owner != main))
            continue;
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened for write, such as one already erased, is skipped and
        // not counted, so a handle listed twice counts once.
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        if (entity->erase() == Acad::eOk)
            ++erased;
        // Erasing does not close the entity; without this it would stay open for write.
        entity->close();
    }
    return erased;
}
