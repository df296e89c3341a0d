// The legend drawing with measured values: rows stacked from the bottom up,
// descriptions kept apart, the four corners, missing and empty symbols, the
// user coordinate system, group names, and what a DXF save keeps.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/acedview.h"
#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbgroup.h"
#include "acad/dbmtext.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/dbxrecord.h"
#include "acad/hostsession.h"
#include "cb_list_dlg.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "entity_access.h"
#include "legend_geometry.h"
#include "legend_test_support.h"
#include "run_vantor.h"

namespace {

using namespace legend_test;

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// A symbol block holding a closed polyline through the points (none: empty).
void DefineBlock(const wchar_t* name, std::vector<AcGePoint2d> outline)
{
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    if (!outline.empty()) {
        auto* pl = new AcDbPolyline;
        for (unsigned i = 0; i < outline.size(); ++i)
            pl->addVertexAt(i, outline[i]);
        pl->setClosed(true);
        block->appendAcDbEntity(pl);
        pl->close();
    }
    block->close();
}

struct Drawn {
    std::vector<AcDbObjectId> ids;
    std::vector<resbuf*> xdata;
};

class CreateLegend : public LegendTest {
protected:
    void SetUp() override
    {
        LegendTest::SetUp();
        DefineBlock(L"RE85 Q", {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        DefineBlock(L"RE85 Wide", {{-2, 5}, {2, 5}, {2, 8}});
        DefineBlock(L"RE85 Empty", {});
        dialog = std::make_unique<CCbListDlg>();
        dialog->textStyle = L"Standard";
        dialog->legendLayer = L"Legende";
        dialog->title = L"Legende";
    }
    void Row(const wchar_t* block, const wchar_t* desc, const wchar_t* spacing = L"0", const wchar_t* layer = L"0")
    {
        dialog->blockNames.Add(block);
        dialog->layers.Add(layer);
        dialog->descriptions.Add(desc);
        dialog->spacings.Add(spacing);
    }
    int Draw(const wchar_t* point)
    {
        vantor::host::setInput({point});
        return dialog->CreateLegend();
    }
    static std::vector<AcDbObjectId> Group(const wchar_t* name)
    {
        std::vector<AcDbObjectId> out;
        AcDbDictionary* groups = nullptr;
        if (Db()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
            return out;
        AcDbObject* object = nullptr;
        if (groups->getAt(name, object, AcDb::kForRead) == Acad::eOk) {
            AcDbObjectIdArray ids;
            AcDbGroup::cast(object)->allEntityIds(ids);
            for (int i = 0; i < ids.length(); ++i)
                out.push_back(ids[i]);
            object->close();
        }
        groups->close();
        return out;
    }
    static std::vector<std::wstring> Record(const wchar_t* key)
    {
        std::vector<std::wstring> out;
        AcDbDictionary* root = nullptr;
        Db()->getNamedObjectsDictionary(root, AcDb::kForRead);
        AcDbObject* dict = nullptr;
        if (root->getAt(L"BRIX_LEGEND", dict, AcDb::kForRead) == Acad::eOk) {
            AcDbObject* record = nullptr;
            if (AcDbDictionary::cast(dict)->getAt(key, record, AcDb::kForRead) == Acad::eOk) {
                resbuf* chain = nullptr;
                AcDbXrecord::cast(record)->rbChain(&chain);
                for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
                    std::wstring v = std::to_wstring(rb->restype) + L":";
                    if (rb->restype == 1040)
                        v += std::to_wstring(rb->resval.rreal);
                    else if (rb->restype == 1071)
                        v += std::to_wstring(rb->resval.rlong);
                    else
                        v += rb->resval.rstring;
                    out.push_back(v);
                }
                acutRelRb(chain);
                record->close();
            }
            dict->close();
        }
        root->close();
        return out;
    }
    static AcGePoint3d TextAt(AcDbObjectId id, std::wstring* contents = nullptr)
    {
        AcDbMText* text = nullptr;
        EXPECT_EQ(acdbOpenObject(text, id, AcDb::kForRead), Acad::eOk);
        if (text == nullptr)
            return {};
        const AcGePoint3d p = text->location();
        if (contents)
            *contents = text->contentsConst();
        text->close();
        return p;
    }
    static AcGePoint3d BlockAt(AcDbObjectId id)
    {
        AcDbBlockReference* ref = nullptr;
        EXPECT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
        if (ref == nullptr)
            return {};
        const AcGePoint3d p = ref->position();
        ref->close();
        return p;
    }
    static std::vector<AcGePoint2d> Frame(AcDbObjectId id)
    {
        std::vector<AcGePoint2d> out;
        AcDbPolyline* pl = nullptr;
        EXPECT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
        if (pl == nullptr)
            return out;
        EXPECT_TRUE(pl->isClosed());
        for (unsigned i = 0; i < pl->numVerts(); ++i) {
            AcGePoint2d p;
            pl->getPointAt(i, p);
            out.push_back(p);
        }
        pl->close();
        return out;
    }
    static void ExpectPoint(const AcGePoint3d& p, double x, double y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-9) << what;
        EXPECT_NEAR(p.y, y, 1e-9) << what;
    }
    static void ExpectFrame(AcDbObjectId id, double x0, double y0, double x1, double y1)
    {
        const auto f = Frame(id);
        ASSERT_EQ(f.size(), 4u);
        const AcGePoint2d want[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(f[i].x, want[i].x, 1e-9) << "frame corner " << i;
            EXPECT_NEAR(f[i].y, want[i].y, 1e-9) << "frame corner " << i;
        }
    }

    std::unique_ptr<CCbListDlg> dialog;
};

TEST_F(CreateLegend, WithoutRowsTitleAndFrameAreStillGroupedAndRecorded)
{
    EXPECT_EQ(Draw(L"10,20"), 0);
    const auto ids = Group(L"Legende000");
    ASSERT_EQ(ids.size(), 2u);
    // The title "Legende" (7 x 0.6T = 16.8 wide) and a gap on each side:
    // W = 20.8, H = 2T + 2g; the title's middle 1.25T above the rows' top.
    ExpectPoint(TextAt(ids[0]), 20.4, 27, "title");
    ExpectFrame(ids[1], 10, 20, 30.8, 32);
    const auto record = Record(L"Legende000");
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0], L"1040:2008.000000");
    EXPECT_EQ(record[1], L"1005:" + std::wstring(HandleToText(ids[1].handle())));
    EXPECT_EQ(record[2], L"1071:0");
    EXPECT_EQ(record[3], L"1000:Standard");
}

