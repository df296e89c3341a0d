// Pipe networks as the sewer exchange reaches them through the pipe
// application: parts lists with families, sizes and part data, networks,
// structures and pipes made, connected, resized and labelled, styles, the
// drawing scale; and the network saved, reloaded and read back.
#include "../civil/civil_fixture.h"

#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/object_view.h"
#include "civil/pipe_networks_drawing.h"
#include "civil/variant_arrays.h"

#include "acad/dbsymtb.h"
#include "acad/edcommand.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

// Drives pipe networks through the COM interfaces of the pipe application and checks the outcome
// through the same interfaces or on the database objects beneath them. SetUp walks from the
// application to the pipe document and keeps its parts lists and networks. buildNetwork, from
// which several tests start, takes part sizes from sizeOf and makes two shafts with one pipe
// between them. Interface pointers kept in the fixture are given back in releaseHeldObjects and
// TearDown, the latter before the session itself ends.
const wchar_t* const kConcrete = L"28833978-786F-4A99-96AC-3DCB32CFF27C";
// sizeOf compares these ids as plain text, so upper case and the missing braces have to match what
// get_GUID returns.
const wchar_t* const kRoundShaft = L"C18997B0-4A39-434B-A393-D7DC6A433456";

// Packs three coordinates into the array variant that the interfaces take for a point. It uses
// EXPECT because ASSERT cannot be used in a function that returns a value.
CComVariant point(double x, double y, double z)
{
    CComVariant v;
    EXPECT_EQ(doubleArrayOut({x, y, z}, &v), S_OK);
    return v;
}

// A record without the field leaves the variant empty (VT_EMPTY). Callers therefore check vt
// before they read a value.
CComVariant fieldValue(IAeccPartDataRecord* record, const wchar_t* context)
{
    CComPtr<IAeccPartDataField> field;
    CComVariant value;
    if (SUCCEEDED(record->GetDataFieldBy(CComBSTR(context), &field)))
        field->get_Value(&value);
    return value;
}

