/*
 * Builds and runs an in-memory drawing database. Each object hangs on a stub that carries its
 * handle and owning database, and ids are thin wrappers over stubs, so an id can exist before its
 * object does. New objects go through addObject and addObjectAt, which bind stub, owner and
 * indexes, then tell the reactors and leave the object open for write. The constructors register
 * the database and, unless it is to start empty, build the tables, dictionaries and default
 * records through "ensure" helpers that reuse what exists. Header variables are kept as named text
 * items, with the current layer, linetype and text style held beside them.
 */
#include <algorithm>

#include "acad/dbdict.h"
#include "acad/dbsymtb.h"
#include "internal.h"

using namespace vantor::db;

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)

AcDbDatabase::Impl::~Impl() {
  for (auto& s : stubs) {
    delete s.object;
    s.object = nullptr;
  }
}

// Finds or creates the stub of a handle; 0 means no handle and gives null. A new stub has no
// object yet, which lets a reference to a handle be made before the object itself is added.
AcDbStub* AcDbDatabase::Impl::stubFor(Adesk::UInt64 handle) {
  if (handle == 0) return nullptr;
  AcDbStub*& slot = byHandle[handle];
  if (slot) return slot;
  // byHandle and the ids keep this stub's address, so the container of stubs must not move its
  // elements as it grows.
  stubs.push_back(AcDbStub{self, nullptr, handle});
  AcDbStub* s = &stubs.back();
  slot = s;
  // Keeps nextHandle above the handles that pass through here: with nextHandle at 32, asking for
  // handle 80 moves it to 81, while asking for 20 leaves it alone.
  if (handle >= nextHandle) nextHandle = handle + 1;
  return s;
}

// A given handle reuses the stub that earlier references may have made, so their ids now lead to
// this object. Without one, a new handle is drawn, unless handles are being deferred.
AcDbObjectId AcDbDatabase::Impl::addObject(AcDbObject* obj, AcDbObjectId owner, Adesk::UInt64 handle) {
  AcDbStub* s;
  if (handle || !deferHandles) {
    s = stubFor(handle ? handle : newHandle());
  } else {
    // A deferred object gets a stub with handle 0 that byHandle does not know; idOf can't find it
    // until assignAwaitedHandles has run.
    stubs.push_back(AcDbStub{self, nullptr, 0});
    s = &stubs.back();
    awaitingHandles.push_back(s);
  }
  return addObjectAt(obj, owner, s);
}

void AcDbDatabase::Impl::noteIfProxy(AcDbStub* s) {
  if (s->object && isProxyClass(s->object->isA())) proxies.push_back(s);
}

// Returns with the object open for write, so whoever adds an object must close it afterwards.
AcDbObjectId AcDbDatabase::Impl::addObjectAt(AcDbObject* obj, AcDbObjectId owner, AcDbStub* s) {
  s->object = obj;
  obj->setStubInternal(s);
  obj->setOwnerInternal(owner);
  noteIfProxy(s);
  // The empty "before" list makes all the applications on the object count as new, so xdata
  // attached before it joined the database gets indexed too.
  if (obj->extrasIfAny()) indexXData(s, {});
  obj->openInternal(AcDb::kForWrite, true);
  // Reactors are told last, when stub, owner and indexes are in place and the object can be used
  // from the callback.
  fire([&](AcDbDatabaseReactor* r) { r->objectAppended(self, obj); });
  return AcDbObjectId(s);
}

// Gives one shared text per exact spelling, so equal spellings can be told by address. "Acad" and
// "ACAD" remain two texts; xdataOwnersFor brings them together.
const std::wstring& vantor::db::XDataAppName::intern(std::wstring_view name) {
  // The transparent hash, with std::equal_to<>, lets find take the view directly, without building
  // a string for a name that is already there.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>{}(s); }
  };
  // Node-based, so the texts handed out never move; never destroyed, so objects that
  // outlive static teardown still hold valid names.
  static auto* names = new std::unordered_set<std::wstring, Hash, std::equal_to<>>;
  static std::mutex guard;
  std::lock_guard lock(guard);
  auto it = names->find(name);
  if (it == names->end()) it = names->emplace(name).first;
  return *it;
}

