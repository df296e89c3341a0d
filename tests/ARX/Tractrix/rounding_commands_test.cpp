// The create, edit and delete commands as a user runs them: the sheet
// answered, edges and roundings picked on the command line.

#include <cmath>
#include <cwchar>

#include "acad/acdocman.h"
#include "acad/dbcircle.h"
#include "acad/hostsession.h"
#include "acad/dbtext.h"
#include "acad/dbhatch.h"
#include "rounding_command_fixture.h"
#include "acad/acedsysvar.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "win/atlcom.h"
#include "rounding_load.h"
#include "run_vantor.h"
#include "tractrix_msg.h"

namespace {

using namespace tractrix_test;

// Adds two things to the command fixture: the DXF name of an entity, which tells what kind of
// element a command has made without a cast to its class, and access to SORTENTS, which a command
// may change as a side effect.
class RoundingCommands : public CommandTest {
protected:
    // Gives an empty string when the handle opens no object, so a comparison with an expected name
    // fails there instead of reading through a null pointer. The name is copied into the CString
    // while the object is still open.
    CString DxfName(const AcDbHandle& h) const
    {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, IdOf(h), AcDb::kForRead) != Acad::eOk)
            return CString();
        CString name(object->isA()->dxfName());
        object->close();
        return name;
    }
    short SortEnts() const
    {
        resbuf value{};
        acedGetVar(L"SORTENTS", &value);
        return value.resval.rint;
    }
    void SetSortEnts(short v) const
    {
        resbuf value{};
        // acedSetVar reads the member of resval that restype names, so the type has to be set
        // along with rint. acedGetVar fills in both by itself, which is why SortEnts can start
        // from an empty resbuf.
        value.restype = RTSHORT;
        value.resval.rint = v;
        acedSetVar(L"SORTENTS", &value);
    }
};

TEST_F(RoundingCommands, TwoArcPolylineWithHatchHoldsItsPartsInOrder)
{
    // Starts from 0 so that the 127 read after the command can only be the command's doing.
    SetSortEnts(0);
    TwoLines();
    const AcDbHandle main = Create("tab 1\nselect 273 Polylinie\ncheck 233 1\n");
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(Text(main, kElemType), L"TR;ROUND;2");
    // The radii are those the dialog run stores, 12 and 8, not the 20 and 12 that a fresh two-arc
    // object starts with.
    EXPECT_EQ(Reals(main, kRadius), (std::vector<double>{12.0, 8.0}));
    EXPECT_EQ(Handles(main, kInputElem), std::vector<AcDbHandle>{input_.handle()});
    EXPECT_EQ(Handles(main, kOutputElem), std::vector<AcDbHandle>{output_.handle()});

    const std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    // Parts are stored grouped by kind. For n arcs there are n GEOMETRY, n MARK_C, n + 1 MARK_T
    // and n LABEL, so 4n + 1 together: 5 for one arc, 9 here, 13 for three. Tests that take a part
    // by its index rely on this order.
    const std::vector<std::wstring> kinds = {L"GEOMETRY", L"GEOMETRY", L"MARK_C", L"MARK_C", L"MARK_T",
                                             L"MARK_T",   L"MARK_T",   L"LABEL",  L"LABEL"};
    // The one extra part is the hatch, stored last. This has to stop the test on failure, because
    // the loop and the fixed indexes below would otherwise read past the end.
    ASSERT_EQ(subs.size(), kinds.size() + 1);
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(Text(subs[i], kElemType), CString(L"TR;ROUND;") + kinds[i].c_str()) << i;
        EXPECT_EQ(Handles(subs[i], kMainElem), std::vector<AcDbHandle>{main}) << i;
    }
    AcDbCircle* mark = nullptr;
    // Index 4 is the first MARK_T, after two GEOMETRY and two MARK_C.
    ASSERT_EQ(acdbOpenObject(mark, IdOf(subs[4]), AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(mark->radius(), 0.025) << "0.05 at USERI1 500";
    mark->close();
    AcDbText* label = nullptr;
    ASSERT_EQ(acdbOpenObject(label, IdOf(subs[7]), AcDb::kForRead), Acad::eOk);
    // The label follows the same factor as the mark: the default height 0.4 times 500/1000 gives
    // 0.2. Its text shows the first arc's radius unscaled.
    EXPECT_DOUBLE_EQ(label->height(), 0.2);
    EXPECT_STREQ(label->textString(), L"R=12.00");
    label->close();

    const AcDbHandle hatch = subs.back();
    EXPECT_EQ(DxfName(hatch), L"HATCH");
    EXPECT_EQ(Has(main, kHatchCheck), true);
    // 127 is the sum of the bits 1 to 64, so sorting is on for each of the uses SORTENTS knows.
    // With a bit missing, the draw order checked below might not be respected there.
    EXPECT_EQ(SortEnts(), 127);
    AcDbBlockTableRecord* space = nullptr;
    AcDbBlockTable* table = nullptr;
    db()->getBlockTable(table, AcDb::kForRead);
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    AcDbSortentsTable* order = nullptr;
    // The last argument forbids creating the table, so this succeeds only if the command has
    // already given model space a draw order.
    ASSERT_EQ(space->getSortentsTable(order, AcDb::kForRead, false), Acad::eOk);
    space->close();
    AcDbObjectIdArray drawn;
    // The full draw order runs from bottom to top, hence the lowest entity is at index 0.
    order->getFullDrawOrder(drawn);
    order->close();
    ASSERT_GT(drawn.length(), 0);
    EXPECT_EQ(drawn[0], IdOf(hatch)) << "the hatch lies under everything";

    for (AcDbObjectId edge : {input_, output_}) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, edge, AcDb::kForRead), Acad::eOk);
        AcDbObjectIdArray reactors;
        entity->getPersistentReactors(reactors);
        entity->close();
        EXPECT_EQ(reactors.length(), 1);
        // The count check above does not stop the test, so the index is guarded against an empty
        // array. Both edges must report to the one notifier stored in the drawing, not to a
        // reactor of their own.
        EXPECT_EQ(reactors.length() == 1 ? reactors[0] : AcDbObjectId(), FindNotifier(db(), C3D_BRIXTractrixReactor::kKey));
    }
}

