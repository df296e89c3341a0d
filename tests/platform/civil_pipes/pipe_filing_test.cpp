// Pipe networks file through DXF (save, load, save again) and the binary
// filer (copies); a refused parts list changes nothing.
#include "civil/civil_drawing.h"
#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/object_view.h"
#include "civil/pipe_networks_drawing.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

const std::filesystem::path kOwn = std::filesystem::path(VANTOR_SOURCE_DIR) / "platform/civil/catalog/Pipes Catalog";
// The egg is a family of the pipe file and the box one of the structure file, so the parts list in
// SetUp needs both files.
const wchar_t* const kEgg = L"D50E539E-B32B-4A30-81A5-B90E6AD260C4";
const wchar_t* const kBox = L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E";

// Gives each test a drawing with one network, in which a single pipe joins two structures. The
// members keep object ids, not open objects, so a test opens what it needs itself.
class PipeFiling : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        registerCivilClasses();
        // The order matters: the parts list supplies the families and sizes named below, the
        // network must exist before parts are added to it, and the ends are connected once all
        // three parts have ids. A fatal failure here keeps the test body from running.
        ASSERT_EQ(addPartsList(&db, L"Kanal", {kOwn / "Vantor Pipes.xml", kOwn / "Vantor Structures.xml"}), Acad::eOk);
        ASSERT_EQ(addPipeNetwork(&db, L"Schmutzwasser", network_), Acad::eOk);
        ASSERT_EQ(addStructure(network_, kBox, L"1000x1200", {10, 20, 101.5}, 0.25, a_), Acad::eOk);
        ASSERT_EQ(addStructure(network_, kBox, L"800x1000", {40, 20, 101.0}, 0.0, b_), Acad::eOk);
        // The ends lie at the plan positions of the structures: end 0 at 10,20 belongs to a_ and
        // end 1 at 40,20 to b_.
        ASSERT_EQ(addPipe(network_, kEgg, L"Ei 500/750", {10, 20, 99}, {40, 20, 98.8}, pipe_), Acad::eOk);
        ASSERT_EQ(connectPipeEnd(pipe_, 0, a_), Acad::eOk);
        ASSERT_EQ(connectPipeEnd(pipe_, 1, b_), Acad::eOk);
        OpenedObject<AeccDbPipe> pipe(pipe_, AcDb::kForWrite);
        // The sharp s is outside ASCII and the euro sign outside Latin-1 too, so the comparisons
        // also cover how texts are encoded.
        pipe->setName(L"Haltung Straße");
        pipe->setDescription(L"Ei 500/750 €");
    }
    AcDbObjectId network_, a_, b_, pipe_;
};

// The pipes may belong to different databases, where object ids cannot be equal, so references are
// compared by handle, which a saved drawing keeps.
void expectSamePipe(const AeccDbPipe& x, const AeccDbPipe& y)
{
    EXPECT_EQ(x.name(), y.name());
    EXPECT_EQ(x.description(), y.description());
    EXPECT_EQ(x.part().family, y.part().family);
    EXPECT_EQ(x.part().size, y.part().size);
    EXPECT_EQ(x.part().shape, y.part().shape);
    // The loop indexes both lists by the same counter, so unequal lengths must stop it. The fatal
    // check leaves just this helper; the calling test goes on.
    ASSERT_EQ(x.part().fields.size(), y.part().fields.size());
    for (std::size_t i = 0; i < x.part().fields.size(); ++i) {
        EXPECT_EQ(x.part().fields[i].context, y.part().fields[i].context);
        EXPECT_EQ(x.part().fields[i].number, y.part().fields[i].number);
        EXPECT_EQ(x.part().fields[i].text, y.part().fields[i].text);
    }
    EXPECT_EQ(x.startPoint(), y.startPoint());
    EXPECT_EQ(x.endPoint(), y.endPoint());
    EXPECT_EQ(x.structureAt(0).handle(), y.structureAt(0).handle());
    EXPECT_EQ(x.structureAt(1).handle(), y.structureAt(1).handle());
    EXPECT_EQ(x.styleId().handle(), y.styleId().handle());
}

