// Automation objects as views on database objects: one notification per
// change, refusals change nothing, erased objects fail, ObjectIdToObject
// dispatches by class.
#include "civil_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/db_alignment.h"
#include "civil/db_site.h"
#include "civil/object_view.h"

#include "acad/dbline.h"

#include <functional>
#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

// Counts what an object it watches as persistent reactor hears.
class ChangeCounter : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(ChangeCounter);
    void modified(const AcDbObject*) override { ++modifiedCount; }
    void erased(const AcDbObject*, Adesk::Boolean erasing) override
    {
        // ObjectARX also calls this with erasing false when an erase is undone; that must not
        // count as a second deletion.
        if (erasing)
            ++erasedCount;
    }
    // Plain members without any filing code, so the counts live with the object in memory and
    // would not survive a save and load.
    int modifiedCount = 0;
    int erasedCount = 0;
};

} // namespace

// Defines the runtime class description that ACRX_DECLARE_MEMBERS only declares inside the class.
ACRX_DXF_DEFINE_MEMBERS(ChangeCounter, AcDbObject, 0, 0, 0, TEST_CIVIL_CHANGE_COUNTER, VantorTests)

namespace {

// Gives the tests two siteless alignments and a counter on the first. The second is there to hold
// a name the first may not take. The counter is attached last, after both alignments exist, so
// their creation is not heard.
class ObjectViews : public CivilSession {
public:
    void SetUp() override
    {
        CivilSession::SetUp();
        doc = document();
        CComPtr<IAeccAlignments> siteless;
        ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
        ASSERT_EQ(siteless->Add(CComBSTR(L"Achse"), CComBSTR(L"C-Achse"), CComVariant(), CComVariant(), &axis), S_OK);
        ASSERT_EQ(siteless->Add(CComBSTR(L"Other"), CComBSTR(L"0"), CComVariant(), CComVariant(), &other), S_OK);
        // Automation hands out the id as an integer; setFromOldId turns it back into the database
        // id that watch needs to open the same alignment.
        LONG_PTR id = 0;
        ASSERT_EQ(axis->get_ObjectID(&id), S_OK);
        axisId.setFromOldId(id);
        counterId = watch(axisId);
    }
    // The test framework destroys the fixture only after TearDown, so without these releases the
    // members would still hold their views while the base class ends the session. The base call
    // therefore comes last, the reverse of SetUp.
    void TearDown() override
    {
        axis.Release();
        other.Release();
        doc.Release();
        CivilSession::TearDown();
    }

    // A counter in the named-objects dictionary, attached to the object.
    AcDbObjectId watch(AcDbObjectId watched)
    {
        // The key is fixed, so the drawing has room for one counter: a second call would put its
        // counter in the place of the first.
        AcDbDictionary* nod = nullptr;
        EXPECT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
        auto* counter = new ChangeCounter();
        AcDbObjectId id;
        // From here the database owns the counter: it is closed, not deleted, and id is now valid.
        EXPECT_EQ(nod->setAt(L"COUNTER", counter, id), Acad::eOk);
        counter->close();
        nod->close();
        OpenedObject<AcDbObject> object(watched, AcDb::kForWrite);
        // A persistent reactor is kept as an object id, not as a pointer, which is why the counter
        // had to enter the dictionary first.
        object->addPersistentReactor(id);
        return id;
    }
    // The pointer to member selects the count, so one helper serves both:
    // heard(&ChangeCounter::erasedCount) reads the deletions.
    int heard(int ChangeCounter::*what)
    {
        OpenedObject<ChangeCounter> counter(counterId, AcDb::kForRead);
        return (*counter).*what;
    }

