/*
 * Tests the session object, style table and part helpers of the isybau namespace on a drawing
 * supplied by the base fixture. Networks, pipes and structures are put into that drawing directly
 * through vantor::civil and then read back through COM interfaces, so a session is checked against
 * objects it did not make. Where a drawing cannot easily supply a case, such as unreadable or
 * repeated names, a test replaces one of the session's public collection pointers with a fake. The
 * fakes start with one reference, so each one assigned to a smart pointer is released once right
 * afterwards.
 */
#include "pipe_network_session.h"
#include "pipe_catalog.h"

#include "isybau_fixture.h"

#include "acad/hostsession.h"
#include "civil/pipe_networks_drawing.h"
#include "win/com_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both identifiers are also compared with what PartIdOf returns, so they must keep this exact
// form: upper case and without braces.
constexpr const wchar_t* kPipeFamily = L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D";
constexpr const wchar_t* kStructureFamily = L"C18997B0-4A39-434B-A393-D7DC6A433456";

// A style of a given name, or one whose name cannot be read.
class FakeStyle : public vantor::win::ComObject<IAeccPartStyle> {
public:
    // Keeps the pointer, not a copy of the text, so the name must outlive the style; the tests
    // pass string literals or null.
    FakeStyle(const wchar_t* name, LONG_PTR id) : name_(name), id_(id) {}
    HRESULT get_Name(BSTR* name) override
    {
        // A null name stands for a style that exists but whose name fails to read; the output is
        // left untouched.
        if (!name_)
            return E_FAIL;
        *name = SysAllocString(name_);
        return S_OK;
    }
    HRESULT get_Handle(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectID(LONG_PTR* id) override
    {
        *id = id_;
        return S_OK;
    }
    HRESULT get_OwnerID(LONG_PTR*) override { return E_NOTIMPL; }
    HRESULT Delete() override { return E_NOTIMPL; }

private:
    const wchar_t* name_;
    LONG_PTR id_;
};

class FakeStyles : public vantor::win::ComObject<IAeccPartStyles> {
public:
    explicit FakeStyles(std::vector<const wchar_t*> names) : names_(std::move(names)) {}
    HRESULT get_Count(long* count) override
    {
        *count = static_cast<long>(names_.size());
        return S_OK;
    }
    // Each call makes a new style whose one reference passes to the caller. The id is 100 plus the
    // index, so id 103 proves that the entry at index 3 was taken, even among equal names.
    HRESULT Item(VARIANT index, IAeccPartStyle** style) override
    {
        *style = new FakeStyle(names_.at(index.lVal), 100 + index.lVal);
        return S_OK;
    }
    HRESULT Add(BSTR, IAeccPartStyle**) override { return E_NOTIMPL; }

private:
    std::vector<const wchar_t*> names_;
};

// The drawing's networks, but the item at one index cannot be read.
class NetworksWithAHole : public vantor::win::ComObject<IAeccPipeNetworks> {
public:
    // Holds its own reference to the real collection, because the test overwrites the session's
    // pointer, which gives up the session's reference.
    NetworksWithAHole(IAeccPipeNetworks* real, long hole) : real_(real), hole_(hole) {}
    HRESULT get_Count(long* count) override { return real_->get_Count(count); }
    HRESULT Item(VARIANT index, IAeccPipeNetwork** network) override
    {
        // The count still includes the hole, so a loop over the collection does reach the failing
        // index.
        return index.lVal == hole_ ? E_FAIL : real_->Item(index, network);
    }
    HRESULT Add(BSTR name, IAeccPipeNetwork** network) override { return real_->Add(name, network); }

private:
    CComPtr<IAeccPipeNetworks> real_;
    long hole_;
};

// A null pointer and a failed read both give "(none)", so one comparison covers the missing object
// and the wrong name.
std::wstring NameOf(IAeccPipeNetwork* network)
{
    CComBSTR name;
    if (!network || FAILED(network->get_Name(&name)))
        return L"(none)";
    return name.m_str;
}

std::wstring NameOf(IAeccPartStyle* style)
{
    CComBSTR name;
    if (!style || FAILED(style->get_Name(&name)))
        return L"(none)";
    return name.m_str;
}

class Session : public IsybauDrawing {
protected:
    void SetUp() override
    {
        IsybauDrawing::SetUp();
        setCatalogFiles({"Sewer Pipes.xml", "Sewer Structures.xml"});
    }

