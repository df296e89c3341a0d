// The extended data of type-1 and type-4 main elements as a saved drawing
// holds them, against excerpts kept beside the tests: group codes, key
// order and value forms are what other programs read.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "island_drawing.h"
#include "island_outline.h"
#include "island_pages.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

// From the first application name of the entity with handle to the next
// entity; the element's own handle reads "<MAIN>".
std::string XdataExcerpt(const std::string& dxf, const std::string& handle)
{
    // The line breaks on both sides make the whole value match, so handle 2F is not found inside
    // 12F. Group code 5 holds an entity's handle in DXF.
    const std::string marker = "\n  5\n" + handle + "\n";
    const size_t entity = dxf.find(marker);
    if (entity == std::string::npos)
        return {};
    const size_t start = dxf.find("1001\n", entity);
    const size_t end = dxf.find("\n  0\n", start);
    // The added 1 keeps the line break that ends the last value.
    std::string excerpt = dxf.substr(start, end - start + 1);
    // The handle depends on what the drawing already holds, so it cannot stand in a kept excerpt.
    // It is replaced only where it opens a line, alone or as the head of a list: "2F;3A;3B"
    // becomes "<MAIN>;3A;3B".
    for (const char* after : {"\n", ";"})
        for (size_t at = excerpt.find("\n" + handle + after); at != std::string::npos;
             at = excerpt.find("\n" + handle + after, at + 1))
            excerpt.replace(at + 1, handle.size(), "<MAIN>");
    return excerpt;
}

// Writes a page's data onto a plain outline, saves the drawing and compares the text cut from the
// file. The outline's shape plays no part in the comparison.
class IslandXdataDxf : public IslandDrawingTest {
protected:
    std::string SavedExcerpt(AcDbObjectId main, const char* name)
    {
        const std::string path = vantor::test::outputPath(name);
        EXPECT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
        const CString handle = GetHandleString(main);
        std::string h;
        // A handle is hexadecimal digits, so narrowing each character loses nothing.
        for (int i = 0; i < handle.GetLength(); ++i)
            h += static_cast<char>(handle[i]);
        return XdataExcerpt(vantor::test::fileText(path), h);
    }
    static std::string Golden(const char* name)
    {
        return vantor::test::fileText(std::string(VANTOR_TEST_DIR) + "/" + name);
    }
    AcDbObjectId Outline()
    {
        AcGePoint3dArray points;
        points.append(AcGePoint3d(0, 0, 0));
        // The third coordinate is the bulge of the segment starting here, not a height.
        points.append(AcGePoint3d(4, 0, 0.25));
        points.append(AcGePoint3d(2, 3, 0));
        tisland record;
        record.layer = L"0";
        AcDbObjectId id;
        EXPECT_NE(WriteIslandOutline(id, points, record, nullptr), nullptr);
        return id;
    }
};

TEST_F(IslandXdataDxf, TypeOneMainElement)
{
    // The element comes first because the page's list of handles has to begin with its handle.
    const AcDbObjectId main = Outline();
    CPropertyPage1 page;
    // Fixed numbers, so the stored text stays the same from run to run.
    page.handleA = AcDbHandle(0x2A);
    page.handleB = AcDbHandle(0x2B);
    page.handleC = AcDbHandle(0x2C);
    page.handles = GetHandleString(main) + L";3A;3B";
    page.rc = L"12.5";
    page.layer = L"Verkehrsinsel";
    page.hatch1Type = L"ANSI37";
    page.directionA = -1;
    page.WriteIslandXdata(main);
    const std::string excerpt = SavedExcerpt(main, "island_type1.dxf");
    EXPECT_EQ(excerpt, Golden("island_type1_xdata.txt"));
}

TEST_F(IslandXdataDxf, TypeFourMainElement)
{
    const AcDbObjectId main = Outline();
    CPropertyPage4 page;
    page.handleA = AcDbHandle(0x2A);
    page.handleB = AcDbHandle(0x2B);
    // The list holds the element alone, so its handle is followed by a line break here and not by
    // a semicolon as in the type-1 test.
    page.handles = GetHandleString(main);
    page.drawAs = 1;
    page.nameMainElement = L"Dreiecksinsel 1";
    page.site = L"Kreuzung";
    page.style = L"Standard";
    page.labelStyle = L"Alle Beschriftungen";
    page.layer = L"Verkehrsinsel";
    page.chainageFlowBX = -1;
    page.WriteIslandXdata(main);
    const std::string excerpt = SavedExcerpt(main, "island_type4.dxf");
    EXPECT_EQ(excerpt, Golden("island_type4_xdata.txt"));
}

}  // namespace