// A circle cannot be an edge: the command says so and makes nothing, on
// either pick.
TEST_F(RoundingCommands, AnEdgeThatCannotBeUsedIsSaid)
{
    TwoLines();
    // The circle's lowest point is (-50, 10), and that is the point used for picking it in both
    // cases.
    const AcDbObjectId circle = Add(new AcDbCircle(Pt(-50, 20), AcGeVector3d::kZAxis, 10));
    struct Case {
        AcDbObjectId in, out;
        std::wstring pickIn, pickOut;
    };
    const Case cases[] = {{circle, output_, L"-50,10", L"0,50"}, {input_, circle, L"-50,0", L"-50,10"}};
    for (const Case& c : cases) {
        Driver().QueueScript("[dialog *]\ntab 0\nselect 273 Polylinie\nclick 201\n[dialog *]\nclick 261\n[dialog *]\nok\n");
        // Each answer names the entity by handle after "#" and then gives the pick point. The two
        // answers stand in the order the command asks for them: first edge, then second.
        vantor::host::setInput({L"#" + HandleText(c.in) + L" " + c.pickIn, L"#" + HandleText(c.out) + L" " + c.pickOut});
        // Cleared for each case, so that the count of 1 below cannot include the message of the
        // case before.
        ClearTranscript();
        EXPECT_EQ(CmdTractrix(), 1);
        EXPECT_EQ(Count(Transcript(), L"keine Linie, kein Bogen"), 1) << Transcript();
        // In the second case the first edge is a good line. It must not be left linked to a
        // rounding that was never made.
        EXPECT_TRUE(MainOf(c.in).isNull());
    }
}

