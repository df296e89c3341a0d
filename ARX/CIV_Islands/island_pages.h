#pragma once
// The values of the four island pages: the picked curves (owned), their
// handles and every entry as the page holds it. The windows of the pages
// build on these; the loader and the extended-data writers use only these.

#include <memory>

#include "acad/dbhandle.h"
#include "acad/dbpolyline.h"
#include "acad/gepnt3d.h"
#include "win/mfc.h"

// A picked curve as the page owns it.
using IslandCurve = std::unique_ptr<AcDbPolyline>;

// Drawing settings every page holds.
struct IslandPageSettings {
    CString handles;  // HANDLES, set by the construction
    int drawConstructElem = 1;
    int drawCharPoints = 1;
    int drawHatch1 = 1;
    CString layer;
    CString hatch1Type = L"SOLID";
    int drawAs = 0;
    CString site;
    CString nameMainElement;
    CString style;
    CString labelStyle;
};

// Type 1: curves A (side-road axis), B (main-road edge), C and D (left edges
// of the turning lanes); radii Rc, Rd, Ra.
class CPropertyPage1 : public IslandPageSettings {
public:
    AcGePoint3d pickPointA{0.0, 0.0, -1.0};
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};
    IslandCurve curveA, curveB, curveC, curveD;
    AcDbHandle handleA, handleB, handleC, handleD;
    CString rc = L"12", rd = L"12", ra = L"50";
    double crossingAngle = 0.0;
    int directionA = 1;

    // Stores the page's island on the new main element.
    void WriteIslandXdata(AcDbObjectId main);
};

// Type 2: the type-1 curves and radii, the road width Br, the top rounding
// Rr and the ground hatch.
class CPropertyPage2 : public CPropertyPage1 {
public:
    CString roadWidth = L"10";
    CString rr = L"0.75";
    int drawHatch2 = 1;
    CString hatch2Type = L"ANSI31";

    void WriteIslandXdata(AcDbObjectId main);
};

// Type 3: curves T (reference island), AL, B, BR, AR.
class CPropertyPage3 : public IslandPageSettings {
public:
    IslandCurve curveT, curveAL, curveB, curveBR, curveAR;
    AcDbHandle handleT, handleAL, handleB, handleBR, handleAR;
    AcGePoint3d referencePoint{0.0, 0.0, -1.0};  // z -1: none
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};    // P0
    int directionAL = 1;
    int withRightEdgeRO = 0;
    int typeOfReference = 0;
    CString roadWidthExit = L"5.5";
    CString roadWidthEntryLeftOut = L"6.5";
    CString roadWidthEntryRightOut = L"5.0";
    CString radiusRA = L"25.0";
    CString offset = L"0.5";
    CString lengthOfTransition = L"35";
    int drawRightEdgeRO = 1;

    void WriteIslandXdata(AcDbObjectId main);
};

// Type 4: the two axes A and B and the triangle's sides and roundings.
class CPropertyPage4 : public IslandPageSettings {
public:
    IslandCurve curveA, curveB;
    AcDbHandle handleA, handleB;
    AcGePoint3d pickPointA{0.0, 0.0, -1.0};  // z -1: none
    AcGePoint3d pickPointB{0.0, 0.0, -1.0};
    AcGePoint3d crossingPoint{0.0, 0.0, 0.0};  // P0
    CString lengthM = L"6.00", offsetM1 = L"0.40", offsetM2 = L"0.60";
    CString lengthN = L"6.00", offsetN1 = L"0.40", offsetN2 = L"0.60";
    CString radiusRounding = L"0.50";
    CString radiusTriangularIslandSide = L"12.00";
    int chainageFlowAX = 1;
    int chainageFlowBX = 1;
    int triangularIslandOrientation = 1;

    void WriteIslandXdata(AcDbObjectId main);
};

// The four pages and which one is current (0 to 3 = island types 1 to 4).
class CPropertySheetIslands {
public:
    explicit CPropertySheetIslands(int currentPage = 0) : m_currentPage(currentPage) {}

    CPropertyPage1 m_page1;
    CPropertyPage2 m_page2;
    CPropertyPage3 m_page3;
    CPropertyPage4 m_page4;

    int CurrentPage() const { return m_currentPage; }
    void SetCurrentPage(int page) { m_currentPage = page; }

private:
    int m_currentPage = 0;
};