class PipeTest : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        CComPtr<IAcadApplication> acad;
        CComPtr<IAeccDocument> land;
        CComPtr<IAeccDatabase> database;
        connect(acad, land, database);
        CComPtr<IDispatch> pipeApp;
        // The pipe application is a separate object that the running application hands out by its
        // versioned name.
        ASSERT_EQ(acad->GetInterfaceObject(CComBSTR(L"AeccXUiPipe.AeccPipeApplication.8.0"), &pipeApp), S_OK);
        CComPtr<IAeccApplication> application;
        // Asks for the pipe interface but keeps it in an IAeccApplication pointer, which holds
        // only as long as the pipe interface extends that one.
        ASSERT_EQ(pipeApp->QueryInterface(__uuidof(IAeccPipeApplication), reinterpret_cast<void**>(&application)), S_OK);
        CComPtr<IAeccDocument> document;
        ASSERT_EQ(application->get_ActiveDocument(&document), S_OK);
        // The interface asked for follows from the type of doc_. An active document that is no
        // pipe document ends the test here.
        ASSERT_EQ(document->QueryInterface(&doc_), S_OK);
        CComPtr<IAeccSettingsRoot> root;
        ASSERT_EQ(doc_->get_Settings(&root), S_OK);
        CComPtr<IAeccPipeSettingsRoot> pipeSettings;
        ASSERT_EQ(root->QueryInterface(__uuidof(IAeccPipeSettingsRoot), reinterpret_cast<void**>(&pipeSettings)), S_OK);
        ASSERT_EQ(pipeSettings->get_PartsLists(&lists_), S_OK);
        ASSERT_EQ(doc_->get_PipeNetworks(&networks_), S_OK);
    }
    void TearDown() override
    {
        // The fixture's pointers would otherwise be released only by its destructor, after the
        // session has been torn down, so they are let go by hand before the base class runs.
        lists_.Release();
        networks_.Release();
        doc_.Release();
        CivilSession::TearDown();
    }

    // The size of the family in the first parts list, as the exchange walks
    // them: family by part id, sizes in order, the first whose field has the value.
    CComPtr<IAeccPartSize> sizeOf(const wchar_t* family, const wchar_t* context, double value)
    {
        CComPtr<IAeccPartsList> list;
        // Item takes a position here; the same method is called with a name where the "Standard"
        // list is fetched.
        EXPECT_EQ(lists_->Item(CComVariant(0L), &list), S_OK);
        long families = 0;
        EXPECT_EQ(list->get_PartFamilyCount(&families), S_OK);
        for (long i = 0; i < families; ++i) {
            CComPtr<IAeccPartFamily> f;
            EXPECT_EQ(list->PartFamily(CComVariant(i), &f), S_OK);
            CComBSTR id;
            f->get_GUID(&id);
            if (std::wstring(id) != family)
                continue;
            CComPtr<IAeccSizeFilters> sizes;
            EXPECT_EQ(f->get_SizeFilters(&sizes), S_OK);
            long n = 0;
            sizes->get_Count(&n);
            for (long k = 0; k < n; ++k) {
                CComPtr<IAeccPartSize> size;
                EXPECT_EQ(sizes->Item(CComVariant(k), &size), S_OK);
                CComPtr<IAeccPartDataRecord> record;
                EXPECT_EQ(size->get_SizeDataRecord(&record), S_OK);
                const CComVariant v = fieldValue(record, context);
                // The value has to be a double and match exactly. A size whose record lacks the
                // field yields an empty variant and is passed over, so asking for the wrong field
                // finds nothing rather than a wrong size.
                if (v.vt == VT_R8 && v.dblVal == value)
                    return size;
            }
        }
        // Reached when neither family nor size matches. The test is marked as failed but goes on,
        // and the caller receives a null size.
        ADD_FAILURE() << "no such size";
        return nullptr;
    }

    // Two shafts and the pipe between them, connected as the exchange does.
    void buildNetwork()
    {
        ASSERT_EQ(networks_->Add(CComBSTR(L"Mischwasser"), &network_), S_OK);
        CComPtr<IAeccStructures> structures;
        ASSERT_EQ(network_->get_Structures(&structures), S_OK);
        // The catalog gives sizes in millimetres while coordinates are in metres: SID 1000 is a
        // shaft 1.0 wide, and PID 300 below is a pipe of 0.3.
        CComPtr<IAeccPartSize> shaft = sizeOf(kRoundShaft, L"SID", 1000);
        ASSERT_EQ(structures->Add(CComBSTR(kRoundShaft), shaft, point(100, 200, 52.5), 0.0, &first_), S_OK);
        ASSERT_EQ(structures->Add(CComBSTR(kRoundShaft), shaft, point(140, 230, 52.0), 0.0, &second_), S_OK);
        CComPtr<IAeccPipes> pipes;
        ASSERT_EQ(network_->get_Pipes(&pipes), S_OK);
        CComPtr<IAeccPartSize> size = sizeOf(kConcrete, L"PID", 300);
        // The ends lie 40 apart in x and 30 in y, which makes a plan length of exactly 50. The
        // pipe falls by 0.25, from 50.15 to 49.9.
        ASSERT_EQ(pipes->Add(CComBSTR(kConcrete), size, point(100, 200, 50.15), point(140, 230, 49.9), &pipe_), S_OK);
        ASSERT_EQ(pipe_->put_Name(CComBSTR(L"_H1")), S_OK);
        // Index 0 is the start of the pipe and 1 its end. The tests rely on S1 standing at the
        // start and S2 at the end.
        ASSERT_EQ(pipe_->ConnectToStructure(0, first_), S_OK);
        ASSERT_EQ(pipe_->ConnectToStructure(1, second_), S_OK);
        ASSERT_EQ(first_->put_Name(CComBSTR(L"S1")), S_OK);
        ASSERT_EQ(second_->put_Name(CComBSTR(L"S2")), S_OK);
        // Only the first shaft gets explicit heights. The rim of 52.5 and the sump of 49.8 are
        // read back later, also from the saved file.
        ASSERT_EQ(first_->SetRimAndSumpElevations(CComBSTR(kRoundShaft), 52.5, 49.8), S_OK);
    }

    void releaseHeldObjects() override
    {
        // The three parts are let go before their network. The document, the parts lists and the
        // networks collection are kept until TearDown.
        pipe_.Release();
        first_.Release();
        second_.Release();
        network_.Release();
    }

    CComPtr<IAeccPipeDocument> doc_;
    CComPtr<IAeccPartsLists> lists_;
    CComPtr<IAeccPipeNetworks> networks_;
    // This pointer and the three after it stay null until buildNetwork or a test fills them. Each
    // is filled only once in a test, since taking the address of a CComPtr expects it to be empty.
    CComPtr<IAeccPipeNetwork> network_;
    CComPtr<IAeccStructure> first_;
    CComPtr<IAeccStructure> second_;
    CComPtr<IAeccPipe> pipe_;
};