TEST_F(RoundingCommands, ThreeArcsFromRatiosEditedByLabelKeepTheirHandle)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    EXPECT_EQ(Text(main, kElemType), L"TR;ROUND;1");
    // Without a hatch the last part is a label, and one arc has exactly one.
    const AcDbHandle label = Handles(main, kSubElem).back();

    Driver().QueueScript("[dialog *]\ntab 2\nset 207 2\nset 208 1\nset 209 3\nset 205 12\nok\n");
    // Picking the label is enough: each part stores the handle of its main element, and the edit
    // reaches the rounding through it.
    vantor::host::setInput({L"#" + HandleText(label)});
    EXPECT_EQ(CmdTractrixEdit(), 0);
    EXPECT_EQ(Problems(), "");
    EXPECT_TRUE(Exists(main));
    EXPECT_EQ(Text(main, kElemType), L"TR;ROUND;3");
    // The ratios 2, 1 and 3 are multiplied by the radius 12, giving 24, 12 and 36. The ratios are
    // stored beside the radii so that a later edit can start from them.
    EXPECT_EQ(Reals(main, kRadius), (std::vector<double>{24.0, 12.0, 36.0}));
    EXPECT_EQ(Reals(main, kRadiusRatio), (std::vector<double>{2.0, 1.0, 3.0}));
    EXPECT_FALSE(Exists(label)) << "the old parts go";
    // 3 GEOMETRY, 3 MARK_C, 4 MARK_T and 3 LABEL make 13 new parts. The main polyline keeps its
    // handle while its parts are replaced.
    EXPECT_EQ(Handles(main, kSubElem).size(), 3u + 3u + 4u + 3u);
}

TEST_F(RoundingCommands, EditToAlignmentAndBack)
{
    TwoLines();
    const AcDbHandle main = Create("tab 1\nselect 273 Polylinie\n");
    Driver().QueueScript("[dialog *]\nselect 273 Achse\nset 228 Bordstein\nok\n");
    vantor::host::setInput({L"#" + HandleText(main)});
    EXPECT_EQ(CmdTractrixEdit(), 0);
    EXPECT_EQ(Problems(), "");
    // A change of kind needs an entity of another class, so here the handle does not survive as it
    // does in an edit from one arc to three. The new main element is found through the edge.
    EXPECT_FALSE(Exists(main)) << "the polyline gives way to the alignment";
    const AcDbHandle alignment = MainOf(input_);
    ASSERT_FALSE(alignment.isNull());
    EXPECT_EQ(DxfName(alignment), L"AECC_ALIGNMENT");
    EXPECT_EQ(Text(alignment, kC3dAlignment), L"Bordstein");
    EXPECT_EQ(Text(alignment, kElemType), L"TR;ROUND;2");
    // An alignment without a hatch has no parts of its own: no marks and no labels are stored for
    // it.
    EXPECT_TRUE(Handles(alignment, kSubElem).empty());

    Driver().QueueScript("[dialog *]\nselect 273 Polylinie\nok\n");
    vantor::host::setInput({L"#" + HandleText(alignment)});
    EXPECT_EQ(CmdTractrixEdit(), 0);
    EXPECT_EQ(Problems(), "");
    EXPECT_FALSE(Exists(alignment));
    const AcDbHandle polyline = MainOf(input_);
    EXPECT_EQ(DxfName(polyline), L"POLYLINE");
    // Back as a polyline, the two arcs get their 2 + 2 + 3 + 2 parts again.
    EXPECT_EQ(Handles(polyline, kSubElem).size(), 9u);
}

TEST_F(RoundingCommands, HatchSwitchedOffInTheEditGoesWithItsKeys)
{
    TwoLines();
    const AcDbHandle main = Create("tab 1\nselect 273 Polylinie\ncheck 233 1\n");
    // Has to be read before the edit, since the list of parts is different afterwards.
    const AcDbHandle hatch = Handles(main, kSubElem).back();
    Driver().QueueScript("[dialog *]\ncheck 233 0\nok\n");
    vantor::host::setInput({L"#" + HandleText(main)});
    EXPECT_EQ(CmdTractrixEdit(), 0);
    EXPECT_FALSE(Exists(hatch));
    for (const wchar_t* key : {kHatchCheck, kHatchColor, kHatchLayer})
        EXPECT_FALSE(Has(main, key)) << key;
    // Ten parts with the hatch, nine without. The keys must be gone, not merely set to 0, because
    // Has only asks whether a key is present.
    EXPECT_EQ(Handles(main, kSubElem).size(), 9u);
}

