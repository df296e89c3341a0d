// The number fields of the widening and bus-stop dialogs as a user fills
// them in vantor: a field that holds no number the widening can be built
// from is refused at OK, naming the field and what was typed, and nothing is
// drawn; a number it takes is built exactly as typed (near the origin and at
// national-grid coordinates, read back from the saved drawing).

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "run_vantor.h"
#include "widening_records.h"

namespace {

struct Origin {
    const char* name;
    double x, y;
};
constexpr Origin kOrigins[] = {{"origin", 0.0, 0.0}, {"national grid", 2500000.0, 5600000.0}};

// The refusal of a field in the plug-in's words.
constexpr const char* kAboveZero = "Please enter a number above 0 and at most 10000.";
constexpr const char* kPosition = "Please enter a number from -1e9 to 1e9.";
constexpr const char* kSpeed = "Please enter a number from 0 to 10000.";
constexpr const char* kStation = "Please enter a station from -1e9 to 1e9 m, in metres (40.5) or as km+m (0+040.5).";

class ScriptedNumberFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::civil::startCivilLayer();
    }
    void TearDown() override
    {
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
    }

    // A straight base of 300 m (#1D) from the origin's point, then the
    // command with the dialog's lines; a refusal's box answered, Cancel
    // after it. The saved drawing, or empty when vantor failed.
    static std::string Run(const Origin& origin, const std::string& command, const std::string& dialog,
                           const std::string& lines, bool refused, vantor::test::Outcome& outcome)
    {
        // A file of each test's own: CTest runs the tests side by side.
        const std::string saved = vantor::test::outputPath(command + (origin.x > 0 ? "_grid" : "_origin") + ".dxf");
        const std::string start = std::to_string(origin.x) + "," + std::to_string(origin.y);
        const std::string end = std::to_string(origin.x + 300.0) + "," + std::to_string(origin.y);
        const std::string pickBase = command == "CIV_Widening" ? "click 181\n" : "click 121\n";
        outcome = vantor::test::runVantorWithScript(
            "--save " + saved, "ARXLOAD CIV_Widening\nPLINE\n" + start + "\n" + end + "\n\n" + command + "\n" +
                                   dialog + "\n" + pickBase + "#1D\n" + (refused ? "[message ok]\n" : "") + dialog +
                                   "\n" + lines + "click 1\n" + (refused ? "cancel\n" : ""));
        return outcome.status == 0 ? saved : std::string();
    }

    // The record of the one widening or bus bay in the saved drawing.
    template <class Record, class Reader>
    static std::optional<Record> Built(const std::string& saved, Reader read)
    {
        EXPECT_NE(vantor::host::openDrawing(saved), nullptr);
        std::optional<Record> found;
        AcDbBlockTable* table = nullptr;
        acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            Record record;
            if (read(id, record, nullptr)) {
                EXPECT_FALSE(found.has_value()) << "one element only";
                found = record;
            }
        }
        delete it;
        space->close();
        return found;
    }
};

