#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>

#include "../db/internal.h"
#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "../ent/sub_entities.h"
#include "dxf_io.h"
#include "text_codec.h"
#include "win/codepage.h"

using namespace vantor::db;

namespace vantor::dxf {
namespace {

// Group-code/value lines into a buffered file. A save writes millions of
// lines: they go straight into a fixed buffer, which goes to the file a chunk
// at a time. For a file on disk a thread of its own writes each chunk, so
// that the kernel's copying and the disk's writing overlap the formatting of
// the next.
class DxfWriter : public AcDbDxfFiler {
 public:
  DxfWriter(AcDbDatabase* db, std::FILE* file)
      : m_db(db),
        m_file(file),
        m_background(::fileno(file) >= 0),
        m_bufs{std::make_unique<char[]>(kChunk + kSlack), m_background ? std::make_unique<char[]>(kChunk + kSlack) : nullptr},
        m_pos(m_bufs[0].get()) {}
  ~DxfWriter() override { finish(); }

  Acad::ErrorStatus filerStatus() const override { return m_status; }
  void setFilerStatus(Acad::ErrorStatus es) override { m_status = es; }
  void resetFilerStatus() override { m_status = Acad::eOk; }
  AcDbDatabase* database() const override { return m_db; }

  Acad::ErrorStatus writeString(int c, const ACHAR* text) override {
    code(c);
    if (text) appendText(text);
    *m_pos++ = '\n';
    return done();
  }
  // A value kept as filed. Numbers and handles are read as they stand, without the
  // escapes of texts: one that is not plain characters could not be read back.
  Acad::ErrorStatus writeRawItem(int c, const std::wstring& value) override {
    switch (acdbGroupCodeToType(c)) {
      case AcDb::kDwgReal: case AcDb::kDwg3Real: case AcDb::kDwgInt8: case AcDb::kDwgInt16:
      case AcDb::kDwgInt32: case AcDb::kDwgInt64: case AcDb::kDwgBChunk: case AcDb::kDwgHandle:
      case AcDb::kDwgSoftPointerId: case AcDb::kDwgHardPointerId: case AcDb::kDwgSoftOwnershipId:
      case AcDb::kDwgHardOwnershipId: break;
      default:
        code(c);
        appendText(value);
        *m_pos++ = '\n';
        return done();
    }
    code(c);
    for (const ACHAR ch : value) {
      room(1);
      if ((ch < 0x20 && ch != L'\t') || ch >= 0x7F) {
        refuse(L"group " + std::to_wstring(c) + L" " + quoted(value) +
               L" is no value a reader takes back", true);
        break;
      }
      *m_pos++ = char(ch);
    }
    *m_pos++ = '\n';
    return done();
  }
  // An object's kind (group 0) as the reader takes it: byte for byte, without the
  // escapes of texts.
  void writeKind(const ACHAR* kind) {
    code(0);
    for (const ACHAR* p = kind; *p; ++p) {
      room(16);
      if (*p == L'\r' || *p == L'\n') {
        refuse(L"the kind " + quoted(kind) + L" holds a line end", false);
        break;
      }
      const std::string bytes = toCp1252(std::wstring_view(p, 1));
      std::memcpy(m_pos, bytes.data(), bytes.size());
      m_pos += bytes.size();
    }
    *m_pos++ = '\n';
    done();
  }
  // A header variable's value kept as text: a real that is no finite number
  // refuses the save as real() does, naming the variable.
  void writeHeaderItem(const std::wstring& variable, int c, const std::wstring& value) {
    const bool real = (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239);
    wchar_t* end = nullptr;
    const double v = real ? std::wcstod(value.c_str(), &end) : 0.0;
    if (real && end != value.c_str() && !std::isfinite(v) && m_nonFinite.empty()) {
      m_nonFinite = "the header variable " + vantor::win::WideToUtf8(variable);
      m_status = Acad::eInvalidInput;
    }
    writeRawItem(c, value);
  }
  Acad::ErrorStatus writeInt16(int c, Adesk::Int16 v) override { return integer(c, v); }
  Acad::ErrorStatus writeInt32(int c, Adesk::Int32 v) override { return integer(c, v); }
  Acad::ErrorStatus writeInt64(int c, Adesk::Int64 v) override { return integer(c, v); }
  Acad::ErrorStatus writeDouble(int c, double v, int = kDfltPrec) override {
    code(c);
    real(v);
    return done();
  }
  Acad::ErrorStatus writePoint2d(int c, const AcGePoint2d& p, int = kDfltPrec) override {
    code(c);
    real(p.x);
    code(c + 10);
    real(p.y);
    return done();
  }
  Acad::ErrorStatus writePoint3d(int c, const AcGePoint3d& p, int = kDfltPrec) override {
    code(c);
    real(p.x);
    code(c + 10);
    real(p.y);
    code(c + 20);
    real(p.z);
    return done();
  }
  Acad::ErrorStatus writeHandle(int c, const AcDbHandle& h) override {
    code(c);
    h.getIntoAsciiBuffer(m_pos, 20);
    m_pos += std::strlen(m_pos);
    if (c == 5) m_object = h;
    *m_pos++ = '\n';
    return done();
  }
  // References to objects that will not be filed (erased, or never in the drawing: a
  // link a file gave to an object it did not hold) are written as null.
  Acad::ErrorStatus writeObjectId(int c, const AcDbObjectId& id) override {
    return writeHandle(c, (id.isValid() && !id.isErased() && id.stub()->object) ? id.handle() : AcDbHandle());
  }