TEST_F(CreateLegend, RowsOneHighKeepTheirDescriptionsApartAtEveryCorner)
{
    Row(L"RE85 Q", L"a");
    Row(L"RE85 Q", L"b");
    // A one-line text needs h and three quarters of h to the next: rows of
    // 3.5, R = 7, wB = 1, wT = 0.6 h; the rows need 8.2, the title 20.8:
    // W = 20.8, H = 19.
    const struct {
        int corner;
        double lx, ly;
    } cases[] = {{0, 100, 50}, {1, 100, 31}, {2, 79.2, 50}, {3, 79.2, 31}};
    int legend = 0;
    for (const auto& c : cases) {
        dialog->snapCorner = c.corner;
        EXPECT_EQ(Draw(L"100,50"), 2);
        CString name;
        name.Format(L"Legende%03d", legend++);
        const auto ids = Group(name);
        ASSERT_EQ(ids.size(), 6u) << c.corner;
        ExpectPoint(TextAt(ids[0]), c.lx + 10.4, c.ly + 2 + 7 + 5, "title");
        // Each block centred on its text, 1.25 above its row's bottom.
        ExpectPoint(BlockAt(ids[1]), c.lx + 2, c.ly + 2 + 3.5 + 1.25, "first block");
        ExpectPoint(BlockAt(ids[3]), c.lx + 2, c.ly + 2 + 1.25, "second block");
        ExpectPoint(TextAt(ids[2]), c.lx + 5, c.ly + 2 + 5.25, "first text");
        ExpectPoint(TextAt(ids[4]), c.lx + 5, c.ly + 2 + 1.75, "second text");
        ExpectFrame(ids[5], c.lx, c.ly, c.lx + 20.8, c.ly + 19);
    }
}

