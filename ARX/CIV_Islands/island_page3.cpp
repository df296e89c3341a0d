#include "island_pages.h"

namespace {

const IslandPageControls kPage3Controls{239, 240, 267, 130, 134, 142};

}  // namespace

CPropertyPage3::CPropertyPage3() : CIslandPage(104, 2, kPage3Controls) {}

bool CPropertyPage3::CurvesComplete() const
{
    const bool byAxis = typeOfReference != 1 || (!handleAL.isNull() && !handleB.isNull());
    const bool byIsland = typeOfReference != 0 || (!handleT.isNull() && !handleB.isNull());
    const bool rightEdge = withRightEdgeRO != 1 || !handleBR.isNull();
    return byAxis && byIsland && rightEdge;
}

void CPropertyPage3::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 143, nameMainElement);
}