  // Hands what is formatted to the file.
  void flush() {
    const size_t size = size_t(m_pos - buffer());
    if (size && m_status == Acad::eOk) {
      if (m_background) {
        settle();
        if (m_status == Acad::eOk) m_pending = std::async(std::launch::async, writeChunk, m_file, buffer(), size);
        m_current ^= 1;
      } else {
        failed(writeChunk(m_file, buffer(), size));
      }
    }
    m_pos = buffer();
  }
  // Everything formatted is in the file, or the write failed.
  void finish() {
    flush();
    settle();
  }
  // Why the file took no more (an errno value; 0: no reason given).
  int ioError() const { return m_ioError; }

 private:
  static constexpr size_t kChunk = 1 << 20;
  // Room past the chunk for one item of numbers (a point is at most three
  // codes and three reals); text checks its own room.
  static constexpr size_t kSlack = 4096;

  // Writes a chunk; answers 0 or why it failed. The disk is asked to start on
  // it at once, so that the save's closing sync waits for the last chunks only.
  static int writeChunk(std::FILE* file, const char* data, size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, file) != size) return errno ? errno : EIO;
    const int fd = ::fileno(file);
    if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return 0;
  }
  void failed(int error) {
    if (error == 0) return;
    m_status = Acad::eFileAccessErr;
    if (!m_ioError) m_ioError = error;
  }
  // Waits for the chunk being written.
  void settle() {
    if (m_pending.valid()) failed(m_pending.get());
  }
  char* buffer() const { return m_bufs[m_current].get(); }
  Acad::ErrorStatus done() {
    if (size_t(m_pos - buffer()) >= kChunk) flush();
    return m_status;
  }
  void room(size_t bytes) {
    if (size_t(m_pos - buffer()) + bytes > kChunk + kSlack) flush();
  }
  // Codes right-aligned in three columns, as DXF writers do.
  void code(int c) {
    if (c >= 0 && c < 1000) {
      m_pos[0] = c >= 100 ? char('0' + c / 100) : ' ';
      m_pos[1] = c >= 10 ? char('0' + c / 10 % 10) : ' ';
      m_pos[2] = char('0' + c % 10);
      m_pos[3] = '\n';
      m_pos += 4;
      return;
    }
    m_pos = std::to_chars(m_pos, m_pos + 16, c).ptr;
    *m_pos++ = '\n';
  }
  template <class T>
  Acad::ErrorStatus integer(int c, T v) {
    code(c);
    m_pos = std::to_chars(m_pos, m_pos + 24, v).ptr;
    *m_pos++ = '\n';
    return done();
  }
  void real(double v) {
    // No reader takes NaN or infinity back: the save is refused, naming the object.
    if (!std::isfinite(v)) {
      if (m_nonFinite.empty()) {
        char handle[20] = "";
        if (m_object) m_object->getIntoAsciiBuffer(handle, sizeof handle);
        m_nonFinite = m_object ? std::string("object ") + handle : std::string("the header");
      }
      v = 0.0;
      m_status = Acad::eInvalidInput;
    }
    m_pos = formatReal(m_pos, v);
    *m_pos++ = '\n';
  }
  // Windows-1252; control characters as ^X, as DXF escapes them. A caret is written
  // "^ " only where a reader would take it with the next character for an escape:
  // other readers keep "x^2" as typed. A text of its own length keeps a NUL as ^@.
  void appendText(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      room(16);  // the longest a character takes: a surrogate pair, \U+XXXX\U+XXXX
      const ACHAR* p = text.data() + i;
      const ACHAR ch = *p;
      if (ch >= 0x20 && ch < 0x80 && ch != L'^') {
        *m_pos++ = char(ch);
      } else if (ch < 0x20) {
        *m_pos++ = '^';
        *m_pos++ = char(ch + 0x40);
      } else if (ch == L'^') {
        *m_pos++ = '^';
        const ACHAR n = i + 1 < text.size() ? p[1] : L'\0';  // a control character after it is written ^X
        if (n == L' ' || (n && n < 0x20) || (n < 0x80 && isCaretLetter(char(n)))) *m_pos++ = ' ';
      } else {
        const std::string bytes = toCp1252(std::wstring_view(p, 1));
        std::memcpy(m_pos, bytes.data(), bytes.size());
        m_pos += bytes.size();
      }
    }
  }

 public:
  // Where a number that is not finite was met (empty: none).
  const std::string& nonFinite() const { return m_nonFinite; }
  // Why the save was refused otherwise (empty: it was not).
  const std::wstring& refusal() const { return m_refusal; }
  // Refuses the save for something no reader would take back, naming the object
  // being written if asked; the first reason stays.
  void refuse(const std::wstring& why, bool inObject) {
    if (m_refusal.empty()) {
      char handle[20] = "";
      if (inObject && m_object) m_object->getIntoAsciiBuffer(handle, sizeof handle);
      m_refusal = (*handle ? L"object #" + vantor::win::Utf8ToWide(handle) + L": " : std::wstring()) + why;
    }
    m_status = Acad::eInvalidInput;
  }

 private:
  std::wstring m_refusal;
  std::optional<AcDbHandle> m_object;  // of the object being written
  std::string m_nonFinite;
  AcDbDatabase* m_db;
  std::FILE* m_file;
  bool m_background;
  std::unique_ptr<char[]> m_bufs[2];  // one formatted into, one being written
  int m_current = 0;
  char* m_pos;
  std::future<int> m_pending;
  int m_ioError = 0;
  Acad::ErrorStatus m_status = Acad::eOk;
};

