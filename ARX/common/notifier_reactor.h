#pragma once
// The notifier reactor: a small database object of a plug-in's own class,
// stored once per drawing in "BRIX_EXTENSION" and attached as persistent
// reactor to every object whose changes the plug-in follows. It carries one
// counter (raised per attachment, lowered per erase of a watched object) that
// decides nothing but is filed with the drawing.
//
// A class on the template:
//
//   class MyReactor : public NotifierReactor<MyReactor> {
//   public:
//     static constexpr const wchar_t* kRunTimeName = L"MyReactor";
//     static constexpr const wchar_t* kDxfName = L"MY_NOTIFIER";
//     static constexpr const wchar_t* kMarker = L"MyReactor";
//     static constexpr const wchar_t* kKey = L"MY_NOTIFIER";   // in BRIX_EXTENSION
//     void geometryModified(const AcDbObject* object) override;
//     void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
//   };
//
// A watched object's modification reaches geometryModified only when it may
// have changed what the object shows: not while it is undone or erased, nor
// for a change only of what it stores besides (extended data, its reactors,
// a design speed), so that nothing is rebuilt that would come out the same.
//
// The plug-in calls MyReactor::rxInit() at load, MyReactor::rxUninit() at
// unload and AttachNotifier<MyReactor>(watched) to attach.

#include "acad/dbobject.h"
#include "acad/rxobject.h"

// Application name of every notifier class of the system.
constexpr const wchar_t* kNotifierAppName = L"RotateMoveEraseReactor";
// Dictionary of the named-objects dictionary that holds the notifier objects.
constexpr const wchar_t* kNotifierStore = L"BRIX_EXTENSION";

// Counter and filing, the same for every notifier class.
class NotifierReactorBase : public AcDbObject {
public:
    Adesk::Int32 counter() const { return m_counter; }
    // Raises the counter by one and returns the new value.
    Adesk::Int32 increment();
    Adesk::Int32 decrement();
    // Lowers the counter for an erase of a watched object, raises it for an
    // unerase; not for those an undo makes, which gives the counter back as
    // the step found it.
    void countErase(const AcDbObject* watched, bool erasing);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // After the marker only group 90 is accepted; any other group is pushed
    // back and refused with eInvalidResBuf.
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    void copied(const AcDbObject*, const AcDbObject*) override {}
    void modified(const AcDbObject* object) final;
    // A change of a watched object made while the plug-in was away, found
    // when it loads: followed as if heard (followed_bases.h).
    void followMissedChange(const AcDbObject* object) { geometryModified(object); }

protected:
    virtual const wchar_t* marker() const = 0;
    // A change of the watched object's geometry: what was built on it follows.
    virtual void geometryModified(const AcDbObject* object) = 0;

private:
    Adesk::Int32 m_counter = 0;
};

template <class Derived>
class NotifierReactor : public NotifierReactorBase {
public:
    // The descriptor stored at registration, else the class dictionary's.
    static AcRxClass* desc()
    {
        if (s_desc != nullptr)
            return s_desc;
        return static_cast<AcRxClass*>(acrxClassDictionary->at(Derived::kRunTimeName));
    }
    AcRxClass* isA() const override { return desc(); }
    static Derived* cast(const AcRxObject* p)
    {
        return p != nullptr && p->isA() == desc() ? static_cast<Derived*>(const_cast<AcRxObject*>(p)) : nullptr;
    }
    static AcRxObject* pseudoConstructor() { return new Derived(); }

    // Registers the class once; another class registered under the same
    // run-time name ends the host.
    static void rxInit()
    {
        if (s_desc != nullptr) {
            AcRxObject* known = acrxClassDictionary->at(Derived::kRunTimeName);
            if (known == s_desc)
                return;
            if (known != nullptr)
                acrx_abort(L"Class mismatch");
        }
        s_desc = newAcRxClass(Derived::kRunTimeName, L"AcDbObject", 29, 6, 0, &pseudoConstructor,
                              Derived::kDxfName, kNotifierAppName);
    }
    // Deletes the class this module registered (a class another module put
    // under the name meanwhile is not this module's to delete).
    static void rxUninit()
    {
        if (s_desc != nullptr && acrxClassDictionary->at(Derived::kRunTimeName) == s_desc)
            deleteAcRxClass(s_desc);
        s_desc = nullptr;
    }

protected:
    const wchar_t* marker() const override { return Derived::kMarker; }

private:
    static inline AcRxClass* s_desc = nullptr;
};

// Attaches the drawing's single notifier of a class to watched (open for
// write): finds or makes "BRIX_EXTENSION" and the notifier under its key,
// raises its counter, removes every persistent reactor of the same DXF class
// from watched and adds the notifier. 1 when attached; 0 when the store or
// the notifier cannot be had (also when the key holds an object of another
// class), watched's reactors then stay as they were.
int AttachNotifierOfClass(AcDbObject* watched, const wchar_t* key, AcRxClass* notifierClass);

template <class Reactor>
int AttachNotifier(AcDbObject* watched)
{
    return AttachNotifierOfClass(watched, Reactor::kKey, Reactor::desc());
}

// The notifier object stored under key, or null.
AcDbObjectId FindNotifier(AcDbDatabase* db, const wchar_t* key);