TEST_F(CreateLegend, TwoLineDescriptionSpacingMissingAndEmptySymbols)
{
    Row(L"RE85 Wide", L"Baum|groß", L"1.5 m", L"Symbole");
    Row(L"RE85 Missing", L"fehlt", L"3");
    Row(L"RE85 Empty", L"leer", L"0.5");
    EnsureLayer(L"Symbole", 3);
    vantor::host::clearTranscript();
    EXPECT_EQ(Draw(L"0,0"), 2);
    EXPECT_NE(vantor::host::transcript().find(L"Zeile 2: Block RE85 Missing fehlt in der Zeichnung"),
              std::wstring::npos);
    const auto ids = Group(L"Legende000");
    ASSERT_EQ(ids.size(), 6u);
    // Bottom up: the empty symbol's row is 0.5 up and as high as its text
    // (3.5); the wide symbol (4 x 3, from -2,5) stands 1.5 above it in a row
    // as high as its two lines (2 + 5/3 x 2 + 1.5 = 41/6): R = 37/3.
    // Widest block 4, widest text "Baum" 4 x 1.2 = 4.8: the rows need 14.8,
    // the title 20.8; H = 12 + R.
    ExpectPoint(BlockAt(ids[1]), 2 + 2, 2 + 5.5 + (41.0 / 6 - 3) / 2 - 5, "wide block");
    std::wstring contents;
    ExpectPoint(TextAt(ids[2], &contents), 8, 2 + 37.0 / 3 - 41.0 / 12, "two-line text");
    EXPECT_EQ(contents, L"Baum\r\ngroß");
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, ids[1], AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(ref->layer(), L"Symbole");
    ref->close();
    ExpectPoint(BlockAt(ids[3]), 2, 2 + 0.5 + 1.75, "empty block");
    ExpectPoint(TextAt(ids[4]), 8, 2 + 0.5 + 1.75, "text of the empty block");
    ExpectFrame(ids[5], 0, 0, 20.8, 12 + 37.0 / 3);
    // The missing row stays in the record with its texts as they stand.
    const auto record = Record(L"Legende000");
    ASSERT_EQ(record.size(), 4u + 12u);
    const std::vector<std::wstring> rows(record.begin() + 4, record.end());
    EXPECT_EQ(rows[1], L"1000:Symbole");
    EXPECT_EQ(rows[2], L"1000:Baum|groß");
    EXPECT_EQ(rows[4], L"1000:RE85 Missing");
    EXPECT_EQ(rows[7], L"1000:3");
}

// Rows of one, two and three lines with symbols smaller than their texts:
// no two entities of the legend overlap, and the frame holds them all.
TEST_F(CreateLegend, MultiLineRowsNeitherOverprintNorLeaveTheFrame)
{
    Row(L"RE85 Q", L"Schacht");
    Row(L"RE85 Q", L"Kontrollschacht|DN 1000");
    Row(L"RE85 Q", L"Regenrückhaltebecken|mit Drossel|und Überlauf");
    Row(L"RE85 Wide", L"Baum");
    EXPECT_EQ(Draw(L"3512000,5403000"), 4);
    const auto ids = Group(L"Legende000");
    ASSERT_EQ(ids.size(), 10u);
    std::vector<AcDbExtents> boxes;
    for (size_t k = 0; k + 1 < ids.size(); ++k) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, ids[k], AcDb::kForRead), Acad::eOk);
        AcDbExtents box;
        if (auto* reference = AcDbBlockReference::cast(entity)) {
            // A symbol's box: its block's extents where it is inserted.
            const AcDbExtents own = BlockExtents(reference->blockTableRecord());
            const AcGeVector3d at = reference->position().asVector();
            box.addPoint(own.minPoint() + at);
            box.addPoint(own.maxPoint() + at);
        } else {
            EXPECT_EQ(entity->getGeomExtents(box), Acad::eOk);
        }
        entity->close();
        boxes.push_back(box);
    }
    const auto frame = Frame(ids.back());
    ASSERT_EQ(frame.size(), 4u);
    for (size_t a = 0; a < boxes.size(); ++a) {
        EXPECT_GE(boxes[a].minPoint().x, frame[0].x) << a;
        EXPECT_GE(boxes[a].minPoint().y, frame[0].y) << a;
        EXPECT_LE(boxes[a].maxPoint().x, frame[2].x) << a;
        EXPECT_LE(boxes[a].maxPoint().y, frame[2].y) << a;
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            const bool apart = boxes[a].maxPoint().x <= boxes[b].minPoint().x ||
                               boxes[b].maxPoint().x <= boxes[a].minPoint().x ||
                               boxes[a].maxPoint().y <= boxes[b].minPoint().y ||
                               boxes[b].maxPoint().y <= boxes[a].minPoint().y;
            EXPECT_TRUE(apart) << "entities " << a << " and " << b << " overlap";
        }
    }
    // The picture a user looks at.
    const std::string path = vantor::test::outputPath("legend_rows.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    const auto shown = vantor::test::runVantorWithScript(
        "--open " + path, "DISPLAYIMAGE " + vantor::test::outputPath("legend_rows.png") + "\n");
    EXPECT_EQ(shown.status, 0) << shown.out;
}