    AcDbObjectId network(const wchar_t* name)
    {
        AcDbObjectId id;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_EQ(vantor::civil::addPipeNetwork(db(), name, id), Acad::eOk);
        return id;
    }
    // The pipe is created unnamed in the drawing and gets its name through its COM view, the
    // property that searches by name rely on.
    AcDbObjectId pipe(AcDbObjectId net, const wchar_t* name, AcGePoint3d from, AcGePoint3d to)
    {
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addPipe(net, kPipeFamily, L"DN 300", from, to, id), Acad::eOk);
        CComPtr<IAeccPipe> view = pipeView(id);
        EXPECT_EQ(view->put_Name(CComBSTR(name)), S_OK);
        return id;
    }
    CComPtr<IAeccPipe> pipeView(AcDbObjectId id)
    {
        isybau::CivilSession session;
        CComPtr<IDispatch> object;
        EXPECT_EQ(session.ObjectFromId(static_cast<LONG_PTR>(id.asOldId()), &object), S_OK);
        // The returned pointer takes its own reference before the temporary releases its one, so
        // the view outlives both the local session and the queried object.
        return CComQIPtr<IAeccPipe>(object).p;
    }
};

TEST_F(Session, ConnectsToTheRunningHost)
{
    isybau::CivilSession session;
    EXPECT_EQ(session.connected, 1);
    EXPECT_EQ(session.IsReady(), 1);
    EXPECT_TRUE(session.surfaces);
    EXPECT_TRUE(session.pipeLabelStyles);
    EXPECT_DOUBLE_EQ(session.DrawingScale(), 1000.0);
    EXPECT_EQ(session.SelectPartsList(L"Standard"), 1);
    EXPECT_TRUE(session.partsList);
    // Differs from the list just found only in case: the match is exact, and a failed selection
    // also drops the list chosen before.
    EXPECT_EQ(session.SelectPartsList(L"standard"), 0);
    EXPECT_FALSE(session.partsList);
    EXPECT_TRUE(vantor::host::alerts().empty());
}

TEST_F(Session, WithoutTheCivilApplicationsNotConnected)
{
    // Up to the restart below only EXPECT is used: a failing ASSERT would leave the test early,
    // with the civil layer still stopped for the tests that follow.
    vantor::civil::stopCivilLayer();
    {
        isybau::CivilSession session;
        EXPECT_EQ(session.connected, 0);
        EXPECT_EQ(session.IsReady(), 0);
        EXPECT_EQ(session.NetworkCount(), 0);
        CStringArray names;
        EXPECT_EQ(session.ListNetworkNames(names), 0);
        EXPECT_EQ(session.DrawingScale(), 0.0);
    }
    // The host runs but answers no civil application: no box, just not connected.
    EXPECT_TRUE(vantor::host::alerts().empty());
    vantor::civil::startCivilLayer();
    // Set again from the restarted layer, so the fixture does not go on with a value from before
    // the stop.
    live_ = vantor::civil::liveAutomationObjects();
}

TEST_F(Session, PipeNameInTwoNetworksIsFoundInTheFirst)
{
    const AcDbObjectId first = network(L"Netz A");
    const AcDbObjectId second = network(L"Netz B");
    // The pipe in the second network is made first, so the order of pipe creation cannot explain
    // the result: the order of the networks decides. In the first network R0 precedes the wanted
    // pipe, so the search must also go past a non-match.
    pipe(second, L"R1", {0, 0, 0}, {10, 0, 0});
    pipe(first, L"R0", {0, 5, 0}, {10, 5, 0});
    const AcDbObjectId wanted = pipe(first, L"R1", {0, 9, 0}, {10, 9, 0});

    isybau::CivilSession session;
    CComPtr<IAeccPipe> found;
    ASSERT_EQ(session.FindPipe(L"R1", &found), 1);
    LONG_PTR id = 0;
    found->get_ObjectID(&id);
    EXPECT_EQ(id, static_cast<LONG_PTR>(wanted.asOldId()));
    EXPECT_EQ(NameOf(session.network), L"Netz A");

    CComPtr<IAeccPipe> none;
    // The failed search has selected each network in turn, which changes the session's current
    // network even though nothing is found.
    EXPECT_EQ(session.FindPipe(L"R9", &none), 0);
    EXPECT_FALSE(none);
    EXPECT_EQ(NameOf(session.network), L"Netz B");  // the last one selected
}

