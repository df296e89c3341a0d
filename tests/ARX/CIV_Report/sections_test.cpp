// Sample lines of a group sampled on a tilted plane: offsets are signed
// distances along the line, elevations the plane's.
#include <cmath>

#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "report_msg.h"
#include "section_collection.h"
#include "report_test_support.h"

using vantor::civil::lineSpec;

namespace report_test {
namespace {

// The alignment runs east from (1000, 2000): station s, offset o (right =
// south) lie at (1000 + s, 2000 - o).
double Plane(double x, double y)
{
    // Station 50, offset 10 is (1050, 1990), so the elevation is 100 + 0.5 - 0.2 = 100.3. Because
    // the function is linear, triangles between its points reproduce it exactly, which is why the
    // tests can compare to 1e-9.
    return 100 + 0.01 * (x - 1000) + 0.02 * (y - 2000);
}

// One 300 m alignment, a tilted surface and a group of four sample lines, built anew for each
// test. The expected stations, offsets and counts below all depend on this layout.
class SectionCollection : public ReportSession {
protected:
    void SetUp() override
    {
        ReportSession::SetUp();
        alignment_ = AddAlignment(L"Achse", {lineSpec(300)});
        vantor::civil::NewSurface spec;
        spec.name = L"Gelaende";
        AcDbObjectId surface;
        // The surface reaches past the alignment's ends and 30 m to either side, so every sample
        // line, at most 10 m wide per side, lies wholly on it.
        ASSERT_EQ(vantor::civil::addTinSurface(Db(), spec,
                                               vantor::civil::surfaceFromFunction(Plane, 990, 1970, 1310, 2030, 8, 6),
                                               surface),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineGroup(alignment_, L"Querprofile", group_), Acad::eOk);
        AcDbObjectId line;
        // B at 200 is added before A at 50, so a list in station order cannot come from the order
        // of creation. B2 later repeats station 200 to give a duplicate.
        ASSERT_EQ(vantor::civil::addSampleLineAtStation(group_, L"B", 200, 10, 10, line), Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineAtStation(group_, L"A", 50, 10, 10, line), Acad::eOk);
        ASSERT_EQ(vantor::civil::addSampleLineAtStation(group_, L"B2", 200, 5, 5, line), Acad::eOk);
        // Wholly right of the alignment, 2 to 8 m off at station 100.
        ASSERT_EQ(vantor::civil::addSampleLineThrough(group_, L"R", {{1100, 1998, 0}, {1100, 1992, 0}}, line),
                  Acad::eOk);
    }

    void Collect(SectionList& list, const wchar_t* site, const wchar_t* group = L"Querprofile")
    {
        CollectSections(document_, database_, site, L"Achse", group, list);
    }

