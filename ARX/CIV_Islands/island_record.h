#pragma once
// The island parameter record: what an island keeps in the extended data of
// its main element, read back by ReadIslandXdata and carried from the pages
// to the outline writer. One global instance holds the last island read or
// built.

#include "KeluaXdata.h"
#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/gearrays.h"
#include "leading_number.h"
#include "win/mfc.h"

#include <vector>

// Keys of the extended data; each is its own registered application.
namespace island_key {
constexpr const wchar_t* kTag = L"C3D_ISLAND";
constexpr const wchar_t* kType = L"ISLAND_TYPE";
constexpr const wchar_t* kMainElement = L"HANDLE_MAIN_ELEMENT";
constexpr const wchar_t* kHandles = L"HANDLES";
constexpr const wchar_t* kDrawHatch1 = L"DRAW_HATCH1";
constexpr const wchar_t* kHatch1Type = L"HATCH1_TYPE";
constexpr const wchar_t* kDrawAs = L"DRAW_AS";
constexpr const wchar_t* kSite = L"SITE";
constexpr const wchar_t* kName = L"NAME_MAIN_ELEMET";  // spelled so in every drawing
constexpr const wchar_t* kStyle = L"STYLE";
constexpr const wchar_t* kLabelStyle = L"LABEL_STYLE";
constexpr const wchar_t* kLayer = L"LAYER";
constexpr const wchar_t* kDrawConstructElem = L"DRAW_CONSTRUCT_ELEM";
constexpr const wchar_t* kDrawCharPoints = L"DRAW_CHAR_POINTS";
constexpr const wchar_t* kHandleA = L"HANDLE_A";
constexpr const wchar_t* kHandleB = L"HANDLE_B";
constexpr const wchar_t* kHandleC = L"HANDLE_C";
constexpr const wchar_t* kHandleD = L"HANDLE_D";
constexpr const wchar_t* kDirectionA = L"DIRECTION_A";
constexpr const wchar_t* kRc = L"RC";
constexpr const wchar_t* kRd = L"RD";
constexpr const wchar_t* kRa = L"RA";
constexpr const wchar_t* kRoadWidth = L"ROAD_WIDTH";
constexpr const wchar_t* kRr = L"RR";
constexpr const wchar_t* kDrawHatch2 = L"DRAW_HATCH2";
constexpr const wchar_t* kHatch2Type = L"HATCH2_TYPE";
constexpr const wchar_t* kHandleT = L"HANDLE_T";
constexpr const wchar_t* kHandleAL = L"HANDLE_AL";
constexpr const wchar_t* kHandleBR = L"HANDLE_BR";
constexpr const wchar_t* kHandleAR = L"HANDLE_AR";
constexpr const wchar_t* kDirectionAL = L"DIRECTION_AL";
constexpr const wchar_t* kWithRightEdgeRO = L"WITH_RIGHT_EDGE_RO";
constexpr const wchar_t* kTypeOfReference = L"TYPE_OF_REFERENCE";
constexpr const wchar_t* kRoadWidthExit = L"ROAD_WIDTH_EXIT";
constexpr const wchar_t* kRoadWidthEntryLeftOut = L"ROAD_WIDTH_ENTRY_LEFT_OUT";
constexpr const wchar_t* kRoadWidthEntryRightOut = L"ROAD_WIDTH_ENTRY_RIGHT_OUT";
constexpr const wchar_t* kRadiusRA = L"RADIUS_RA";
constexpr const wchar_t* kOffset = L"OFFSET";
constexpr const wchar_t* kLengthOfTransition = L"LENGTH_OF_TRANSITION";
constexpr const wchar_t* kDrawRightEdgeRO = L"DRAW_RIGHT_EDGE_RO";
constexpr const wchar_t* kLengthM = L"LENGTH_M";
constexpr const wchar_t* kOffsetM1 = L"OFFSET_M1";
constexpr const wchar_t* kOffsetM2 = L"OFFSET_M2";
constexpr const wchar_t* kLengthN = L"LENGTH_N";
constexpr const wchar_t* kOffsetN1 = L"OFFSET_N1";
constexpr const wchar_t* kOffsetN2 = L"OFFSET_N2";
constexpr const wchar_t* kRadiusRounding = L"RADIUS_ROUNDING";
constexpr const wchar_t* kRadiusSide = L"RADIUS_TRIANGULAR_ISLAND_SIDE";
constexpr const wchar_t* kChainageFlowAX = L"CHAINAGE_FLOW_AX";
constexpr const wchar_t* kChainageFlowBX = L"CHAINAGE_FLOW_BX";
constexpr const wchar_t* kOrientation = L"TRIANGULAR_ISLAND_ORIENTATION";
}  // namespace island_key

