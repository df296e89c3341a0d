// Type H on drawings made with the civil layer: labels right of the inspected
// pipe, pushed apart along it, stationed from either end, and the records
// that name no pipe, another pipe or a station off the pipe.

#include "isy_h.h"

#include "isybau_files.h"

#include "acad/dbpolyline.h"
#include "acad/dbtext.h"
#include "acad/acutads.h"
#include "acad/hostsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace isybau_test;

namespace {

std::string Inspection(const char* pipe, const char* first, const char* second, const char* station,
                       const char* code)
{
    // The inspection takes four lines of the file, with its first observation on the fourth. The
    // log messages expected below count on this: "Zeile 4" here, "Zeile 5" for an Observation
    // added behind it. The order of first and second tells the direction of the inspection.
    return Record({{0, "HI 1"}}) + "\r\n" + Record({{0, "HI 2"}}) + "\r\n" +
           Record({{0, "HI 3"}, {4, pipe}, {14, first}, {24, second}}) + "\r\n" +
           Record({{0, "HI 4"}, {4, pipe}, {14, station}, {49, code}}) + "\r\n";
}

std::string Observation(const char* pipe, const char* station, const char* code)
{
    return Record({{0, "HI 4"}, {4, pipe}, {14, station}, {49, code}}) + "\r\n";
}

class TypeH : public ExchangeDrawing {
protected:
    // "Kanal": _K100 from A (0, 0) to B (20, 0), K200 from C (30, 0) heading
    // south to D (30, -10), each joined to its structures.
    void addSewer()
    {
        AcDbObjectId network, a, b, c, d, k100, k200;
        ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Kanal", network), Acad::eOk);
        const AcGePoint3d at[4] = {{0, 0, 100}, {20, 0, 100}, {30, 0, 100}, {30, -10, 100}};
        AcDbObjectId* ids[4] = {&a, &b, &c, &d};
        const wchar_t* names[4] = {L"A", L"B", L"C", L"D"};
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(vantor::civil::addStructure(network, kStructureFamily, L"DN 1000", at[k], 0, *ids[k]),
                      Acad::eOk);
            named(*ids[k], names[k]);
        }
        // The pipe falls from 98 to 97, yet the expected messages give its length as 20.00.
        // Stations therefore run along the plan length, not the slightly longer sloped one.
        ASSERT_EQ(vantor::civil::addPipe(network, kStandardPipes, L"DN 300", {0, 0, 98}, {20, 0, 97}, k100),
                  Acad::eOk);
        ASSERT_EQ(vantor::civil::addPipe(network, kStandardPipes, L"DN 300", {30, 0, 98}, {30, -10, 97}, k200),
                  Acad::eOk);
        // End 0 is the start and end 1 the far end. The structures joined here are what an
        // inspection's two names are compared with to find its direction.
        vantor::civil::connectPipeEnd(k100, 0, a);
        vantor::civil::connectPipeEnd(k100, 1, b);
        vantor::civil::connectPipeEnd(k200, 0, c);
        vantor::civil::connectPipeEnd(k200, 1, d);
        // The records say K100 without the underscore and must still find this pipe.
        named(k100, L"_K100");
        named(k200, L"K200");
    }

    // One imported label: a text together with the leader drawn for it.
    struct Label {
        std::wstring text;
        AcGePoint3d at;
        double rotation = 0.0;
        AcDb::TextHorzMode mode = AcDb::kTextLeft;
        std::vector<AcGePoint2d> leader;
    };

    std::vector<Label> labels()
    {
        std::vector<Label> result;
        // Texts and leaders are paired by their position in the two lists. That holds as long as
        // the import draws one of each per label and the drawing has no other text or polyline.
        const std::vector<AcDbObjectId> texts = entities<AcDbText>(), leaders = entities<AcDbPolyline>();
        EXPECT_EQ(texts.size(), leaders.size());
        // Both bounds are tested, so unequal counts fail the check above without reading past the
        // shorter list.
        for (size_t k = 0; k < texts.size() && k < leaders.size(); ++k) {
            Label label;
            AcDbText* text = nullptr;
            if (acdbOpenObject(text, texts[k], AcDb::kForRead) == Acad::eOk) {
                label.text = text->textStringConst();
                // The text is aligned to its vertical middle, so the alignment point is the place
                // the import chose; position() would depend on the text's extent.
                label.at = text->alignmentPoint();
                label.rotation = text->rotation();
                label.mode = text->horizontalMode();
                EXPECT_EQ(text->verticalMode(), AcDb::kTextVertMid);
                // Each object opened for reading is closed again in the same branch, or a later
                // open for writing would be refused.
                text->close();
            }
            AcDbPolyline* leader = nullptr;
            if (acdbOpenObject(leader, leaders[k], AcDb::kForRead) == Acad::eOk) {
                for (unsigned int v = 0; v < leader->numVerts(); ++v) {
                    AcGePoint2d p;
                    leader->getPointAt(v, p);
                    label.leader.push_back(p);
                }
                leader->close();
            }
            result.push_back(label);
        }
        return result;
    }
};

