/*
 * Keeps one counting notifier object per key in a dictionary of the drawing, ties it to watched
 * objects and files its counter in DWG and DXF. AttachNotifierOfClass finds or makes the notifier,
 * counts the attachment and puts it in place of watched's reactors of the same DXF class. A later
 * change of the watched object arrives in modified, which filters it and passes it on to the
 * derived class's geometryModified. OpenNotifierStore hands the store back open, and its caller
 * closes it.
 */
#include "notifier_reactor.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/graphics_change.h"

Adesk::Int32 NotifierReactorBase::increment()
{
    assertWriteEnabled();
    return ++m_counter;
}

Adesk::Int32 NotifierReactorBase::decrement()
{
    assertWriteEnabled();
    return --m_counter;
}

void NotifierReactorBase::countErase(const AcDbObject* watched, bool erasing)
{
    // Undo restores the filed counter itself: an erase takes 2 to 1, undoing it brings back 2, and
    // counting that unerase as well would give 3.
    if (watched != nullptr && watched->isUndoing())
        return;
    // The notifier is only open for notify here: a write open of its own lets
    // undo keep the counter as the step found it.
    AcDbObject* self = nullptr;
    // If this open is refused, the counter still moves and only the matching close is left out.
    const bool opened = acdbOpenAcDbObject(self, objectId(), AcDb::kForWrite) == Acad::eOk;
    if (erasing)
        decrement();
    else
        increment();
    if (opened)
        self->close();
}

void NotifierReactorBase::modified(const AcDbObject* object)
{
    // The null test has to come first, because the tests after it use the object.
    if (object == nullptr || object->isErased() || object->isUndoing() || !acdbIsModifiedGraphics(object))
        return;
    geometryModified(object);
}

Acad::ErrorStatus NotifierReactorBase::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // DWG fields carry no tags, so this read must match the write in dwgOutFields in width and
    // place, after the base class's data. A field added to one needs its twin in the other.
    filer->readInt32(&m_counter);
    return filer->filerStatus();
}

Acad::ErrorStatus NotifierReactorBase::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(m_counter);
    return filer->filerStatus();
}

Acad::ErrorStatus NotifierReactorBase::dxfInFields(AcDbDxfFiler* filer)
{
    assertWriteEnabled();
    if (AcDbObject::dxfInFields(filer) != Acad::eOk || !filer->atSubclassData(marker()))
        return filer->filerStatus();
    for (;;) {
        resbuf item{};
        if (filer->readItem(&item) != Acad::eOk)
            return filer->filerStatus();
        if (item.restype != 90) {
            filer->pushBackItem();
            return Acad::eInvalidResBuf;
        }
        // If group 90 comes more than once, the last value stays.
        m_counter = item.resval.rlong;
    }
}

Acad::ErrorStatus NotifierReactorBase::dxfOutFields(AcDbDxfFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The marker goes out before the counter because dxfInFields looks for it with atSubclassData
    // before it takes any group 90.
    filer->writeString(100, marker());
    filer->writeInt32(90, m_counter);
    return filer->filerStatus();
}

namespace {

// "BRIX_EXTENSION" open for write, made when missing; null when it cannot be had.
AcDbDictionary* OpenNotifierStore(AcDbDatabase* db)
{
    AcDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObject* found = nullptr;
    AcDbDictionary* store = nullptr;
    const Acad::ErrorStatus es = named->getAt(kNotifierStore, found, AcDb::kForWrite);
    if (es == Acad::eOk) {
        store = AcDbDictionary::cast(found);
        // An entry of another type is closed and left in place, and the caller gets null.
        if (store == nullptr)
            found->close();
    } else if (es == Acad::eKeyNotFound) {
        auto* made = new AcDbDictionary;
        AcDbObjectId id;
        // Once setAt succeeds the drawing owns the dictionary, which stays open for the caller to
        // close. Until then it belongs to this function and has to be deleted.
        if (named->setAt(kNotifierStore, made, id) == Acad::eOk)
            store = made;
        else
            delete made;
    }
    named->close();
    return store;
}

}  // namespace

AcDbObjectId FindNotifier(AcDbDatabase* db, const wchar_t* key)
{
    AcDbObjectId id;
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return id;
    AcDbObjectId storeId;
    // The lookup makes nothing: without a store storeId stays null, the open below fails and the
    // null id is returned.
    named->getAt(kNotifierStore, storeId);
    named->close();
    AcDbDictionary* store = nullptr;
    if (acdbOpenObject(store, storeId, AcDb::kForRead) == Acad::eOk) {
        store->getAt(key, id);
        store->close();
    }
    return id;
}

int AttachNotifierOfClass(AcDbObject* watched, const wchar_t* key, AcRxClass* notifierClass)
{
    // Store and notifier come from the working database, so watched has to be an object of that
    // drawing.
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || watched == nullptr || notifierClass == nullptr)
        return 0;
    AcDbDictionary* store = OpenNotifierStore(db);
    if (store == nullptr)
        return 0;
    AcDbObject* found = nullptr;
    NotifierReactorBase* notifier = nullptr;
    // Any status other than the two handled below leaves notifier null, and the call ends with 0
    // before watched is touched.
    const Acad::ErrorStatus es = store->getAt(key, found, AcDb::kForWrite);
    if (es == Acad::eOk) {
        // Only an object of the class itself can serve as its notifier.
        if (found->isA() == notifierClass)
            notifier = static_cast<NotifierReactorBase*>(found);
        else
            found->close();
    } else if (es == Acad::eKeyNotFound) {
        auto* made = static_cast<NotifierReactorBase*>(notifierClass->create());
        AcDbObjectId id;
        if (made != nullptr && store->setAt(key, made, id) == Acad::eOk)
            notifier = made;
        else
            delete made;
    }
    store->close();
    if (notifier == nullptr)
        return 0;
    const AcDbObjectId notifierId = notifier->objectId();
    // This counts calls, not distinct objects: attaching the same watched object again raises the
    // counter again.
    notifier->increment();
    // The notifier must be closed before the loop: if watched already carries it, opening it for
    // read while it is open for write would fail, and its old entry would not be removed.
    notifier->close();

    AcDbObjectIdArray attached;
    watched->getPersistentReactors(attached);
    for (int i = 0; i < attached.length(); ++i) {
        AcDbObject* reactor = nullptr;
        if (acdbOpenAcDbObject(reactor, attached[i], AcDb::kForRead) != Acad::eOk)
            continue;
        const AcRxClass* cls = reactor->isA();
        // Classes are compared by DXF name, not by descriptor; notifierClass itself must have a
        // DXF name, since only the reactor's is tested for null.
        const bool sameClass = cls != nullptr && cls->dxfName() != nullptr &&
                               std::wstring(cls->dxfName()) == notifierClass->dxfName();
        reactor->close();
        if (sameClass)
            watched->removePersistentReactor(attached[i]);
    }
    watched->addPersistentReactor(notifierId);
    return 1;
}