TEST_F(Session, UnknownNetworkLeavesNoneCurrent)
{
    network(L"Netz A");
    network(L"Netz B");
    isybau::CivilSession session;
    EXPECT_EQ(session.NetworkCount(), 2);
    ASSERT_EQ(session.SelectNetwork(L"Netz B"), 1);
    EXPECT_TRUE(session.pipes);
    // A failed selection clears the network together with its pipes and structures, so nothing of
    // "Netz B" stays usable by mistake.
    EXPECT_EQ(session.SelectNetwork(L"netz a"), 0);
    EXPECT_FALSE(session.network);
    EXPECT_FALSE(session.pipes);
    EXPECT_FALSE(session.structures);
    ASSERT_EQ(session.CreateNetwork(L"Netz C"), 1);
    EXPECT_EQ(NameOf(session.network), L"Netz C");
    // A name already in use is refused, but unlike a failed selection this leaves the current
    // network in place.
    EXPECT_EQ(session.CreateNetwork(L"Netz C"), 0);
    EXPECT_EQ(NameOf(session.network), L"Netz C");
}

TEST_F(Session, UnreadableNetworkNameCountsAsFailureButOthersAreListed)
{
    network(L"Netz A");
    network(L"Netz B");
    network(L"Netz C");
    isybau::CivilSession session;
    session.networks = new NetworksWithAHole(session.networks, 1);
    session.networks.p->Release();  // the smart pointer holds the one reference
    CStringArray names;
    // An entry already present shows that names are appended: one old entry plus two readable
    // networks gives three, while the result is -1 for the one that failed.
    names.Add(L"vorher");
    EXPECT_EQ(session.ListNetworkNames(names), -1);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(std::wstring(names[1]), L"Netz A");
    EXPECT_EQ(std::wstring(names[2]), L"Netz C");
}

TEST_F(Session, PipeAtPointMustLieStrictlyWithinHalfTheWidth)
{
    const AcDbObjectId net = network(L"Netz");
    pipe(net, L"R1", {0, 0, 0}, {10, 0, 0});
    isybau::CivilSession session;
    CComPtr<IAeccPipe> any;
    ASSERT_EQ(session.FindPipe(L"R1", &any), 1);
    double width = 0.0;
    // The width is read from the pipe because the outer size comes from the part and need not
    // equal the nominal 300 mm.
    ASSERT_EQ(any->get_OuterDiameterOrWidth(&width), S_OK);
    ASSERT_GT(width, 0.0);

    // The axis runs along x at y = 0 and z = 0, so this point is exactly half the width away and
    // must be refused; 0.49 of the width, offset in z, is accepted.
    const double onEdge[3] = {5, width / 2, 0};
    CComPtr<IAeccPipe> found;
    EXPECT_EQ(session.FindPipeAtPoint(onEdge, &found), 0);
    EXPECT_FALSE(found);
    const double inside[3] = {5, 0, width * 0.49};
    EXPECT_EQ(session.FindPipeAtPoint(inside, &found), 1);
    EXPECT_TRUE(found);
}

TEST_F(Session, MissingStyleNameLeavesNoStyleCurrent)
{
    isybau::CivilSession session;
    session.pipeStyles = new FakeStyles({L"MW geplant DL", L"RW geplant DL", L"SW geplant DL"});
    session.pipeStyles.p->Release();
    // The result is the number of styles in the collection, not a success flag: an unknown name
    // also returns 3, and only the null style tells the difference.
    ASSERT_EQ(session.SelectPipeStyle(L"RW geplant DL"), 3);
    EXPECT_EQ(NameOf(session.pipeStyle), L"RW geplant DL");
    EXPECT_EQ(session.SelectPipeStyle(L"XX"), 3);
    EXPECT_FALSE(session.pipeStyle);

    session.structureStyle = new FakeStyle(L"vorher", 1);
    session.structureStyle.p->Release();
    session.structureStyles = new FakeStyles({});
    session.structureStyles.p->Release();
    // With an empty collection the result is 0 and the earlier style stays current, whereas a name
    // missing from a filled collection clears it.
    EXPECT_EQ(session.SelectStructureStyle(L"MW geplant"), 0);
    EXPECT_EQ(NameOf(session.structureStyle), L"vorher");
}