TEST_F(PipeTest, PartsListHoldsTheCatalogFamiliesWithTheirSizes)
{
    long lists = 0;
    ASSERT_EQ(lists_->get_Count(&lists), S_OK);
    ASSERT_EQ(lists, 1);
    CComPtr<IAeccPartsList> list;
    ASSERT_EQ(lists_->Item(CComVariant(L"Standard"), &list), S_OK);
    CComPtr<IAeccPartFamily> family;
    // PartFamily accepts the family id as well as the position that sizeOf passes.
    ASSERT_EQ(list->PartFamily(CComVariant(kConcrete), &family), S_OK);
    long domain = 0;
    ASSERT_EQ(family->get_Domain(&domain), S_OK);
    EXPECT_EQ(domain, 1);
    CComPtr<IAeccPartSize> size = sizeOf(kConcrete, L"PID", 400);
    ASSERT_TRUE(size);
    CComBSTR name;
    ASSERT_EQ(size->get_Name(&name), S_OK);
    EXPECT_STREQ(name, L"DN 400");
    CComPtr<IAeccPartDataRecord> record;
    ASSERT_EQ(size->get_SizeDataRecord(&record), S_OK);
    // The size record names its own family, so a size can be traced back to the family it came
    // from.
    const CComVariant prtId = fieldValue(record, L"PrtID");
    ASSERT_EQ(prtId.vt, VT_BSTR);
    EXPECT_STREQ(prtId.bstrVal, kConcrete);
    CComPtr<IAeccPartDataField> none;
    // SID is the field that shaft sizes are looked up by. A pipe size does not carry it, and the
    // record says so with an error instead of an empty field.
    EXPECT_EQ(record->GetDataFieldBy(CComBSTR(L"SID"), &none), E_INVALIDARG);
}

