// Automation objects over database objects: a view holds the object's id and
// opens the object for each call (for read to answer, for write to change),
// closing it before it returns. A change through a view is therefore one
// modifying close: persistent reactors hear `modified` once per call. A view
// on an erased object fails with E_OBJECT_ERASED.
//
// ObjectIdToObject finds a view through a registry from run-time class name to
// view factory; a class without an entry answers with the view of its nearest
// registered parent (plain entities: IAcadEntity, other objects: IAcadObject).
#pragma once

#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "civil/aecc_object.h"
#include "civil/com_object.h"

#include <string>

namespace vantor::civil {

// The object behind a view is gone (erased, or its drawing closed).
inline constexpr HRESULT E_OBJECT_ERASED = MAKE_HRESULT(1, 4, 0x0201);

// An object opened for a scope; closed (changes notified) on destruction.
template <class T>
class OpenedObject {
public:
    OpenedObject(AcDbObjectId id, AcDb::OpenMode mode) : status_(acdbOpenObject(object_, id, mode)) {}
    ~OpenedObject()
    {
        if (object_)
            object_->close();
    }
    OpenedObject(const OpenedObject&) = delete;
    OpenedObject& operator=(const OpenedObject&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    T* get() const { return object_; }
    Acad::ErrorStatus status() const { return status_; }

private:
    T* object_ = nullptr;
    Acad::ErrorStatus status_;
};

// Drawings whose objects views reach: a view checks that its drawing is still
// open before it opens anything through an id (ids die with their drawing).
void watchDatabase(AcDbDatabase* db);
bool databaseAlive(const AcDbDatabase* db);

// A failure to open as the view reports it: E_OBJECT_ERASED for an object
// that is gone, E_NOINTERFACE for one of another class, E_ACCESSDENIED for
// one open elsewhere.
HRESULT hresultOfOpen(Acad::ErrorStatus status);

// The view base: Interface with the id of its object. read<T>(f) calls
// f(const T&) with the object open for read; write<T>(f) calls f(T&) with it
// open for write. f answers an HRESULT.
template <class Interface, class... Bases>
class ObjectView : public ComObject<Interface, Bases...> {
public:
    explicit ObjectView(AcDbObjectId id) : id_(id), db_(id.database()) { watchDatabase(db_); }
    AcDbObjectId objectId() const { return id_; }
    // Null once the drawing is closed.
    AcDbDatabase* database() const { return databaseAlive(db_) ? db_ : nullptr; }

protected:
    template <class T, class F>
    HRESULT read(F&& f) const
    {
        if (!database())
            return E_OBJECT_ERASED;
        OpenedObject<T> object(id_, AcDb::kForRead);
        if (!object)
            return hresultOfOpen(object.status());
        return f(static_cast<const T&>(*object));
    }
    template <class T, class F>
    HRESULT write(F&& f)
    {
        if (!database())
            return E_OBJECT_ERASED;
        OpenedObject<T> object(id_, AcDb::kForWrite);
        if (!object)
            return hresultOfOpen(object.status());
        return f(*object);
    }

private:
    AcDbObjectId id_;
    AcDbDatabase* db_;
};

// The members of IAcadObject for any interface derived from it.
template <class Interface, class... Bases>
class AcadObjectView : public ObjectView<Interface, IAcadObject, Bases...> {
public:
    using ObjectView<Interface, IAcadObject, Bases...>::ObjectView;

    HRESULT get_Handle(BSTR* handle) override
    {
        if (!handle)
            return E_POINTER;
        return this->template read<AcDbObject>([&](const AcDbObject& o) {
            ACHAR text[32];
            o.objectId().handle().getIntoAsciiBuffer(text);
            return textOut(text, handle);
        });
    }
    HRESULT get_ObjectName(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        return this->template read<AcDbObject>(
            [&](const AcDbObject& o) { return textOut(o.isA()->name(), name); });
    }
    HRESULT get_ObjectID(LONG_PTR* id) override
    {
        if (!id)
            return E_POINTER;
        return this->template read<AcDbObject>([&](const AcDbObject& o) {
            *id = o.objectId().asOldId();
            return S_OK;
        });
    }
    HRESULT get_OwnerID(LONG_PTR* id) override
    {
        if (!id)
            return E_POINTER;
        return this->template read<AcDbObject>([&](const AcDbObject& o) {
            *id = o.ownerId().asOldId();
            return S_OK;
        });
    }
    HRESULT Delete() override
    {
        return this->template write<AcDbObject>(
            [](AcDbObject& o) { return o.erase() == Acad::eOk ? S_OK : E_FAIL; });
    }
};

// The members of IAcadEntity (and IAcadObject) for any interface derived from it.
template <class Interface, class... Bases>
class AcadEntityView : public AcadObjectView<Interface, IAcadEntity, Bases...> {
public:
    using AcadObjectView<Interface, IAcadEntity, Bases...>::AcadObjectView;

    HRESULT get_Layer(BSTR* layer) override { return nameOut(&AcDbEntity::layer, layer); }
    HRESULT put_Layer(BSTR layer) override
    {
        const std::wstring name = textOf(layer);
        return this->template write<AcDbEntity>([&](AcDbEntity& e) {
            return e.setLayer(name.c_str()) == Acad::eOk ? S_OK : E_INVALIDARG;
        });
    }
    HRESULT get_Linetype(BSTR* linetype) override { return nameOut(&AcDbEntity::linetype, linetype); }
    HRESULT put_Linetype(BSTR linetype) override
    {
        const std::wstring name = textOf(linetype);
        return this->template write<AcDbEntity>([&](AcDbEntity& e) {
            return e.setLinetype(name.c_str()) == Acad::eOk ? S_OK : E_INVALIDARG;
        });
    }

private:
    HRESULT nameOut(ACHAR* (AcDbEntity::*get)() const, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        return this->template read<AcDbEntity>([&](const AcDbEntity& e) {
            ACHAR* text = (e.*get)();
            const HRESULT hr = textOut(text ? text : L"", out);
            acutDelString(text);
            return hr;
        });
    }
};

// ---- the registry behind ObjectIdToObject ----

// Makes a new view (one reference) on the object of id.
using ObjectViewFactory = IDispatch* (*)(AcDbObjectId id);

// className: the run-time class name (AcRxClass::name()). A later entry for
// the same class replaces the earlier one.
void registerObjectView(const wchar_t* className, ObjectViewFactory factory);
void unregisterObjectView(const wchar_t* className);

// The view of the object: E_INVALIDARG for a null, stale or erased id.
HRESULT objectIdToObject(AcDbObjectId id, IDispatch** object);

// Views for a plain object or entity (the registry's fallbacks).
IDispatch* newAcadObjectView(AcDbObjectId id);
IDispatch* newAcadEntityView(AcDbObjectId id);

} // namespace vantor::civil
