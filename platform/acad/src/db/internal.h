#pragma once
// Internals of the drawing database shared by its source files.
#include <algorithm>
#include <cwctype>
#include <deque>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/dbobject.h"
#include "acad/gemat3d.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"
#include "acad/typedvalue.h"
#include "handle_table.h"
#include "stub_set.h"

namespace vantor::db {
// An application name of extended data, kept once per spelling for the whole session:
// hundreds of thousands of objects carry the same few names, and a copy each cost an
// allocation on every change and another at teardown.
class XDataAppName {
 public:
  XDataAppName() : m_text(&intern({})) {}
  XDataAppName(std::wstring_view name) : m_text(&intern(name)) {}
  XDataAppName(const wchar_t* name) : m_text(&intern(name ? std::wstring_view(name) : std::wstring_view())) {}
  XDataAppName(const std::wstring& name) : m_text(&intern(name)) {}
  const std::wstring& str() const { return *m_text; }
  const wchar_t* c_str() const { return m_text->c_str(); }
  operator const std::wstring&() const { return *m_text; }
  operator std::wstring_view() const { return *m_text; }

 private:
  static const std::wstring& intern(std::wstring_view name);
  const std::wstring* m_text;
};

// Case-insensitive hashing and comparison of names, looked up by view without a copy.
struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(std::wstring_view s) const {
    size_t h = 14695981039346656037ull;
    for (wchar_t c : s) h = (h ^ size_t(std::towupper(c))) * 1099511628211ull;
    return h;
  }
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const;
};
}  // namespace vantor::db

struct AcDbObject::Extras {
  struct XDataApp {
    vantor::db::XDataAppName app;
    std::vector<AcDbTypedValue> items;
  };
  std::vector<XDataApp> xdata;
  std::vector<AcDbObjectId> reactors;
  AcDbObjectId extensionDictionary;
  AcDbVoidPtrArray reactorPointers;  // rebuilt by reactors()
  // While open for write: no change so far alters what the object shows
  // (acdbIsModifiedGraphics).
  bool onlyStoredValues = false;
};

// A header variable as filed: its name and its items (code, text).
struct DbHeaderVar {
  std::wstring name;
  std::vector<std::pair<int, std::wstring>> items;
  bool operator==(const DbHeaderVar&) const = default;
};

// The header as undo keeps it: the variables as filed and the current records.
struct DbHeaderState {
  std::vector<DbHeaderVar> header;
  AcDbObjectId clayer, celtype, textstyle;
  bool operator==(const DbHeaderState&) const = default;
};

// A CLASSES entry read from a file, kept for classes this session does not know.
struct DbClassEntry {
  std::wstring dxfName, cppName, appName;
  int proxyFlags = 0;
  bool wasProxy = false, isEntity = false;
};

// What the drawing's current viewport shows (set by acedSetCurrentView, read back
// through the view system variables). A new drawing looks down on an A3 sheet.
struct DbViewState {
  AcGePoint2d center{210.0, 148.5};
  double height = 297.0, width = 420.0;
  AcGePoint3d target;
  AcGeVector3d direction{0, 0, 1};
  double twist = 0.0, lens = 50.0, front = 0.0, back = 0.0;
  int mode = 0;
  int cvport = 2;  // 1 while paper space is current
  AcGeMatrix3d ucs;  // user to world
};

// Display coordinates of the view: origin at the target, z towards the viewer along the
// view direction, x and y by the arbitrary-axis rule, turned by the view twist.
class AcGeMatrix3d;
AcGeMatrix3d displayToWorld(const DbViewState& view);

namespace vantor::db {
// Where a drawing's changes are recorded for undo (the host's runtime keeps it).
class UndoLog {
 public:
  virtual ~UndoLog() = default;
  // The object's whole state before its first change in the running command.
  virtual void fileState(const AcDbObject* obj) = 0;
  // A record of a change the object describes itself; null when none is kept.
  virtual AcDbDwgFiler* partialRecord(const AcDbObject* obj) = 0;
  // The drawing's header before its first change in the running command.
  virtual void fileHeader(const AcDbDatabase* db) = 0;
};
}  // namespace vantor::db