TEST_F(PipeTest, NetworkOfTwoStructuresAndOnePipe)
{
    buildNetwork();
    // Connected both ways.
    CComPtr<IAeccStructure> start, end;
    ASSERT_EQ(pipe_->get_StartStructure(&start), S_OK);
    ASSERT_EQ(pipe_->get_EndStructure(&end), S_OK);
    CComBSTR startName, endName;
    start->get_Name(&startName);
    end->get_Name(&endName);
    EXPECT_STREQ(startName, L"S1");
    EXPECT_STREQ(endName, L"S2");
    // The connection was made from the pipe's side only, with ConnectToStructure; the shaft has to
    // know of it as well.
    long connected = 0;
    ASSERT_EQ(second_->get_ConnectedPipesCount(&connected), S_OK);
    EXPECT_EQ(connected, 1);
    CComPtr<IAeccPipe> back;
    ASSERT_EQ(second_->ConnectedPipe(0, &back), S_OK);
    CComBSTR pipeName;
    back->get_Name(&pipeName);
    EXPECT_STREQ(pipeName, L"_H1");

    // Dimensions in metres, shape and material of the family.
    double width = 0, outer = 0, height = 0, length = 0;
    ASSERT_EQ(pipe_->get_InnerDiameterOrWidth(&width), S_OK);
    ASSERT_EQ(pipe_->get_OuterDiameterOrWidth(&outer), S_OK);
    ASSERT_EQ(pipe_->get_InnerHeight(&height), S_OK);
    ASSERT_EQ(pipe_->get_Length2D(&length), S_OK);
    EXPECT_DOUBLE_EQ(width, 0.3);
    // Only the relation is checked: the outer width exceeds the inner one by a wall that comes
    // from the catalog.
    EXPECT_GT(outer, width);
    EXPECT_DOUBLE_EQ(height, 0.3);
    // Length in plan, the root of 40² + 30². With the fall of 0.25 the length in space would be
    // about 50.0006, and this check would fail.
    EXPECT_DOUBLE_EQ(length, 50.0);
    long shape = 0;
    ASSERT_EQ(pipe_->get_CrossSectionalShape(&shape), S_OK);
    EXPECT_EQ(shape, 2);
    CComBSTR material;
    ASSERT_EQ(pipe_->get_Material(&material), S_OK);
    EXPECT_STREQ(material, L"B");
    double rim = 0, sump = 0, shaftWidth = 0;
    ASSERT_EQ(first_->get_RimElevation(&rim), S_OK);
    ASSERT_EQ(first_->get_SumpElevation(&sump), S_OK);
    ASSERT_EQ(first_->get_InnerDiameterOrWidth(&shaftWidth), S_OK);
    // The heights are compared exactly, as they have to come back just as they were put in.
    EXPECT_EQ(rim, 52.5);
    EXPECT_EQ(sump, 49.8);
    EXPECT_EQ(shaftWidth, 1.0);
    CComPtr<IAeccPoint3d> position;
    ASSERT_EQ(second_->get_Position(&position), S_OK);
    double x = 0;
    position->get_X(&x);
    EXPECT_EQ(x, 140);

    // Resized to the nearest catalog size: 350 mm lands on DN 400, 320 on DN 300.
    ASSERT_EQ(pipe_->SetSizingMode(2), S_OK);
    // 350 lies as far from 300 as from 400, so this also fixes that a tie goes to the larger size.
    // 320 below is 20 from 300 and 80 from 400.
    ASSERT_EQ(pipe_->ChangePartSize(CComBSTR(kConcrete), 350, 1), S_OK);
    ASSERT_EQ(pipe_->SetSizingMode(0), S_OK);
    ASSERT_EQ(pipe_->get_InnerDiameterOrWidth(&width), S_OK);
    EXPECT_DOUBLE_EQ(width, 0.4);
    ASSERT_EQ(pipe_->ChangePartSize(CComBSTR(kConcrete), 320, 1), S_OK);
    ASSERT_EQ(pipe_->get_InnerDiameterOrWidth(&width), S_OK);
    EXPECT_DOUBLE_EQ(width, 0.3);
    // A shaft family is refused for a pipe, although 300 would be a usable size.
    EXPECT_EQ(pipe_->ChangePartSize(CComBSTR(kRoundShaft), 300, 1), E_INVALIDARG);
}

