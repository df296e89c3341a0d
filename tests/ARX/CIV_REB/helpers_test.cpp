/*
 * Calls the drawing helpers directly and reads the results back from the working database. Texts,
 * layers and polylines are checked through their database objects, while the site tree is checked
 * through the records that the collector fills. The site test needs a Civil connection before it
 * collects, and it frees the records before it releases that connection.
 */
#include <cmath>

#include "acad/acdb.h"
#include "acad/db3dpolyline.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "drawing_entities.h"
#include "drawing_helpers.h"
#include "layer_names.h"
#include "reb_fixture.h"
#include "site_tree.h"

namespace civreb::test {
namespace {

class RebHelpers : public RebSession {};

// The fraction is dropped first: 1.9 counts as 1 and -0.5 as 0. The last digit sets the horizontal
// mode, with 0 for centre and otherwise the sign choosing left or right. The tens digit sets the
// vertical mode: -31 gives right and top, 21 gives left and bottom, 45 gives left and base.
TEST_F(RebHelpers, TextJustificationFollowsTheCodesDigits)
{
    struct Case {
        double code;
        AcDb::TextHorzMode horizontal;
        AcDb::TextVertMode vertical;
    } cases[] = {
        {0, AcDb::kTextCenter, AcDb::kTextVertMid},  {1.9, AcDb::kTextLeft, AcDb::kTextVertMid},
        {-0.5, AcDb::kTextCenter, AcDb::kTextVertMid}, {-1, AcDb::kTextRight, AcDb::kTextVertMid},
        {21, AcDb::kTextLeft, AcDb::kTextBottom},    {-31, AcDb::kTextRight, AcDb::kTextTop},
        {10, AcDb::kTextCenter, AcDb::kTextBase},    {45, AcDb::kTextLeft, AcDb::kTextBase},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = CreateText(AcGePoint3d(10, 20, 5), 0.5, {2.0, 0.8, c.code}, L"Z=1", L"Texte");
        AcDbText* text = nullptr;
        ASSERT_EQ(acdbOpenObject(text, id, AcDb::kForRead), Acad::eOk) << c.code;
        EXPECT_EQ(text->horizontalMode(), c.horizontal) << c.code;
        EXPECT_EQ(text->verticalMode(), c.vertical) << c.code;
        EXPECT_DOUBLE_EQ(text->height(), 2.0);
        EXPECT_DOUBLE_EQ(text->rotation(), 0.5);
        EXPECT_EQ(text->alignmentPoint(), AcGePoint3d(10, 20, 5)) << "placed at its height";
        text->close();
    }
}

TEST_F(RebHelpers, LayersAreMadeOnceWithColourSevenAndCounted)
{
    // A new drawing may already hold layers, so later counts are taken relative to this one.
    const int before = CollectLayerNames(nullptr);
    EnsureLayer(L"Bestand", 3);
    EnsureLayer(L"Bestand", 5);
    EnsureLayer(nullptr, 5);
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(10, 0, 1));
    const AcDbObjectId line = Create3dPolyline(&points, L"Linien");
    EXPECT_FALSE(line.isNull());
    EXPECT_TRUE(Create3dPolyline(nullptr, L"Linien").isNull());
    CStringArray names;
    // Two layers are new: Bestand, asked for twice, and Linien, made by the polyline. The null
    // name adds none.
    EXPECT_EQ(CollectLayerNames(&names), before + 2);
    EXPECT_EQ(names[names.GetSize() - 1], L"Linien");
    AcDbLayerTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getLayerTable(table, AcDb::kForRead);
    // Bestand was requested with 3 and then 5 and must still have 3. Linien was never given a
    // colour and gets 7.
    for (auto [name, colour] : {std::pair{L"Bestand", 3}, std::pair{L"Linien", 7}}) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(table->getAt(name, layer, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(layer->color().colorIndex(), colour) << "an existing layer keeps its colour";
        layer->close();
    }
    table->close();
}

TEST_F(RebHelpers, SiteTreeListsSitelessAlignmentsFirstAndProfilesByKind)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId nord;
    ASSERT_EQ(vantor::civil::addSite(db, L"Nord", nord), Acad::eOk);
    AcDbObjectId empty;
    ASSERT_EQ(vantor::civil::addSite(db, L"Leer", empty), Acad::eOk);
    const AcDbObjectId free = AddStraightAlignment(L"Frei", 300);
    AddStraightAlignment(L"Im Norden", 300, nord);
    // The profiles are added with 2 before 1, and the records are expected to show kinds 1 and
    // then 0.
    vantor::civil::addProfile(free, L"Entwurf", {{0, 100}, {300, 103}}, 2);
    vantor::civil::addProfile(free, L"Gelaende", {{0, 99}, {300, 101}}, 1);
    ASSERT_EQ(ConnectCivil(), 1);
    SiteArray sites;
    CollectSiteTree(sites);
    // The three entries are the one for alignments without a site, then Nord and Leer. Appending
    // instead of replacing would give six.
    EXPECT_EQ(CollectSiteTree(sites), 3) << "a second call replaces the first";
    EXPECT_TRUE(sites[0]->name.IsEmpty());
    ASSERT_EQ(sites[0]->alignments.GetSize(), 1);
    const reb::talignment& frei = *sites[0]->alignments[0];
    EXPECT_EQ(frei.name, L"Frei");
    EXPECT_EQ(frei.id, static_cast<INT64>(free.asOldId()));
    ASSERT_EQ(frei.profiles.GetSize(), 2);
    EXPECT_EQ(frei.profiles[0]->kind, 1);
    EXPECT_EQ(frei.profiles[1]->kind, 0);
    EXPECT_EQ(sites[1]->name, L"Nord");
    EXPECT_EQ(sites[1]->alignments[0]->name, L"Im Norden");
    DropEmptySites(sites);
    EXPECT_EQ(sites.GetSize(), 2) << "the site without alignments goes";
    // The array holds pointers to records, so they must be freed explicitly; the reference frei is
    // not valid after this.
    FreeSiteTree(sites);
    SurfaceArray surfaces;
    EXPECT_EQ(CollectSurfaces(surfaces), 0);
    ReleaseCivil();
}

}  // namespace
}  // namespace civreb::test