TEST_F(ScriptedNumberFields, WideningFieldsRefusedByNameOrBuiltAsTyped)
{
    // The other parts as a user sets them; the field of the row is typed
    // last, so that OK is what leaves it.
    const std::string parts = "set 159 2.5\nset 176 30\nset 197 40\nset 190 35\nset 168 20\n";
    struct Case {
        int field;
        const char* typed;
        const char* refusal;  // the box's text; null: built as typed
        double twidening::*value;
        double expected;
    };
    const Case cases[] = {
        {159, "0", "Offset \"0\": ", nullptr, 0},
        {159, "abc", "Offset \"abc\": ", nullptr, 0},
        {159, "-1", "Offset \"-1\": ", nullptr, 0},
        {159, "2.5 m", "Offset \"2.5 m\": ", nullptr, 0},
        {159, "1.5", nullptr, &twidening::offset, 1.5},
        {176, "abc", "Opening length \"abc\": ", nullptr, 0},
        {176, "0", "Opening length \"0\": ", nullptr, 0},
        {176, "20", nullptr, &twidening::length1, 20.0},
        {190, "-35", "Closing length \"-35\": ", nullptr, 0},
        {197, "0", "Straight part length \"0\": ", nullptr, 0},
        {160, "-5", "Speed \"-5\": ", nullptr, 0},
        {168, "12 m", "Start station \"12 m\": ", nullptr, 0},
        {168, "60", nullptr, &twidening::station0, 60.0},
        // A station as km+m, read as the host's prompts read it; none a
        // drawing can hold.
        {168, "0+040,5", nullptr, &twidening::station0, 40.5},
        {168, "1e-320", "Start station \"1e-320\": ", nullptr, 0},
    };
    for (const Origin& origin : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << origin.name << ", field " << c.field << " \"" << c.typed << "\"");
            vantor::test::Outcome outcome;
            const std::string saved = Run(origin, "CIV_Widening", "[dialog 102]",
                                          parts + "set " + std::to_string(c.field) + " " + c.typed + "\n",
                                          c.refusal != nullptr, outcome);
            ASSERT_FALSE(saved.empty()) << outcome.out;
            const auto built = Built<twidening>(saved, ReadWideningData);
            if (c.refusal != nullptr) {
                const char* reason = c.field == 160 ? kSpeed : c.field == 168 ? kStation : kAboveZero;
                EXPECT_TRUE(vantor::test::has(outcome.out, std::string(c.refusal) + reason)) << outcome.out;
                EXPECT_FALSE(built.has_value()) << "nothing is drawn";
                continue;
            }
            ASSERT_TRUE(built.has_value()) << outcome.out;
            EXPECT_DOUBLE_EQ((*built).*c.value, c.expected);
            EXPECT_DOUBLE_EQ(built->offset, c.field == 159 ? c.expected : 2.5);
        }
    }
}

TEST_F(ScriptedNumberFields, BusStopPlacementRefusedByNameOrBuiltAsTyped)
{
    struct Case {
        const char* lines;
        const char* refusal;  // null: built as typed
        double station;
    };
    const Case cases[] = {
        {"set 105 abc\n", "Station \"abc\": ", 0},
        {"set 105 \n", "Station \"\": ", 0},
        {"set 105 12 m\n", "Station \"12 m\": ", 0},
        {"set 105 nan\n", "Station \"nan\": ", 0},
        {"set 105 -0+1e-320\n", "Station \"-0+1e-320\": ", 0},
        {"select 102 By point\nset 107 abc\n", "X \"abc\": ", 0},
        {"select 102 By point\nset 108 1e400\n", "Y \"1e400\": ", 0},
        {"set 105 60\n", nullptr, 60.0},
        {"set 105 0+060,5\n", nullptr, 60.5},
    };
    for (const Origin& origin : kOrigins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << origin.name << ": " << c.lines);
            vantor::test::Outcome outcome;
            const std::string saved = Run(origin, "C3D_Busstop", "[dialog 119]",
                                          std::string("select 143 Gelenkbus\n") + c.lines, c.refusal != nullptr,
                                          outcome);
            ASSERT_FALSE(saved.empty()) << outcome.out;
            const auto built = Built<tbusstop>(saved, ReadBusStopData);
            if (c.refusal != nullptr) {
                const bool station = std::string(c.refusal).rfind("Station", 0) == 0;
                EXPECT_TRUE(vantor::test::has(outcome.out, std::string(c.refusal) + (station ? kStation : kPosition)))
                    << outcome.out;
                EXPECT_FALSE(built.has_value()) << "nothing is drawn";
                continue;
            }
            ASSERT_TRUE(built.has_value()) << outcome.out;
            EXPECT_DOUBLE_EQ(built->station, c.station);
        }
    }
}

}  // namespace