// Updates the application-to-objects index from the difference between the xdata before and now.
// With {A, B} before and {B, C} now, the stub leaves A's set, joins C's, and B's is not touched. A
// null stub means the object is in no database, so there is nothing to index.
void AcDbDatabase::Impl::indexXData(AcDbStub* s, const std::vector<AcDbObject::Extras::XDataApp>& before) {
  if (!s) return;
  static const std::vector<AcDbObject::Extras::XDataApp> none;
  // A stub without an object, or an object without extras, counts as carrying no xdata, so it is
  // taken out of the sets named in "before".
  const AcDbObject::Extras* extras = s->object ? s->object->extrasIfAny() : nullptr;
  const auto& now = extras ? extras->xdata : none;
  auto in = [](const std::vector<AcDbObject::Extras::XDataApp>& apps, std::wstring_view app) {
    for (const auto& a : apps)
      if (iequals(a.app, app)) return true;
    return false;
  };
  // Most changes rewrite the items of applications the object carries already.
  for (const auto& old : before)
    if (!in(now, old.app)) xdataOwnersFor(old.app).erase(s);
  for (const auto& app : now)
    if (!in(before, app.app)) xdataOwnersFor(app.app).insert(s);
}

// Finds the owner set in two steps: first by the address of the interned spelling, which needs no
// text comparison, then by name. Each spelling's slot caches a pointer into xdataOwners, so the
// sets there must stay put once created.
AcDbDatabase::Impl::StubSet& AcDbDatabase::Impl::xdataOwnersFor(const XDataAppName& app) {
  StubSet*& owners = xdataOwnersBySpelling[&app.str()];
  if (!owners) {
    // The name is looked up as spelled although the keys are stored in capitals, so this map's
    // lookup has to ignore case.
    auto it = xdataOwners.find(std::wstring_view(app));
    if (it == xdataOwners.end()) it = xdataOwners.try_emplace(upperText(app)).first;
    owners = &it->second;
  }
  return *owners;
}

// Null means no object was ever indexed under the application. An empty set is possible as well,
// since indexXData removes stubs but leaves the set.
const AcDbDatabase::Impl::StubSet* AcDbDatabase::Impl::xdataOwnersOf(std::wstring_view app) const {
  auto it = xdataOwners.find(app);
  return it == xdataOwners.end() ? nullptr : &it->second;
}

// Ends the deferral: the waiting objects get their handles in the order they were added, and later
// additions are numbered at once.
void AcDbDatabase::Impl::assignAwaitedHandles() {
  for (AcDbStub* s : awaitingHandles) {
    s->handle = newHandle();
    // These stubs did not go through stubFor, so they have to be entered in byHandle here.
    byHandle.insert(s->handle, s);
  }
  awaitingHandles.clear();
  deferHandles = false;
}

// Looks up without creating, unlike stubFor; an unknown handle gives a null id.
AcDbObjectId AcDbDatabase::Impl::idOf(Adesk::UInt64 handle) const {
  AcDbStub* const* s = byHandle.find(handle);
  return s ? AcDbObjectId(*s) : AcDbObjectId();
}