namespace vantor::db {
// Room for the database's objects and its many small records, from the
// objects' own heap (object_heap.cpp); larger blocks from the general heap.
void* takeSmallRoom(std::size_t size);
void giveSmallRoom(void* p, std::size_t size);
template <class T>
struct SmallRoomAllocator {
  using value_type = T;
  SmallRoomAllocator() = default;
  template <class U>
  SmallRoomAllocator(const SmallRoomAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(takeSmallRoom(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { giveSmallRoom(p, n * sizeof(T)); }
  friend bool operator==(const SmallRoomAllocator&, const SmallRoomAllocator&) { return true; }
};
using StubList = std::deque<AcDbStub, SmallRoomAllocator<AcDbStub>>;
}  // namespace vantor::db

namespace vantor::db {
struct PlanDrawing;  // plan_index.cpp
}  // namespace vantor::db

struct AcDbDatabase::Impl {
  AcDbDatabase* self = nullptr;
  vantor::db::StubList stubs;
  std::list<vantor::db::StubList> retiredStubs;  // stubs of contents replaced by dxfIn
  vantor::db::HandleTable<AcDbStub*> byHandle;
  Adesk::UInt64 nextHandle = 1;
  // While a file is read, objects made for it (a layer the file does not list, an
  // object without a handle) wait for a handle until all handles of the file are known.
  bool deferHandles = false;
  std::vector<AcDbStub*> awaitingHandles;
  // Stubs given a proxy (some may since hold their class's object again): a
  // class registered brings its proxies alive without visiting every object.
  std::vector<AcDbStub*> proxies;
  void noteIfProxy(AcDbStub* s);

  AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, regAppTable;
  AcDbObjectId viewportTable, viewTable, ucsTable, dimStyleTable;
  AcDbObjectId nod, groupDict, modelSpace, paperSpace;
  AcDbObjectId clayer, celtype, textstyle, byLayerLt, byBlockLt, continuousLt, layerZero;

  // While vertices (attributes) given to an entity before it had a database
  // join it, which happens when they are first asked for, in whatever command:
  // they are no appends of that command.
  int settlingSubEntities = 0;

  // Handles of the SEQEND marks that close the sub-entity lists of complex entities
  // (old-style polylines, block references with attributes), by the owner's handle.
  std::unordered_map<Adesk::UInt64, Adesk::UInt64> seqends;

  DbViewState view;

  std::vector<DbHeaderVar> header;
  std::vector<DbClassEntry> classEntries;
  mutable std::vector<AcDbDatabaseReactor*> reactors;
  // Where model space's entities reach in plan (acad/plan_index.h); made
  // when the drawing is read or first asked, and moved with the contents.
  std::shared_ptr<vantor::db::PlanDrawing> plan;
  vantor::db::UndoLog* undoLog = nullptr;
  std::wstring lastDxfError;
  std::vector<std::wstring> dxfInNotes;

  // Objects by the applications of their extended data (names in upper case), so that
  // selections filtered by application visit only those. Every path that changes extended
  // data of a resident object (setXData, binary filing in for undo, the DXF reader, joining
  // the database) files it here; erased objects stay, callers skip them.
  using StubSet = vantor::db::StubSet;
  std::unordered_map<std::wstring, StubSet, vantor::db::NoCaseHash, vantor::db::NoCaseEqual> xdataOwners;
  // The owner set of each interned spelling met so far (the sets never move), so that
  // filing an object needs no case-folded hashing of its application names.
  std::unordered_map<const std::wstring*, StubSet*> xdataOwnersBySpelling;
  StubSet& xdataOwnersFor(const vantor::db::XDataAppName& app);
  // Files s under the applications its object carries now, and out of those of before
  // that it no longer carries.
  void indexXData(AcDbStub* s, const std::vector<AcDbObject::Extras::XDataApp>& before);
  const StubSet* xdataOwnersOf(std::wstring_view app) const;

  ~Impl();
  // The stub of a handle, created empty when unknown (forward references).
  AcDbStub* stubFor(Adesk::UInt64 handle);
  Adesk::UInt64 newHandle() { return nextHandle++; }
  // Makes obj resident under a new handle (or the given one), open for write.
  AcDbObjectId addObject(AcDbObject* obj, AcDbObjectId owner, Adesk::UInt64 handle = 0);
  // The same in a stub of no object that the caller found or made.
  AcDbObjectId addObjectAt(AcDbObject* obj, AcDbObjectId owner, AcDbStub* s);
  AcDbObjectId idOf(Adesk::UInt64 handle) const;

  DbHeaderVar* headerVar(std::wstring_view name);
  const DbHeaderVar* headerVar(std::wstring_view name) const;
  void setHeaderVar(std::wstring_view name, std::vector<std::pair<int, std::wstring>> items);
  int headerInt(std::wstring_view name, int fallback) const;
  double headerReal(std::wstring_view name, double fallback) const;
  void setHeaderInt(std::wstring_view name, int code, int value);
  void setHeaderReal(std::wstring_view name, double value);
  void setHeaderText(std::wstring_view name, int code, const std::wstring& text);
  // Every change of the header or the current records goes through here first,
  // so that undo can take it back with the command that made it.
  void noteHeaderChange() {
    if (undoLog) undoLog->fileHeader(self);
  }
  DbHeaderState headerState() const { return {header, clayer, celtype, textstyle}; }
  void restoreHeaderState(DbHeaderState state);

  // Handles for the objects that waited for one, above every handle in use.
  void assignAwaitedHandles();
  // The minimal content every drawing has (tables, dictionaries); full defaults when asked.
  void buildSkeleton(bool defaults);
  void buildTables();
  // A record every drawing holds (the linetypes ByBlock, ByLayer and Continuous, the
  // layer 0, the text style Standard, the application ACAD), found by its name in any
  // case and made as built in when missing; null for a name that is no such record.
  AcDbObjectId builtinRecord(AcDbObjectId tableId, std::wstring_view name);
  // Creates the records and objects that are kept as filed (viewport, dimension
  // style, layouts) so that files written from a new drawing are complete.
  void buildFiledDefaults();
  void fire(const std::function<void(AcDbDatabaseReactor*)>& f) const {
    // A reactor may remove itself while notified: walk a copy, on the stack when it fits,
    // since every object made or opened for write fires.
    if (reactors.empty()) return;
    AcDbDatabaseReactor* few[8];
    if (reactors.size() <= std::size(few)) {
      const size_t n = reactors.size();
      std::copy(reactors.begin(), reactors.end(), few);
      for (size_t i = 0; i < n; ++i) f(few[i]);
      return;
    }
    auto copy = reactors;
    for (auto* r : copy) f(r);
  }
};

namespace vantor::db {
inline bool iequals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    // Equal characters need no case folding (most of a key, and far cheaper).
    if (a[i] != b[i] && std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}
inline bool NoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const { return iequals(a, b); }
inline std::wstring upperText(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = wchar_t(std::towupper(c));
  return out;
}
inline std::wstring text(const ACHAR* p) { return p ? std::wstring(p) : std::wstring(); }
// A copy on the C heap (freed by acutDelString / free).
ACHAR* heapCopy(const std::wstring& s);
// Opens an object that belongs to the platform's own bookkeeping without the open rules.
template <class T>
T* peek(AcDbObjectId id) {
  if (!id.isValid()) return nullptr;
  return T::cast(id.stub()->object);
}
// A test of objects' classes asked of many objects in a row (a walk over a
// drawing): objects of one class come in runs, so the answer for the last
// class asked is kept.
template <class Test>
class ClassMemo {
 public:
  explicit ClassMemo(Test test) : m_test(std::move(test)) {}
  bool operator()(const AcDbObject* obj) {
    const AcRxClass* cls = obj->isA();
    if (cls != m_class) {
      m_class = cls;
      m_value = m_test(cls);
    }
    return m_value;
  }

 private:
  Test m_test;
  const AcRxClass* m_class = nullptr;
  bool m_value = false;
};
// Whether the block is the paper space of a layout, the active one or another
// ("*Paper_Space", "*Paper_Space0", ...): its entities are filed with group 67.
bool isPaperSpaceBlock(AcDbObjectId block);
// Whether objects of the class stand for objects of a class not loaded.
bool isProxyClass(const AcRxClass* cls);
// Every database of the process, oldest first.
std::vector<AcDbDatabase*>& liveDatabases();
// Number formatting in the C locale, shortest round-trip form, as std::to_chars
// writes it, with a decimal point unless in exponent form ("1.0", "1e+20").
constexpr size_t kRealTextSize = 48;
// out holds kRealTextSize chars. Called millions of times by a save: bound
// within the library, not through its symbol table.
[[gnu::visibility("hidden")]] char* formatReal(char* out, double v);
std::string formatDouble(double v);
std::wstring formatDoubleW(double v);
bool parseDouble(std::string_view s, double& v);
bool parseInt(std::string_view s, long long& v);
bool parseDoubleW(std::wstring_view s, double& v);
bool parseIntW(std::wstring_view s, long long& v);
// Windows-1252 text of DXF files; characters outside it as \U+XXXX.
std::string toCp1252(std::wstring_view s);
std::wstring fromCp1252(std::string_view s);
// Windows-1252 code points 0x80-0x9F.
inline constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
inline wchar_t cp1252Char(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? wchar_t(kCp1252High[c - 0x80]) : wchar_t(c);
}
// A value of a file in quotes, as a message quotes it: a line of megabytes is
// cut to its first characters and its length given.
constexpr size_t kQuotedChars = 60;
std::wstring quoted(std::wstring_view value, size_t length);
inline std::wstring quoted(std::wstring_view value) { return quoted(value.substr(0, kQuotedChars), value.size()); }
// \U+XXXX escapes (a surrogate pair as one character) decoded.
std::wstring decodeUnicodeEscapes(std::wstring s);
}  // namespace vantor::db