// A row with a long description of wide letters, at survey coordinates: the
// picture draws the text as wide as the frame was measured for it, so the
// text ends inside the frame, and a picture of the whole drawing holds both.
TEST_F(CreateLegend, LongDescriptionStaysInsideItsFrameAndThePicture)
{
    Row(L"RE85 Q", L"MWMWMWMWMWMWMWMWMWMW");
    EXPECT_EQ(Draw(L"3512000,5403000"), 1);
    const std::string path = vantor::test::outputPath("legend_long.dxf");
    const std::string svg = vantor::test::outputPath("legend_long.svg");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    const auto shown = vantor::test::runVantorWithScript("--open " + path, "DISPLAYIMAGE " + svg + "\n");
    ASSERT_EQ(shown.status, 0) << shown.out;
    const std::string text = vantor::test::fileBytes(svg);
    const double width = std::stod(text.substr(text.find("width=\"") + 7));
    // The frame is the outermost line; the description's right end is where
    // its line starts and how long the picture draws it.
    double frameRight = 0;
    for (size_t at = text.find("points=\""); at != std::string::npos; at = text.find("points=\"", at + 1)) {
        const size_t end = text.find('"', at + 8);
        std::string points = text.substr(at + 8, end - at - 8);
        for (size_t comma = points.find(','); comma != std::string::npos; comma = points.find(',', comma + 1)) {
            const size_t start = points.rfind(' ', comma);
            frameRight = std::max(frameRight, std::stod(points.substr(start == std::string::npos ? 0 : start + 1)));
        }
    }
    const size_t line = text.find(">MWMWMWMWMWMWMWMWMWMW</text>");
    ASSERT_NE(line, std::string::npos) << text;
    const size_t group = text.rfind("translate(", line);
    const size_t length = text.rfind("textLength=\"", line);
    ASSERT_TRUE(group != std::string::npos && length != std::string::npos && length > group) << text;
    const double right = std::stod(text.substr(group + 10)) + std::stod(text.substr(length + 12));
    EXPECT_LE(right, frameRight + 0.01) << text;
    EXPECT_LT(frameRight, width) << text;
}