const ACHAR* dxfNameOf(const AcDbObject* obj) {
  if (auto* p = AcDbProxyObject::cast(obj)) return p->originalDxfName();
  if (auto* p = AcDbProxyEntity::cast(obj)) return p->originalDxfName();
  const ACHAR* n = obj->isA()->dxfName();
  return n ? n : obj->isA()->name();
}

void writeXData(DxfWriter& w, const AcDbObject* obj) {
  const auto* extras = obj->extrasIfAny();
  if (!extras) return;
  for (const auto& app : extras->xdata) {
    w.writeString(1001, app.app.c_str());
    for (const auto& v : app.items) v.dxfOut(&w);
  }
}

void writeObject(DxfWriter& w, const AcDbObject* obj) {
  w.writeKind(dxfNameOf(obj));
  obj->dxfOutFields(&w);
  writeXData(w, obj);
}

// Live objects that pass the filter, in handle order (the file's order does not
// depend on the order objects were created or read in).
template <class F>
std::vector<const AcDbObject*> byHandle(AcDbDatabase& db, F&& keep) {
  std::vector<const AcDbObject*> out;
  for (const auto& s : db.impl().stubs)
    if (s.object && !s.object->isErased() && keep(s.object)) out.push_back(s.object);
  std::sort(out.begin(), out.end(), [](const AcDbObject* a, const AcDbObject* b) {
    return a->stub()->handle < b->stub()->handle;
  });
  return out;
}

bool filedAsObject(const AcRxClass* cls) {
  return !cls->isDerivedFrom(AcDbEntity::desc()) && !cls->isDerivedFrom(AcDbSymbolTable::desc()) &&
         !cls->isDerivedFrom(AcDbSymbolTableRecord::desc());
}

std::wstring recordName(AcDbObjectId id, const ACHAR* fallback) {
  auto* rec = peek<AcDbSymbolTableRecord>(id);
  return rec ? rec->nameText() : fallback;
}