constexpr double kPi = std::numbers::pi;

TEST_F(TypeH, LabelCases)
{
    struct Case {
        const char* name;
        std::string records;
        bool reverse;
        bool stations;
        // Labels drawn, which is also the return value of the import. An observation that is
        // refused does not count.
        int imported;
        // the last label: text, alignment point, rotation, mode
        const wchar_t* text;
        // Labels stand four text heights to the right of the inspected direction. K100 from A to B
        // runs east, so station 3 lies at (3, -4). From B to A it runs west: x is 20 - 3 = 17 and
        // right is now y = 4. K200 runs south from x = 30, so right is x = 26.
        double x, y;
        // The text runs away from the pipe in each of these cases. For K200 that direction points
        // west and would put the text upside down, so it is drawn at rotation 0 and right-aligned
        // instead.
        double rotation;
        AcDb::TextHorzMode mode;
        // A part of the log that must appear; empty means the log is not checked. The bytes are
        // Latin-1, and the literal is split after \xdf because the following e would be read as
        // another hex digit.
        const char* logged;
    };
    // Neighbouring labels keep 1.1 text heights between them, in the direction the stations run:
    // after 3.00 the one at 3.50 moves on to 4.10, after 5.00 the one at 4.50 moves back to 3.90.
    // With ha at 2.00 a station of 5.00 lands at 5 - 2 = 3. An observation follows the pipe of its
    // inspection: if that was not found, naming an existing pipe does not help.
    const Case cases[] = {
        {"3.00 and 3.50: the second moves to 4.10",
         Inspection("K100", "A", "B", "  3.00", "BAB") + Observation("K100", "  3.50", "BCA"), false, false, 2,
         L"BCA", 4.1, -4, -kPi / 2, AcDb::kTextLeft, ""},
        {"falling stations move back", Inspection("K100", "A", "B", "  5.00", "BAB") + Observation("K100", "  4.50", "BCA"),
         false, false, 2, L"BCA", 3.9, -4, -kPi / 2, AcDb::kTextLeft, ""},
        {"length + 0.01 is labelled", Inspection("K100", "A", "B", " 20.01", "BAB"), false, false, 1, L"BAB", 20.01,
         -4, -kPi / 2, AcDb::kTextLeft, ""},
        {"length + 0.02 is refused", Inspection("K100", "A", "B", " 20.02", "BAB"), false, false, 0, nullptr, 0, 0, 0,
         AcDb::kTextLeft, "Station 20.02 au\xdf" "erhalb der Haltungsl\xe4nge 20.00 (Haltung K100)"},
        {"ha sets the origin", Inspection("K100", "A", "B", "  2.00", "ha") + Observation("K100", "  5.00", "BCA"),
         false, false, 2, L"BCA", 3, -4, -kPi / 2, AcDb::kTextLeft, ""},
        {"a pipe against the inspection counts from its end", Inspection("K100", "B", "A", "  3.00", "BAB"), false,
         false, 1, L"BAB", 17, 4, kPi / 2, AcDb::kTextLeft, ""},
        {"reverse stationing turns it back", Inspection("K100", "B", "A", "  3.00", "BAB"), true, false, 1, L"BAB", 3,
         -4, -kPi / 2, AcDb::kTextLeft, ""},
        {"heading south: right-aligned", Inspection("K200", "C", "D", "  3.00", "BAB"), false, false, 1, L"BAB", 26,
         -3, 0, AcDb::kTextRight, ""},
        {"stations shown", Inspection("K100", "A", "B", " 12.5 ", "BCA"), false, true, 1, L"12.50 BCA", 12.5, -4,
         -kPi / 2, AcDb::kTextLeft, ""},
        {"no such pipe", Inspection("K900", "A", "B", "  3.00", "BAB"), false, false, 0, nullptr, 0, 0, 0,
         AcDb::kTextLeft, "Untersuchung Zeile 4: Haltung K900 nicht gefunden."},
        {"a further observation of no such pipe names it too",
         Inspection("K900", "A", "B", "  3.00", "BAB") + Observation("K900", "  3.50", "BCA"), false, false, 0,
         nullptr, 0, 0, 0, AcDb::kTextLeft, "Untersuchung Zeile 5: Haltung K900 nicht gefunden."},
        {"an observation naming a pipe that exists, after an inspection of no such pipe, names the missing one",
         Inspection("K900", "A", "B", "  3.00", "BAB") + Observation("K100", "  3.50", "BCA"), false, false, 0,
         nullptr, 0, 0, 0, AcDb::kTextLeft, "Untersuchung Zeile 5: Haltung K900 nicht gefunden."},
        {"an observation of another pipe",
         Inspection("K100", "A", "B", "  3.00", "BAB") + Observation("K200", "  3.50", "BCA"), false, false, 1,
         L"BAB", 3, -4, -kPi / 2, AcDb::kTextLeft, "Beobachtung der Haltung K200 geh\xf6rt nicht zur Haltung K100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an empty drawing, since labels() collects all texts and leaders in it.
        // The sewer and the scale belong to the drawing and have to be set again after this.
        vantor::host::newDrawing();
        addSewer();
        setDrawingScale(1000.0);
        const fs::path path = file("labels.H", c.records);
        isybau::IsyH h;
        h.reverseStationing = c.reverse;
        h.displayStations = c.stations;
        EXPECT_EQ(h.RunIsybauImport(path.wstring().c_str()), c.imported);
        // The log lies beside the input and adds .log to its full name.
        const std::string log = ReadBytes(folder_ / "labels.H.log");
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        const std::vector<Label> found = labels();
        // A case without an expected text must leave the drawing without labels.
        ASSERT_EQ(static_cast<int>(found.size()), c.text ? c.imported : 0);
        if (!c.text)
            continue;
        // Just the last label is compared, because it is the one that neighbours push or an ha
        // shifts.
        const Label& last = found.back();
        EXPECT_EQ(last.text, c.text);
        EXPECT_NEAR(last.at.x, c.x, 1e-9);
        EXPECT_NEAR(last.at.y, c.y, 1e-9);
        EXPECT_NEAR(last.rotation, c.rotation, 1e-9);
        EXPECT_EQ(last.mode, c.mode);
        ASSERT_EQ(last.leader.size(), 4u);
    }
}

TEST_F(TypeH, LeaderSlantsFromTheStationToTheLabel)
{
    addSewer();
    setDrawingScale(1000.0);
    const fs::path path = file("leader.H", Inspection("K100", "A", "B", "  3.00", "BAB") +
                                                   Observation("K100", "  3.50", "BCA"));
    isybau::IsyH h;
    h.layer3 = L"Inspektion";
    h.textHeight = 0.5;
    // Set after the importer got its text height, so the scale that counts is the one at the time
    // of the import: 0.5 mm at 1:2000 gives 1.0.
    setDrawingScale(2000.0);  // labels 1.0 high, 1.1 apart
    EXPECT_EQ(h.RunIsybauImport(path.wstring().c_str()), 2);
    const std::vector<Label> found = labels();
    ASSERT_EQ(found.size(), 2u);
    // The leader starts on the pipe at the true station 3.5 and goes straight out three heights.
    // It then slants to the pushed place 4.1 within a quarter height and ends half a height before
    // the text at y = -4.
    const std::vector<AcGePoint2d> expected = {{3.5, 0}, {3.5, -3}, {4.1, -3.25}, {4.1, -3.5}};
    ASSERT_EQ(found[1].leader.size(), 4u);
    for (size_t v = 0; v < 4; ++v)
        EXPECT_TRUE(found[1].leader[v].isEqualTo(expected[v])) << v;
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, entities<AcDbText>()[1], AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(text->height(), 1.0);
    EXPECT_DOUBLE_EQ(text->widthFactor(), 0.75);
    // layer() hands out a copy that the caller owns, hence acutDelString after the comparison.
    ACHAR* layer = text->layer();
    EXPECT_STREQ(layer, L"Inspektion");
    acutDelString(layer);
    text->close();
}

// The text height is a plotted height in millimetres: at 1:n a label stands
// n/1000 of it high in the drawing, its leader and offset in proportion.
TEST_F(TypeH, LabelsKeepTheirPlottedSizeAtTheDrawingScale)
{
    const struct {
        const char* name;
        double scale;  // 0: the drawing's default
        double textHeight;
        // textHeight * scale / 1000, for example 2.5 * 500 / 1000 = 1.25.
        double height;  // in drawing units
    } cases[] = {
        {"default scale 1:1000", 0.0, 1.0, 1.0},
        {"1:500", 500.0, 1.0, 0.5},
        {"1:500, 2.5 mm", 500.0, 2.5, 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        addSewer();
        // For 0 the scale is not touched, so the first case shows what a new drawing brings along.
        if (c.scale > 0.0)
            setDrawingScale(c.scale);
        isybau::IsyH h;
        h.textHeight = c.textHeight;
        // The stations are 0.10 apart, less than the smallest spacing of 1.1 * 0.5 = 0.55, so the
        // second label is pushed in every case.
        const fs::path path = file("scale.H", Inspection("K100", "A", "B", "  3.00", "BAB") +
                                                  Observation("K100", "  3.10", "BCA"));
        EXPECT_EQ(h.RunIsybauImport(path.wstring().c_str()), 2);
        const std::vector<Label> found = labels();
        ASSERT_EQ(found.size(), 2u);
        AcDbText* text = nullptr;
        ASSERT_EQ(acdbOpenObject(text, entities<AcDbText>()[1], AcDb::kForRead), Acad::eOk);
        EXPECT_DOUBLE_EQ(text->height(), c.height);
        text->close();
        // Right of the pipe four heights off, the second pushed 1.1 heights on.
        EXPECT_NEAR(found[1].at.y, -4.0 * c.height, 1e-9);
        // Counted from the first label at 3.0, not from the second station: at height 1.25 this is
        // 3.0 + 1.375 = 4.375.
        EXPECT_NEAR(found[1].at.x, 3.0 + 1.1 * c.height, 1e-9);
        ASSERT_EQ(found[1].leader.size(), 4u);
        EXPECT_NEAR(found[1].leader[3].y, -3.5 * c.height, 1e-9);
    }
}

TEST_F(TypeH, ThePipeIsLookedForFirstInTheNetworkOfTheLastOne)
{
    // "Alt" holds K100 at y 0; "Neu" holds K200 and another K100 at y 50.
    AcDbObjectId old, young, pipe;
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Alt", old), Acad::eOk);
    ASSERT_EQ(vantor::civil::addPipeNetwork(db(), L"Neu", young), Acad::eOk);
    ASSERT_EQ(vantor::civil::addPipe(old, kStandardPipes, L"DN 300", {0, 0, 98}, {20, 0, 97}, pipe), Acad::eOk);
    // The id is reused for the next pipe, so each name has to be given before the following
    // addPipe.
    named(pipe, L"K100");
    ASSERT_EQ(vantor::civil::addPipe(young, kStandardPipes, L"DN 300", {0, 30, 98}, {20, 30, 97}, pipe), Acad::eOk);
    named(pipe, L"K200");
    ASSERT_EQ(vantor::civil::addPipe(young, kStandardPipes, L"DN 300", {0, 50, 98}, {20, 50, 97}, pipe), Acad::eOk);
    named(pipe, L"K100");
    setDrawingScale(1000.0);
    const struct {
        const char* name;
        // The structure names are left empty. The pipe is then labelled in the direction it was
        // drawn, so right of it is towards smaller y.
        std::string records;
        // Four heights below the pipe that was found: 0 - 4 for the one in "Alt", 50 - 4 = 46 for
        // the one in "Neu".
        double y;  // of the last label
    } cases[] = {
        {"alone: the first network's", Inspection("K100", "", "", "  3.00", "BAB"), -4},
        {"after K200: its network's", Inspection("K200", "", "", "  3.00", "BAB") +
                                          Inspection("K100", "", "", "  3.00", "BAB"), 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        isybau::IsyH h;
        // The cases draw one and two labels, so only a lower limit is checked.
        EXPECT_GE(h.RunIsybauImport(file("order.H", c.records).wstring().c_str()), 1);
        const std::vector<Label> found = labels();
        ASSERT_FALSE(found.empty());
        // Both cases share one drawing, and the label of the first is still there in the second.
        // The last entry is the newest, the one for K100.
        EXPECT_NEAR(found.back().at.y, c.y, 1e-9);
    }
}

}  // namespace