// A legend narrower than its title, near the origin and at survey
// coordinates: the frame holds the title with a gap on each side; a
// negative spacing is taken as 0 and named with its row, so the symbols
// stand where they would without it, never over each other.
TEST_F(CreateLegend, NarrowLegendFramesItsTitleAndNegativeSpacingCountsAsZero)
{
    Row(L"RE85 Q", L"a", L"-3");
    Row(L"RE85 Q", L"b", L"-0.5 m");
    int legend = 0;
    for (const AcGePoint2d at : {AcGePoint2d(0, 0), AcGePoint2d(32500100, 5600200)}) {
        vantor::host::clearTranscript();
        EXPECT_EQ(Draw((std::to_wstring(at.x) + L"," + std::to_wstring(at.y)).c_str()), 2);
        const std::wstring said = vantor::host::transcript();
        EXPECT_NE(said.find(L"Zeile 1: Abstand -3 ist negativ"), std::wstring::npos);
        EXPECT_NE(said.find(L"Zeile 2: Abstand -0.5 m ist negativ"), std::wstring::npos);
        CString name;
        name.Format(L"Legende%03d", legend++);
        const auto ids = Group(name);
        ASSERT_EQ(ids.size(), 6u);
        // As without spacing: rows of 3.5 from the bottom up.
        ExpectPoint(BlockAt(ids[1]), at.x + 2, at.y + 2 + 3.5 + 1.25, "first block");
        ExpectPoint(BlockAt(ids[3]), at.x + 2, at.y + 2 + 1.25, "second block");
        AcDbExtents title;
        {
            AcDbEntity* text = nullptr;
            ASSERT_EQ(acdbOpenObject(text, ids[0], AcDb::kForRead), Acad::eOk);
            EXPECT_EQ(text->getGeomExtents(title), Acad::eOk);
            text->close();
        }
        const auto frame = Frame(ids[5]);
        ASSERT_EQ(frame.size(), 4u);
        EXPECT_NEAR(title.minPoint().x - frame[0].x, 2.0, 1e-6) << "a gap left of the title";
        EXPECT_NEAR(frame[2].x - title.maxPoint().x, 2.0, 1e-6) << "a gap right of the title";
        EXPECT_LT(title.maxPoint().y, frame[2].y);
    }
}

TEST_F(CreateLegend, PickedPointIsTakenFromTheUserCoordinateSystem)
{
    // x along world y, y along world -x, origin at world (10, 0).
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    Draw(L"5,0");
    const auto ids = Group(L"Legende000");
    ASSERT_EQ(ids.size(), 2u);
    ExpectFrame(ids[1], 10, 5, 30.8, 17);
}

TEST_F(CreateLegend, GroupNamesKeepCountingPastNineHundredNinetyNine)
{
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(Db()->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    for (int j = 0; j < 1000; ++j) {
        CString name;
        name.Format(L"Legende%03d", j);
        AcDbObjectId id;
        auto* group = new AcDbGroup;
        ASSERT_EQ(groups->setAt(name, group, id), Acad::eOk);
        group->close();
    }
    groups->close();
    Draw(L"0,0");
    EXPECT_EQ(Group(L"Legende1000").size(), 2u);
    EXPECT_EQ(Group(L"Legende999").size(), 0u);
}

TEST_F(CreateLegend, CancelledPointDrawsNothing)
{
    Row(L"RE85 Q", L"a");
    vantor::host::setInput({});
    EXPECT_EQ(dialog->CreateLegend(), 0);
    EXPECT_TRUE(Group(L"Legende000").empty());
    EXPECT_TRUE(Record(L"Legende000").empty());
}

TEST_F(CreateLegend, SavedDrawingForOutsideReader)
{
    Row(L"RE85 Q", L"a|b");
    Row(L"RE85 Missing", L"fehlt");
    Row(L"RE85 Wide", L"Preis in €");
    Draw(L"0,0");
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("legend.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));

    // Group, extended data and record read again.
    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    const auto ids = Group(L"Legende000");
    ASSERT_EQ(ids.size(), 6u);
    for (AcDbObjectId id : ids) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        resbuf* xdata = object->xData(L"BRIX_LEGEND");
        ASSERT_NE(xdata, nullptr);
        ASSERT_NE(xdata->rbnext, nullptr);
        EXPECT_EQ(xdata->rbnext->restype, 1000);
        EXPECT_STREQ(xdata->rbnext->resval.rstring, L"Legende000");
        acutRelRb(xdata);
        object->close();
    }
    std::wstring contents;
    TextAt(ids[4], &contents);
    EXPECT_EQ(contents, L"Preis in €");
    const auto record = Record(L"Legende000");
    ASSERT_EQ(record.size(), 16u);
    EXPECT_EQ(record[1], L"1005:" + std::wstring(HandleToText(ids[5].handle())));
    EXPECT_EQ(record[8], L"1000:RE85 Missing");
}

}  // namespace