// Model space's extents, so that readers can zoom to the drawing; an empty
// drawing gets the inverted box the host writes for one.
void writeExtents(DxfWriter& w, AcDbDatabase& db) {
  AcDbExtents extents;
  if (auto* space = peek<AcDbBlockTableRecord>(db.modelSpaceId()))
    for (AcDbObjectId id : space->entityIds()) {
      const auto* entity = id.isValid() && !id.isErased() ? AcDbEntity::cast(id.stub()->object) : nullptr;
      AcDbExtents own;
      if (entity && entity->getGeomExtents(own) == Acad::eOk && !own.isEmpty()) extents.addExt(own);
    }
  const AcGePoint3d low = extents.isEmpty() ? AcGePoint3d(1e20, 1e20, 1e20) : extents.minPoint();
  const AcGePoint3d high = extents.isEmpty() ? AcGePoint3d(-1e20, -1e20, -1e20) : extents.maxPoint();
  for (const auto& [name, p] : {std::pair{L"$EXTMIN", low}, std::pair{L"$EXTMAX", high}}) {
    w.writeString(9, name);
    w.writeDouble(10, p.x, 0);
    w.writeDouble(20, p.y, 0);
    w.writeDouble(30, p.z, 0);
  }
}

void writeHeader(DxfWriter& w, AcDbDatabase& db) {
  auto& impl = db.impl();
  w.writeString(0, L"SECTION");
  w.writeString(2, L"HEADER");
  w.writeString(9, L"$ACADVER");
  w.writeString(1, L"AC1015");
  w.writeString(9, L"$DWGCODEPAGE");
  w.writeString(3, L"ANSI_1252");
  w.writeString(9, L"$HANDSEED");
  w.writeHandle(5, AcDbHandle(impl.nextHandle));
  w.writeString(9, L"$CLAYER");
  w.writeString(8, recordName(db.clayer(), L"0").c_str());
  w.writeString(9, L"$CELTYPE");
  w.writeString(6, recordName(db.celtype(), L"ByLayer").c_str());
  w.writeString(9, L"$TEXTSTYLE");
  w.writeString(7, recordName(db.textstyle(), L"Standard").c_str());
  writeExtents(w, db);
  for (const auto& var : impl.header) {
    if (iequals(var.name, L"$ACADVER") || iequals(var.name, L"$DWGCODEPAGE") || iequals(var.name, L"$HANDSEED") ||
        iequals(var.name, L"$CLAYER") || iequals(var.name, L"$CELTYPE") || iequals(var.name, L"$TEXTSTYLE") ||
        iequals(var.name, L"$EXTMIN") || iequals(var.name, L"$EXTMAX"))
      continue;
    w.writeString(9, var.name.c_str());
    for (const auto& [code, value] : var.items) w.writeHeaderItem(var.name, code, value);
  }
  w.writeString(0, L"ENDSEC");
}

void writeClasses(DxfWriter& w, AcDbDatabase& db) {
  auto& impl = db.impl();
  // DXF names in use, in first-use order (by handle), each with its first
  // object. Objects of one class share the name: a class is looked at once.
  struct FirstUse {
    Adesk::UInt64 handle;
    const AcDbObject* object;
  };
  std::unordered_map<const AcRxClass*, FirstUse> byClass;
  std::vector<FirstUse> proxies;
  ClassMemo isProxy(isProxyClass);
  const AcRxClass* lastClass = nullptr;
  FirstUse* last = nullptr;
  for (const auto& s : impl.stubs) {
    const AcDbObject* obj = s.object;
    if (!obj || obj->isErased()) continue;
    const Adesk::UInt64 handle = obj->stub()->handle;
    if (isProxy(obj)) {
      proxies.push_back({handle, obj});
      continue;
    }
    if (obj->isA() != lastClass) {
      lastClass = obj->isA();
      last = &byClass.try_emplace(lastClass, FirstUse{handle, obj}).first->second;
    }
    if (handle < last->handle) *last = {handle, obj};
  }
  std::vector<FirstUse> firsts = std::move(proxies);
  for (const auto& [cls, first] : byClass)
    if (!AcDbSymbolTable::cast(first.object)) firsts.push_back(first);
  std::sort(firsts.begin(), firsts.end(), [](const FirstUse& a, const FirstUse& b) { return a.handle < b.handle; });
  std::vector<std::pair<std::wstring, const AcDbObject*>> used;
  for (const FirstUse& first : firsts) {
    std::wstring name = dxfNameOf(first.object);
    if (isFixedDxfName(name)) continue;
    bool seen = false;
    for (const auto& u : used)
      if (u.first == name) seen = true;
    if (!seen) used.emplace_back(std::move(name), first.object);
  }
  w.writeString(0, L"SECTION");
  w.writeString(2, L"CLASSES");
  for (const auto& [name, sample] : used) {
    DbClassEntry entry;
    bool kept = false;
    for (const auto& e : impl.classEntries)
      if (iequals(e.dxfName, name)) {
        entry = e;
        kept = true;
      }
    if (!kept) {
      if (AcDbProxyObject::cast(sample) || AcDbProxyEntity::cast(sample)) continue;
      AcRxClass* c = sample->isA();
      entry.dxfName = name;
      entry.cppName = c->name();
      const ACHAR* app = c->appName();
      entry.appName = (!app || std::wstring_view(app) == L"ObjectDBX") ? L"ObjectDBX Classes" : app;
      entry.proxyFlags = c->proxyFlags();
      entry.isEntity = c->isDerivedFrom(AcDbEntity::desc());
    }
    w.writeString(0, L"CLASS");
    w.writeString(1, entry.dxfName.c_str());
    w.writeString(2, entry.cppName.c_str());
    w.writeString(3, entry.appName.c_str());
    w.writeInt32(90, entry.proxyFlags);
    w.writeInt16(280, entry.wasProxy ? 1 : 0);
    w.writeInt16(281, entry.isEntity ? 1 : 0);
  }
  w.writeString(0, L"ENDSEC");
}

