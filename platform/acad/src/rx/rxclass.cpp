/*
 * Keeps the registry of runtime classes and answers questions of descent. Classes enter through
 * newAcRxClass or AcRxImpl::registerClass, are found by name in a dictionary and by DXF name in a
 * list beside it, and leave through deleteAcRxClass. Parents are known by name first and become
 * pointers when asked for, so a child may be registered before its parent. A global era number,
 * raised whenever the hierarchy changes, tells each class whether its stored chain of ancestors
 * still holds. The drawings are told when a class arrives or goes, so the order of steps around
 * those calls matters.
 */
#include "acad/rx_era.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "acad/rxobject.h"
#include "../db/class_change.h"

struct AcRxClass::Impl {
  std::wstring name, parentName, dxfName, appName;
  AcRxClass* parent = nullptr;
  int dwgVer = 0, maintVer = 0, proxyFlags = 0;
  AcRxPseudoConstructor ctor = nullptr;
  // The caller's own pointer to this class, filled by registerClass and set to null when the class
  // is deleted.
  AcRxClass** slot = nullptr;
  // The class's ancestors from the root down to itself, as the hierarchy stood in era:
  // a file's every object is checked against several classes, and walking parents
  // for each check showed in the time to open a drawing.
  static constexpr int kKeptDepth = 14;
  // chain[0] is the root and chain[depth] the class itself: a grandchild of the root has depth 2
  // and uses three entries.
  const AcRxClass* chain[kKeptDepth] = {};
  int depth = -1;  // -1: too deep to keep, walk the parents
  // The era the chain was made in. It starts at 0 while the global era starts at 1, so a new class
  // has no valid chain yet.
  unsigned era = 0;
};

// The entries are borrowed: neither removing one nor destroying the dictionary deletes the object.
// Keys are compared with their case.
struct AcRxDictionary::Impl {
  std::map<std::wstring, AcRxObject*> entries;
};

namespace {
// The class dictionary is created on first use so that classes registered from
// static initialisers of any library find it.
AcRxDictionary& classDict() {
  static AcRxDictionary* d = new AcRxDictionary();
  return *d;
}

// Classes in order of registration, for walks over the whole registry. Like the dictionary it is
// never destroyed, so static destructors can still unregister classes.
std::vector<AcRxClass*>& allClasses() {
  static std::vector<AcRxClass*>* v = new std::vector<AcRxClass*>();
  return *v;
}

bool iequal(const std::wstring& a, const ACHAR* b) {
  size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

void defaultAbort(const ACHAR* message) {
  std::fwprintf(stderr, L"%ls\n", message);
  std::abort();
}
// Never null, so acrx_abort calls it without a test; acrxSetAbortHandler puts defaultAbort in the
// place of a null.
AcRxAbortHandler g_abortHandler = defaultAbort;
// Set while registerClass completes a class before the drawings hear of it.
bool g_deferRegisteredNote = false;
// Changes whenever a class comes, goes or gets its parent, so that kept ancestor
// chains are made again.
unsigned g_hierarchyEra = 1;

// Brings c's kept chain up to date; false when it is deeper than kept.
bool keptChain(const AcRxClass* c) {
  AcRxClass::Impl* impl = c->impl();
  if (impl->era == g_hierarchyEra) return impl->depth >= 0;
  const AcRxClass* up[AcRxClass::Impl::kKeptDepth];
  int n = 0;
  // myParent may resolve a name and raise the era during this walk, which is why the era is stored
  // after it and not before.
  for (const AcRxClass* k = c; k; k = k->myParent()) {
    // Fourteen classes fit. A fifteenth makes n -1, so depth becomes -1 and the copy loop below
    // does not run.
    if (n == AcRxClass::Impl::kKeptDepth) {
      n = -1;
      break;
    }
    up[n++] = k;
  }
  impl->depth = n < 0 ? -1 : n - 1;
  // The walk went from the class up to the root; the copy turns it round. With n = 3, chain[0]
  // takes up[2] and chain[2] takes the class.
  for (int i = 0; i < n; ++i) impl->chain[i] = up[n - 1 - i];
  impl->era = g_hierarchyEra;
  return n >= 0;
}
}  // namespace

// AcRxObject, AcRxClass and AcRxDictionary describe themselves by hand: they exist
// before any class can be registered.
AcRxClass* AcRxObject::desc() {
  static AcRxClass* c = nullptr;
  if (!c) c = newAcRxClass(L"AcRxObject", nullptr, 0, nullptr);
  return c;
}
AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }
bool AcRxObject::isKindOf(const AcRxClass* c) const {
  const AcRxClass* mine = isA();
  return mine && mine->isDerivedFrom(c);
}
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