TEST_F(Session, StyleTableTakesTheLastStyleOfAName)
{
    // Index 2 has no readable name and must not end the loop, since the wanted duplicate follows
    // at index 3. The same list serves as pipe and structure styles, so the two sets of names are
    // told apart within it.
    CComPtr<IAeccPartStyles> pipeStyles(new FakeStyles({L"MW geplant DL", L"Standard", nullptr, L"MW geplant DL",
                                                        L"SW vorhanden DL", L"MW geplant"}));
    pipeStyles.p->Release();
    CComPtr<IAeccPartStyles> labels(
        new FakeStyles({L"Beschriftung RW geplant", L"_ISYBAU Fehler", L"Beschriftung RW geplant"}));
    labels.p->Release();

    isybau::StyleTable table;
    table.CollectStyles(pipeStyles, pipeStyles);
    LONG_PTR id = 0;
    ASSERT_TRUE(table.pipeStyleOf[1]);
    table.pipeStyleOf[1]->get_ObjectID(&id);
    EXPECT_EQ(id, 103);
    EXPECT_TRUE(table.pipeStyleOf[6]);
    EXPECT_FALSE(table.pipeStyleOf[0]);
    // Structure names differ: only "MW geplant" is one.
    ASSERT_TRUE(table.structureStyleOf[1]);
    table.structureStyleOf[1]->get_ObjectID(&id);
    EXPECT_EQ(id, 105);
    EXPECT_FALSE(table.structureStyleOf[6]);

    // Null collections are accepted and empty the table, so no styles remain from an earlier
    // drawing or call.
    table.CollectStyles(nullptr, nullptr);
    EXPECT_FALSE(table.pipeStyleOf[1]);

    table.CollectLabelStyles(labels, nullptr);
    // "Beschriftung RW geplant" stands at indexes 0 and 2, and the later one wins with id 102. The
    // labels are kept as plain ids, where 0 means none found.
    EXPECT_EQ(table.pipeLabelStyleIdOf[3], 102);
    EXPECT_EQ(table.pipeLabelStyleIdOf[0], 101);
    EXPECT_EQ(table.structureLabelStyleIdOf[3], 0);
}

TEST_F(Session, ConnectPipeEndKeepsRimAndSump)
{
    const AcDbObjectId net = network(L"Netz");
    AcDbObjectId structureId;
    ASSERT_EQ(vantor::civil::addStructure(net, kStructureFamily, L"DN 1000", AcGePoint3d(0, 0, 100), 0.0,
                                          structureId),
              Acad::eOk);
    // Must come before the local variable named pipe below, which hides the fixture's method of
    // that name.
    const AcDbObjectId pipeId = pipe(net, L"R1", {0, 0, 97}, {10, 0, 96});

    isybau::CivilSession session;
    CComPtr<IDispatch> object;
    ASSERT_EQ(session.ObjectFromId(static_cast<LONG_PTR>(structureId.asOldId()), &object), S_OK);
    CComQIPtr<IAeccStructure> structure(object);
    ASSERT_TRUE(structure);
    double rim = 0.0, sump = 0.0;
    structure->get_RimElevation(&rim);
    structure->get_SumpElevation(&sump);
    CComPtr<IAeccPipe> pipe = pipeView(pipeId);

    // Here 0 is the success result, and the last argument 0 picks the start end, as the start
    // structure read next confirms. Rim and sump were read beforehand because connecting must not
    // move them.
    EXPECT_EQ(isybau::ConnectPipeEnd(pipe, structure, 0), 0);
    CComPtr<IAeccStructure> start;
    ASSERT_EQ(pipe->get_StartStructure(&start), S_OK);
    LONG_PTR id = 0;
    start->get_ObjectID(&id);
    EXPECT_EQ(id, static_cast<LONG_PTR>(structureId.asOldId()));
    double rimAfter = 0.0, sumpAfter = 0.0;
    structure->get_RimElevation(&rimAfter);
    structure->get_SumpElevation(&sumpAfter);
    EXPECT_DOUBLE_EQ(rimAfter, rim);
    EXPECT_DOUBLE_EQ(sumpAfter, sump);

    CString partId;
    EXPECT_TRUE(isybau::PartIdOf(partId, pipe));
    EXPECT_EQ(std::wstring(partId), kPipeFamily);
    EXPECT_TRUE(isybau::PartIdOf(partId, structure));
    EXPECT_EQ(std::wstring(partId), kStructureFamily);
    EXPECT_FALSE(isybau::PartIdOf(partId, nullptr));
    EXPECT_EQ(isybau::PipeStyleCategory(pipe), 0);
}

}  // namespace
