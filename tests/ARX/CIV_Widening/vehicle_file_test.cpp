// The vehicle-type file: listing, categories, adding and removing user
// types, replacing one in a single save, and files that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "acad/hostsession.h"
#include "test_output.h"
#include "vehicle_file.h"
#include "widening_msg.h"
#include "win/shell.h"

namespace {

namespace fs = std::filesystem;

// Pieces of the files as the plug-in saves them (no white space between
// elements, the declaration first).
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Has no erasable attribute, unlike the two buses below; the tests expect removing or editing it
// to be refused.
const std::string kStandard =
    "<Vehicle category=\"Standardbus\"><Bus><A>16</A><L>12</L><B>12</B><T>3</T><R1>40</R1><R2>30</R2><R3>20</R3>"
    "<R4>40</R4></Bus></Vehicle>";
const std::string kArticulatedBus =
    "<Bus erasable=\"1\"><A>23</A><L>18</L><B>15</B><T>3.25</T><R1>50</R1><R2>30</R2><R3>25</R3><R4>50</R4></Bus>";
// T is written with a decimal comma, which has to survive a save as it stands.
const std::string kSmallBus =
    "<Bus erasable=\"1\"><A>10</A><L>8</L><B>8</B><T>2,75</T><R1>30</R1><R2>20</R2><R3>15</R3><R4>30</R4></Bus>";
const std::string kCompact =
    kDeclaration + "<BusStop>" + kStandard + "<Vehicle category=\"Gelenkbus\">" + kArticulatedBus + "</Vehicle></BusStop>";

// Each test works on its own c3d_busbay.xml in a folder named after the test. The support path
// holds that folder alone, so the functions under test find this file and not the bundled one.
class VehicleFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the path is replaced; otherwise TearDown would put the test folder back
        // instead of the earlier path.
        saved_ = vantor::host::supportPath();
        dir_ = vantor::test::outputDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would otherwise show up in tests that expect none.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        vantor::host::setSupportPath({dir_});
        vantor::win::ClearCallLog();
    }
    void TearDown() override { vantor::host::setSupportPath(saved_); }

    void Write(const std::string& text)
    {
        // Binary, so that line ends reach the disk as given and the tests can compare the file
        // byte for byte.
        std::ofstream out(dir_ / "c3d_busbay.xml", std::ios::binary);
        out << text;
    }
    // Reads the bytes untranslated; a missing file gives an empty string.
    std::string Text() const
    {
        std::ifstream in(dir_ / "c3d_busbay.xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Builds a row as the reader lists it: the category at index 0, then the values from index 1
    // in file order A, L, B, T, R1 to R4. T is therefore index 4.
    static VehicleType Type(const wchar_t* category, std::initializer_list<const wchar_t*> values)
    {
        VehicleType t;
        t[0] = category;
        int k = 1;
        for (const wchar_t* v : values)
            t[k++] = v;
        return t;
    }

    std::vector<fs::path> saved_;
    fs::path dir_;
};

TEST_F(VehicleFile, Changes)
{
    const VehicleType articulated = Type(L"Gelenkbus", {L"23", L"18", L"15", L"3.25", L"50", L"30", L"25", L"50"});
    const VehicleType small = Type(L"Kleinbus", {L"10", L"8", L"8", L"2,75", L"30", L"20", L"15", L"30"});
    const VehicleType standard = Type(L"Standardbus", {L"16", L"12", L"12", L"3", L"40", L"30", L"20", L"40"});
    VehicleType comma = articulated;
    // Differs from the articulated bus in T alone, "3,25" against "3.25". The two are equal as
    // numbers but not as text, and matching goes by text.
    comma[4] = L"3,25";
    VehicleType smallInArticulated = small;
    smallInArticulated[0] = L"Gelenkbus";
    const std::string smallVehicle = "<Vehicle category=\"Kleinbus\">" + kSmallBus + "</Vehicle>";
    struct Case {
        const char* name;
        std::function<bool()> change;
        bool result;
        std::string file;  // empty: unchanged
    };
    // The second argument of SaveVehicleType is 0 to add and 1 to remove. The replacing case shows
    // both effects at once: the articulated bus goes and takes its emptied Gelenkbus element with
    // it, and the small bus arrives in a new Kleinbus element at the end.
    const Case cases[] = {
        {"a type of an existing category", [&] { return SaveVehicleType(smallInArticulated, 0); }, true,
         kDeclaration + "<BusStop>" + kStandard + "<Vehicle category=\"Gelenkbus\">" + kArticulatedBus +
             kSmallBus + "</Vehicle></BusStop>"},
        {"a type of a new category, decimal comma kept", [&] { return SaveVehicleType(small, 0); }, true,
         kDeclaration + "<BusStop>" + kStandard + "<Vehicle category=\"Gelenkbus\">" + kArticulatedBus +
             "</Vehicle>" + smallVehicle + "</BusStop>"},
        {"the last user type takes its Vehicle", [&] { return SaveVehicleType(articulated, 1); }, true,
         kDeclaration + "<BusStop>" + kStandard + "</BusStop>"},
        {"a comma does not match a point", [&] { return SaveVehicleType(comma, 1); }, false, ""},
        {"a shipped type stays", [&] { return SaveVehicleType(standard, 1); }, false, ""},
        {"no Vehicle of the category", [&] { return SaveVehicleType(small, 1); }, false, ""},
        {"an edit replaces in one save", [&] { return ReplaceVehicleType(articulated, small); }, true,
         kDeclaration + "<BusStop>" + kStandard + smallVehicle + "</BusStop>"},
        {"an edit of a shipped type", [&] { return ReplaceVehicleType(standard, small); }, false, ""},
        {"an edit of a type the file does not have", [&] { return ReplaceVehicleType(comma, small); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so no case sees the change made by the one before.
        Write(kCompact);
        EXPECT_EQ(c.change(), c.result);
        // Refused changes are compared too: the file must keep its exact bytes.
        EXPECT_EQ(Text(), c.file.empty() ? kCompact : c.file);
    }
}

TEST_F(VehicleFile, ListingAndCategories)
{
    // Indented with tabs and CRLF line ends, unlike the plug-in's own output, to show that white
    // space between elements does not get into the values. Of the four Vehicle elements, one has
    // no Bus and one has no category.
    Write("<?xml version=\"1.0\"?>\r\n<BusStop>\r\n"
          "\t<Vehicle category=\"Standardbus\">\r\n"
          "\t\t<Bus>\r\n\t\t\t<A>16</A>\r\n\t\t\t<L>12</L>\r\n\t\t\t<B>12</B>\r\n\t\t\t<T>3</T>\r\n"
          "\t\t\t<R1>40</R1>\r\n\t\t\t<R2>30</R2>\r\n\t\t\t<R3>20</R3>\r\n\t\t\t<R4>40</R4>\r\n\t\t</Bus>\r\n"
          "\t</Vehicle>\r\n"
          "\t<Vehicle category=\"Leer\"/>\r\n"
          "\t<Vehicle><Bus><A>1</A></Bus></Vehicle>\r\n"
          "\t<Vehicle category=\"Gelenkbus\">\r\n\t\t" + kArticulatedBus + "\r\n\t</Vehicle>\r\n"
          "</BusStop>\r\n");
    const std::vector<VehicleType> types = ReadVehicleTypes();
    ASSERT_EQ(types.size(), 2u) << "an empty Vehicle lists no row, one without category is skipped";
    EXPECT_EQ(types[0], Type(L"Standardbus", {L"16", L"12", L"12", L"3", L"40", L"30", L"20", L"40"}));
    EXPECT_EQ(types[1], Type(L"Gelenkbus", {L"23", L"18", L"15", L"3.25", L"50", L"30", L"25", L"50"}));
    CStringArray categories;
    ListVehicleCategories(categories);
    // Categories are counted by Vehicle element, not by bus: "Leer" has no row above but is still
    // listed, in its place in the file. The element without a category is left out here as well.
    ASSERT_EQ(categories.GetSize(), 3);
    EXPECT_EQ(categories[1], L"Leer");

    // The same types written compactly read alike.
    Write(kCompact);
    EXPECT_EQ(ReadVehicleTypes(), types);
}

TEST_F(VehicleFile, NineValuesNeverMatch)
{
    // The first eight values equal the type to be removed and the bus is erasable, so the extra R5
    // alone keeps it from matching.
    Write(kDeclaration + "<BusStop><Vehicle category=\"X\"><Bus erasable=\"1\"><A>1</A><L>2</L><B>3</B><T>4</T>"
          "<R1>5</R1><R2>6</R2><R3>7</R3><R4>8</R4><R5>9</R5></Bus></Vehicle></BusStop>");
    const std::string before = Text();
    EXPECT_FALSE(SaveVehicleType(Type(L"X", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}), 1));
    EXPECT_EQ(Text(), before);
}

TEST_F(VehicleFile, RefusedFiles)
{
    const VehicleType small = Type(L"Kleinbus", {L"10", L"8", L"8", L"2.75", L"30", L"20", L"15", L"30"});
    // Each refusal tells the user which file is wrong and how.
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        const wchar_t* trace;
        unsigned problem;  // message that starts the problem text
    };
    const Case cases[] = {
        {"not well-formed", "<BusStop><Vehicle category=\"A\"></BusStop>", L"Failed to load DOM from param.xml", 42267},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE BusStop [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<BusStop><Vehicle category=\"&x;\"/></BusStop>",
         L"Failed to load DOM from param.xml", 42267},
        {"missing", "", nullptr, 42266},
        {"without BusStop", kDeclaration + "<Fleet><Vehicle category=\"A\"/></Fleet>", nullptr, 42268},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous case, which would otherwise stand in for the "missing"
        // one.
        fs::remove(dir_ / "c3d_busbay.xml");
        if (!c.file.empty())
            Write(c.file);
        // Cleared per case, because the trace check below looks at the first entry.
        vantor::win::ClearCallLog();
        // Adding, removing and replacing each have to read the file first, so all three must fail
        // on a file that is refused.
        EXPECT_FALSE(SaveVehicleType(small, 0));
        EXPECT_FALSE(SaveVehicleType(small, 1));
        EXPECT_FALSE(ReplaceVehicleType(small, small));
        if (c.file.empty()) {
            EXPECT_FALSE(fs::exists(dir_ / "c3d_busbay.xml")) << "no file is made";
        } else {
            EXPECT_EQ(Text(), c.file);
        }
        CString problem;
        EXPECT_TRUE(ReadVehicleTypes(&problem).empty());
        // The problem text must begin with the message and a space; the file name has to follow
        // somewhere after it, hence a position above 0.
        const CString expected = GetWideningMsg(kBusStopContext, c.problem) + L" ";
        EXPECT_EQ(problem.Find(expected), 0) << std::wstring(problem.GetString());
        EXPECT_GT(problem.Find(L"c3d_busbay.xml"), 0) << std::wstring(problem.GetString());
        // A null trace means that the case does not check the debug output, not that there must be
        // none.
        if (c.trace != nullptr) {
            const std::vector<std::wstring> traces = vantor::win::DebugOutput();
            ASSERT_FALSE(traces.empty());
            EXPECT_EQ(traces[0].rfind(c.trace, 0), 0u) << traces[0];
        }
    }
}

// A file in another shape than the plug-in writes is read whole or refused,
// never written back other than as it was read: a folder or a file larger
// than any vehicle-type file is refused unread by name, a declared encoding
// the reader does not take is listed but never written back, and a UTF-32
// file gets its new type in UTF-32, byte order and mark as read.
TEST_F(VehicleFile, AFileIsWrittenBackOnlyAsItWasRead)
{
    const VehicleType small = Type(L"Kleinbus", {L"10", L"8", L"8", L"2.75", L"30", L"20", L"15", L"30"});
    // The content is plain ASCII and lists its one type, so the declared encoding is what stops
    // the save.
    const std::string latin9 = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><BusStop>" + kStandard + "</BusStop>";
    // The length is given because the mark begins with zero bytes, at which a plain C string would
    // end.
    std::string utf32 = std::string("\0\0\xFE\xFF", 4);
    // Leaves out the declaration, which names UTF-8, and widens each ASCII character to four
    // bytes, high byte first: 'B' becomes 00 00 00 42.
    for (const char c : kCompact.substr(kDeclaration.size()))
        utf32 += std::string(3, '\0') + c;
    struct Case {
        const char* name;
        std::function<void()> plant;
        size_t types;          // listed
        const wchar_t* said;   // the problem, or what the refused save says
        bool saved;
    };
    const fs::path file = dir_ / "c3d_busbay.xml";
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, 0, L"not a file (a folder)", false},
        {"larger than any vehicle-type file",
         [&] {
             Write(kCompact);
             // Grows the valid file to 9 * 1048576 = 9437184 bytes, the number the message must
             // quote.
             fs::resize_file(file, 9u << 20);
         },
         0, L"9437184 bytes, more than a vehicle-type file holds", false},
        {"declared ISO-8859-15", [&] { Write(latin9); }, 1, L"which is not read", false},
        {"UTF-32 BE with its mark", [&] { Write(utf32); }, 2, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a folder under this name, so remove_all is used, which
        // takes files and folders alike.
        fs::remove_all(file);
        c.plant();
        // A folder has no text to compare, so it stands as an empty string here and in the check
        // after the save.
        const std::string before = fs::is_regular_file(file) ? Text() : "";
        CString problem;
        EXPECT_EQ(ReadVehicleTypes(&problem).size(), c.types);
        vantor::host::clearTranscript();
        EXPECT_EQ(SaveVehicleType(small, 0), c.saved);
        // A refusal can come from the listing, through problem, or from the save, through the
        // transcript. Joining them lets one check cover both.
        const std::wstring said = std::wstring(problem.GetString()) + vantor::host::transcript();
        if (c.said != nullptr) {
            EXPECT_NE(said.find(c.said), std::wstring::npos) << said;
            EXPECT_NE(said.find(file.wstring()), std::wstring::npos) << said;
        }
        if (c.types == 0)
            EXPECT_EQ(problem.Find(GetWideningMsg(kBusStopContext, 42272) + L" "), 0) << said;
        if (!c.saved) {
            EXPECT_EQ(fs::is_regular_file(file) ? Text() : "", before);
            continue;
        }
        // The mark must be unchanged, the size must still be whole four-byte units, and the two
        // types of the compact file plus the new one make three.
        const std::string after = Text();
        EXPECT_EQ(after.substr(0, 4), utf32.substr(0, 4));
        EXPECT_EQ(after.size() % 4, 0u);
        EXPECT_EQ(ReadVehicleTypes().size(), 3u);
    }
}

}  // namespace
