/*
 * Runs the lanes of one alignment from stored data to drawn entities, with one LaneRunData as the
 * state shared by the steps. Run calls Gather, which reads the stored lanes, the entities drawn
 * before, the alignment's elements and the widenings; then the ask callback may change them,
 * unless the run is silent; then Draw replaces the entities and updates the stored widenings.
 * Between Gather and the end of the drawing, widening records hold stations; in storage they hold
 * offsets from the start of their element. Left lanes have negative numbers and right lanes
 * positive ones, and both sides are indexed from the innermost lane outwards.
 */
#include "lane_run.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

#include "KeluaXrecord.h"
#include "acad/acdocman.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "civ_lib.h"
#include "civil/aecc_styles.h"
#include "civil_connection.h"
#include "current_standard.h"
#include "drawing_helpers.h"
#include "lane_entities.h"
#include "lane_output.h"
#include "lane_run_data.h"
#include "lane_table.h"
#include "lane_widening.h"
#include "lanes_msg.h"
#include "lanes_settings.h"
#include "roadway_application.h"
#include "silent_run.h"
#include "stored_handle.h"
#include "stored_number.h"
#include "widening_store.h"
#include "win/atlcom.h"
#include "win/ui.h"

namespace {

CString Text(const CString& dictionary, const wchar_t* key)
{
    KeluaXrecord record(dictionary, key, AcDb::kForRead);
    CString text;
    // A failed read ends as an empty text, so callers treat a missing record and an empty one
    // alike.
    if (!record.Get(1, &text, 0))
        text.Empty();
    return text;
}

// Where a lane value of the alignment is kept, for naming a stored text that
// is no value of its key.
StoredKey LaneKey(const CString& dictionary, const wchar_t* key)
{
    return {L"W\u00f6rterbuch " + dictionary, key};
}

// A whole number stored under key; missing or empty gives fallback, another
// text that is none from lo to hi is named and gives fallback.
int StoredWholeOf(const CString& dictionary, const wchar_t* key, int lo, int hi, int fallback)
{
    const CString text = Text(dictionary, key);
    // Empty text is sorted out first, so a value that was never stored gives the fallback without
    // being named as a fault.
    return text.IsEmpty() ? fallback : StoredWhole(LaneKey(dictionary, key), text, lo, hi, fallback);
}

void WriteText(const CString& dictionary, const wchar_t* key, const CString& text)
{
    KeluaXrecord record(dictionary, key, AcDb::kForWrite);
    record.Set(1, text);
}

// A null BSTR is a valid empty string in COM, and the getters whose result is not checked can
// leave one, so it becomes an empty CString here.
CString FromBstr(const CComBSTR& text) { return CString(text.m_str != nullptr ? text.m_str : L""); }

// The four arrays are parallel columns of one table: number, name, width and flag. All four get
// their entry at the same index, otherwise the rows would no longer match. A width of 3.5 is kept
// as the text 3.500000.
void AddLane(CStringArray* set, int at, int number, const wchar_t* name, double width, int flag)
{
    CString text;
    text.Format(L"%d", number);
    set[0].InsertAt(at, text);
    set[1].InsertAt(at, name);
    text.Format(L"%f", width);
    set[2].InsertAt(at, text);
    text.Format(L"%d", flag);
    set[3].InsertAt(at, text);
}

// Appends the names of the collection in its own order. An item that cannot be read is left out,
// so an index in names need not be the index in the collection.
void Names(IAeccStyles* styles, CStringArray& names)
{
    long count = 0;
    if (styles == nullptr || FAILED(styles->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        CComPtr<IAeccStyle> style;
        CComBSTR name;
        if (SUCCEEDED(styles->Item(index, &style)) && style && SUCCEEDED(style->get_Name(&name)))
            names.Add(FromBstr(name));
    }
}

// Styles, label sets and layer defaults of the drawing (interactive run).
void ReadCreationDefaults(LaneRunData& run)
{
    CivilConnection connection(false, true);
    if (!connection.Ok())
        return;
    IAeccDatabase* database = connection.Database();
    CComPtr<IAeccStyles> styles;
    if (SUCCEEDED(database->get_AlignmentStyles(&styles)))
        Names(styles, run.styleNames);
    CComPtr<IAeccStyles> labelSets;
    if (SUCCEEDED(database->get_AlignmentLabelStyleSets(&labelSets)))
        Names(labelSets, run.labelSetNames);
    CComPtr<IAeccDrawingSettings> settings;
    if (SUCCEEDED(database->get_Settings(&settings)) && settings) {
        CComBSTR layer;
        CComBSTR style;
        CComBSTR labelSet;
        // The results are not checked: a getter that fails leaves its string null, which FromBstr
        // turns into empty. The style and label set then fall back to Standard below, while an
        // empty layer stays empty.
        settings->get_AlignmentLayer(&layer);
        settings->get_AlignmentStyle(&style);
        settings->get_AlignmentLabelSet(&labelSet);
        // Only a starting value for both sides: GatherOldEntities runs later and overwrites it
        // with the layers of boundaries already drawn.
        run.leftLayer = run.rightLayer = FromBstr(layer);
        run.defaultStyle = FromBstr(style);
        run.defaultLabelSet = FromBstr(labelSet);
    }
    if (run.defaultStyle.IsEmpty())
        run.defaultStyle = L"Standard";
    if (run.defaultLabelSet.IsEmpty())
        run.defaultLabelSet = L"Standard";
}

CString LayerOf(AcDbEntity* entity)
{
    ACHAR* layer = entity->layer();
    CString text(layer != nullptr ? layer : L"");
    // AcDbEntity::layer returns a string the caller owns, so it is freed here once it has been
    // copied.
    acutDelString(layer);
    return text;
}

// The name base of a lane alignment: its name before " - " + lane name.
void TakeNameBase(LaneRunData& run, AcDbObjectId id, const CString& laneName)
{
    // The first base found is kept, so further lane alignments cost no connection.
    if (!run.nameBase.IsEmpty())
        return;
    CivilConnection connection(false, true);
    IDispatch* object = connection.ObjectOf(id);
    if (IAeccAlignment* lane = AsAlignment(object)) {
        CComBSTR name;
        if (SUCCEEDED(lane->get_Name(&name))) {
            const CString text = FromBstr(name);
            const int at = text.Find(CString(L" - ") + laneName);
            // With the name "Axis - SPUR_L" and the lane SPUR_L the separator is found at 4 and
            // the base is "Axis". A match at 0 is refused, since it would give an empty base, and
            // an empty base means polylines.
            if (at >= 1)
                run.nameBase = text.Left(at);
        }
        lane->Release();
    }
    if (object != nullptr)
        object->Release();
}

// Collects the hatch and the boundaries tagged with the handle of this alignment, and takes over
// their colour and layers so that a redraw looks the same. It needs the lanes already split into
// sides, because the name base is cut off at the name of the innermost lane.
void GatherOldEntities(LaneRunData& run)
{
    for (const AcDbObjectId& id : SelectTaggedFor(kLaneHatchTag, run.handle)) {
        AcDbEntity* hatch = nullptr;
        if (acdbOpenAcDbEntity(hatch, id, AcDb::kForRead) != Acad::eOk)
            continue;
        run.hatchPresent = true;
        run.oldHatch = id;
        run.colorIndex = hatch->colorIndex();
        run.hatchLayer = LayerOf(hatch);
        hatch->close();
    }
    for (const AcDbObjectId& id : SelectTaggedFor(kLaneTag, run.handle)) {
        AcDbEntity* boundary = nullptr;
        if (acdbOpenAcDbEntity(boundary, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // Number, DXF name and layer are all read while the boundary is open; the code after close
        // works on these copies only.
        const int number = TaggedLaneNumber(boundary);
        const wchar_t* dxf = boundary->isA()->dxfName();
        const bool isAlignment = dxf != nullptr && CString(dxf) == L"AECC_ALIGNMENT";
        const CString layer = LayerOf(boundary);
        boundary->close();
        // The sign gives the side. An entity with number 0 belongs to neither and is not listed,
        // so Draw will not touch it.
        if (number < 0) {
            run.leftLayer = layer;
            run.oldBoundaries.emplace_back(number, id);
            if (isAlignment && run.LeftCount() > 0)
                TakeNameBase(run, id, run.leftLanes[1][0]);
        } else if (number > 0) {
            run.rightLayer = layer;
            run.oldBoundaries.emplace_back(number, id);
            if (isAlignment && run.RightCount() > 0)
                TakeNameBase(run, id, run.rightLanes[1][0]);
        }
    }
    // A side whose boundaries were all erased is drawn anew on the layer of
    // the other side.
    if (run.leftLayer.IsEmpty())
        run.leftLayer = run.rightLayer;
    else if (run.rightLayer.IsEmpty())
        run.rightLayer = run.leftLayer;
}

// Default vehicle code for a drawing that stores none: fixed for RU and for the other standards,
// but taken from the road category for DEU.
int DefaultVehicleType(const CString& dictionary)
{
    if (g_currentStandard == L"RU")
        return 8;
    if (g_currentStandard != L"DEU")
        return 1;
    // A missing category reads as 0 and so ends in the first case with code 2. Categories 0 to 7,
    // 9 and 10 give 2, categories 8 and 11 give 36, and 12 or more give 0.
    const int c = StoredWholeOf(dictionary, L"ROAD_CATEGORY", 0, 255, 0);
    if (c < 8 || c == 9 || c == 10)
        return 2;
    if (c == 8 || c == 11)
        return 36;
    return 0;
}

// Stored records as stations again, kept within the alignment and apart.
void NormaliseStoredWidenings(LaneRunData& run)
{
    const double s = run.direction;
    const int n = static_cast<int>(run.elements.GetSize());
    // Compares in the direction of travel, so the same checks serve rising and falling stationing:
    // with s = -1, station 500 comes before 440.
    auto before = [s](double a, double b) { return s > 0 ? a < b : a > b; };
    double previous = 0.0;
    for (int i = 0; i < run.widenings.GetSize(); ++i) {
        traz* r = run.widenings[i];
        const int id = r->elementIndex;
        // The stored offset carries the sign of the stationing. Start 100, s = 1, element start 50
        // and offset 10 give 160; start 500, s = -1, element start 50 and offset -10 give 440.
        double station = run.startStation + s * run.StartOf(id) + r->station;
        if (before(station, run.startStation))
            station = run.startStation;
        if (before(run.endStation, station))
            station = run.endStation;
        // A record at or before its predecessor is moved 0.001 past it in the direction of travel.
        // With rising stations, a second record at 160 becomes 160.001.
        if (i > 0 && !before(previous, station))
            station = previous + s * 0.001;
        // A station at or past the end of its element is pulled back to 0.001 before that end, so
        // that it still lies in the element it is stored with. An element from 150 to 180 holds
        // stations up to 179.999.
        if (id < n) {
            const double end = run.startStation + s * (run.StartOf(id) + run.elements[id]->length);
            if (!before(station, end))
                station = run.startStation + s * (run.StartOf(id) + run.elements[id]->length - 0.001);
        }
        r->station = station;
        previous = station;
        // The record is tied to its own element when that has type 1, else to the element just
        // before it under the same condition, else to none (-1).
        if (id >= 0 && id < n && run.elements[id]->type == 1)
            r->arcIndex = id;
        else if (id >= 2 && id - 1 < n && run.elements[id - 1]->type == 1)
            r->arcIndex = id - 1;
        else
            r->arcIndex = -1;
    }
}

void EraseEntity(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    // An object that does not open for write, such as one already erased, is passed over without a
    // message.
    if (acdbOpenAcDbObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
    }
}

// False when the run ends before the dialog or the drawing.
bool Gather(LaneRunData& run)
{
    if (!run.silent)
        ReadCreationDefaults(run);
    // A negative speed counts as not available and leaves the 130 that LaneRunData starts with.
    const double speed = GetAlignmentDesignSpeed(run.alignment);
    if (speed >= 0.0)
        run.designSpeed = speed;
    // Set before GatherOldEntities, which replaces it with the colour of a hatch already drawn.
    run.colorIndex = RoadwayColorIndex();

    CComBSTR name;
    run.alignment->get_Name(&name);
    run.name = FromBstr(name);
    LONG_PTR oldId = 0;
    AcDbObjectId id;
    if (SUCCEEDED(run.alignment->get_ObjectID(&oldId)))
        id.setFromOldId(oldId);
    run.handle = HandleTextOf(id);
    CComBSTR site;
    run.alignment->get_SiteName(&site);
    run.siteName = FromBstr(site);
    if (run.siteName.IsEmpty())
        run.siteName = GetMsg(0, 9003);
    const CString dictionary = LaneDataDictionary(run.handle);
    // The road class is one byte of the vehicle code.
    if (g_currentStandard == L"RU")
        run.roadClass = StoredWholeOf(dictionary, L"ROAD_TYPE", 0, 255, 0);
    else if (g_currentStandard == L"POL")
        run.roadClass = StoredWholeOf(dictionary, L"ROAD_CATEGORY", 0, 255, 0);

    // A stored lane no lane is drawn from was named: the lanes stay as drawn.
    const int stored = ReadLanes(run.handle, run.laneTable);
    // This code ends the run in both modes, so an interactive run does not fill up with default
    // lanes over a stored table it cannot use.
    if (stored == -6)
        return false;
    // A rebuild draws the lanes the road has: without them it draws none.
    if (run.silent && stored <= 0) {
        NameStoredFault(L"W\u00f6rterbuch " + dictionary,
                        stored == 0    ? CString(L"LANES: keine Spur")
                        : stored == -4 ? CString(L"LANES: kein Xrecord")
                                       : MissingKeyFault(L"LANES"),
                        L"die Spuren bleiben, wie sie sind");
        return false;
    }
    if (!run.silent) {
        const int size = static_cast<int>(run.laneTable[0].GetSize());
        // Noted before the defaults are added, since afterwards the table is no longer empty.
        // StoreAcceptedLaneOptions uses it to store the lanes even when nobody changed them.
        run.noStoredLanes = size == 0;
        // An interactive run starts with at least two lanes. An empty table gets -1 here and 1
        // below, so defaultLanes is 2; a single right lane gets only the left one, and a single
        // left lane only the right one. The left lane goes in at index 0 to keep left before
        // right.
        if (size == 0 || (size == 1 && _wtoi(run.laneTable[0][0]) > 0)) {
            AddLane(run.laneTable, 0, -1, L"SPUR_L", 3.5, 1);
            ++run.defaultLanes;
        }
        if (run.laneTable[0].GetSize() == 1) {
            AddLane(run.laneTable, 1, 1, L"SPUR_R", 3.5, 1);
            ++run.defaultLanes;
        }
    }
    for (int i = 0; i < run.laneTable[0].GetSize(); ++i) {
        // Left rows are inserted at the front and right rows appended, which turns the left side
        // round: a table of -2, -1, 1, 2 gives left -1, -2 and right 1, 2. Index 0 is then the
        // innermost lane on both sides.
        const bool left = _wtoi(run.laneTable[0][i]) < 0;
        for (int k = 0; k < 4; ++k) {
            if (left)
                run.leftLanes[k].InsertAt(0, run.laneTable[k][i]);
            else
                run.rightLanes[k].Add(run.laneTable[k][i]);
        }
    }
    GetLayerNames(CString(), &run.layerNames);
    GatherOldEntities(run);
    if (run.laneTable[0].GetSize() == 0)
        return false;

    {
        CivilConnection connection(false, true);
        if (!connection.Ok() ||
            kelua_c3d_gethelemp(run.alignment, &run.startStation,
                                reinterpret_cast<CPtrArray*>(&run.elements), nullptr) < 1) {
            // Released before the message box, so that the connection is not held while the box
            // waits for the user.
            connection.Release();
            if (!run.silent)
                AfxMessageBox(GetMsg('D', 10122), MB_OK);
            return false;
        }
    }
    run.alignment->get_EndingStation(&run.endStation);
    // The sign that turns a distance along the alignment into a station difference; 1 for rising
    // stations, -1 for falling ones.
    run.direction = run.endStation > run.startStation ? 1.0 : -1.0;
    if (g_currentStandard != L"CH") {
        // -1 stands for the computed length, else what the dialog's field
        // takes.
        const CString transition = Text(dictionary, L"LANES_TRANSITION");
        // Read without a lower limit first so that -1 can come through; the same text is then
        // checked against the real limits. An empty text keeps -1 without being named.
        const double stored = FieldNumber(transition, {FieldFloor::None, kTransitionLimits.most});
        run.transitionLength = -1.0;
        if (stored == -1.0 || std::isfinite(FieldNumber(transition, kTransitionLimits)))
            run.transitionLength = stored;
        else if (!transition.IsEmpty())
            NameUnusableValue(LaneKey(dictionary, L"LANES_TRANSITION"), transition,
                              NumberRangeText(kTransitionLimits) + L" oder -1", L"-1 (berechnet)");
    }
    // Three bytes: the vehicle set, the road class and the distribution.
    const CString vehicle = Text(dictionary, L"LANES_VEHTYP");
    const int defaultVehicles = DefaultVehicleType(dictionary);
    run.vehicleType = vehicle.IsEmpty() ? defaultVehicles
                                        : StoredWholeOf(dictionary, L"LANES_VEHTYP", 0, 0xFFFFFF, defaultVehicles);

    int storedCount = -1;
    const int read = ReadWidenings(run.handle, &storedCount, &run.widenings);
    // Stored widenings are used only when they were written for the same number of elements and
    // the first record has one value per lane of each side. The count is tested first, as
    // widenings[0] exists only from one record on.
    const bool fits = read >= 1 && storedCount == run.elements.GetSize() &&
                      run.widenings[0]->leftValues.length() == run.LeftCount() &&
                      run.widenings[0]->rightValues.length() == run.RightCount();
    if (fits) {
        NormaliseStoredWidenings(run);
    } else {
        // The read may have added records that do not fit; they are deleted before the computed
        // ones go into the same array.
        run.ClearWidenings();
        ComputeLaneWidening(&run.elements, 1, run.vehicleType, run.transitionLength, run.leftLanes, run.rightLanes,
                            run.startStation, run.direction, run.designSpeed, &run.widenings);
        // Tells Draw to remove stored widenings instead of writing these, so that the next run
        // computes them again.
        run.wideningsComputed = true;
    }
    run.drawExtensionsText = Text(dictionary, L"LANES_DRAW_EXTENSIONS");
    // The dialog draws the curve widenings unless told otherwise.
    run.drawWidenings = StoredFlag(LaneKey(dictionary, L"LANES_DRAW_EXTENSIONS"), run.drawExtensionsText, true);
    // Remembers how the lanes were drawn before. The dialog step may change nameBase, and Draw
    // compares the two to see whether the kind has changed.
    run.laneAlignmentsPresent = !run.nameBase.IsEmpty();
    if (run.hatchLayer.IsEmpty())
        run.hatchLayer = run.leftLayer;
    return true;
}

// Erases what is no longer needed, draws, and only then turns the widening records back into
// offsets, because DrawLanes is given them as stations.
int Draw(LaneRunData& run)
{
    if (!run.drawWidenings)
        run.ClearWidenings();
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return 0;
    // Each lane keeps the boundary of its number, so that what was built on a
    // boundary goes on following it, also when another boundary is missing
    // (erased) and drawn anew. Only boundaries whose lane is gone are erased,
    // and all when the lanes change between polylines and lane alignments.
    const bool kindChanged = run.nameBase.IsEmpty() == run.laneAlignmentsPresent;
    AcDbObjectIdArray kept;
    // One slot per lane, left lanes first. A slot that stays null marks a lane without a boundary
    // to reuse.
    kept.setLogicalLength(run.LeftCount() + run.RightCount());
    for (const auto& [number, id] : run.oldBoundaries) {
        const bool laneLeft = number < 0 ? -number <= run.LeftCount() : number <= run.RightCount();
        // With 2 left and 3 right lanes, number -2 gives slot 1 and number 3 gives slot 4. For a
        // lane that is gone the index may lie outside the array, so laneLeft is tested before kept
        // is read.
        const int index = number < 0 ? -number - 1 : run.LeftCount() + number - 1;
        // When two boundaries carry the same number, the first one keeps the slot and the second
        // is erased.
        if (!kindChanged && laneLeft && kept[index].isNull())
            kept[index] = id;
        else
            EraseEntity(id);
    }
    if (!run.oldHatch.isNull())
        EraseEntity(run.oldHatch);
    const int result = DrawLanes(run.alignment, &run.elements, run.startStation, run.direction, run.leftLanes,
                                 run.rightLanes, &run.widenings, run.leftLayer, run.rightLayer,
                                 &kept, run.laneSite, run.nameBase, run.style, run.labelSet,
                                 run.hatchPresent, run.colorIndex, run.hatchLayer);
    const int n = static_cast<int>(run.elements.GetSize());
    for (int i = 0; i < run.widenings.GetSize(); ++i) {
        traz* r = run.widenings[i];
        // A record without a valid element (a station pick the dialog kept
        // as it was) is placed by its station, so that it reads back.
        if (r->elementIndex < 0 || r->elementIndex >= n) {
            const int found = FindElementAtDistance(&run.elements, run.direction * (r->station - run.startStation));
            r->elementIndex = found >= 0 ? found : std::max(0, n - 1);
        }
        // Reverses the step in NormaliseStoredWidenings: station 160 with start 100 and element
        // start 50 becomes offset 10 again. After this loop the records no longer hold stations.
        r->station -= run.startStation + run.direction * run.StartOf(r->elementIndex);
    }
    // Computed widenings take precedence over the edited flag. When neither flag is set, the
    // stored records are left untouched.
    if (run.wideningsComputed)
        RemoveAlignmentData(LaneDataDictionary(run.handle), L"WIDENINGS");
    else if (run.wideningsEdited)
        WriteWidenings(run.handle, n, &run.widenings);
    return result;
}

}  // namespace

// The run owns its elements and widening records and deletes them here; the alignment is borrowed
// and is not released.
LaneRunData::~LaneRunData()
{
    for (int i = 0; i < elements.GetSize(); ++i)
        delete elements[i];
    ClearWidenings();
}

void LaneRunData::ClearWidenings()
{
    for (int i = 0; i < widenings.GetSize(); ++i)
        delete widenings[i];
    // Emptied after the deletes, so that a second call or the destructor finds no dangling
    // pointers.
    widenings.RemoveAll();
}

double InsertPickedWidening(LaneRunData& run, double station)
{
    const double s = run.direction;
    // std::clamp needs the lower bound first, and with falling stations that is the end station.
    if (s > 0)
        station = std::clamp(station, run.startStation, run.endStation);
    else
        station = std::clamp(station, run.endStation, run.startStation);
    const int count = static_cast<int>(run.widenings.GetSize());
    int place = 0;
    // Finds the first record beyond the station in the direction of travel. For records at 100 and
    // 200, a pick at 150 gives place 1; a pick equal to a record lands just after it.
    if (s > 0) {
        while (place < count && !(run.widenings[place]->station > station))
            ++place;
    } else {
        while (place < count && !(run.widenings[place]->station < station))
            ++place;
    }
    // Only the two neighbours need checking, because the records are in order. The caller gets the
    // station back whether or not a record was added.
    if ((place > 0 && std::fabs(run.widenings[place - 1]->station - station) < 1e-6) ||
        (place < count && std::fabs(run.widenings[place]->station - station) < 1e-6))
        return station;
    auto* record = new traz;
    record->arcIndex = -1;
    const int element = FindElementAtDistance(&run.elements, s * (station - run.startStation));
    // Without a matching element the record falls back to element 0, so its index is not negative.
    record->elementIndex = element >= 0 ? element : 0;
    record->station = station;
    for (int i = 0; i < run.LeftCount(); ++i)
        record->leftValues.append(kNoBreakpoint);
    for (int i = 0; i < run.RightCount(); ++i)
        record->rightValues.append(kNoBreakpoint);
    // From here on the array owns the record, and ClearWidenings deletes it.
    run.widenings.InsertAt(place, record);
    return station;
}

void RebuildLaneTable(LaneRunData& run)
{
    for (CStringArray& a : run.laneTable)
        a.RemoveAll();
    CString number;
    // Counts down because the left side is held from the innermost lane outwards: two left lanes
    // are written as -2, then -1. Lanes are renumbered by position, so no gaps remain after one
    // was removed.
    for (int i = run.LeftCount() - 1; i >= 0; --i) {
        number.Format(L"%d", -(i + 1));
        run.laneTable[0].Add(number);
        for (int k = 1; k < 4; ++k)
            run.laneTable[k].Add(run.leftLanes[k][i]);
    }
    for (int i = 0; i < run.RightCount(); ++i) {
        number.Format(L"%d", i + 1);
        run.laneTable[0].Add(number);
        for (int k = 1; k < 4; ++k)
            run.laneTable[k].Add(run.rightLanes[k][i]);
    }
}

void StoreAcceptedLaneOptions(LaneRunData& run, bool lanesChanged)
{
    // Default lanes that the user accepted unchanged are stored too; otherwise a later silent run
    // would find no lanes and stop.
    if (lanesChanged || run.noStoredLanes) {
        RebuildLaneTable(run);
        WriteLanes(run.handle, run.laneTable);
    }
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return;
    // The document is locked around the record writes below and unlocked at the end; a return
    // added in between would leave it locked.
    acDocManager->lockDocument(document, AcAp::kWrite);
    const CString dictionary = LaneDataDictionary(run.handle);
    WriteText(dictionary, L"LANES_DRAW_EXTENSIONS", run.drawWidenings ? L"1" : L"0");
    CString text;
    text.Format(L"%d", run.vehicleType);
    WriteText(dictionary, L"LANES_VEHTYP", text);
    if (g_currentStandard != L"CH") {
        // The computed length is stored as -1.000000, the marker that Gather looks for when it
        // reads the key.
        text.Format(L"%f", run.transitionLength);
        WriteText(dictionary, L"LANES_TRANSITION", text);
    }
    acDocManager->unlockDocument(document);
}

namespace {

// Common path of both entry points. A null alignment gives 0, and a run that stops before drawing
// gives the number of default lanes added.
int Run(IAeccAlignment* alignment, int mode, const std::function<bool(LaneRunData&)>& ask, bool* drawn = nullptr)
{
    if (drawn != nullptr)
        *drawn = false;
    if (alignment == nullptr)
        return 0;
    LaneRunData run;
    run.alignment = alignment;
    run.silent = (mode & kSilentLaneRun) != 0;
    // A rebuild reads the standard in force as the command does at its start:
    // the module's own is the last command's, DEU in a drawing reopened.
    if (run.silent)
        g_currentStandard = StandardInForce();
    // Held until Run returns, so it covers both the gathering and the drawing; an interactive run
    // holds none.
    std::unique_ptr<SilentLaneRun> quiet(run.silent ? new SilentLaneRun : nullptr);
    if (!Gather(run))
        return run.defaultLanes;
    if (run.silent) {
        run.accepted = true;
    } else {
        run.accepted = ask(run);
    }
    if (!run.accepted)
        return run.defaultLanes;
    // Set before Draw is called, so it says that drawing was reached, not that it succeeded.
    if (drawn != nullptr)
        *drawn = true;
    return Draw(run);
}

}  // namespace

int RunLanes(IAeccAlignment* alignment, CPtrArray* sites, int mode, bool* drawn)
{
    // The site tree only travels in the lambda to the dialog. A silent run does not call it, which
    // is why sites may be null there.
    return Run(alignment, mode, [sites](LaneRunData& run) { return AskLaneDialog(run, sites); }, drawn);
}

int RunLanesAsked(IAeccAlignment* alignment, const std::function<bool(LaneRunData&)>& ask)
{
    return Run(alignment, 0, ask);
}
