/*
 * Tests the path from catalog files to a chosen part size. Catalog files are read into id and
 * description lists, families are then looked up in the drawing's parts lists and put into
 * numbered pipe and structure slots, and a size is picked from a family by its wanted dimensions.
 * The catalog files are set in the registry before each read, and families must be loaded before
 * slots or sizes are asked for. Only the material code test at the end works without a drawing.
 */
#include "pipe_catalog.h"

#include "isybau_fixture.h"

#include "civil/pipe_networks_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace isybau;

// First part of "Sewer Pipes.xml" and the family that pipe slots without their own take over.
constexpr const wchar_t* kDefaultPipe = L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D";

// Copies the array into a vector so that whole lists, with their order and length, can be compared
// in one expectation.
std::vector<std::wstring> Texts(const CStringArray& array)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < array.GetSize(); ++i)
        texts.emplace_back(static_cast<const wchar_t*>(array[i]));
    return texts;
}

class Catalog : public IsybauDrawing {};

TEST_F(Catalog, LaterFileOfADomainWinsAndUnusableFilesAreSkipped)
{
    setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml", "Later Pipes.xml", "Metric Pipes.xml",
                     "Truncated Pipes.xml"});
    PipeCatalog catalog;
    ReadPipeCatalog(catalog);
    // The "Part" under "Group" is not collected; the metre and the cut-off
    // catalogs come after it and change nothing.
    EXPECT_EQ(Texts(catalog.pipePartIds), std::vector<std::wstring>{L"73A512E2-3B1E-4008-ABDA-1A3C6B130C3E"});
    EXPECT_EQ(Texts(catalog.pipePartDescriptions), std::vector<std::wstring>{L"PVC-U-Rohr"});
    EXPECT_EQ(std::wstring(catalog.pipeCatalogPath), fixture("Later Pipes.xml"));
    // The domains are kept apart: three pipe files follow the structure file in the list and do
    // not displace it.
    EXPECT_EQ(std::wstring(catalog.structureCatalogPath), fixture("Sewer Structures.xml"));
    EXPECT_EQ(Texts(catalog.structurePartIds),
              (std::vector<std::wstring>{L"C18997B0-4A39-434B-A393-D7DC6A433456",
                                         L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E", L"SMALL-ONLY"}));
    EXPECT_EQ(std::wstring(catalog.structurePartDescriptions[2]), L"nur kleine Gr\u00f6\u00dfen");
}

TEST_F(Catalog, NestedChaptersAndPartsWithoutIdInDocumentOrder)
{
    setCatalogFiles({"Sewer Pipes.xml"});
    PipeCatalog catalog;
    ReadPipeCatalog(catalog);
    EXPECT_EQ(Texts(catalog.pipePartIds),
              (std::vector<std::wstring>{kDefaultPipe, L"28833978-786F-4A99-96AC-3DCB32CFF27C",
                                         L"D50E539E-B32B-4A30-81A5-B90E6AD260C4",
                                         L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92"}));
    EXPECT_TRUE(catalog.structurePartIds.IsEmpty());
}

TEST_F(Catalog, NoCatalogValuesLeaveEverySlotOnFallback)
{
    setCatalogFiles({});
    PipeCatalog catalog;
    CComPtr<IAeccPartsLists> lists = partsLists();
    ASSERT_TRUE(lists);
    LoadFamilies(catalog, lists);
    // 0x1FE is bits 1 to 8 and 0x6 is bits 1 and 2, one for each slot that had to use the default.
    // Bit 0 stays clear even here, where slot 0 itself has no family, so a clear bit 0 does not
    // prove that a default exists.
    EXPECT_EQ(catalog.pipeFallbackMask, 0x1FE);
    EXPECT_EQ(catalog.structureFallbackMask, 0x6);
    EXPECT_FALSE(catalog.pipeFamilies[0].familyGuid.m_str);
}

TEST_F(Catalog, SlotsWithoutTheirOwnFamilyTakeTheDefault)
{
    setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml"});
    CComPtr<IAeccPartsLists> lists = partsLists();
    ASSERT_TRUE(lists);
    PipeCatalog catalog;
    LoadFamilies(catalog, lists);
    // Own families: 0 and 4 (one id), 1 B, 7 PP, 8 egg.
    EXPECT_EQ(catalog.pipeFallbackMask, (1 << 2) | (1 << 3) | (1 << 5) | (1 << 6));
    EXPECT_EQ(catalog.structureFallbackMask, 0);
    // Slot 3 is one of the fallback slots, so it carries the id and the description of the default
    // family, not blanks.
    EXPECT_STREQ(catalog.pipeFamilies[3].familyGuid, kDefaultPipe);
    EXPECT_EQ(std::wstring(catalog.pipeFamilies[3].description), L"Standardrohr");
    EXPECT_STREQ(catalog.pipeFamilies[7].familyGuid, L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92");
    EXPECT_EQ(std::wstring(catalog.structureFamilies[2].description), L"Schacht eckig");

    // The sign tells how well the slot fits. It is negative when the slot is on fallback, as
    // material 17 gives -3 with bit 3 set, and also when the slot has its own family but the
    // request does not match it exactly, as material 99 gives -4 with bit 4 clear.
    struct Case {
        int profile, material, slot;
    } cases[] = {{0, 16, 7}, {0, 17, -3}, {3, 1, -1}, {1, 1, 8}, {1, 13, -8}, {0, 1, 1},
                 {0, 20, 4}, {0, 10, -4}, {0, 99, -4}, {0, 6, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(catalog.PipeFamilySlot(c.profile, c.material), c.slot) << c.profile << "," << c.material;
    // The loop ended on another request, so this call is made again to see what it leaves in the
    // catalog: the profile as given, but material 17 kept as 18.
    catalog.PipeFamilySlot(0, 17);
    EXPECT_EQ(catalog.slotProfileOrShape, 0);
    EXPECT_EQ(catalog.slotMaterial, 18);
    // Setting the bit of slot 7 alone turns the 7 that (0, 16) gave above into -7.
    catalog.pipeFallbackMask |= 1 << 7;
    EXPECT_EQ(catalog.PipeFamilySlot(0, 16), -7);

    // No structure slot is on fallback here, so the negative results come from the arguments
    // alone. Unlike the pipe call, this one keeps the material as given, 5 for 5.
    EXPECT_EQ(catalog.StructureFamilySlot(2, 1), 1);
    EXPECT_EQ(catalog.StructureFamilySlot(1, 1), -2);
    EXPECT_EQ(catalog.StructureFamilySlot(3, 5), 2);
    EXPECT_EQ(catalog.StructureFamilySlot(0, 5), -1);
    EXPECT_EQ(catalog.slotMaterial, 5);
    // Now slot 2 is on fallback, and first argument 3, which gave 2 above, gives -2.
    catalog.structureFallbackMask = 1 << 2;
    EXPECT_EQ(catalog.StructureFamilySlot(3, 1), -2);

    // One entry per parts list and candidate tried; refreshing gives one per list.
    ClearFamilies(catalog);
    // Clearing drops the size filters of the earlier load, so the figures below come from this
    // search alone.
    EXPECT_TRUE(catalog.pipeFamilies[1].sizeFilters.empty());
    EXPECT_EQ(FindFamiliesInPartsLists(catalog, lists), 12);
    EXPECT_EQ(catalog.pipeFamilies[1].sizeFilters.size(), 1u);
}

// Catalog texts typed from the element paths, each read as the only catalog.
TEST_F(Catalog, HandTypedCatalogsGiveTheirValuesOrAreNotUsed)
{
    // A valid start of a pipe catalog in millimetres. Cases add parts and the tail, or spoil one
    // piece of it, so that a refusal has a single cause.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<pXML>\r\n"
        "  <DefaultLinearUnits>mm</DefaultLinearUnits>\r\n"
        "  <Extrinsics><Extrinsic><AeccCIRules><DomainHierarchy><Domain>"
        "<DomainEnum>Pipe_Domain</DomainEnum></Domain></DomainHierarchy></AeccCIRules></Extrinsic></Extrinsics>\r\n";
    const std::string tail = "</pXML>\r\n";
    // The 300 chapters are properly closed, so only their depth, above the 256 allowed, can make
    // the reader refuse the text.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<Chapter>";
    deep += "<Part id=\"D1\"/>";
    for (int i = 0; i < 300; ++i)
        deep += "</Chapter>";

    struct Case {
        const char* what;
        std::string text;
        bool used;
        // Both lists run in parallel. A part without an id is left out of both, while one with an
        // id but no Desc adds an empty description, which keeps the indexes matched.
        std::vector<std::wstring> ids, descriptions;
    } cases[] = {
        {"Windows-1252, CR LF read as LF, the five references decoded, others kept, backslash removed",
         head + "<Part id=\"A&amp;B\"><Desc>Rohr &amp; Muffe &#228; \xe4\x80" " DN 300\\400\r\nZeile 2\rx</Desc></Part>\r\n" +
             tail,
         true,
         {L"A&B"},
         {L"Rohr & Muffe &#228; \u00e4\u20ac DN 300400\nZeile 2\rx"}},
        {"first text run, white-space only Desc, no Desc, Part without id",
         head + "<Part id='Q1'><Desc>erste<!-- Notiz -->zweite</Desc></Part><Part id=\"Q2\"><Desc>   </Desc></Part>"
                "<Part id=\"Q3\"/><Part name=\"ohne id\"><Desc>x</Desc></Part>" + tail,
         true,
         {L"Q1", L"Q2", L"Q3"},
         {L"erste", L"   ", L""}},
        {"nested chapters, a Part under another element, the first Desc",
         head + "<Chapter name=\"a\"><Chapter><Part id=\"N1\"><Desc>tief</Desc></Part></Chapter></Chapter>"
                "<Group><Part id=\"G1\"/></Group><Part id=\"N2\"><Shape>2</Shape><Desc>erster</Desc><Desc>nicht</Desc></Part>" +
             tail,
         true,
         {L"N1", L"N2"},
         {L"tief", L"erster"}},
        {"a Ctrl-Z ends the text", head + "<Part id=\"Z1\"/>" + tail + "\x1a" "<Part id=\"Z2\"", true, {L"Z1"}, {L""}},
        {"document type", "<?xml version=\"1.0\"?>\r\n<!DOCTYPE pXML [<!ENTITY e \"x\">]>\r\n" + head.substr(head.find("<pXML>")) + "<Part id=\"E1\"/>" + tail, false, {}, {}},
        {"cut off in an attribute", head + "<Part id=\"T1\"><Desc>abc</Desc></Part><Part id=\"T2", false, {}, {}},
        {"cut off before the root ends", head + "<Part id=\"T1\"/>", false, {}, {}},
        {"closing tag of another element", head + "<Part id=\"M1\"><Desc>x</Dsc></Part>" + tail, false, {}, {}},
        {"units m", std::string(head).replace(head.find(">mm<"), 4, ">m<") + "<Part id=\"U1\"/>" + tail, false, {}, {}},
        {"another domain", std::string(head).replace(head.find("Pipe_Domain"), 11, "Sewer_Domain") + tail, false, {}, {}},
        {"root of another name", "<PXML><DefaultLinearUnits>mm</DefaultLinearUnits></PXML>", false, {}, {}},
        {"no element", "nur Text", false, {}, {}},
        {"empty file", "", false, {}, {}},
        {"nested deeper than 256 elements", head + deep + tail, false, {}, {}},
    };
    // The process id is in the parent folder's name, which keeps simultaneous runs apart; that
    // parent is what gets removed at the end.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("isybau_catalog_" + std::to_string(getpid())) / "Pipes Catalog";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / "Hand Pipes.xml";
        // Binary mode keeps the typed bytes and line ends. The temporary stream is closed at the
        // end of the statement, so the text is on disk before the catalog is read, and each case
        // overwrites the one before.
        std::ofstream(file, std::ios::binary) << c.text;
        setCatalogPaths({vantor::win::PathToWide(file)});
        // A new catalog for each case, so that a refused file cannot pass or fail on values left
        // by an earlier one.
        PipeCatalog catalog;
        ReadPipeCatalog(catalog);
        EXPECT_EQ(std::wstring(catalog.pipeCatalogPath), c.used ? vantor::win::PathToWide(file) : L"") << c.what;
        EXPECT_EQ(Texts(catalog.pipePartIds), c.ids) << c.what;
        EXPECT_EQ(Texts(catalog.pipePartDescriptions), c.descriptions) << c.what;
    }
    std::filesystem::remove_all(folder.parent_path());
}

// Sets up two parts lists, the second made from the structure file only, so a structure family is
// found twice and a pipe family once. The lists object is fetched before the second list is added
// and is expected to show it all the same.
class SizeChoice : public IsybauDrawing {
protected:
    void SetUp() override
    {
        IsybauDrawing::SetUp();
        setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml"});
        lists_ = partsLists();
        ASSERT_TRUE(lists_);
        AcDbObjectId unused;
        ASSERT_NO_THROW(vantor::civil::addPartsList(db(), L"Zweite Liste",
                                                    {vantor::win::NativePath(fixture("Sewer Structures.xml"))}));
    }
    // Lets go of the COM pointers kept in members, which would otherwise live until the fixture is
    // destroyed.
    void releaseHeldObjects() override
    {
        lists_.Release();
        family_.sizeFilters.clear();
    }
    // Looks up one family in the parts lists. The same member is reused, so a returned reference
    // shows the newest family after the next call. The filters are cleared first, as sizes of the
    // previous family would otherwise stay among the candidates.
    CatalogFamily& family(const wchar_t* id)
    {
        family_.sizeFilters.clear();
        family_.familyGuid = id;
        family_.FindInPartsLists(lists_);
        return family_;
    }
    CComPtr<IAeccPartsLists> lists_;
    CatalogFamily family_;
};

// Gives an empty string for a null size, which is how the cases below express that nothing was
// chosen.
CString SizeName(IAeccPartSize* size)
{
    CComBSTR name;
    if (size)
        size->get_Name(&name);
    return name.m_str ? CString(name.m_str) : CString();
}

TEST_F(SizeChoice, SingleParameter)
{
    // The smallest size not below the wanted value wins, so 400 from 300, 450 and 500 gives 450;
    // if all are smaller, the largest is taken. A result of 0 is not enough to tell that nothing
    // was found: a wanted 0 returns 0 with the first size, an unknown family returns 0 with none.
    struct Case {
        const wchar_t* family;
        double wanted;
        const wchar_t* size;
        double result;
    } cases[] = {
        {kDefaultPipe, 400, L"DN 450", 450},                            // 300, 450, 500
        {L"28833978-786F-4A99-96AC-3DCB32CFF27C", 400, L"DN 300", 300},  // all smaller
        {L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92", 400, L"DN 399", 400},  // within 1e-6 below
        {kDefaultPipe, 0.0, L"DN 300", 0.0},                             // the first size
        {kDefaultPipe, 450, L"DN 450", 450},
        {L"28833978-786F-4A99-96AC-3DCB32CFF27C", 100, L"DN 200", 200},
        {L"NOT-IN-ANY-LIST", 400, L"", 0.0},
    };
    for (const Case& c : cases) {
        CComPtr<IAeccPartSize> size;
        const double result = MatchPartSize(family(c.family), &size, L"PID", c.wanted);
        EXPECT_EQ(std::wstring(SizeName(size)), c.size) << c.family << " " << c.wanted;
        EXPECT_DOUBLE_EQ(result, c.result) << c.family << " " << c.wanted;
    }
    // A parameter the sizes do not have: nothing chosen.
    CComPtr<IAeccPartSize> size;
    EXPECT_EQ(MatchPartSize(family(kDefaultPipe), &size, L"SID", 400), 0.0);
    EXPECT_FALSE(size);
}

TEST_F(SizeChoice, PairOfParameters)
{
    const wchar_t* names[] = {L"SIW", L"SIL"};
    // The score adds up the excess in both directions and the lowest wins: for 1000 by 1200, the
    // size 1200x1200 scores 200 + 0. A wanted 0 by 0 takes the first size with score 0, not 2100.
    // A negative score means too small, as 900 - 1000 gives -100, and 1e15 means no size at all.
    struct Case {
        const wchar_t* family;
        double width, length;
        const wchar_t* size;
        double score, outWidth, outLength;
    } cases[] = {
        // 900x1200 is smaller somewhere, 1000x1500 scores 300, 1200x1200 200.
        {L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E", 1000, 1200, L"1200x1200", 200, 1200, 1200},
        {L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E", 900, 1200, L"900x1200", 0, 900, 1200},
        {L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E", 0, 0, L"900x1200", 0, 900, 1200},
        // Every size smaller somewhere: the least short one.
        {L"SMALL-ONLY", 1000, 1200, L"900x1200", -100, 900, 1200},
        {L"NOT-IN-ANY-LIST", 1000, 1200, L"", 1e15, 0, 0},
    };
    for (const Case& c : cases) {
        CComPtr<IAeccPartSize> size;
        // The array carries the wanted pair in and the chosen size's pair out, or zeros if there
        // is none, so it is filled anew for each case.
        double values[] = {c.width, c.length};
        const double score = MatchPartSizeMulti(family(c.family), &size, 2, names, values);
        EXPECT_EQ(std::wstring(SizeName(size)), c.size) << c.family << " " << c.width;
        EXPECT_DOUBLE_EQ(score, c.score) << c.family << " " << c.width;
        EXPECT_DOUBLE_EQ(values[0], c.outWidth);
        EXPECT_DOUBLE_EQ(values[1], c.outLength);
    }
}

TEST_F(SizeChoice, SizesOfEveryListAreWalkedAndNullEntriesPassedOver)
{
    // The structure family is in "Standard" and in the second list.
    CatalogFamily& round = family(L"C18997B0-4A39-434B-A393-D7DC6A433456");
    ASSERT_EQ(round.sizeFilters.size(), 2u);
    // The null goes in front, so the walk has to get past it before it reaches a real list.
    round.sizeFilters.insert(round.sizeFilters.begin(), nullptr);
    CComPtr<IAeccPartSize> size;
    EXPECT_DOUBLE_EQ(MatchPartSize(round, &size, L"SID", 1100), 1200);
    EXPECT_EQ(std::wstring(SizeName(size)), L"DN 1200");
    // This refills the object that round refers to, so it comes after the last use of round. The
    // pipe family is in the first list only, hence 1.
    EXPECT_EQ(family(kDefaultPipe).FindInPartsLists(lists_), 1);
}

// Needs no session, since the code follows from the id alone. Several ids may share a code, such
// as B. Letter case counts: the PP id in lower case gives an empty code, as do an empty and a null
// id.
TEST(MaterialCode, FromFamilyIds)
{
    struct Case {
        const wchar_t* id;
        const wchar_t* code;
    } cases[] = {
        {L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D", L"SB"},  // default slot is not searched
        {L"C71BCD45-9DB0-468E-8A26-D364D8AF42BD", L"B"},   // slots 0 and 1: the lower searched
        {L"D50E539E-B32B-4A30-81A5-B90E6AD260C4", L"B"},   // egg
        {L"44E31DA5-9A93-4995-AD9C-5A638DFF8B2E", L"B"},
        {L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92", L"PP"},
        {L"94680C6E-30DB-4DBB-9F1B-48CC0DBF0368", L"PVCU"},
        {L"fcabbb81-95be-4b2b-a0e2-782d690f7f92", L""},
        {L"", L""},
        {nullptr, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(MaterialCodeForFamily(c.id)), c.code) << (c.id ? c.id : L"(null)");
}

}  // namespace
