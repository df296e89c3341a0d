// CObject, run-time class information and the framework's exceptions.
#pragma once

#include "win/types.h"

// Gives classes a run-time description of themselves and defines the exceptions the framework
// throws. A DECLARE_ macro in the class body and the matching IMPLEMENT_ macro in one source file
// together supply a static CRuntimeClass and the GetRuntimeClass override that returns it. Each
// record made this way points to its base class's record, forming a chain up the hierarchy.
class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  // Null for classes set up with IMPLEMENT_DYNAMIC, so CreateObject on their record returns null.
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  // Virtual, so deleting through a CObject pointer runs the derived destructor.
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
  // Framework objects are not copyable; derived classes define their own copy.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// Pastes the name together: RUNTIME_CLASS(CException) becomes (&CException::classCException).
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level at public, so members after the macro need their own access label if
// they are to be otherwise.
#define DECLARE_DYNAMIC(class_name)              \
 public:                                         \
  static CRuntimeClass class##class_name;        \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The record is built from constants and addresses alone, so it needs no code at start-up and does
// not depend on the base's record being initialised earlier.
#define VANTOR_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, create)                     \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                 schema, create, RUNTIME_CLASS(base_name)};       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  VANTOR_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, nullptr)

// The class needs a default constructor, since the factory creates it without arguments.
#define IMPLEMENT_DYNCREATE(class_name, base_name)                          \
  CObject* class_name::CreateObject() { return new class_name; }           \
  VANTOR_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                     \
  CObject* class_name::CreateObject() { return new class_name; }           \
  VANTOR_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, class_name::CreateObject)

#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
// Relies on C++ type information rather than CRuntimeClass, and gives null when the object is of
// another type. STATIC_DOWNCAST makes no such check.
#define DYNAMIC_DOWNCAST(class_name, object) (dynamic_cast<class_name*>(object))

// Framework exceptions are thrown as pointers, as the host framework does:
//   catch (CException* e) { ...; e->Delete(); }
class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  // The exception must have been created with new, and must not be touched after this call.
  void Delete() { delete this; }
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const;
};

class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
