#pragma once
// Run-time classes: AcRxObject, AcRxClass, the class dictionary.
//
// Declaring a class of one's own (platform, geometry, civil model or plug-in):
//
//   class MyCounter : public AcDbObject {
//   public:
//     ACRX_DECLARE_MEMBERS(MyCounter);
//     Acad::ErrorStatus dwgInFields(AcDbDwgFiler*) override;   // base first, then own data
//     Acad::ErrorStatus dwgOutFields(AcDbDwgFiler*) const override;
//     Acad::ErrorStatus dxfInFields(AcDbDxfFiler*) override;   // atSubclassData(marker), items
//     Acad::ErrorStatus dxfOutFields(AcDbDxfFiler*) const override;  // 100 marker, items
//   };
//   ACRX_DXF_DEFINE_MEMBERS(MyCounter, AcDbObject, 29, 6, 0, MY_COUNTER, MyApp)   // in one .cpp
//
// desc() registers the class on first use (parent first); the DXF reader finds it
// by its DXF name in the class dictionary. Code that manages registration itself
// may call newAcRxClass / deleteAcRxClass directly, as plug-ins do.
#include "acad/adesk.h"
#include "acad/errorstatus.h"

class AcRxClass;

class AcRxObject {
 public:
  virtual ~AcRxObject() = default;
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* c) const;
  // A new object of the same class with the same contents (null when not supported).
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
};

using AcRxPseudoConstructor = AcRxObject* (*)();

class AcRxClass : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  const ACHAR* name() const;
  const ACHAR* dxfName() const;
  const ACHAR* appName() const;
  AcRxClass* myParent() const;
  bool isDerivedFrom(const AcRxClass* other) const;
  AcRxObject* create() const;
  int proxyFlags() const;
  Acad::ErrorStatus getClassVersion(int& dwgVer, int& maintVer) const;

  struct Impl;
  Impl* impl() const { return m_impl; }
  ~AcRxClass() override;

 private:
  friend AcRxClass* newAcRxClass(const ACHAR*, const ACHAR*, int, int, int, AcRxPseudoConstructor,
                                 const ACHAR*, const ACHAR*);
  explicit AcRxClass(Impl* impl) : m_impl(impl) {}
  Impl* m_impl;
};

// Registers a class (parent given by name) in the class dictionary. A class of the
// same name that is already registered is returned unchanged.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer,
                        int maintVer, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
// Removes the class from the class dictionary and frees it.
void deleteAcRxClass(AcRxClass* c);
// Resolves parents given by name that were registered after their children.
void acrxBuildClassHierarchy();
// The class whose DXF name is dxfName (case-insensitive), or null.
AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName);

// String-keyed dictionary of run-time objects (the system registry and the class
// dictionary are two of them). It does not own its entries.
class AcRxDictionary : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxDictionary* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  AcRxDictionary();
  ~AcRxDictionary() override;
  AcRxObject* at(const ACHAR* key) const;
  AcRxObject* atPut(const ACHAR* key, AcRxObject* obj);  // returns the replaced entry
  AcRxObject* remove(const ACHAR* key);
  bool has(const ACHAR* key) const;
  Adesk::UInt32 numEntries() const;

 private:
  struct Impl;
  Impl* m_impl;
};

#define ACRX_CLASS_DICTIONARY L"ClassDictionary"
AcRxDictionary* acrxSysRegistry();
#define acrxClassDictionary AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY))

// Ends the program with a message, as the host does on unrecoverable faults. The
// handler (tests, the host program) may throw instead of returning.
void acrx_abort(const ACHAR* format, ...);
using AcRxAbortHandler = void (*)(const ACHAR* message);
AcRxAbortHandler acrxSetAbortHandler(AcRxAbortHandler handler);

namespace AcRxImpl {
// Registers through newAcRxClass and remembers the slot to clear on deleteAcRxClass.
AcRxClass* registerClass(AcRxClass** slot, const ACHAR* name, AcRxClass* parent, int dwgVer,
                         int maintVer, int proxyFlags, AcRxPseudoConstructor ctor,
                         const ACHAR* dxfName, const ACHAR* appName);
}  // namespace AcRxImpl

#define ACRX_DECLARE_MEMBERS(CLASS)                \
 public:                                          \
  static AcRxClass* desc();                       \
  [[maybe_unused]] static CLASS* cast(const AcRxObject* p); \
  AcRxClass* isA() const override;                \
  static void rxInit()

#define ACRX_VANTOR_WIDE2(x) L##x
#define ACRX_VANTOR_WIDE(x) ACRX_VANTOR_WIDE2(#x)

#define ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, DWGVER, MAINT, PROXY, CTOR, DXFNAME, APP)     \
  static AcRxClass* CLASS##_gpDesc = nullptr;                                                 \
  void CLASS::rxInit() {                                                                      \
    if (!CLASS##_gpDesc)                                                                      \
      AcRxImpl::registerClass(&CLASS##_gpDesc, ACRX_VANTOR_WIDE(CLASS), PARENT::desc(),       \
                              DWGVER, MAINT, PROXY, CTOR, DXFNAME, APP);                      \
  }                                                                                           \
  AcRxClass* CLASS::desc() {                                                                  \
    if (!CLASS##_gpDesc) rxInit();                                                            \
    return CLASS##_gpDesc;                                                                    \
  }                                                                                           \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }                                     \
  CLASS* CLASS::cast(const AcRxObject* p) {                                                   \
    return (p && p->isKindOf(CLASS::desc())) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) \
                                             : nullptr;                                       \
  }

// A class whose objects are created by the DXF reader and the class dictionary.
#define ACRX_DXF_DEFINE_MEMBERS(CLASS, PARENT, DWGVER, MAINT, PROXY, DXFNAME, APP)          \
  ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, DWGVER, MAINT, PROXY,                             \
                           []() -> AcRxObject* { return new CLASS(); },                     \
                           ACRX_VANTOR_WIDE(DXFNAME), ACRX_VANTOR_WIDE(APP))
// An abstract class (no pseudo-constructor, no DXF name).
#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS, PARENT) \
  ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, 0, 0, 0, nullptr, nullptr, nullptr)
