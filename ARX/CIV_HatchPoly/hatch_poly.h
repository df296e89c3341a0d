#pragma once
// The slope-hatch object: which entities bound a hatching, how it is drawn
// and which entities were drawn for it, with the builders that draw it.

#include <functional>

#include "acad/dbid.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "leading_number.h"
#include "win/carray.h"
#include "win/mfc.h"

#define HATCHPOLY_EXPORT __attribute__((visibility("default")))

struct tAngleBisector;
using AngleBisectorList = CTypedPtrArray<CPtrArray, tAngleBisector*>;
using HatchLineList = CTypedPtrArray<CPtrArray, AcDbLine*>;

class HATCHPOLY_EXPORT CHatchPoly {
public:
    explicit CHatchPoly(CString name);
    CHatchPoly(const CHatchPoly& other) = default;
    CHatchPoly& operator=(const CHatchPoly& other) = default;
    ~CHatchPoly() = default;

    CString m_name;
    int m_mode = 0;  // 0 create, 1 edit, 2 rebuild by the reactor
    int m_solidColor = 0;
    int m_cut = 0;
    int m_considerAngleBisectors = 0;
    int m_patternLines = 0;
    int m_patternSolid = 0;
    int m_perpendicularLines = 0;
    int m_variableHatchDensity = 0;
    CString m_layer;
    CString m_boundaryType;
    CString m_hatchDensity;
    CString m_scaleLongLines;
    CString m_scaleShortLines;
    CString m_handles;
    CString m_holderHandlesEdgesUp;
    CString m_holderHandlesEdgesDown;
    CString m_holderHandle4BoundingPoints;
    AcGePoint3dArray m_boundingPoints;
    // The number of the record copyToDCT_N stored last (0 none).
    int m_recordNumber = 0;

    // 0 when something was drawn, 1 when nothing was or the settings are
    // unusable, 2 when the density would draw more than kMaxSlopeLines lines.
    static constexpr double kMaxSlopeLines = 100000;
    int createHatchPoly();
    int createHatchFromEdges();
    int createHatchFrom4BoundingPts();

    // Draws the hatching between one pair of working edges (nothing where
    // they do not face each other). Where the host cannot place a point on
    // them the whole hatching is abandoned: everything drawn for it so far
    // is erased, and false returned.
    bool hatchEdgePair(AcDbPolyline* reference, AcDbPolyline* opposite);
    // False, with nothing drawn, where the host cannot place a point.
    bool createLines(AcDbPolyline* reference, AcDbPolyline* opposite, double& d1, double& d2, AcGePoint3d& p1,
                     AcGePoint3d& p2, AngleBisectorList& corners);
    bool createSolid(AcDbPolyline* reference, AcDbPolyline* opposite, double& d1, double& d2, AcGePoint3d& p1,
                     AcGePoint3d& p2);
    bool createCutExtraLines(AcDbPolyline* reference, AcDbPolyline* opposite, double t, double step,
                             double longScale, double shortScale, bool& longLine, int side, tAngleBisector* corner,
                             HatchLineList& lines);
    bool createFillExtraLines(AcDbPolyline* reference, AcDbPolyline* opposite, double t, double step,
                              double longScale, double shortScale, bool& longLine, int side,
                              tAngleBisector* corner, HatchLineList& lines);

    // The hatching as a new record "<m_name>_<n>" (smallest free n), and the
    // settings as the last-used record; true when every value was written.
    bool copyToDCT_N();
    bool copyToDCT_LDD();
    // Defaults, then the older software's defaults, then the last-used
    // record; true only when the last-used record was read completely.
    bool copyFromDCT_LDD();

private:
    bool readNumbers(double& density, double& longScale, double& shortScale) const;
    void appendHandle(AcDbObjectId id);
    void eraseDrawn();
    // Adds the entity with the hatch's layer and colour by layer; its handle
    // is listed on success, the entity freed on failure.
    bool addEntity(AcDbEntity* entity, AcDbObjectId* added = nullptr);
    void attachToHolders();
    // The entities of m_handles get the mark of the record just stored.
    void markDrawn();
};

// Observers that tests put in place of the record writers and the reactor's
// attachment; when empty the real ones run.
struct HatchPolyLinks {
    std::function<bool(CHatchPoly&)> storeRecord;
    std::function<bool(CHatchPoly&)> storeLastUsed;
    std::function<bool(const CString&)> attachNotifier;
};
HATCHPOLY_EXPORT HatchPolyLinks& HatchLinks();

// 1 while the rebuilding reactor may act; the module's one flag.
extern int g_reactorsEnabled;

// Attaches the rebuilding reactor to the entity of the handle; keeps the
// caller's reactors flag.
bool AttachNotifierByHandle(const CString& handle);
int AttachHatchNotifier(const CString& handle);

// A number held as text, read as a number field's (FieldNumber: the whole
// text, a decimal comma as the point); false for empty text, trailing
// garbage and values that are not finite.
bool ReadHatchNumber(const CString& text, double& value);

// What the density field takes, typed or stored.
constexpr FieldLimits kHatchDensityLimits{FieldFloor::AboveZero, 1e6};
// A line length in per cent: a whole number from 1 to 100; 0 when the text
// is none.
int HatchLineLength(const CString& text);

void SplitText(CString text, CString separators, CStringArray* out);
CString HandleText(AcDbObjectId id);
bool AppendToModelSpace(AcDbObjectId& id, AcDbEntity* entity);