// The result points into header itself, so it must not be kept across restoreHeaderState, which
// replaces the list.
DbHeaderVar* AcDbDatabase::Impl::headerVar(std::wstring_view name) {
  for (auto& v : header)
    if (iequals(v.name, name)) return &v;
  return nullptr;
}
const DbHeaderVar* AcDbDatabase::Impl::headerVar(std::wstring_view name) const {
  // The cast is sound because the other overload only searches and changes nothing.
  return const_cast<Impl*>(this)->headerVar(name);
}
void AcDbDatabase::Impl::setHeaderVar(std::wstring_view name,
                                      std::vector<std::pair<int, std::wstring>> items) {
  // Called before the change, while header still holds the old values; the setters of the current
  // layer and text style keep the same order.
  noteHeaderChange();
  // The whole item list is replaced, not merged. An existing variable keeps the spelling of its
  // name.
  if (auto* v = headerVar(name)) v->items = std::move(items);
  else header.push_back({std::wstring(name), std::move(items)});
}
int AcDbDatabase::Impl::headerInt(std::wstring_view name, int fallback) const {
  const DbHeaderVar* v = headerVar(name);
  long long n;
  // Reads the first item only. A missing variable, an empty list and text that does not parse all
  // give the fallback, and n is used only after a successful parse.
  if (v && !v->items.empty() && parseIntW(v->items[0].second, n)) return int(n);
  return fallback;
}
double AcDbDatabase::Impl::headerReal(std::wstring_view name, double fallback) const {
  const DbHeaderVar* v = headerVar(name);
  double d;
  if (v && !v->items.empty() && parseDoubleW(v->items[0].second, d)) return d;
  return fallback;
}
// Puts back the variables together with the three current ids, which are not stored in header. It
// bypasses setHeaderVar, so restoring does not itself count as a header change.
void AcDbDatabase::Impl::restoreHeaderState(DbHeaderState state) {
  header = std::move(state.header);
  clayer = state.clayer;
  celtype = state.celtype;
  textstyle = state.textstyle;
}
void AcDbDatabase::Impl::setHeaderInt(std::wstring_view name, int code, int value) {
  setHeaderVar(name, {{code, std::to_wstring(value)}});
}
void AcDbDatabase::Impl::setHeaderReal(std::wstring_view name, double value) {
  setHeaderVar(name, {{40, formatDoubleW(value)}});
}
void AcDbDatabase::Impl::setHeaderText(std::wstring_view name, int code, const std::wstring& t) {
  setHeaderVar(name, {{code, t}});
}

namespace {
template <class Table>
AcDbObjectId ensureTable(AcDbDatabase::Impl& d, AcDbObjectId& slot) {
  // A filled slot is kept, which makes buildTables repeatable: only the tables still absent are
  // created.
  if (slot.isValid()) return slot;
  auto* t = new Table();
  slot = d.addObject(t, AcDbObjectId());
  // addObject left the table open for write.
  t->close();
  return slot;
}

// Returns the table's record of that name or creates it. An existing record is returned as it is,
// and setup does not run on it.
template <class Record>
AcDbObjectId ensureRecord(AcDbDatabase::Impl& d, AcDbObjectId tableId, const ACHAR* name,
                          const std::function<void(Record*)>& setup = {}) {
  auto* table = peek<AcDbSymbolTable>(tableId);
  AcDbObjectId found = table->findRecord(name);
  if (!found.isNull()) return found;
  auto* rec = new Record();
  rec->setName(name);
  // Runs before the record joins the database, so the objectAppended reactors see it with its
  // properties set.
  if (setup) setup(rec);
  AcDbObjectId id = d.addObject(rec, tableId);
  table->appendRecordInternal(id);
  rec->close();
  return id;
}

AcDbObjectId ensureDictEntry(AcDbDatabase::Impl& d, AcDbObjectId dictId, const ACHAR* key) {
  auto* dict = peek<AcDbDictionary>(dictId);
  AcDbObjectId found;
  if (dict->getAt(key, found) == Acad::eOk) return found;
  // setAt refuses a dictionary that is not open for write, so it is opened just for this
  // insertion.
  dict->openInternal(AcDb::kForWrite, false);
  auto* sub = new AcDbDictionary();
  // Adds the new dictionary to the database, stores its id in found and leaves it open, hence the
  // close that follows.
  dict->setAt(key, sub, found);
  sub->close();
  dict->close();
  (void)d;
  return found;
}
}  // namespace

// Objects take their handles in the order they are added, so reordering these lines changes the
// handles of the tables in a new drawing.
void AcDbDatabase::Impl::buildTables() {
  ensureTable<AcDbViewportTable>(*this, viewportTable);
  ensureTable<AcDbLinetypeTable>(*this, linetypeTable);
  ensureTable<AcDbLayerTable>(*this, layerTable);
  ensureTable<AcDbTextStyleTable>(*this, textStyleTable);
  ensureTable<AcDbViewTable>(*this, viewTable);
  ensureTable<AcDbUCSTable>(*this, ucsTable);
  ensureTable<AcDbRegAppTable>(*this, regAppTable);
  ensureTable<AcDbDimStyleTable>(*this, dimStyleTable);
  ensureTable<AcDbBlockTable>(*this, blockTable);
}