TEST_F(PipeFiling, DrawingRoundTripsThroughDxf)
{
    const std::string first = outputPath("pipes_roundtrip_1.dxf");
    ASSERT_EQ(db.dxfOut(wide(first).c_str()), Acad::eOk);
    // False creates the database without the default drawing, because the file brings its own
    // contents.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk) << loaded.lastDxfError();
    {
        OpenedObject<AeccDbPipe> before(pipe_, AcDb::kForRead);
        OpenedObject<AeccDbPipe> after(sameObjectIn(loaded, pipe_), AcDb::kForRead);
        ASSERT_TRUE(after);
        expectSamePipe(*before, *after);
        // Catalog sizes are in millimetres and the drawing works in metres: "Ei 500/750" gives 0.5
        // wide and 0.75 high.
        EXPECT_DOUBLE_EQ(after->innerWidth(), 0.5);
        EXPECT_DOUBLE_EQ(after->innerHeight(), 0.75);
    }
    {
        OpenedObject<AeccDbStructure> after(sameObjectIn(loaded, a_), AcDb::kForRead);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->rotation(), 0.25);
        // The box is "1000x1200", and its second number is the inner length, 1.2. The rim checked
        // below is the height 101.5 given when the structure was added.
        EXPECT_DOUBLE_EQ(after->innerLength(), 1.2);
        EXPECT_EQ(after->rim(), 101.5);
    }
    OpenedObject<AeccDbPipeSettings> settings(pipeSettingsOf(&loaded), AcDb::kForRead);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->family(kEgg));
    EXPECT_EQ(settings->partsLists().back().name, L"Kanal");

    // The second save comes from a fresh database in which no object has been opened, so a
    // difference between the files can come only from loading and saving.
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(wide(first).c_str()), Acad::eOk);
    const std::string second = outputPath("pipes_roundtrip_2.dxf");
    ASSERT_EQ(again.dxfOut(wide(second).c_str()), Acad::eOk);
    // Compared as a plain condition, so a failure prints the two paths and not both whole files.
    EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(PipeFiling, CopiesCarryEverything)
{
    OpenedObject<AeccDbPipe> original(pipe_, AcDb::kForRead);
    // The clone is not in any database and belongs to the caller, hence the unique_ptr.
    std::unique_ptr<AeccDbPipe> copy(AeccDbPipe::cast(original->clone()));
    ASSERT_TRUE(copy);
    expectSamePipe(*original, *copy);
}

TEST_F(PipeFiling, ErasedPartsLeaveNoReferences)
{
    {
        OpenedObject<AeccDbPipe> pipe(pipe_, AcDb::kForWrite);
        // Only the pipe is erased; nothing here disconnects it from the structures or takes it out
        // of the network. The block ends before the drawing is written.
        pipe->erase();
    }
    const std::string path = outputPath("pipes_erased.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str()), Acad::eOk);
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(path).c_str()), Acad::eOk) << loaded.lastDxfError();
    const AcDbObjectId network = pipeNetworksOf(&loaded).front();
    EXPECT_TRUE(pipesOf(network).empty());
    OpenedObject<AeccDbStructure> a(sameObjectIn(loaded, a_), AcDb::kForRead);
    EXPECT_TRUE(a->connectedPipes().empty());

    // Copies (and undo records) keep the erased pipe, so an undo can bring it back.
    OpenedObject<AeccDbPipeNetwork> original(network_, AcDb::kForRead);
    std::unique_ptr<AeccDbPipeNetwork> copy(AeccDbPipeNetwork::cast(original->clone()));
    ASSERT_TRUE(copy);
    // The same network gives two results: loaded from DXF it lists no pipes, while its clone still
    // lists the erased one.
    EXPECT_EQ(copy->pipeIds(), std::vector<AcDbObjectId>{pipe_});
}

TEST_F(PipeFiling, RefusedPartsListChangesNothing)
{
    const std::string bad = outputPath("bad_parts.xml");
    // The text breaks off inside an element, so it is not well-formed. The good file comes first
    // in the list below, so the refusal has to leave no trace of a file that could be read.
    std::ofstream(bad, std::ios::binary) << "<?xml version=\"1.0\"?>\n<pXML>\n<DefaultLinearUnits>mm\n";
    try {
        addPartsList(&db, L"Kaputt", {kOwn / "Vantor Pipes.xml", bad});
        ADD_FAILURE() << "accepted";
    } catch (const CatalogFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(bad + ":", 0), 0u) << e.what();
    }
    {
        OpenedObject<AeccDbPipeSettings> settings(pipeSettingsOf(&db), AcDb::kForRead);
        for (const PipePartsList& list : settings->partsLists())
            EXPECT_NE(list.name, L"Kaputt");
    }
    // A name already in use is reported as a status, not thrown. The list from SetUp has this
    // name, and the empty file list shows that the name alone is enough.
    EXPECT_EQ(addPartsList(&db, L"Kanal", {}), Acad::eDuplicateRecordName);
}

TEST_F(PipeFiling, WriteForOutsideReader)
{
    const char* out = outsideReaderTarget();
    // Writes to the outside reader's target if one is given, otherwise to the normal output
    // folder. The test itself checks only that saving succeeds.
    const std::string path = out ? out : outputPath("pipes_ezdxf.dxf");
    ASSERT_EQ(db.dxfOut(wide(path).c_str()), Acad::eOk);
}

} // namespace