TEST_F(PipeTest, LabelsFollowTheirPartsInTheDrawing)
{
    ASSERT_EQ(networks_->Add(CComBSTR(L"Regenwasser"), &network_), S_OK);
    CComPtr<IAeccPartStyles> labelStyles;
    CComPtr<IAeccPipeLabelStyleRoot> root;
    ASSERT_EQ(doc_->get_LabelStyles(&root), S_OK);
    ASSERT_EQ(root->get_PipeLabelStyles(&labelStyles), S_OK);
    CComPtr<IAeccPartStyle> planned;
    // The style has to exist before a label can take it by name; the test uses a second name,
    // never added, for the refusal below.
    ASSERT_EQ(labelStyles->Add(CComBSTR(L"Beschriftung RW geplant"), &planned), S_OK);

    CComPtr<IAeccPipes> pipes;
    ASSERT_EQ(network_->get_Pipes(&pipes), S_OK);
    ASSERT_EQ(pipes->Add(CComBSTR(kConcrete), sizeOf(kConcrete, L"PID", 500), point(0, 0, 10), point(30, 0, 9.7), &pipe_),
              S_OK);
    // The entity right after the pipe in model space is its label.
    LONG_PTR raw = 0;
    ASSERT_EQ(pipe_->get_ObjectID(&raw), S_OK);
    AcDbObjectId pipeId;
    // The automation side passes object ids as plain integers. setFromOldId turns one back into an
    // id that the database functions accept.
    pipeId.setFromOldId(raw);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    AcDbObjectId after;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        if (id == pipeId) {
            // One step past the pipe gives the entity that follows it in the order of model space,
            // and the loop ends there.
            it->step();
            it->getEntityId(after);
            break;
        }
    }
    // The iterator belongs to the caller and has to be deleted, and the block table record has to
    // be closed so that later calls can open it.
    delete it;
    space->close();
    ASSERT_FALSE(after.isNull());
    {
        OpenedObject<AcDbEntity> label(after, AcDb::kForRead);
        EXPECT_STREQ(label->isA()->dxfName(), L"AECC_PIPE_LABEL");
    }
    CComPtr<IDispatch> object;
    CComPtr<IAeccDocument> asDocument;
    ASSERT_EQ(doc_->QueryInterface(&asDocument), S_OK);
    ASSERT_EQ(asDocument->ObjectIdToObject(after.asOldId(), &object), S_OK);
    CComPtr<IAeccPipeLabel> label;
    ASSERT_EQ(object->QueryInterface(__uuidof(IAeccPipeLabel), reinterpret_cast<void**>(&label)), S_OK);
    EXPECT_EQ(label->put_LabelStyle(CComVariant(L"Beschriftung RW geplant")), S_OK);
    // An unknown style name is refused and not created on the fly. The label keeps the style it
    // got one line earlier, as the reading below shows.
    EXPECT_EQ(label->put_LabelStyle(CComVariant(L"Beschriftung RW vorhanden")), E_INVALIDARG);
    CComPtr<IAeccPartStyle> now;
    ASSERT_EQ(label->get_LabelStyle(&now), S_OK);
    CComBSTR name;
    now->get_Name(&name);
    EXPECT_STREQ(name, L"Beschriftung RW geplant");
    LONG_PTR feature = 0;
    ASSERT_EQ(label->get_FeatureId(&feature), S_OK);
    // The label names the pipe it belongs to by the same integer id that the pipe gave for itself.
    EXPECT_EQ(feature, raw);
    // A structure label answers its own interface, not the pipe label's.
    CComPtr<IAeccStructureLabel> wrong;
    // The object is a pipe label, so asking it for the structure label's interface has to fail.
    EXPECT_EQ(object->QueryInterface(__uuidof(IAeccStructureLabel), reinterpret_cast<void**>(&wrong)), E_NOINTERFACE);
}