// Creates a standard record on demand, or returns the one present. Names are matched without
// regard to case but created in the standard spelling: asking for "bylayer" yields "ByLayer". Any
// other name or table gives a null id, so it can be called with names that may not be built in.
AcDbObjectId AcDbDatabase::Impl::builtinRecord(AcDbObjectId tableId, std::wstring_view name) {
  if (tableId.isNull()) return {};
  if (tableId == linetypeTable) {
    for (const ACHAR* kind : {L"ByBlock", L"ByLayer"})
      if (iequals(name, kind)) return ensureRecord<AcDbLinetypeTableRecord>(*this, linetypeTable, kind);
    if (iequals(name, L"Continuous"))
      return ensureRecord<AcDbLinetypeTableRecord>(*this, linetypeTable, L"Continuous",
                                                   [](AcDbLinetypeTableRecord* r) { r->setComments(L"Solid line"); });
  } else if (tableId == layerTable && name == L"0") {
    // The linetype must exist before the layer, whose setup needs its id.
    const AcDbObjectId cont = builtinRecord(linetypeTable, L"Continuous");
    return ensureRecord<AcDbLayerTableRecord>(*this, layerTable, L"0", [cont](AcDbLayerTableRecord* r) {
      AcCmColor c;
      c.setColorIndex(7);
      r->setColor(c);
      r->setLinetypeObjectId(cont);
    });
  } else if (tableId == textStyleTable && iequals(name, L"Standard")) {
    return ensureRecord<AcDbTextStyleTableRecord>(*this, textStyleTable, L"Standard");
  } else if (tableId == regAppTable && iequals(name, L"ACAD")) {
    return ensureRecord<AcDbRegAppTableRecord>(*this, regAppTable, L"ACAD");
  }
  return {};
}

// Fills in whatever the database lacks, keeping the tables, dictionaries and records it already
// has. With defaults false it stops after the tables, the root dictionary and the group
// dictionary.
void AcDbDatabase::Impl::buildSkeleton(bool defaults) {
  buildTables();
  if (!nod.isValid()) {
    auto* d = new AcDbDictionary();
    d->setTreatElementsAsHard(true);
    nod = addObject(d, AcDbObjectId());
    d->close();
  }
  groupDict = ensureDictEntry(*this, nod, L"ACAD_GROUP");
  if (!defaults) return;

  byBlockLt = builtinRecord(linetypeTable, L"ByBlock");
  byLayerLt = builtinRecord(linetypeTable, L"ByLayer");
  continuousLt = builtinRecord(linetypeTable, L"Continuous");
  layerZero = builtinRecord(layerTable, L"0");
  AcDbObjectId standard = builtinRecord(textStyleTable, L"Standard");
  builtinRecord(regAppTable, L"ACAD");
  // Draws handles for the block's begin and end markers. It runs as setup, so both are taken
  // before the record's own handle.
  auto block = [this](AcDbBlockTableRecord* r) {
    r->blockBeginHandle = newHandle();
    r->blockEndHandle = newHandle();
  };
  modelSpace = ensureRecord<AcDbBlockTableRecord>(*this, blockTable, ACDB_MODEL_SPACE, block);
  paperSpace = ensureRecord<AcDbBlockTableRecord>(*this, blockTable, ACDB_PAPER_SPACE, block);
  // A current layer, linetype or text style that is already valid is kept; the defaults only fill
  // gaps.
  if (!clayer.isValid()) clayer = layerZero;
  if (!celtype.isValid()) celtype = byLayerLt;
  if (!textstyle.isValid()) textstyle = standard;
  // 127 is also the fallback in sortEnts, so the value reads the same whether or not the variable
  // is present.
  if (!headerVar(L"$SORTENTS")) setHeaderInt(L"$SORTENTS", 280, 127);
  buildFiledDefaults();
}

