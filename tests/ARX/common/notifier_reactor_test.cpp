// The notifier template as another plug-in would use it: registration once,
// one notifier per drawing, attachment that never doubles a notifier.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "acad/arx.h"
#include "acad/dbdict.h"
#include "acad/hostsession.h"
#include "notifier_reactor.h"

namespace {

// The class passes itself to the template, which takes the names from these constants.
// kRunTimeName is the name under which the class stands in the class dictionary, kKey the entry of
// the drawing's notifier store that holds the notifier.
class TestNotifier : public NotifierReactor<TestNotifier> {
public:
    static constexpr const wchar_t* kRunTimeName = L"VantorTestNotifier";
    static constexpr const wchar_t* kDxfName = L"VANTOR_TEST_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"VantorTestNotifier";
    static constexpr const wchar_t* kKey = L"VANTOR_TEST_NOTIFIER";

protected:
    // Left empty because the tests look only at registration, attachment and counting, not at the
    // reaction to a change.
    void geometryModified(const AcDbObject*) override {}
};

// Stands in for the host's abort, which must not return. Throwing leaves rxInit at that point and
// gives the test something to catch.
[[noreturn]] void ThrowAbort(const ACHAR* message)
{
    throw std::runtime_error(std::string(message, message + std::wcslen(message)));
}

class Notifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the drawing must exist before db() is used, and the class must be
        // registered before a notifier is created in that drawing.
        vantor::host::resetSession();
        vantor::host::newDrawing();
        TestNotifier::rxInit();
    }
    void TearDown() override
    {
        TestNotifier::rxUninit();
        vantor::host::resetSession();
    }
    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }
    // Gives a new object in the drawing to attach to. It is closed again before its id is
    // returned, since Attach has to open it for writing.
    AcDbObjectId AddWatched()
    {
        AcDbDictionary* named = nullptr;
        db()->getNamedObjectsDictionary(named, AcDb::kForWrite);
        auto* watched = new AcDbDictionary;
        AcDbObjectId id;
        // The running number keeps the keys apart, WATCHED1 and then WATCHED2; a repeated key
        // would replace the earlier entry. setAt also hands the object to the drawing, so the test
        // closes it and does not delete it.
        named->setAt((L"WATCHED" + std::to_wstring(++watched_)).c_str(), watched, id);
        watched->close();
        named->close();
        return id;
    }
    // Opened for writing because attaching changes the object's own list of reactors. The result
    // is 1 when the notifier is attached, also if it already was, and 0 when there is no usable
    // notifier.
    int Attach(AcDbObjectId id)
    {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
        const int result = AttachNotifier<TestNotifier>(object);
        object->close();
        return result;
    }
    int watched_ = 0;
};

// Three calls on two objects share one notifier. Its counter goes to 3 because the repeated call
// for a counts too, while a's reactor list still names the notifier once.
TEST_F(Notifier, OneNotifierPerDrawingCountsItsAttachments)
{
    const AcDbObjectId a = AddWatched();
    EXPECT_EQ(Attach(a), 1);
    EXPECT_EQ(Attach(AddWatched()), 1);
    EXPECT_EQ(Attach(a), 1);
    const AcDbObjectId notifier = FindNotifier(db(), TestNotifier::kKey);
    TestNotifier* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, notifier, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(object->counter(), 3);
    object->close();
    AcDbObject* watched = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(watched, a, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray reactors;
    watched->getPersistentReactors(reactors);
    watched->close();
    // Only entries equal to the notifier are counted, as the list may hold other reactors too.
    int attached = 0;
    for (int i = 0; i < reactors.length(); ++i)
        attached += reactors[i] == notifier ? 1 : 0;
    EXPECT_EQ(attached, 1);
}

TEST_F(Notifier, KeyHoldingAnotherClassAttachesNothing)
{
    AcDbDictionary* named = nullptr;
    db()->getNamedObjectsDictionary(named, AcDb::kForWrite);
    auto* store = new AcDbDictionary;
    AcDbObjectId storeId;
    named->setAt(kNotifierStore, store, storeId);
    auto* stranger = new AcDbDictionary;
    AcDbObjectId strangerId;
    // Occupies the notifier's key with a plain dictionary, so the lookup finds an object of the
    // wrong class there.
    store->setAt(TestNotifier::kKey, stranger, strangerId);
    // All three are closed before Attach, which must open the store itself.
    stranger->close();
    store->close();
    named->close();
    const AcDbObjectId watched = AddWatched();
    auto reactorCount = [&] {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, watched, AcDb::kForRead), Acad::eOk);
        AcDbObjectIdArray reactors;
        object->getPersistentReactors(reactors);
        object->close();
        return reactors.length();
    };
    // Taken as a baseline instead of assuming zero, since a new dictionary entry may already have
    // reactors of its own.
    const int before = reactorCount();
    EXPECT_EQ(Attach(watched), 0);
    EXPECT_EQ(reactorCount(), before);
}

TEST_F(Notifier, RegistrationIsOnceAndAnotherClassOfTheNameEndsTheHost)
{
    AcRxClass* registered = TestNotifier::desc();
    ASSERT_NE(registered, nullptr);
    EXPECT_STREQ(registered->dxfName(), L"VANTOR_TEST_NOTIFIER");
    EXPECT_STREQ(registered->appName(), L"RotateMoveEraseReactor");
    // A second call finds its own class registered and keeps the same descriptor.
    TestNotifier::rxInit();
    EXPECT_EQ(TestNotifier::desc(), registered);

    // Another module registered its own class under the name meanwhile.
    deleteAcRxClass(registered);
    // Keeps the freed descriptor's memory from being handed to the next one.
    AcRxClass* filler = newAcRxClass(L"VantorTestFiller", L"AcDbObject", 29, 6, 0, nullptr, L"FILLER", L"Other");
    AcRxClass* other =
        newAcRxClass(TestNotifier::kRunTimeName, L"AcDbObject", 29, 6, 0, nullptr, L"OTHER", L"Other");
    // Set just around the one call that has to abort, and put back at once, so that no other abort
    // turns into an exception.
    const AcRxAbortHandler previous = acrxSetAbortHandler(ThrowAbort);
    EXPECT_THROW(TestNotifier::rxInit(), std::runtime_error);
    acrxSetAbortHandler(previous);
    // Must take away only its own class: the name now belongs to the other one, which has to stay
    // in the dictionary. TearDown calls rxUninit once more, so it must also bear being called with
    // nothing of its own registered.
    TestNotifier::rxUninit();
    EXPECT_EQ(acrxClassDictionary->at(TestNotifier::kRunTimeName), other);
    deleteAcRxClass(other);
    deleteAcRxClass(filler);
}

}  // namespace
