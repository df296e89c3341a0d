// Exchange files typed in tests, a scratch folder per test, and the
// model-space entities an import left.
#pragma once

#include "isybau_fixture.h"
#include "test_output.h"

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/pipe_networks_drawing.h"
#include "win/ui/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace isybau_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// One record line of 80 columns from (column, text) pairs.
inline std::string Record(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string line(80, ' ');
    for (const auto& [column, text] : fields)
        line.replace(static_cast<size_t>(column), text.size(), text);
    return line;
}

// A number as a record's field holds it, by a printf format.
inline std::string Fixed(const char* format, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A line as the reader keeps it: padded with blanks to 80 columns.
inline std::string Padded(std::string line)
{
    if (line.size() < 80)
        line.resize(80, ' ');
    return line;
}

// Moves the eastings and northings (11 columns from x and from y) of the
// lines that begin with prefix by (dx, dy), with millimetres where the
// columns hold them, else centimetres.
inline std::string Shifted(const std::string& text, const char* prefix, size_t x, size_t y, double dx, double dy)
{
    std::string out;
    for (std::string line : Lines(text)) {
        if (line.rfind(prefix, 0) == 0 && line.size() >= y + 11) {
            for (const auto& [first, delta] : {std::pair<size_t, double>{x, dx}, {y, dy}}) {
                const double value = std::stod(line.substr(first, 11)) + delta;
                char field[32];
                std::snprintf(field, sizeof field, "%11.3f", value);
                if (std::strlen(field) > 11)
                    std::snprintf(field, sizeof field, "%11.2f", value);
                line.replace(first, 11, field);
            }
        }
        out += line + "\r\n";
    }
    return out;
}

// A typed file in the shapes an editor leaves it: as typed, with trailing
// blanks stripped, without the lines that begin with one of missing, and
// with extra after the line that begins with before.
struct EditedFile {
    const char* name;
    std::string text;
    bool longer;  // holds extra
};

inline std::vector<EditedFile> EditedShapes(const std::string& typed, std::initializer_list<const char*> missing,
                                            const char* before, const std::string& extra)
{
    std::vector<EditedFile> shapes = {{"as typed", "", false},
                                      {"stripped lines", "", false},
                                      {"records with a line missing", "", false},
                                      {"a record with a further line", "", true}};
    for (const std::string& line : Lines(typed)) {
        shapes[0].text += line + "\r\n";
        shapes[1].text += line.substr(0, line.find_last_not_of(' ') + 1) + "\r\n";
        bool dropped = false;
        for (const char* prefix : missing)
            dropped = dropped || line.rfind(prefix, 0) == 0;
        if (!dropped)
            shapes[2].text += line + "\r\n";
        shapes[3].text += line + "\r\n";
        if (line.rfind(before, 0) == 0)
            shapes[3].text += extra + "\r\n";
    }
    return shapes;
}

// True where the export writes column of a stored line itself: the columns
// of fields (first, last) of the lines numbered by their digit.
inline bool Written(const std::string& line,
                    const std::vector<std::pair<char, std::vector<std::pair<size_t, size_t>>>>& fields,
                    size_t column)
{
    const char number = line.size() > 3 ? line[3] : ' ';
    for (const auto& [digit, ranges] : fields)
        if (digit == number)
            for (const auto& [first, last] : ranges)
                if (column >= first && column <= last)
                    return true;
    return false;
}

// Every column of the stored lines of type (padded as read) comes back in
// the line of out with the same type, number and key (the first keyEnd
// columns), where the export does not write it itself.
inline void ExpectStoredColumnsKept(const std::string& stored, const char* type, size_t keyEnd,
                                    const std::vector<std::pair<char, std::vector<std::pair<size_t, size_t>>>>& fields,
                                    const std::vector<std::string>& out)
{
    for (const std::string& read : Lines(stored)) {
        if (read.rfind(type, 0) != 0)
            continue;
        const std::string line = Padded(read);
        const auto found = std::find_if(out.begin(), out.end(), [&](const std::string& o) {
            return o.substr(0, keyEnd) == line.substr(0, keyEnd);
        });
        ASSERT_NE(found, out.end()) << line;
        ASSERT_GE(found->size(), line.size());
        for (size_t column = keyEnd; column < line.size(); ++column)
            if (!Written(line, fields, column)) {
                EXPECT_EQ((*found)[column], line[column]) << line << "\n" << *found << "\ncolumn " << column;
            }
    }
}

inline fs::path Fixture(const char* name) { return fs::path(VANTOR_TEST_DIR) / "isybau" / name; }

// A folder of its own for a vantor run (apart from the outside reader's run
// of the same test), holding copies of the fixtures.
inline fs::path RunFolder(const std::string& prefix, std::initializer_list<const char*> fixtures)
{
    const fs::path dir = vantor::test::outputDir() / (prefix + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : fixtures)
        fs::copy_file(Fixture(name), dir / name);
    return dir;
}

// Finds the plug-in's message file and connection block.
inline std::string SupportOption()
{
    return " --support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX" / "civ_isybau").string();
}

class ExchangeDrawing : public IsybauDrawing {
protected:
    void SetUp() override
    {
        IsybauDrawing::SetUp();
        setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml"});
        // One folder per process: the outside reader's run of a test goes on
        // beside the run of the whole suite.
        folder_ = fs::temp_directory_path() /
                  ("isybau_x_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                   std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        vantor::win::ui::DialogDriver::Instance().Reset();
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        IsybauDrawing::TearDown();
    }

    fs::path file(const char* name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The drawing's pipe settings at a drawing scale.
    void setDrawingScale(double scale)
    {
        AeccDbPipeSettings* settings = nullptr;
        ASSERT_EQ(acdbOpenObject(settings, vantor::civil::pipeSettingsOf(db()), AcDb::kForWrite), Acad::eOk);
        settings->setDrawingScale(scale);
        settings->close();
    }

    AcDbObjectId named(AcDbObjectId id, const wchar_t* name)
    {
        AeccDbNetworkPart* part = nullptr;
        if (acdbOpenObject(part, id, AcDb::kForWrite) == Acad::eOk) {
            part->setName(name);
            part->close();
        }
        return id;
    }

    // Model-space entities of one kind, in drawing order.
    template <class Entity>
    std::vector<AcDbObjectId> entities()
    {
        std::vector<AcDbObjectId> result;
        AcDbBlockTable* table = nullptr;
        AcDbBlockTableRecord* space = nullptr;
        if (db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return result;
        const bool opened = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead) == Acad::eOk;
        table->close();
        if (!opened)
            return result;
        for (AcDbObjectId id : space->entityIds()) {
            AcDbEntity* entity = nullptr;
            if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (Entity::cast(entity))
                result.push_back(id);
            entity->close();
        }
        space->close();
        return result;
    }

    fs::path folder_;
};

inline constexpr const wchar_t* kStructureFamily = L"C18997B0-4A39-434B-A393-D7DC6A433456";
inline constexpr const wchar_t* kConcretePipes = L"28833978-786F-4A99-96AC-3DCB32CFF27C";
inline constexpr const wchar_t* kStandardPipes = L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D";

}  // namespace isybau_test