    CComPtr<IAeccDocument> doc;
    CComPtr<IAeccAlignment> axis;
    CComPtr<IAeccAlignment> other;
    AcDbObjectId axisId;
    AcDbObjectId counterId;
};

// One row of the table below. A row with accepted false is content with any failing HRESULT; the
// exact code is not compared.
struct Change {
    const char* what;
    std::function<HRESULT(IAeccAlignment*)> call;
    bool accepted;
};

// Each accepted change through the view is one modifying close; a refused
// one leaves the alignment closed unchanged and notifies nobody.
TEST_F(ObjectViews, EachChangeNotifiesOnceAndRefusalsNotAtAll)
{
    // The rows run in this order on the same alignment and their effects add up. The first renames
    // it to "Achse 2", and the later refused names must leave that name standing.
    const std::vector<Change> changes = {
        {"name", [](IAeccAlignment* a) { return a->put_Name(CComBSTR(L"Achse 2")); }, true},
        {"description", [](IAeccAlignment* a) { return a->put_Description(CComBSTR(L"B 27")); }, true},
        {"starting station", [](IAeccAlignment* a) { return a->put_StartingStation(1000.0); }, true},
        {"style", [](IAeccAlignment* a) { return a->put_StyleName(CComBSTR(L"Standard")); }, true},
        {"layer", [](IAeccAlignment* a) { return a->put_Layer(CComBSTR(L"0")); }, true},
        {"linetype as read",
         [](IAeccAlignment* a) {
             // Writes back the value just read: even a setter call that alters nothing visible is
             // expected to notify once. A failed read is passed on, so the row then fails instead
             // of writing an empty name.
             CComBSTR linetype;
             const HRESULT hr = a->get_Linetype(&linetype);
             return FAILED(hr) ? hr : a->put_Linetype(linetype);
         },
         true},
        {"missing linetype", [](IAeccAlignment* a) { return a->put_Linetype(CComBSTR(L"NO SUCH TYPE")); }, false},
        {"name in use", [](IAeccAlignment* a) { return a->put_Name(CComBSTR(L"Other")); }, false},
        {"empty name", [](IAeccAlignment* a) { return a->put_Name(CComBSTR(L"")); }, false},
        {"missing layer", [](IAeccAlignment* a) { return a->put_Layer(CComBSTR(L"NO SUCH LAYER")); }, false},
    };
    for (const Change& change : changes) {
        // The counter is never reset, so the test compares the difference across one call: 1 for
        // an accepted change, 0 for a refused one.
        const int before = heard(&ChangeCounter::modifiedCount);
        const HRESULT hr = change.call(axis);
        EXPECT_EQ(SUCCEEDED(hr), change.accepted) << change.what;
        EXPECT_EQ(heard(&ChangeCounter::modifiedCount) - before, change.accepted ? 1 : 0) << change.what;
    }
    CComBSTR name;
    ASSERT_EQ(axis->get_Name(&name), S_OK);
    EXPECT_STREQ(name, L"Achse 2");
}

TEST_F(ObjectViews, DeleteNotifiesErasedAndTheViewFailsAfterwards)
{
    CComPtr<IAeccAlignment> second;
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
    // A second view on the same alignment, fetched by name while the name can still be found. It
    // shows that deletion through one view also ends the others.
    ASSERT_EQ(siteless->Item(CComVariant(L"Achse"), &second), S_OK);
    ASSERT_EQ(axis->Delete(), S_OK);
    EXPECT_EQ(heard(&ChangeCounter::erasedCount), 1);
    CComBSTR name;
    EXPECT_EQ(second->get_Name(&name), E_OBJECT_ERASED);
    EXPECT_EQ(second->put_StartingStation(5.0), E_OBJECT_ERASED);
    // The collection view outlives its member: of the two alignments made in SetUp, one is left.
    long count = 0;
    ASSERT_EQ(siteless->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    // The name is free again.
    EXPECT_EQ(other->put_Name(CComBSTR(L"Achse")), S_OK);
}

// Ids exist only once the fixture has filled the drawing, so a row holds a function that makes or
// fetches its id when the loop reaches it.
struct Lookup {
    const char* what;
    std::function<AcDbObjectId(ObjectViews&)> make;
    const wchar_t* objectName; // null: refused
    bool isAlignment;
};

TEST_F(ObjectViews, ObjectIdToObjectDispatchesByClass)
{
    // Shared by the plain line row and the erased one. After the append the drawing owns the line,
    // so it is closed and not deleted.
    auto addLine = [](ObjectViews& t) {
        OpenedObject<AcDbBlockTableRecord> space(t.db()->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        space->appendAcDbEntity(id, line);
        line->close();
        return id;
    };
    const std::vector<Lookup> lookups = {
        {"alignment", [](ObjectViews& t) { return t.axisId; }, L"AeccDbAlignment", true},
        {"line", addLine, L"AcDbLine", false},
        {"site",
         [](ObjectViews& t) {
             AcDbObjectId id;
             EXPECT_EQ(addSite(t.db(), L"Nord", id), Acad::eOk);
             return id;
         },
         L"AeccDbSite", false},
        {"layer table", [](ObjectViews& t) { return t.db()->layerTableId(); }, L"AcDbLayerTable", false},
        {"null id", [](ObjectViews&) { return AcDbObjectId(); }, nullptr, false},
        {"erased line",
         [&](ObjectViews& t) {
             // The id stays non-null and still belongs to this drawing after the erase, so this
             // refusal is a different case from the null id.
             const AcDbObjectId id = addLine(t);
             OpenedObject<AcDbEntity> line(id, AcDb::kForWrite);
             line->erase();
             return id;
         },
         nullptr, false},
    };
    for (const Lookup& lookup : lookups) {
        const AcDbObjectId id = lookup.make(*this);
        CComPtr<IDispatch> object;
        const HRESULT hr = doc->ObjectIdToObject(id.asOldId(), &object);
        if (!lookup.objectName) {
            EXPECT_EQ(hr, E_INVALIDARG) << lookup.what;
            // A refused lookup must also leave the out pointer empty, not just return the error.
            EXPECT_TRUE(!object) << lookup.what;
            continue;
        }
        ASSERT_EQ(hr, S_OK) << lookup.what;
        // Tables and sites are no entities, yet they too must answer to the general object
        // interface, and the id it reports must lead back to the object asked for.
        CComPtr<IAcadObject> plain;
        ASSERT_EQ(object->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&plain)), S_OK);
        CComBSTR name;
        ASSERT_EQ(plain->get_ObjectName(&name), S_OK);
        EXPECT_STREQ(name, lookup.objectName) << lookup.what;
        LONG_PTR back = 0;
        ASSERT_EQ(plain->get_ObjectID(&back), S_OK);
        EXPECT_EQ(back, id.asOldId()) << lookup.what;
        CComPtr<IAeccAlignment> alignment;
        // The alignment interface tells the specific view from the general one: the alignment row
        // gets it, the line, site and layer table answer E_NOINTERFACE.
        EXPECT_EQ(object->QueryInterface(IID_IAeccAlignment, reinterpret_cast<void**>(&alignment)),
                  lookup.isAlignment ? S_OK : E_NOINTERFACE)
            << lookup.what;
    }
}

TEST_F(ObjectViews, ObjectIdToObjectRefusesIdsOfAnotherDrawing)
{
    // A default-constructed database comes with its own model space, so the id is a valid one and
    // only its drawing is wrong.
    AcDbDatabase elsewhere;
    CComPtr<IDispatch> object;
    EXPECT_EQ(doc->ObjectIdToObject(elsewhere.modelSpaceId().asOldId(), &object), E_INVALIDARG);
    EXPECT_TRUE(!object);
}

TEST_F(ObjectViews, CollectionsListInOrderOfCreation)
{
    CComPtr<IAeccDatabase> database;
    ASSERT_EQ(doc->get_Database(&database), S_OK);
    CComPtr<IAeccSites> sites;
    ASSERT_EQ(database->get_Sites(&sites), S_OK);
    // Sorted by name these would come out as Alpha, Mitte, Zeta, so the order expected below can
    // only come from creation.
    for (const wchar_t* name : {L"Zeta", L"Alpha", L"Mitte"}) {
        CComPtr<IAeccSite> site;
        ASSERT_EQ(sites->Add(CComBSTR(name), &site), S_OK);
    }
    CComPtr<IAeccSite> sameButCase;
    EXPECT_EQ(sites->Add(CComBSTR(L"ALPHA"), &sameButCase), E_INVALIDARG);
    std::vector<std::wstring> names;
    long count = 0;
    ASSERT_EQ(sites->get_Count(&count), S_OK);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSite> site;
        // The index counts from 0; the same Item call takes a name when the variant holds text.
        ASSERT_EQ(sites->Item(CComVariant(i), &site), S_OK);
        CComBSTR name;
        site->get_Name(&name);
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Zeta", L"Alpha", L"Mitte"}));

    // A renamed site keeps its place and is found by its new name.
    CComPtr<IAeccSite> alpha;
    ASSERT_EQ(sites->Item(CComVariant(L"Alpha"), &alpha), S_OK);
    ASSERT_EQ(alpha->put_Name(CComBSTR(L"Beta")), S_OK);
    // Refused because "Zeta" exists and site names ignore case, so renaming follows the same rule
    // as adding.
    EXPECT_EQ(alpha->put_Name(CComBSTR(L"zeta")), E_INVALIDARG);
    CComPtr<IAeccSite> second;
    // Index 1 was Alpha's place before the rename.
    ASSERT_EQ(sites->Item(CComVariant(1), &second), S_OK);
    CComBSTR name;
    second->get_Name(&name);
    EXPECT_STREQ(name, L"Beta");
    CComPtr<IAeccSite> byNewName;
    EXPECT_EQ(sites->Item(CComVariant(L"Beta"), &byNewName), S_OK);

    // Alignments of a site: their site's name; siteless ones an empty one.
    CComPtr<IAeccAlignments> inSite;
    ASSERT_EQ(second->get_Alignments(&inSite), S_OK);
    CComPtr<IAeccAlignment> a;
    // Add accepts a layer that this test has not made before, whereas put_Layer refuses a missing
    // one in the table of changes above.
    ASSERT_EQ(inSite->Add(CComBSTR(L"In Beta"), CComBSTR(L"NEW LAYER"), CComVariant(L"Standard"), CComVariant(), &a), S_OK);
    CComBSTR site, layer, style;
    ASSERT_EQ(a->get_SiteName(&site), S_OK);
    EXPECT_STREQ(site, L"Beta");
    ASSERT_EQ(a->get_Layer(&layer), S_OK);
    EXPECT_STREQ(layer, L"NEW LAYER");
    ASSERT_EQ(a->get_StyleName(&style), S_OK);
    EXPECT_STREQ(style, L"Standard");
    CComBSTR none;
    ASSERT_EQ(axis->get_SiteName(&none), S_OK);
    EXPECT_EQ(none.Length(), 0u);
    // The two siteless alignments from SetUp are not counted here.
    ASSERT_EQ(inSite->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
}

} // namespace

namespace {

// A style object as the style collections hand them out.
class NamedStyle final : public ComObject<IAeccStyleBase> {
public:
    HRESULT get_Name(BSTR* name) override { return textOut(L"Achsen rot", name); }
};

TEST_F(ObjectViews, StylesMayBeGivenAsObjects)
{
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
    CComPtr<IAeccStyleBase> style;
    // Attach stores the pointer without AddRef, where an assignment would add a reference.
    style.Attach(new NamedStyle);
    // Puts the object in the variant as VT_DISPATCH, which holds a reference of its own.
    CComVariant asObject(static_cast<IDispatch*>(style.p));
    CComPtr<IAeccAlignment> a;
    // The style goes in as an object and the label set as text in one call; both must end up as
    // names.
    ASSERT_EQ(siteless->Add(CComBSTR(L"Styled"), CComBSTR(L"0"), asObject, CComVariant(L"Nur Stationen"), &a), S_OK);
    CComBSTR styleName, labelSet;
    ASSERT_EQ(a->get_StyleName(&styleName), S_OK);
    ASSERT_EQ(a->get_LabelSetName(&labelSet), S_OK);
    EXPECT_STREQ(styleName, L"Achsen rot");
    EXPECT_STREQ(labelSet, L"Nur Stationen");
}

} // namespace

namespace {

using ClosedDrawing = CivilSession;

// Views held past the drawing's close fail instead of reaching into it.
TEST_F(ClosedDrawing, ViewsOfAClosedDrawingFail)
{
    // Collects views of several levels while the drawing is open: document, collection, alignment,
    // its entities and one entity.
    CComPtr<IAeccDocument> doc = document();
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
    CComPtr<IAeccAlignment> axis;
    ASSERT_EQ(siteless->Add(CComBSTR(L"Achse"), CComBSTR(L"0"), CComVariant(), CComVariant(), &axis), S_OK);
    CComPtr<IAeccAlignmentEntities> entities;
    ASSERT_EQ(axis->get_Entities(&entities), S_OK);
    // New vectors start with zeros, so a stays (0, 0) and b becomes (100, 0) once its first
    // element is set.
    SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, 2);
    SAFEARRAY* b = SafeArrayCreateVector(VT_R8, 0, 2);
    double one = 100.0;
    LONG at = 0;
    SafeArrayPutElement(b, &at, &one);
    CComVariant start, end;
    // The variants take over the arrays and free them when they are cleared; both type and pointer
    // must be set by hand for that.
    start.vt = end.vt = VT_ARRAY | VT_R8;
    start.parray = a;
    end.parray = b;
    CComPtr<IAeccAlignmentEntity> line;
    ASSERT_EQ(entities->AddFixedLine(start, end, &line), S_OK);

    vantor::host::resetSession(); // closes every drawing

    CComBSTR name;
    // A closed drawing gives the same error as a deleted object, at the levels checked from here
    // down to the document itself.
    EXPECT_EQ(axis->get_Name(&name), E_OBJECT_ERASED);
    long n = 0;
    EXPECT_EQ(entities->get_Count(&n), E_OBJECT_ERASED);
    EXPECT_EQ(line->get_Type(&n), E_OBJECT_ERASED);
    EXPECT_EQ(siteless->get_Count(&n), E_OBJECT_ERASED);
    CComPtr<IAeccDatabase> database;
    EXPECT_EQ(doc->get_Database(&database), E_OBJECT_ERASED);
}

} // namespace