TEST_F(PipeTest, NamesStyleMoveAndClosestPoint)
{
    buildNetwork();
    // A taken name is refused and the part keeps its own.
    EXPECT_EQ(second_->put_Name(CComBSTR(L"S1")), E_INVALIDARG);
    // _H1 is the name of the pipe, so pipes and structures of a network share one set of names.
    EXPECT_EQ(second_->put_Name(CComBSTR(L"_H1")), E_INVALIDARG);
    CComBSTR name;
    second_->get_Name(&name);
    EXPECT_STREQ(name, L"S2");
    CComPtr<IAeccPipeNetwork> again;
    // Uses a pointer of its own because network_ is already filled.
    EXPECT_EQ(networks_->Add(CComBSTR(L"Mischwasser"), &again), E_INVALIDARG);

    CComPtr<IAeccPartStyles> styles;
    ASSERT_EQ(doc_->get_PipeStyles(&styles), S_OK);
    CComPtr<IAeccPartStyle> style;
    ASSERT_EQ(styles->Add(CComBSTR(L"MW geplant DL"), &style), S_OK);
    ASSERT_EQ(pipe_->put_Style(style), S_OK);
    CComPtr<IAeccPartStyle> got;
    ASSERT_EQ(pipe_->get_Style(&got), S_OK);
    // Taking the address of a CComBSTR that still holds a string would lose that string, so it is
    // emptied first.
    name.Empty();
    got->get_Name(&name);
    EXPECT_STREQ(name, L"MW geplant DL");
    // A pipe style is no structure style.
    EXPECT_EQ(first_->put_Style(style), E_INVALIDARG);

    // Move as a pure shift in z.
    ASSERT_EQ(pipe_->Move(point(0, 0, 0.05), point(0, 0, 0)), S_OK);
    CComPtr<IAeccPoint3d> startPoint;
    ASSERT_EQ(pipe_->get_StartPoint(&startPoint), S_OK);
    double z = 0;
    startPoint->get_Z(&z);
    EXPECT_NEAR(z, 50.10, 1e-12);

    // x, y, z is the point asked about; cx, cy, cz is the nearest point expected on the pipe as it
    // lies after the move.
    struct Case {
        double x, y, z;
        double cx, cy, cz;
    };
    // The pipe now runs from (100, 200, 50.10) to (140, 230, 49.85), with its middle at (120, 215,
    // 49.975). The second point is off the middle by (-3, 4), which is square to the direction
    // (40, 30) since -120 + 120 = 0. Points beyond either end are answered with that end and not
    // with a point on the extended line.
    const Case cases[] = {
        {120, 215, 49.975, 120, 215, 49.975}, // on the line
        {117, 219, 49.975, 120, 215, 49.975}, // beside it, square to it
        {90, 200, 50, 100, 200, 50.10},       // before the start
        {170, 230, 49.85, 140, 230, 49.85},   // past the end
    };
    for (const Case& c : cases) {
        CComVariant closest;
        ASSERT_EQ(pipe_->GetClosestPointTo(point(c.x, c.y, c.z), &closest), S_OK);
        std::vector<double> p;
        // Unpacks the returned array, and stops before the indexing below if the variant holds no
        // doubles.
        ASSERT_TRUE(doublesOf(closest, p));
        EXPECT_NEAR(p[0], c.cx, 1e-9);
        EXPECT_NEAR(p[1], c.cy, 1e-9);
        EXPECT_NEAR(p[2], c.cz, 1e-9);
    }
    // A rim of 49 below a sump of 50 is refused. In the next call the heights are in order, but
    // the family is a pipe family.
    EXPECT_EQ(first_->SetRimAndSumpElevations(CComBSTR(kRoundShaft), 49, 50), E_INVALIDARG);
    EXPECT_EQ(first_->SetRimAndSumpElevations(CComBSTR(kConcrete), 53, 50), E_INVALIDARG);
}