TEST_F(RoundingCommands, DeleteByAMarkLeavesOnlyTheEdges)
{
    TwoLines();
    const AcDbHandle main = Create("tab 1\nselect 273 Polylinie\ncheck 233 1\n");
    // The list lives in the data of the main element, so it is copied before the deletion takes
    // that element away.
    const std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    // Index 5 is the second MARK_T. The null handle passed to the command makes it take this pick,
    // while the call further down hands it an element directly.
    vantor::host::setInput({L"#" + HandleText(subs[5])});
    EXPECT_EQ(CmdTractrixDelete(AcDbHandle()), 0);
    EXPECT_FALSE(Exists(main));
    for (const AcDbHandle& sub : subs)
        EXPECT_FALSE(Exists(sub));
    EXPECT_TRUE(Exists(input_.handle()));
    EXPECT_TRUE(Exists(output_.handle()));
    ClearTranscript();
    // The edge still exists but belongs to no rounding any more, so the same command now ends with
    // 1 and says so.
    EXPECT_EQ(CmdTractrixDelete(input_.handle()), 1);
    EXPECT_NE(Transcript().find(L"keine Ausrundung"), std::wstring::npos);
}

TEST_F(RoundingCommands, EditWithTheFirstEdgeGoneAndNoNewPickEnds)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    AcDbEntity* edge = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(edge, input_, AcDb::kForWrite), Acad::eOk);
    // With the reactors on, erasing the edge could already change the rounding. They are off only
    // for the erase and on again before the edit, which then meets a rounding whose stored edge is
    // missing.
    SetTractrixReactorsEnabled(0);
    edge->erase();
    edge->close();
    SetTractrixReactorsEnabled(1);
    ClearTranscript();
    Driver().QueueScript("[dialog *]\nok\n");
    // Only the rounding itself is answered. When the edit asks for a replacement edge there is no
    // input left, and it has to end with 1.
    vantor::host::setInput({L"#" + HandleText(main)});
    EXPECT_EQ(CmdTractrixEdit(), 1);
    EXPECT_NE(Transcript().find(GetTrMsg('m', 40722).Mid(1).GetString()), std::wstring::npos);
    EXPECT_NE(Transcript().find(GetTrMsg('m', 40723).Mid(1).GetString()), std::wstring::npos);
}

