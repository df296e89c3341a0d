// The pipe part catalog: this system's own files as the sewer exchange needs
// them, refused files naming their line, and the files the current profile
// names in the registry.
#include "civil/civil_layer.h"
#include "civil/pipe_catalog.h"

#include "dxf_filing.h"

#include "win/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace vantor::civil;

namespace {

// The catalog files are read straight from the source tree, so these tests check the files as they
// are kept there.
const std::filesystem::path kOwn = std::filesystem::path(VANTOR_SOURCE_DIR) / "platform/civil/catalog/Pipes Catalog";

// Searches in order and returns the first match, or null when no family has the id. The pointer
// refers into the caller's vector, so it is valid only while that vector lives and is not changed.
const PartFamily* familyOf(const std::vector<PartFamily>& families, const std::wstring& id)
{
    for (const PartFamily& f : families)
        if (f.id == id)
            return &f;
    return nullptr;
}

TEST(PipeCatalog, OwnCatalogHoldsTheFamiliesTheExchangeLooksFor)
{
    // Both vectors must outlive the table below, which stores pointers to them.
    const std::vector<PartFamily> pipes = readPipeCatalog(kOwn / "Vantor Pipes.xml");
    const std::vector<PartFamily> structures = readPipeCatalog(kOwn / "Vantor Structures.xml");
    struct Case {
        const std::vector<PartFamily>* in;
        const wchar_t* id;
        PartDomain domain;
        long shape;
        const wchar_t* dimension; // present in every size
    };
    // The shape number does not tell the domains apart: 2 is expected of seven pipe families with
    // a PID and also of the structure family with a SIL. Domain, shape and dimension are therefore
    // checked together.
    const Case cases[] = {
        {&pipes, L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"28833978-786F-4A99-96AC-3DCB32CFF27C", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"EC878F4B-8E39-4D2A-89BF-1031C2B135B9", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"73A512E2-3B1E-4008-ABDA-1A3C6B130C3E", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"6917E901-1206-4743-8FA7-1B1A7A9B554D", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"BE29BA4B-AE69-4A5B-91C1-5B841C01DAC4", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92", PartDomain::Pipe, 2, L"PID"},
        {&pipes, L"D50E539E-B32B-4A30-81A5-B90E6AD260C4", PartDomain::Pipe, 5, L"PIW"},
        {&structures, L"C18997B0-4A39-434B-A393-D7DC6A433456", PartDomain::Structure, 1, L"SID"},
        {&structures, L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E", PartDomain::Structure, 2, L"SIL"},
    };
    for (const Case& c : cases) {
        const PartFamily* f = familyOf(*c.in, c.id);
        // Stops before the pointer is used. The message copies exactly 36 characters, the length
        // of a written GUID, so an id added to the table must not be shorter than that.
        ASSERT_TRUE(f) << std::string(c.id, c.id + 36);
        EXPECT_EQ(f->domain, c.domain);
        EXPECT_EQ(f->shape, c.shape);
        EXPECT_FALSE(f->description.empty());
        // Without this check a family with no sizes would pass, because the loop below would run
        // zero times.
        ASSERT_FALSE(f->sizes.empty());
        for (const PartSize& s : f->sizes) {
            // Fatal on purpose: the next line dereferences the field that was found.
            ASSERT_TRUE(s.field(c.dimension));
            EXPECT_GT(s.field(c.dimension)->number, 0);
            // Every size names its family, as the exchange reads it back.
            ASSERT_TRUE(s.field(L"PrtID"));
            EXPECT_TRUE(s.field(L"PrtID")->isText);
            EXPECT_EQ(s.field(L"PrtID")->text, c.id);
        }
    }
}

std::string catalogText(const std::string& domain, const std::string& parts, const std::string& units = "mm")
{
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"              // 1
           "<pXML>\n"                                                         // 2
           "<DefaultLinearUnits>" + units + "</DefaultLinearUnits>\n"         // 3
           "<Extrinsics><Extrinsic><AeccCIRules><DomainHierarchy><Domain>\n"  // 4
           "<DomainEnum>" + domain + "</DomainEnum>\n"                        // 5
           "</Domain></DomainHierarchy></AeccCIRules></Extrinsic></Extrinsics>\n"  // 6
           + parts + "</pXML>\n";
}

// Texts are read as the XML gives them: split by CDATA, with references.
TEST(PipeCatalog, TextsAreReadAsTheXmlGivesThem)
{
    const std::string path = vantor::test::outputPath("cdata_catalog.xml");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read. Domain and units are split as well: a reader taking just the first piece
    // of text would see "Pipe" and "m" instead of "Pipe_Domain" and "mm".
    std::ofstream(path, std::ios::binary) << catalogText(
        "Pipe<![CDATA[_Domain]]>",
        "<Part id=\"P1\"><Desc>Beton<![CDATA[rohr]]> &#38; Co</Desc><Material><![CDATA[B]]></Material>"
        "<Shape>2<![CDATA[]]></Shape><Size name=\"DN 300\" PID=\"300\"/></Part>\n",
        "m<![CDATA[m]]>");
    const std::vector<PartFamily> read = readPipeCatalog(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].domain, PartDomain::Pipe);
    // Three pieces are joined: "Beton", the CDATA "rohr" and " & Co", where the reference &#38;
    // stands for the ampersand. The blank before it has to survive.
    EXPECT_EQ(read[0].description, L"Betonrohr & Co");
    EXPECT_EQ(read[0].material, L"B");
    EXPECT_EQ(read[0].shape, 2);
}

TEST(PipeCatalog, BadFilesAreRefusedNamingTheLine)
{
    struct Case {
        std::string text;
        const char* expected; // after "FILE:"
    };
    const std::string part = "<Part id=\"P1\"><Desc>Rohr</Desc>\n";  // line 7
    const Case cases[] = {
        {catalogText("Pipe_Domain", part + "<Size name=\"DN 300\" PID=\"3OO\"/>\n</Part>\n"), "8: \"3OO\" is not a number"},
        {catalogText("Pipe_Domain", part + "<Size PID=\"300\"/>\n</Part>\n"), "8: a size without a name"},
        {catalogText("Pipe_Domain", part + "<Size name=\"DN 300\"/>\n</Part>\n"), "8: size \"DN 300\" has no dimensions"},
        {catalogText("Pipe_Domain", part + "</Part>\n<Part id=\"P1\"/>\n"), "9: part \"P1\" is listed twice"},
        {catalogText("Pipe_Domain", part + "<Size name=\"a\" PID=\"1\">\n</Part>\n"), "9: not well-formed XML"},
        {catalogText("Gravity_Domain", ""), "5: unknown domain \"Gravity_Domain\""},
        {catalogText("Pipe_Domain", "", "m"), "3: the linear units are not \"mm\""},
        {"<?xml version=\"1.0\"?>\n<Catalog/>\n", "2: the root element is not \"pXML\""},
        // No entity of a catalog is expanded: a document type is refused outright.
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE pXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<pXML>&x;</pXML>\n",
         "2: DTD is prohibited."},
    };
    const std::string path = vantor::test::outputPath("bad_catalog.xml");
    for (const Case& c : cases) {
        // Each case overwrites the same file, since opening the stream truncates it. Binary mode
        // writes the line ends as they stand in the text.
        std::ofstream(path, std::ios::binary) << c.text;
        try {
            readPipeCatalog(path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const CatalogFileError& e) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. Text after the expected words is allowed.
            EXPECT_EQ(std::string(e.what()).rfind(path + ":" + c.expected, 0), 0u) << e.what();
        }
    }
}

TEST(PipeCatalog, TheCurrentProfileNamesOurCatalogUnlessItNamesOthers)
{
    // Starts from an empty registry, so that values left by an earlier test cannot decide which
    // catalogs are found.
    vantor::win::ResetRegistry();
    startCivilLayer();
    const auto files = registeredCatalogFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "Vantor Pipes.xml");
    EXPECT_EQ(files[1].filename(), "Vantor Structures.xml");
    // With no profile set, the key goes through the profile "<<Unnamed Profile>>". Only this part
    // of the path is compared, not what comes before it.
    EXPECT_NE(pipeCatalogRegistryKey().find(L"\\Profiles\\<<Unnamed Profile>>\\Preferences\\AeccUiNetwork80"),
              std::wstring::npos);
    stopCivilLayer();

