#pragma once
// The parameter records of a widening and a bus bay, the output choice that a
// command hands its dialog, and their extended data on the main element.

#include "acad/dbid.h"
#include "acad/gepnt3d.h"
#include "win/mfc.h"

// Lengths, radii, width and speed beyond this are typing errors; stations
// and coordinates may be national-grid values.
constexpr double kMaxDimension = 10000.0;
constexpr double kMaxPosition = 1e9;

struct twidening {
    int type1 = 0;  // opening: 0..3 parabola/arc shapes, -1 none
    int type2 = 0;  // closing, same shapes
    int type3 = 0;  // straight part: 0 present, -1 absent
    double offset = 3.0;
    int side = 1;
    int direction = 0;
    double speed = 130.0;
    int definition = 0;  // bit 0 by start and end, bit 1 lengths by hand
    int anchor = 0;      // 0 stations, 1 points
    double station0 = 0.0;
    double station1 = 0.0;
    AcGePoint3d p0;
    AcGePoint3d p1;
    double length1 = 50.0;
    double length2 = 50.0;
    double midLength = 50.0;  // 1e15: to the end of the base
    double r1 = 50.0;
    double r2 = 50.0;
    double r3 = 50.0;
    double r4 = 50.0;
    // Read back: WID_DEFINITION as stored (definition takes the mark of
    // lengths by hand from the speed), and the first key that could not be
    // read, named: missing ("WID_OFFSET: fehlt") or holding a value of another
    // kind than it is read as ("WID_SIDE \"abc\": keine ganze Zahl"); empty
    // when none.
    int storedDefinition = 0;
    CString unread;
};

// A straight part that runs to the base's end.
inline constexpr double kToTheEnd = 1e15;

struct tbusstop {
    int vehicle = 0;  // list row to select; not stored
    int side = 1;
    int direction = 0;
    int anchor = 0;
    double station = 0.0;
    AcGePoint3d p0;
    double a = 16.0;
    double l = 12.0;
    double b = 12.0;
    double t = 3.0;
    double r1 = 40.0;
    double r2 = 30.0;
    double r3 = 20.0;
    double r4 = 40.0;
    // Read back: as twidening::unread.
    CString unread;
};

struct toutputsettings {
    int drawAs = 0;  // 0 polyline, 1 alignment, 2 feature line
    CPtrArray* sites = nullptr;
    CStringArray* layers = nullptr;
    CStringArray* alignmentStyles = nullptr;
    CStringArray* alignmentLabelSets = nullptr;
    CStringArray* featureLineStyles = nullptr;
    CString siteName;
    CString objectName;
    CString alignmentStyle = L"Standard";
    CString alignmentLabelSet = L"Standard";
    CString featureLineStyle = L"Standard";
    CString alignmentLayer = L"C-Achse";
    CString featureLineLayer = L"0";
    CString polylineLayer = L"0";
};

// Writes the record onto the main element, with the base's handle; false
// when the element cannot be opened for write.
bool WriteWideningData(AcDbObjectId element, AcDbObjectId base, const twidening& record);
bool WriteBusStopData(AcDbObjectId element, AcDbObjectId base, const tbusstop& record);

// The first value of a widening read back from its element that the
// widening dialog would not take, as "WID_OFFSET -5: <why>"; empty when the
// widening can be built from what it holds. A width or a part's length of 0
// or less, or a station beyond any drawing, is no widening to follow its
// base with.
CString StoredWideningFault(const twidening& w);
// The same of a bus bay: its codes, placement, and lengths and radii as the
// vehicle file gives them ("BUS_T -5: ...").
CString StoredBusStopFault(const tbusstop& b);

// False, record untouched, when the element is no widening (no bus bay).
// A missing key takes its read default and is noted in unread; mainHandle
// gets the base's handle text (empty when missing).
bool ReadWideningData(AcDbObjectId element, twidening& record, CString* mainHandle);
bool ReadBusStopData(AcDbObjectId element, tbusstop& record, CString* mainHandle);