std::vector<AcDbDatabase*>& vantor::db::liveDatabases() {
  // Allocated once and never freed, so a database destroyed during static teardown can still take
  // itself off the list.
  static auto* all = new std::vector<AcDbDatabase*>();
  return *all;
}

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_impl(std::make_unique<Impl>()) {
  // Must come before buildSkeleton, since each stub copies self as its database.
  m_impl->self = this;
  liveDatabases().push_back(this);
  m_impl->buildSkeleton(buildDefaultDrawing);
}

// Builds no tables: their ids are null and the table getters return eNullObjectId until something
// fills them.
AcDbDatabase::AcDbDatabase(EmptyTag) : m_impl(std::make_unique<Impl>()) {
  m_impl->self = this;
  liveDatabases().push_back(this);
}

AcDbDatabase::~AcDbDatabase() {
  std::erase(liveDatabases(), this);
  // Runs while m_impl is still whole, so reactors can read the database in goodbye; the objects
  // are deleted after this body, with m_impl.
  m_impl->fire([this](AcDbDatabaseReactor* r) { r->goodbye(this); });
  if (acdbHostApplicationServices()->workingDatabase() == this)
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

// Shared by the table and dictionary getters. The output is null unless the open succeeds; after
// success the caller has the object open in the given mode and must close it.
template <class T>
static Acad::ErrorStatus openTyped(T*& out, AcDbObjectId id, AcDb::OpenMode mode) {
  out = nullptr;
  if (!id.isValid()) return Acad::eNullObjectId;
  AcDbObject* obj = id.stub()->object;
  Acad::ErrorStatus es = obj->openInternal(mode, false);
  if (es == Acad::eOk) out = T::cast(obj);
  return es;
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTyped(t, m_impl->blockTable, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTyped(t, m_impl->layerTable, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return openTyped(t, m_impl->linetypeTable, m); }
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return openTyped(t, m_impl->textStyleTable, m); }
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return openTyped(t, m_impl->regAppTable, m); }
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) { return openTyped(d, m_impl->nod, m); }
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode m) { return openTyped(d, m_impl->groupDict, m); }

AcDbObjectId AcDbDatabase::blockTableId() const { return m_impl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_impl->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return m_impl->linetypeTable; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return m_impl->textStyleTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return m_impl->regAppTable; }
AcDbObjectId AcDbDatabase::viewportTableId() const { return m_impl->viewportTable; }
AcDbObjectId AcDbDatabase::viewTableId() const { return m_impl->viewTable; }
AcDbObjectId AcDbDatabase::UCSTableId() const { return m_impl->ucsTable; }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return m_impl->dimStyleTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_impl->nod; }
AcDbObjectId AcDbDatabase::groupDictionaryId() const { return m_impl->groupDict; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return m_impl->modelSpace; }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return m_impl->paperSpace; }
AcDbObjectId AcDbDatabase::clayer() const { return m_impl->clayer; }
AcDbObjectId AcDbDatabase::celtype() const { return m_impl->celtype; }
AcDbObjectId AcDbDatabase::textstyle() const { return m_impl->textstyle; }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return m_impl->byLayerLt; }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return m_impl->byBlockLt; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return m_impl->continuousLt; }
AcDbObjectId AcDbDatabase::layerZero() const { return m_impl->layerZero; }

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  // Takes only a layer record of this same database; an id from another drawing is refused and the
  // current layer stays.
  if (!peek<AcDbLayerTableRecord>(id) || id.database() != this) return Acad::eInvalidInput;
  m_impl->noteHeaderChange();
  m_impl->clayer = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  if (!peek<AcDbTextStyleTableRecord>(id) || id.database() != this) return Acad::eInvalidInput;
  m_impl->noteHeaderChange();
  m_impl->textstyle = id;
  return Acad::eOk;
}