    // A profile that names its own catalogs keeps them; values whose data
    // does not name a "Pipes Catalog" are not catalogs.
    vantor::win::ResetRegistry();
    // The default value of Profiles names the current profile, "Kanal", and the second key holds
    // its preferences. The data of "Other" lies in a folder "Vorlagen" and does not count, which
    // leaves one catalog. Backslashes are doubled twice, once for C++ and once for the registry
    // text.
    ASSERT_TRUE(vantor::win::LoadRegistryText(
        "[HKEY_CURRENT_USER\\Software\\HostVendor\\Host\\R18.1\\HOST-9001:407\\Profiles]\n"
        "@=\"Kanal\"\n"
        "[HKEY_CURRENT_USER\\Software\\HostVendor\\Host\\R18.1\\HOST-9001:407\\Profiles\\Kanal\\Preferences\\AeccUiNetwork80]\n"
        "\"Other\"=\"C:\\\\data\\\\Vorlagen\\\\x.xml\"\n"
        "\"Pipes\"=\"C:\\\\data\\\\Pipes Catalog\\\\Rohre.xml\"\n"));
    startCivilLayer();
    const auto own = registeredCatalogFiles();
    // Exactly one file also shows that our own two catalogs were not added beside the one the
    // profile names.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].filename(), "Rohre.xml");
    stopCivilLayer();
    vantor::win::ResetRegistry();
}

} // namespace