void writeTables(DxfWriter& w, AcDbDatabase& db) {
  w.writeString(0, L"SECTION");
  w.writeString(2, L"TABLES");
  for (AcDbObjectId tid : {db.viewportTableId(), db.linetypeTableId(), db.layerTableId(), db.textStyleTableId(),
                           db.viewTableId(), db.UCSTableId(), db.regAppTableId(), db.dimStyleTableId(),
                           db.blockTableId()}) {
    auto* table = peek<AcDbSymbolTable>(tid);
    if (!table) continue;
    w.writeString(0, L"TABLE");
    w.writeString(2, table->tableName());
    table->dxfOutFields(&w);
    writeXData(w, table);
    for (AcDbObjectId rid : table->recordIds())
      if (rid.isValid() && !rid.isErased()) writeObject(w, rid.stub()->object);
    w.writeString(0, L"ENDTAB");
  }
  w.writeString(0, L"ENDSEC");
}

// An entity, and for a complex one its vertices or attributes and the closing
// SEQEND; `mayBeComplex` says whether its class can own any.
void writeEntity(DxfWriter& w, AcDbDatabase& db, const AcDbObject* obj, bool mayBeComplex) {
  writeObject(w, obj);
  if (!mayBeComplex || !isComplex(obj)) return;
  for (AcDbObjectId sub : subEntities(obj)) writeObject(w, sub.stub()->object);
  const auto* ent = AcDbEntity::cast(obj);
  w.writeString(0, L"SEQEND");
  auto& seqend = db.impl().seqends[obj->stub()->handle];  // reserved before the header
  if (!seqend) seqend = db.impl().newHandle();
  w.writeHandle(5, AcDbHandle(seqend));
  w.writeObjectId(330, obj->objectId());
  w.writeString(100, L"AcDbEntity");
  if (obj->ownerId() != db.modelSpaceId() && isPaperSpaceBlock(obj->ownerId())) w.writeInt16(67, 1);
  w.writeString(8, recordName(ent->layerId(), L"0").c_str());
}

void writeEntities(DxfWriter& w, AcDbDatabase& db, const AcDbBlockTableRecord* block) {
  ClassMemo mayBeComplex(classTakesSubEntities);
  for (AcDbObjectId id : block->entityIds())
    if (id.isValid() && !id.isErased()) {
      const AcDbObject* obj = id.stub()->object;
      writeEntity(w, db, obj, mayBeComplex(obj));
    }
}

// Complex entities keep the handle of their SEQEND from file to file; new ones get
// one before the header names the next free handle, as do blocks without BLOCK handles.
// Vertices given to a polyline before it joined the drawing get their handles here
// too, so the header's next free handle is above all of them.
void reserveSeqendHandles(AcDbDatabase& db) {
  auto& impl = db.impl();
  std::vector<const AcDbObject*> complex;
  ClassMemo mayBeComplex(classTakesSubEntities);
  for (const auto& s : impl.stubs)
    if (s.object && !s.object->isErased() && mayBeComplex(s.object)) complex.push_back(s.object);
  for (const AcDbObject* obj : complex) {
    (void)subEntities(obj);
    const Adesk::UInt64 handle = obj->stub()->handle;
    if (isComplex(obj) && !impl.seqends.count(handle)) impl.seqends.emplace(handle, impl.newHandle());
  }
  // A block record without BLOCK and ENDBLK handles of its own gets them here.
  if (auto* bt = peek<AcDbBlockTable>(db.blockTableId()))
    for (AcDbObjectId id : bt->recordIds())
      if (auto* block = peek<AcDbBlockTableRecord>(id)) {
        if (!block->blockBeginHandle) block->blockBeginHandle = impl.newHandle();
        if (!block->blockEndHandle) block->blockEndHandle = impl.newHandle();
      }
}