Adesk::UInt8 AcDbDatabase::sortEnts() const { return Adesk::UInt8(m_impl->headerInt(L"$SORTENTS", 127)); }
Acad::ErrorStatus AcDbDatabase::setSortEnts(Adesk::UInt8 v) {
  m_impl->setHeaderInt(L"$SORTENTS", 280, v);
  return Acad::eOk;
}
// Defines getter and setter pairs for one integer and one real user variable; N is pasted into the
// method name and the variable name, so 1 gives useri1 and L"$USERI1". Integers are stored under
// group code 70, which holds 16 bits, hence the range check: 32767 is accepted, 32768 returns
// eInvalidInput.
#define USER_VARS(N)                                                                            \
  int AcDbDatabase::useri##N() const { return m_impl->headerInt(L"$USERI" #N, 0); }            \
  Acad::ErrorStatus AcDbDatabase::setUseri##N(int v) {                                          \
    if (v < -32768 || v > 32767) return Acad::eInvalidInput;                                    \
    m_impl->setHeaderInt(L"$USERI" #N, 70, v);                                                  \
    return Acad::eOk;                                                                           \
  }                                                                                             \
  double AcDbDatabase::userr##N() const { return m_impl->headerReal(L"$USERR" #N, 0.0); }      \
  Acad::ErrorStatus AcDbDatabase::setUserr##N(double v) {                                       \
    m_impl->setHeaderReal(L"$USERR" #N, v);                                                     \
    return Acad::eOk;                                                                           \
  }
USER_VARS(1) USER_VARS(2) USER_VARS(3) USER_VARS(4) USER_VARS(5)
#undef USER_VARS

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                                const AcDbHandle& h, Adesk::UInt32) {
  retId.setNull();
  if (h.isNull()) return Acad::eNullHandle;
  AcDbObjectId id = m_impl->idOf(h.value());
  if (id.isValid()) {
    retId = id;
    return Acad::eOk;
  }
  if (!createIfNotFound) return Acad::eUnknownHandle;
  // Reserves the handle with a stub that has no object. Adding an object under that handle later
  // fills the same stub, so this id then leads to it.
  retId = AcDbObjectId(m_impl->stubFor(h.value()));
  return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(m_impl->nextHandle); }
// Counts known handles, not live objects: stubs made only for a reference are included, objects
// still awaiting a handle are not.
Adesk::Int32 AcDbDatabase::approxNumObjects() const { return Adesk::Int32(m_impl->byHandle.size()); }

// Adds an object that has no stub yet, keeping the owner it already names. It stays open for
// write, for the caller to close.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* obj) {
  objId.setNull();
  if (!obj) return Acad::eNullObjectPointer;
  if (obj->stub()) return Acad::eAlreadyInDb;
  objId = m_impl->addObject(obj, obj->ownerId());
  return Acad::eOk;
}

const ACHAR* AcDbDatabase::lastDxfError() const { return m_impl->lastDxfError.c_str(); }
const std::vector<std::wstring>& AcDbDatabase::dxfInNotes() const { return m_impl->dxfInNotes; }

void AcDbDatabase::addReactor(AcDbDatabaseReactor* r) const {
  // A second registration is ignored, so a reactor is not called twice for one event. The list
  // holds plain pointers and does not own them.
  if (r && std::find(m_impl->reactors.begin(), m_impl->reactors.end(), r) == m_impl->reactors.end())
    m_impl->reactors.push_back(r);
}
void AcDbDatabase::removeReactor(AcDbDatabaseReactor* r) const {
  auto& v = m_impl->reactors;
  v.erase(std::remove(v.begin(), v.end(), r), v.end());
}

static AcDbHostApplicationServices g_defaultServices;
static AcDbHostApplicationServices* g_services = &g_defaultServices;
AcDbHostApplicationServices* acdbHostApplicationServices() { return g_services; }
AcDbHostApplicationServices* acdbSetHostApplicationServices(AcDbHostApplicationServices* s) {
  AcDbHostApplicationServices* old = g_services;
  // Null brings back the built-in services, so the pointer never becomes null. The previous one is
  // returned, letting a caller reinstate it.
  g_services = s ? s : &g_defaultServices;
  return old;
}

AcRxClass* AcDbObjectId::objectClass() const { return isValid() ? m_stub->object->isA() : nullptr; }
// False also for a null id and for a stub whose object has not arrived.
bool AcDbObjectId::isErased() const { return m_stub && m_stub->object && m_stub->object->isErased(); }
const AcDbObjectId AcDbObjectId::kNull;