TEST_F(PipeTest, DeletingAPartTakesItsLabelAndItsConnections)
{
    buildNetwork();
    LONG_PTR raw = 0;
    ASSERT_EQ(pipe_->get_ObjectID(&raw), S_OK);
    AcDbObjectId pipeId;
    pipeId.setFromOldId(raw);
    AcDbObjectId label;
    {
        // The pipe is open only inside this block, so it is closed again before Delete erases it.
        // The label's id has to be noted now, while the pipe can still be asked.
        OpenedObject<AeccDbPipe> pipe(pipeId, AcDb::kForRead);
        label = pipe->labelId();
    }
    ASSERT_FALSE(label.isNull());
    ASSERT_EQ(pipe_->Delete(), S_OK);
    EXPECT_TRUE(label.isErased());
    CComPtr<IAeccPipes> pipes;
    ASSERT_EQ(network_->get_Pipes(&pipes), S_OK);
    // Starts at -1 so that a call which leaves the value alone cannot pass for a count of 0.
    long count = -1;
    ASSERT_EQ(pipes->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(first_->get_ConnectedPipesCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    CComBSTR name;
    // The pointer itself remains valid after the deletion; calls through it report that the object
    // behind it is erased.
    EXPECT_EQ(pipe_->get_Name(&name), E_OBJECT_ERASED);
}

// A command function takes no arguments, so the structure to delete is passed through this global.
// It holds no reference of its own: the test's pointer has to keep the structure alive until the
// command has run.
IAeccStructure* g_doomed = nullptr;

void deleteDoomedStructure()
{
    ASSERT_EQ(g_doomed->Delete(), S_OK);
}

// One collection walked by position while parts come and go: each call sees the
// network as it is now, also after an undo.
TEST_F(PipeTest, StructuresByPositionFollowAddEraseAndUndo)
{
    buildNetwork();
    CComPtr<IAeccStructures> structures;
    ASSERT_EQ(network_->get_Structures(&structures), S_OK);
    // Reads every name through the one collection object fetched above, so a list remembered from
    // an earlier call would show. Each call also asks for the position just past the end: with two
    // structures, Item(2) has to be refused.
    const auto names = [&] {
        std::vector<std::wstring> out;
        long count = 0;
        EXPECT_EQ(structures->get_Count(&count), S_OK);
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccStructure> s;
            EXPECT_EQ(structures->Item(CComVariant(i), &s), S_OK);
            CComBSTR name;
            s->get_Name(&name);
            out.emplace_back(name);
        }
        CComPtr<IAeccStructure> past;
        EXPECT_EQ(structures->Item(CComVariant(count), &past), E_INVALIDARG);
        return out;
    };
    using Names = std::vector<std::wstring>;
    EXPECT_EQ(names(), (Names{L"S1", L"S2"}));

    CComPtr<IAeccStructure> third;
    ASSERT_EQ(structures->Add(CComBSTR(kRoundShaft), sizeOf(kRoundShaft, L"SID", 1000), point(180, 260, 51.5), 0.0,
                              &third),
              S_OK);
    ASSERT_EQ(third->put_Name(CComBSTR(L"S3")), S_OK);
    EXPECT_EQ(names(), (Names{L"S1", L"S2", L"S3"}));

    // This deletion happens outside a command. The one further down runs as a command, so that
    // UNDO has that single step to take back.
    ASSERT_EQ(first_->Delete(), S_OK);
    EXPECT_EQ(names(), (Names{L"S2", L"S3"}));

    g_doomed = third;
    acedRegCmds->addCommand(L"PIPE_CACHE_TEST", L"DELSHAFT", L"DELSHAFT", ACRX_CMD_MODAL, &deleteDoomedStructure);
    ASSERT_TRUE(vantor::host::runScript({L"DELSHAFT"}).ok);
    EXPECT_EQ(names(), (Names{L"S2"}));
    ASSERT_TRUE(vantor::host::runScript({L"UNDO"}).ok);
    // The command and the global pointer are cleared before the last check, so nothing points at
    // this test's structure once it ends.
    acedRegCmds->removeGroup(L"PIPE_CACHE_TEST");
    g_doomed = nullptr;
    // Undo brings back S3, which the command deleted. S1 was deleted before the command and stays
    // away.
    EXPECT_EQ(names(), (Names{L"S2", L"S3"}));
}

TEST_F(PipeTest, DrawingScaleAndFolder)
{
    CComPtr<IAeccSettingsRoot> root;
    ASSERT_EQ(doc_->get_Settings(&root), S_OK);
    CComPtr<IAeccPipeDrawingSettings> drawing;
    ASSERT_EQ(root->get_DrawingSettings(&drawing), S_OK);
    CComPtr<IAeccUnitZoneSettings> zone;
    ASSERT_EQ(drawing->get_UnitZoneSettings(&zone), S_OK);
    double scale = 0;
    ASSERT_EQ(zone->get_DrawingScale(&scale), S_OK);
    // A new drawing starts at the scale 1000.
    EXPECT_EQ(scale, 1000);
    ASSERT_EQ(zone->put_DrawingScale(500), S_OK);
    // A scale of 0 is refused, and the reading after it shows that the 500 set before is still in
    // force.
    EXPECT_EQ(zone->put_DrawingScale(0), E_INVALIDARG);
    ASSERT_EQ(zone->get_DrawingScale(&scale), S_OK);
    EXPECT_EQ(scale, 500);
    CComBSTR folder;
    // Only the success of the call is checked, not the text of the folder.
    EXPECT_EQ(doc_->get_Path(&folder), S_OK);
}

TEST_F(PipeTest, NetworkSavedReloadedAndReadBack)
{
    buildNetwork();
    // Resized before the save, so the file has to carry DN 400 and not the DN 300 the pipe was
    // made with.
    ASSERT_EQ(pipe_->ChangePartSize(CComBSTR(kConcrete), 350, 1), S_OK);
    const std::string path = vantor::test::outputPath("pipe_network_roundtrip.dxf");
    ASSERT_EQ(db()->dxfOut(vantor::test::wide(path).c_str()), Acad::eOk);
    // A database of its own, without default contents: what is checked below can come only from
    // the file.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(vantor::test::wide(path).c_str()), Acad::eOk) << loaded.lastDxfError();

    const auto networks = pipeNetworksOf(&loaded);
    ASSERT_EQ(networks.size(), 1u);
    const auto pipes = pipesOf(networks[0]);
    const auto structures = structuresOf(networks[0]);
    ASSERT_EQ(pipes.size(), 1u);
    ASSERT_EQ(structures.size(), 2u);
    OpenedObject<AeccDbPipe> pipe(pipes[0], AcDb::kForRead);
    EXPECT_EQ(pipe->name(), L"_H1");
    EXPECT_DOUBLE_EQ(pipe->innerWidth(), 0.4);
    EXPECT_EQ(pipe->part().size, L"DN 400");
    EXPECT_EQ(pipe->startPoint(), AcGePoint3d(100, 200, 50.15));
    // The structures have to come back in the order they were added, the start shaft first, for
    // these positions to match the pipe's ends 0 and 1.
    EXPECT_EQ(pipe->structureAt(0), structures[0]);
    EXPECT_EQ(pipe->structureAt(1), structures[1]);
    OpenedObject<AeccDbStructure> first(structures[0], AcDb::kForRead);
    EXPECT_EQ(first->name(), L"S1");
    EXPECT_EQ(first->rim(), 52.5);
    EXPECT_EQ(first->sump(), 49.8);
    // The connection is checked from the shaft's side too, as both directions have to survive the
    // file.
    EXPECT_EQ(first->connectedPipes(), std::vector<AcDbObjectId>{pipes[0]});
    OpenedObject<AeccDbPartStyle> style(pipe->styleId(), AcDb::kForRead);
    ASSERT_TRUE(style);
    // No style was assigned in this test, so the pipe is expected to carry the one named Standard.
    EXPECT_EQ(style->name(), L"Standard");
    // The labels came back with their parts.
    OpenedObject<AeccDbPipeLabel> label(pipe->labelId(), AcDb::kForRead);
    ASSERT_TRUE(label);
    // Label and part have to refer to each other inside the loaded database: the label was found
    // through the pipe, and its own reference leads back to it.
    EXPECT_EQ(label->partId(), pipes[0]);
    OpenedObject<AeccDbStructureLabel> shaftLabel(first->labelId(), AcDb::kForRead);
    ASSERT_TRUE(shaftLabel);
    EXPECT_EQ(shaftLabel->partId(), structures[0]);
}

} // namespace