// Stored data that does not make a rounding, each with what the loader says.
TEST_F(RoundingCommands, LoadRoundingRefusesWhatIsNoRounding)
{
    TwoLines();
    const AcDbHandle main = Create("tab 2\nselect 273 Polylinie\n");
    // With three arcs, index 3 is the first MARK_C. The handle is taken before any case alters the
    // stored data.
    const AcDbHandle mark = Handles(main, kSubElem)[3];
    // An entity of no rounding is named by kind and handle.
    CString edge;
    edge.Format(GetTrMsg('m', 40726).Mid(1).GetString(), (L"LINE " + HandleText(input_.handle())).c_str());
    struct Case {
        const char* name;
        // Run when its case comes up, not when the table is built. The changes add up in the one
        // drawing: the third case runs with main already marked as four arcs, but its mark no
        // longer leads there.
        std::function<AcDbHandle()> prepare;
        CString said;
    } cases[] = {
        {"an edge", [&] { return input_.handle(); }, edge},
        {"four arcs", [&] {
             KeluaXdata(IdOf(main), AcDb::kForWrite).SetValue(kElemType, L"TR;ROUND;4");
             return main;
         }, GetTrMsg('m', 40729).Mid(1)},
        {"main element gone", [&] {
             KeluaXdata(IdOf(mark), AcDb::kForWrite).SetValue(kMainElem, AcDbHandle(L"FFFF"));
             return mark;
         }, GetTrMsg('m', 40727).Mid(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AcDbHandle target = c.prepare();
        ads_name name;
        ASSERT_EQ(acdbGetAdsName(name, IdOf(target)), Acad::eOk);
        ClearTranscript();
        // Null from the start, so the delete is harmless when the loader makes no object.
        keluaZaokrozitev* loaded = nullptr;
        EXPECT_EQ(LoadRounding(name, &loaded), 0);
        delete loaded;
        EXPECT_NE(Transcript().find(c.said.GetString()), std::wstring::npos) << Transcript();
    }
}

// A middle ratio of 0 (or any radius or ratio that is no positive number)
// would divide by 0: the stored rounding does not load.
TEST_F(RoundingCommands, LoadRoundingRefusesRatiosThatAreNoPositiveNumbers)
{
    TwoLines();
    const AcDbHandle main = Create("tab 2\nselect 273 Polylinie\n");
    {
        KeluaXdata data(IdOf(main), AcDb::kForWrite);
        // AddValue is called once per ratio and adds to what the key holds, so the three old
        // ratios have to go first. The braces end the writing object before LoadRounding reads the
        // same entity.
        data.RemoveKey(kRadiusRatio);
        for (double q : {2.0, 0.0, 3.0})
            data.AddValue(kRadiusRatio, q);
    }
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    // Named with its key; the rounding stays as drawn.
    EXPECT_EQ(LoadRounding(name, &loaded), -1);
    delete loaded;
}

}  // namespace

namespace {

using namespace tractrix_test;

// A negative USERI1 would turn marks and labels inside out: it counts as
// 1000 as 0 does.
TEST_F(CommandTest, MarksOfANegativeOrZeroUserScaleAreDrawnAtFullSize)
{
    for (int useri1 : {0, -500}) {
        SCOPED_TRACE(useri1);
        db()->setUseri1(useri1);
        // New edges for each pass, so the second rounding does not start from edges that already
        // have one.
        input_ = AddLine(Pt(-100, 0), Pt(0, 0));
        output_ = AddLine(Pt(0, 0), Pt(0, 100));
        const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
        AcDbCircle* mark = nullptr;
        ASSERT_EQ(acdbOpenObject(mark, IdOf(Handles(main, kSubElem)[1]), AcDb::kForRead), Acad::eOk);
        // Index 1 is the MARK_C after the single GEOMETRY. Taken as it stands, -500 would give a
        // radius of -0.025.
        EXPECT_DOUBLE_EQ(mark->radius(), 0.05);
        mark->close();
    }
}

// An alignment rounding is hatched from the alignment's own geometry; the
// host's temporary polyline does not stay.
TEST_F(CommandTest, AlignmentRoundingOfOneArcWithItsHatch)
{
    TwoLines();
    const AcDbHandle main =
        Create("tab 0\nselect 273 Achse\nset 228 Bord 1\ncheck 233 1\n", "set 228 Bord 1\n");
    ASSERT_FALSE(main.isNull());
    const std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    ASSERT_EQ(subs.size(), 1u) << "only the hatch";
    EXPECT_EQ(Text(main, kC3dAlignment), L"Bord 1");
    int polylines = 0;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    db()->getBlockTable(table, AcDb::kForRead);
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        if (it->getEntity(e, AcDb::kForRead) == Acad::eOk) {
            // The cast gives null for an entity of another class, so the two edge lines and the
            // alignment are not counted.
            polylines += AcDbPolyline::cast(e) != nullptr ? 1 : 0;
            e->close();
        }
    }
    // The iterator belongs to the caller and is freed before the space it walks is closed.
    delete it;
    space->close();
    EXPECT_EQ(polylines, 0);

    CComPtr<IAeccAlignment> alignment;
    // The application object has to be fetched before an alignment can be looked up by name.
    ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"", L"Bord 1", &alignment), 1);
    CComPtr<IAeccAlignmentEntities> entities;
    alignment->get_Entities(&entities);
    long count = 0;
    entities->get_Count(&count);
    EXPECT_EQ(count, 1);
    CComPtr<IAeccAlignmentEntity> arc;
    entities->Item(CComVariant(0L), &arc);
    CComPtr<IAeccAlignmentSubEntity> part;
    arc->SubEntity(0, &part);
    double radius = 0.0;
    VARIANT_BOOL clockwise = VARIANT_FALSE;
    part->get_Radius(&radius);
    part->get_Clockwise(&clockwise);
    EXPECT_DOUBLE_EQ(radius, 12.0);
    EXPECT_EQ(clockwise, VARIANT_FALSE) << "in along +x, out along +y turns left";
    // Released by hand, from the innermost outwards, because the smart pointers would otherwise
    // let go only at the end of the function, after the application object has been released.
    part.Release();
    arc.Release();
    entities.Release();
    alignment.Release();
    kelua_c3d_releaseAeccObject();
}

}  // namespace