void writeBlocks(DxfWriter& w, AcDbDatabase& db) {
  w.writeString(0, L"SECTION");
  w.writeString(2, L"BLOCKS");
  auto* bt = peek<AcDbBlockTable>(db.blockTableId());
  for (AcDbObjectId id : bt->recordIds()) {
    if (!id.isValid() || id.isErased()) continue;
    auto* block = static_cast<AcDbBlockTableRecord*>(id.stub()->object);
    // References name their block: a block without a name could not be found again.
    if (block->nameText().empty()) {
      char handle[20] = "";
      id.handle().getIntoAsciiBuffer(handle, sizeof handle);
      w.refuse(L"block record #" + vantor::win::Utf8ToWide(handle) + L" has no name", false);
    }
    const bool paper = isPaperSpaceBlock(id);
    w.writeString(0, L"BLOCK");
    w.writeHandle(5, AcDbHandle(block->blockBeginHandle));
    w.writeObjectId(330, id);
    w.writeString(100, L"AcDbEntity");
    if (paper) w.writeInt16(67, 1);
    w.writeString(8, L"0");
    w.writeString(100, L"AcDbBlockBegin");
    w.writeString(2, block->nameText().c_str());
    w.writeInt16(70, Adesk::Int16((block->isAnonymous() ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0)));
    w.writePoint3d(10, block->origin());
    w.writeString(3, block->nameText().c_str());
    w.writeString(1, L"");
    // The spaces of the model and the active layout are filed in ENTITIES; every
    // other layout keeps its entities in its block.
    if (id != db.modelSpaceId() && id != db.paperSpaceId()) writeEntities(w, db, block);
    w.writeString(0, L"ENDBLK");
    w.writeHandle(5, AcDbHandle(block->blockEndHandle));
    w.writeObjectId(330, id);
    w.writeString(100, L"AcDbEntity");
    if (paper) w.writeInt16(67, 1);
    w.writeString(8, L"0");
    w.writeString(100, L"AcDbBlockEnd");
  }
  w.writeString(0, L"ENDSEC");
}

}  // namespace

std::string writeObject(AcDbDatabase& db, const AcDbObject* obj) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);
  if (!file) return {};
  {
    DxfWriter w(&db, file);
    writeObject(w, obj);
  }
  std::fclose(file);
  std::string text(data ? data : "", size);
  std::free(data);
  return text;
}

Acad::ErrorStatus writeDatabase(AcDbDatabase& db, std::FILE* file, std::wstring& error) {
  reserveSeqendHandles(db);
  DxfWriter w(&db, file);
  writeHeader(w, db);
  writeClasses(w, db);
  writeTables(w, db);
  writeBlocks(w, db);
  w.writeString(0, L"SECTION");
  w.writeString(2, L"ENTITIES");
  for (AcDbObjectId space : {db.modelSpaceId(), db.paperSpaceId()})
    if (auto* block = peek<AcDbBlockTableRecord>(space)) writeEntities(w, db, block);
  w.writeString(0, L"ENDSEC");
  w.writeString(0, L"SECTION");
  w.writeString(2, L"OBJECTS");
  // The named-objects dictionary comes first: readers take it as the root.
  if (auto* nod = peek<AcDbDictionary>(db.namedObjectsDictionaryId())) writeObject(w, nod);
  for (const AcDbObject* obj : byHandle(db, ClassMemo(filedAsObject)))
    if (obj->objectId() != db.namedObjectsDictionaryId()) writeObject(w, obj);
  w.writeString(0, L"ENDSEC");
  w.writeString(0, L"EOF");
  w.finish();
  if (!w.refusal().empty())
    error = w.refusal();
  else if (!w.nonFinite().empty())
    error = vantor::win::Utf8ToWide(w.nonFinite()) + L" holds a number that is not finite (NaN or infinite)";
  else if (w.filerStatus() != Acad::eOk)
    error = w.ioError() ? vantor::win::Utf8ToWide(std::generic_category().message(w.ioError()))
                        : L"the file takes no more";
  return w.filerStatus();
}

}  // namespace vantor::dxf