    AcDbObjectId alignment_;
    AcDbObjectId group_;
};

// In the vertex arrays the signed offset is in z, whereas leftOffsets and rightOffsets carry it in
// x.
void ExpectOffsets(const AcGePoint3dArray& vertices, const std::vector<double>& offsets)
{
    // Stops at a different count, since the loop indexes offsets by the length of vertices.
    ASSERT_EQ(vertices.length(), static_cast<int>(offsets.size()));
    for (int i = 0; i < vertices.length(); ++i)
        EXPECT_NEAR(vertices[i].z, offsets[i], 1e-9) << "vertex " << i;
}

// Points and offsets are parallel arrays: entry i of one belongs to entry i of the other. The
// lengths are therefore compared before any entry is read.
void ExpectOnPlane(const tsl& line)
{
    ASSERT_EQ(line.leftPoints.length(), line.leftOffsets.length());
    ASSERT_EQ(line.rightPoints.length(), line.rightOffsets.length());
    for (const auto* side : {&line.leftPoints, &line.rightPoints})
        for (int i = 0; i < side->length(); ++i)
            EXPECT_NEAR((*side)[i].z, Plane((*side)[i].x, (*side)[i].y), 1e-9);
    // The signed offset of a point is its distance south of the alignment.
    for (int i = 0; i < line.leftPoints.length(); ++i)
        EXPECT_NEAR(line.leftOffsets[i].x, 2000 - line.leftPoints[i].y, 1e-9);
    // A point at y = 1990 gives +10 on the right; on the left y = 2010 gives -10.
    for (int i = 0; i < line.rightPoints.length(); ++i)
        EXPECT_NEAR(line.rightOffsets[i].x, 2000 - line.rightPoints[i].y, 1e-9);
}

TEST_F(SectionCollection, SampleLinesByStationWithTheirVertices)
{
    SectionList list;
    Collect(list, L"");
    // Of the two lines at 200 the first one read stays.
    ASSERT_EQ(list.GetSize(), 3);
    // Stations 50, 100 and 200; B stays and B2 is dropped.
    EXPECT_EQ(W(list[0]->name), L"A");
    EXPECT_EQ(W(list[1]->name), L"R");
    EXPECT_EQ(W(list[2]->name), L"B");
    EXPECT_EQ(W(list[0]->groupName), L"Querprofile");
    EXPECT_FALSE(list[0]->id.isNull());
    EXPECT_NEAR(list[0]->station, 50, 1e-9);
    EXPECT_NEAR(list[0]->x, 1050, 1e-9);
    EXPECT_NEAR(list[0]->y, 2000, 1e-9);
    // This is the alignment's direction, east, and not the sample line's, which runs north to
    // south.
    EXPECT_NEAR(list[0]->direction, 0.0, 1e-9);

    // A vertex on the alignment stays once, opening the right side.
    ExpectOffsets(list[0]->leftVertices, {-10, 0});
    ExpectOffsets(list[0]->rightVertices, {0, 10});
    // Wholly right: the alignment point alone on the left, and in front of
    // the right side.
    EXPECT_NEAR(list[1]->station, 100, 1e-9);
    ExpectOffsets(list[1]->leftVertices, {0});
    // The line runs from y = 1998 to 1992, hence 2 and 8; the leading 0 is the added alignment
    // point.
    ExpectOffsets(list[1]->rightVertices, {0, 2, 8});
    // The list holds pointers, so it is freed last, after the final access to its sections.
    FreeSectionList(list);
}

TEST_F(SectionCollection, SurfaceSampledWithSignedOffsets)
{
    SectionList list;
    Collect(list, L"");
    CollectAllSectionPoints(document_, list, L"Gelaende");
    const tsl& a = *list[0];
    ExpectOnPlane(a);
    // Two points are needed for the first and last offsets to be separate ends.
    ASSERT_GE(a.leftPoints.length(), 2);
    EXPECT_NEAR(a.leftOffsets[0].x, -10, 1e-9);
    EXPECT_NEAR(a.leftOffsets[a.leftOffsets.length() - 1].x, 0, 1e-9);
    EXPECT_NEAR(a.rightOffsets[0].x, 0, 1e-9);
    EXPECT_NEAR(a.rightOffsets[a.rightOffsets.length() - 1].x, 10, 1e-9);
    // Equal neighbours are allowed, because a vertex shared by two segments is sampled twice.
    for (int i = 1; i < a.leftOffsets.length(); ++i)
        EXPECT_LE(a.leftOffsets[i - 1].x, a.leftOffsets[i].x);

    const tsl& r = *list[1];
    ExpectOnPlane(r);
    // The left side has the single vertex 0, which makes no segment to sample. The right side has
    // 0, 2 and 8, so sampling starts at the alignment although the drawn line starts 2 m off.
    EXPECT_EQ(r.leftPoints.length(), 0);
    EXPECT_NEAR(r.rightOffsets[0].x, 0, 1e-9);
    EXPECT_NEAR(r.rightOffsets[r.rightOffsets.length() - 1].x, 8, 1e-9);
    // The vertex at 2 m ends one segment and starts the next.
    int atVertex = 0;
    for (int i = 0; i < r.rightOffsets.length(); ++i)
        atVertex += std::fabs(r.rightOffsets[i].x - 2) < 1e-9 ? 1 : 0;
    EXPECT_EQ(atVertex, 2);
    FreeSectionList(list);
}

TEST_F(SectionCollection, UnknownSurfaceLeavesTheSectionAsItWas)
{
    SectionList list;
    Collect(list, L"");
    tsl& a = *list[0];
    // A marker point that shows whether the call touches the arrays. It has no matching offset and
    // lies off the plane, so ExpectOnPlane can pass below only if the successful call removed it.
    a.leftPoints.append(AcGePoint3d(1, 2, 3));
    EXPECT_EQ(CollectSectionPoints(document_, L"Fehlt", a), 0);
    EXPECT_EQ(a.leftPoints.length(), 1);
    EXPECT_EQ(CollectSectionPoints(document_, L"Gelaende", a), 1);
    ExpectOnPlane(a);
    FreeSectionList(list);
}

TEST_F(SectionCollection, SiteNamesAndGroups)
{
    struct Case {
        CString site;
        const wchar_t* group;
        INT_PTR lines;
    };
    // An empty site, "*" and the text of message 109 all find the siteless alignment, while a site
    // name it does not belong to finds nothing. The group must match exactly: an empty name or a
    // different case gives an empty list.
    const Case cases[] = {
        {L"", L"Querprofile", 3},
        {L"*", L"Querprofile", 3},
        {GetMsg(kReportContext, 109), L"Querprofile", 3},
        {L"Baufeld", L"Querprofile", 0},
        {L"", L"", 0},
        {L"", L"querprofile", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << W(c.site) << "/" << std::wstring(c.group));
        SectionList list;
        Collect(list, c.site, c.group);
        EXPECT_EQ(list.GetSize(), c.lines);
        FreeSectionList(list);
    }
}

}  // namespace
}  // namespace report_test