namespace {

using namespace tractrix_test;

// The settings of the roundings in the drawing's KELUA_TR dictionary, as a
// user or another program wrote them: a number is read as a typed one ("0,3"
// is 0.3); a text that is no size of its use is named with the dictionary,
// the key and the value, and the default is drawn; the drawing saves.
TEST_F(RoundingCommands, StoredSettingsAreReadAsTypedOrNamedWithTheirDefault)
{
    struct Key {
        const wchar_t* name;
        double fallback;
        double meant;  // what "0,3" means for it
        const wchar_t* range;
    };
    const Key keys[] = {
        {L"TRAKT_TEXT_HEIGHT", 0.4, 0.3, L"keine Zahl \u00fcber 0 bis 1000"},
        {L"TRAKT_MARK_RADIUS", 0.05, 0.3, L"keine Zahl \u00fcber 0 bis 1000"},
        {L"TRAKT_RADIUS1", 12.0, 0.3, L"keine Zahl \u00fcber 0 bis 100000"},
    };
    // The label height and mark radius of the drawing's scale at the defaults.
    const auto sizes = [&](const AcDbHandle& main) {
        double label = 0.0, mark = 0.0;
        for (const AcDbHandle& sub : Handles(main, kSubElem)) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, IdOf(sub), AcDb::kForRead) != Acad::eOk)
                continue;
            if (auto* text = AcDbText::cast(entity); text != nullptr && label == 0.0)
                label = text->height();
            if (auto* circle = AcDbCircle::cast(entity); circle != nullptr && mark == 0.0)
                mark = circle->radius();
            entity->close();
        }
        return std::pair{label, mark};
    };
    TwoLines();
    const AcDbHandle plain = Create("tab 0\nselect 273 Polylinie\n");
    ASSERT_FALSE(plain.isNull());
    const auto [label, mark] = sizes(plain);
    // Measured from a rounding at the defaults, so the expected sizes hold for whatever USERI1 the
    // fixture sets. At 500 the label is 0.2 and the scale 0.5, and a stored "0,3" must give 0.15.
    const double scale = label / 0.4;
    ASSERT_GT(scale, 0.0);
    const std::string saved = (vantor::test::outputDir() / "rounding_stored_settings.dxf").string();
    for (const Key& key : keys) {
        // Besides plain text and the empty string these cover what a number parser may accept:
        // "nan", "1e309" beyond the range of a double, a negative, and 0, which the range
        // excludes.
        for (const wchar_t* stored : {L"0,3", L"nan", L"1e309", L"-5", L"abc", L"", L"0"}) {
            const std::wstring value = stored;
            SCOPED_TRACE(std::string(value.begin(), value.end()) + " for " +
                         std::string(key.name, key.name + std::wcslen(key.name)));
            KeluaXrecord(kSettingsDictionary, key.name, AcDb::kForWrite).Set(1, CString(stored));
            vantor::host::clearTranscript();
            TwoLines();
            const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
            ASSERT_FALSE(main.isNull());
            const bool meant = value == L"0,3";
            const double used = meant ? key.meant : key.fallback;
            const auto [height, radius] = sizes(main);
            if (std::wstring(key.name) == L"TRAKT_TEXT_HEIGHT")
                EXPECT_DOUBLE_EQ(height, scale * used);
            else if (std::wstring(key.name) == L"TRAKT_MARK_RADIUS")
                EXPECT_DOUBLE_EQ(radius, scale * used);
            else
                EXPECT_EQ(Reals(main, kRadius), std::vector<double>{used});
            const std::wstring said = vantor::host::transcript();
            CString fallback;
            fallback.Format(L"%g", key.fallback);
            const std::wstring note = L"W\u00f6rterbuch KELUA_TR, " + std::wstring(key.name) + L" \"" + value +
                                      L"\": " + key.range + L"; es gilt " +
                                      fallback.GetString() + L".";
            // Checks both directions: the note must appear for each refused value and must be
            // absent for "0,3".
            EXPECT_EQ(said.find(note) != std::wstring::npos, !meant) << std::string(said.begin(), said.end());
            EXPECT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
        }
        CString fallback;
        fallback.Format(L"%g", key.fallback);
        // Puts the default back, or the last bad value would still be stored while the next key is
        // tried.
        KeluaXrecord(kSettingsDictionary, key.name, AcDb::kForWrite).Set(1, fallback);
    }
}

}  // namespace