struct tisland {
    int islandType = 0;
    AcDbHandle mainElement;
    CString handles;
    int drawHatch1 = 0;
    CString hatch1Type;
    int drawAs = 0;
    CString site;
    CString nameMainElement;
    CString style;
    CString labelStyle;
    CString featureLineStyle;
    CString layer;
    int drawConstructElem = 0;
    int drawCharPoints = 0;
    AcDbHandle handleA, handleB, handleC, handleD;
    int directionA = 0;
    CString rc, rd, ra, roadWidth, rr;
    int drawHatch2 = 0;
    CString hatch2Type;
    AcDbHandle handleT, handleAL, handleBR, handleAR;
    int directionAL = 0;
    int withRightEdgeRO = 0;
    int typeOfReference = 0;
    CString roadWidthExit, roadWidthEntryLeftOut, roadWidthEntryRightOut, radiusRA, offset, lengthOfTransition;
    int drawRightEdgeRO = 0;
    CString lengthM, offsetM1, offsetM2, lengthN, offsetN1, offsetN2, radiusRounding, radiusTriangularIslandSide;
    int chainageFlowAX = 0;
    int chainageFlowBX = 0;
    int triangularIslandOrientation = 0;
    // Read back: the first key holding another kind of value than it is read
    // as, named ("RC \"5\": kein Text"); empty when none. And the keys that
    // are missing (or left without a value), which took their defaults.
    CString otherKind;
    std::vector<const wchar_t*> missing;
};

// The plug-in's one record.
tisland& IslandRecord();

// Fills the global record from the main element the reader is attached to. A
// key missing or of another kind takes its default and is listed in the
// record (missing, otherKind) for StoredIslandFault to name.
void ReadIslandXdata(KeluaXdata& xdata);

// The first value of an island of its type that the islands' dialog would
// not take (a code or sign outside its list, a size that is no number above
// 0, an offset below 0, a value of another kind), named as "<KEY> \"<value>\":
// <reason>"; empty when the island can be rebuilt from what it keeps.
CString StoredIslandFault(const tisland& r);

// The first stored handle of the island of id that is not what its type
// builds on: a curve key naming no curve followed by the islands of its type
// (or the same curve as another key), HANDLE_MAIN_ELEMENT naming another
// object, an entity listed in HANDLES that the island did not draw. Named
// as "<KEY> \"<value>\": <reason>"; empty when every handle is the island's.
CString StoredIslandHandleFault(const tisland& r, AcDbObjectId island);

// What the side radius of a triangle island takes, typed or stored: its
// centre stays a point of a drawing (a larger one is all but straight, and
// the list offers "straight" for that).
constexpr FieldLimits kSideRadiusLimits{FieldFloor::AboveZero, 1e9};
// Why a typed side radius is refused: message 45027 with the largest.
CString SideRadiusReason();

// True when the island type read from a drawing names one of the four types.
inline bool IsIslandType(int type) { return type >= 0 && type <= 3; }

// Tags an entity open for write as part of the island of main.
void TagIslandEntity(AcDbObject* entity, const AcDbHandle& main);

// One circle per point on the layer with the colour, appended and tagged;
// handles gets "handle;" per circle. A circle that cannot be appended is
// deleted and recorded nowhere.
void AddCharPointCircles(const AcGePoint3dArray& points, double radius, int colorIndex, const wchar_t* layer,
                         const AcDbHandle& main, CString& handles);

// Appends the entity to model space and tags it: true with id set and
// "handle;" added to handles. On failure the entity is gone (deleted by the
// append) and nothing is recorded.
bool AddIslandEntity(AcDbObjectId& id, AcDbEntity* entity, const AcDbHandle& main, CString& handles);

// The main element's handle an entity carries when it belongs to an island.
bool IslandMainHandleOf(AcDbObjectId id, AcDbHandle& main);

// Erases the listed entities that belong to the island of main (the main
// element itself, and entities tagged with it). Entities of other islands,
// untagged ones and texts that do not resolve are left alone: an island
// copied from another drawing lists handles that are not its own here.
int EraseIslandEntities(const CStringArray& handles, const AcDbHandle& main);