AcRxClass* AcRxClass::desc() {
  static AcRxClass* c = nullptr;
  if (!c) c = newAcRxClass(L"AcRxClass", L"AcRxObject", 0, nullptr);
  return c;
}
AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }
AcRxClass::~AcRxClass() { delete m_impl; }
const ACHAR* AcRxClass::name() const { return m_impl->name.c_str(); }
const ACHAR* AcRxClass::dxfName() const {
  return m_impl->dxfName.empty() ? nullptr : m_impl->dxfName.c_str();
}
const ACHAR* AcRxClass::appName() const {
  return m_impl->appName.empty() ? nullptr : m_impl->appName.c_str();
}
// Looks the parent up by name until it is found. A success raises the era, because chains made
// before it ended at this class as if it were a root.
AcRxClass* AcRxClass::myParent() const {
  if (!m_impl->parent && !m_impl->parentName.empty()) {
    m_impl->parent = static_cast<AcRxClass*>(classDict().at(m_impl->parentName.c_str()));
    if (m_impl->parent) ++g_hierarchyEra;
  }
  return m_impl->parent;
}
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  if (other == this) return true;
  if (!other) return false;
  const Impl* mine = m_impl;
  const Impl* theirs = other->m_impl;
  // Two current chains are used at once; otherwise both are brought up to date, and if either
  // class is too deep the walk below decides. An ancestor stands at its own depth in the chain of
  // every descendant: another class at depth 1 is an ancestor of one at depth 3 exactly when
  // chain[1] holds it. The depth comparison comes first so that no entry past the chain's end is
  // read.
  if ((mine->era == g_hierarchyEra && theirs->era == g_hierarchyEra && mine->depth >= 0 && theirs->depth >= 0) ||
      (keptChain(this) && keptChain(other)))
    return theirs->depth <= mine->depth && mine->chain[theirs->depth] == other;
  for (const AcRxClass* c = this; c; c = c->m_impl->parent ? c->m_impl->parent : c->myParent())
    if (c == other) return true;
  return false;
}
// Null for a class registered without a constructor.
AcRxObject* AcRxClass::create() const { return m_impl->ctor ? m_impl->ctor() : nullptr; }
int AcRxClass::proxyFlags() const { return m_impl->proxyFlags; }
Acad::ErrorStatus AcRxClass::getClassVersion(int& dwgVer, int& maintVer) const {
  dwgVer = m_impl->dwgVer;
  maintVer = m_impl->maintVer;
  return Acad::eOk;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer,
                        int maintVer, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                        const ACHAR* dxfName, const ACHAR* appName) {
  if (!className || !*className) return nullptr;
  // A name already registered gives back the existing class, and the other arguments are ignored.
  if (auto* existing = static_cast<AcRxClass*>(classDict().at(className))) return existing;
  auto* impl = new AcRxClass::Impl();
  impl->name = className;
  if (parentClassName) impl->parentName = parentClassName;
  if (dxfName) impl->dxfName = dxfName;
  if (appName) impl->appName = appName;
  impl->dwgVer = dwgVer;
  impl->maintVer = maintVer;
  impl->proxyFlags = proxyFlags;
  impl->ctor = pseudoConstructor;
  auto* c = new AcRxClass(impl);
  ++g_hierarchyEra;
  // The class is in both the dictionary and the list before the drawings hear of it, so lookups
  // made from that call find it.
  classDict().atPut(className, c);
  allClasses().push_back(c);
  // Objects of the class that drawings hold as proxies come alive now.
  if (!g_deferRegisteredNote) vantor::db::classRegistered(c);
  return c;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                        const ACHAR* appName) {
  return newAcRxClass(className, parentClassName, 0, 0, proxyFlags, pseudoConstructor, dxfName,
                      appName);
}

void deleteAcRxClass(AcRxClass* c) {
  if (!c) return;
  // Objects of the class go on as proxies: its code may leave with its module.
  if (classDict().at(c->name()) == c) vantor::db::classUnregistering(c);
  // The entry goes only if it is this very class; another one under the same name stays.
  if (classDict().at(c->name()) == c) classDict().remove(c->name());
  // From here on, whatever still points to the class is cleared before it is freed: the list, the
  // children's parents and the owner's slot. The children keep the parent's name, so registering
  // that name again joins them to the new class.
  auto& all = allClasses();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (*it == c) {
      all.erase(it);
      break;
    }
  // Children keep resolving their parent by name from now on.
  for (AcRxClass* other : all)
    if (other->impl()->parent == c) other->impl()->parent = nullptr;
  if (c->impl()->slot) *c->impl()->slot = nullptr;
  // Kept chains may hold the class that is about to be freed; the new era stops them from being
  // used.
  ++g_hierarchyEra;
  delete c;
}

// Resolves parents in one go instead of at the first question. A parent not registered yet is
// looked for again later.
void acrxBuildClassHierarchy() {
  for (AcRxClass* c : allClasses()) c->myParent();
}

// A caller that keeps a result drawn from the hierarchy can compare this number to learn whether
// the result is out of date.
unsigned vantor::rx::classesEra() { return g_hierarchyEra; }

// Case does not count, and among classes with the same DXF name the one registered first wins.
AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName) {
  if (!dxfName) return nullptr;
  for (AcRxClass* c : allClasses())
    if (!c->impl()->dxfName.empty() && iequal(c->impl()->dxfName, dxfName)) return c;
  return nullptr;
}

AcRxClass* AcRxImpl::registerClass(AcRxClass** slot, const ACHAR* name, AcRxClass* parent,
                                   int dwgVer, int maintVer, int proxyFlags,
                                   AcRxPseudoConstructor ctor, const ACHAR* dxfName,
                                   const ACHAR* appName) {
  // Asked before newAcRxClass adds the name: a class that was already there gets the new parent
  // and slot, but is not announced a second time.
  const bool known = name && classDict().at(name);
  // newAcRxClass would announce the class before its parent and the caller's slot are set. The
  // note is held back and sent at the end, when both can be used.
  g_deferRegisteredNote = true;
  AcRxClass* c = newAcRxClass(name, parent ? parent->name() : nullptr, dwgVer, maintVer,
                              proxyFlags, ctor, dxfName, appName);
  g_deferRegisteredNote = false;
  if (c) {
    c->impl()->parent = parent;
    c->impl()->slot = slot;
    ++g_hierarchyEra;
  }
  *slot = c;
  if (c && !known) vantor::db::classRegistered(c);
  return c;
}

AcRxClass* AcRxDictionary::desc() {
  static AcRxClass* c = nullptr;
  if (!c) c = newAcRxClass(L"AcRxDictionary", L"AcRxObject", 0, nullptr);
  return c;
}
AcRxClass* AcRxDictionary::isA() const { return AcRxDictionary::desc(); }
AcRxDictionary* AcRxDictionary::cast(const AcRxObject* p) {
  return dynamic_cast<AcRxDictionary*>(const_cast<AcRxObject*>(p));
}
AcRxDictionary::AcRxDictionary() : m_impl(new Impl()) {}
AcRxDictionary::~AcRxDictionary() { delete m_impl; }
AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  if (!key) return nullptr;
  auto it = m_impl->entries.find(key);
  return it == m_impl->entries.end() ? nullptr : it->second;
}
// Returns the object that was under the key, or null; the dictionary does not delete it.
AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* obj) {
  if (!key) return nullptr;
  AcRxObject*& slot = m_impl->entries[key];
  AcRxObject* old = slot;
  slot = obj;
  return old;
}
AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  if (!key) return nullptr;
  auto it = m_impl->entries.find(key);
  if (it == m_impl->entries.end()) return nullptr;
  AcRxObject* old = it->second;
  m_impl->entries.erase(it);
  return old;
}
// An entry that holds null counts as absent here, though numEntries counts it.
bool AcRxDictionary::has(const ACHAR* key) const { return at(key) != nullptr; }
Adesk::UInt32 AcRxDictionary::numEntries() const {
  return static_cast<Adesk::UInt32>(m_impl->entries.size());
}

AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary* reg = [] {
    auto* r = new AcRxDictionary();
    r->atPut(ACRX_CLASS_DICTIONARY, &classDict());
    return r;
  }();
  return reg;
}

void acrx_abort(const ACHAR* format, ...) {
  wchar_t buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vswprintf(buf, sizeof buf / sizeof buf[0], format, ap);
  va_end(ap);
  g_abortHandler(buf);
  // Reached when a handler returns, so that acrx_abort itself never does.
  std::abort();
}

AcRxAbortHandler acrxSetAbortHandler(AcRxAbortHandler handler) {
  AcRxAbortHandler old = g_abortHandler;
  g_abortHandler = handler ? handler : defaultAbort;
  return old;
}
