#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

#include "../db/internal.h"
#include "../db/plan_reading.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "../blocks/block_loops.h"
#include "../ent/filing.h"
#include "../ent/sub_entities.h"
#include "complex.h"
#include "entity_groups.h"
#include "dxf_io.h"
#include "text_codec.h"

using namespace vantor::db;

namespace vantor::dxf {
namespace {

// Lines of a file read in large chunks; a view stays valid until the next call.
// No writer files a group longer than this (long texts go in pieces of 250
// characters): a longer line is damage, refused before it is held whole, let
// alone widened and copied.
constexpr size_t kLongestLine = size_t{1} << 20;

class LineSource {
 public:
  explicit LineSource(std::FILE* f) : m_file(f), m_buf(1 << 20) {}
  // The next line; false at the end of the file, or at a line longer than
  // kLongestLine (tooLong() then gives its start).
  bool next(std::string_view& out) {
    if (!m_started) start();
    for (;;) {
      char* start = m_buf.data() + m_pos;
      if (auto* nl = static_cast<char*>(std::memchr(start, m_endOfLine, m_end - m_pos))) {
        size_t n = size_t(nl - start);
        if (n > kLongestLine + 2) return refuseLong(start);
        m_pos += n + 1;
        return take(start, n, out);
      }
      if (m_end - m_pos > kLongestLine + 2) return refuseLong(start);
      if (m_eof) {
        if (m_pos >= m_end) return false;
        size_t n = m_end - m_pos;
        m_pos = m_end;
        return take(start, n, out);
      }
      std::memmove(m_buf.data(), start, m_end - m_pos);
      m_end -= m_pos;
      m_pos = 0;
      if (m_end == m_buf.size()) m_buf.resize(m_buf.size() * 2);
      size_t got = std::fread(m_buf.data() + m_end, 1, m_buf.size() - m_end, m_file);
      if (got == 0) m_eof = true;
      m_end += got;
    }
  }
  unsigned line() const { return m_line; }
  // Whether the file began with a UTF-8 byte-order mark.
  bool utf8Mark() const { return m_utf8Mark; }
  // The start of a line longer than kLongestLine that next() stopped at;
  // empty when it stopped at the end.
  const std::string& tooLong() const { return m_tooLong; }

 private:
  bool refuseLong(const char* start) {
    m_tooLong.assign(start, 40);
    return false;
  }
  // Takes the first chunk: a UTF-8 byte-order mark before the first group is passed
  // over, and a file whose first line ends in a CR alone (old Mac writers) has its
  // lines ended so throughout.
  void start() {
    m_started = true;
    while (m_end < m_buf.size()) {
      const size_t got = std::fread(m_buf.data() + m_end, 1, m_buf.size() - m_end, m_file);
      if (got == 0) break;
      m_end += got;
    }
    if (m_end >= 3 && std::memcmp(m_buf.data(), "\xEF\xBB\xBF", 3) == 0) {
      m_pos = 3;
      m_utf8Mark = true;
    }
    const char* begin = m_buf.data() + m_pos;
    const char* end = m_buf.data() + m_end;
    const char* first = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    if (first + 1 < end && *first == '\r' && first[1] != '\r' && first[1] != '\n') m_endOfLine = '\r';
  }
  bool take(char* start, size_t n, std::string_view& out) {
    // A line ends in CR LF, or in CRs LF where a file's line ends were converted twice.
    while (n && start[n - 1] == '\r') --n;
    out = std::string_view(start, n);
    ++m_line;
    return true;
  }
  std::FILE* m_file;
  std::vector<char> m_buf;
  size_t m_pos = 0, m_end = 0;
  bool m_eof = false, m_started = false, m_utf8Mark = false;
  char m_endOfLine = '\n';
  unsigned m_line = 0;
  std::string m_tooLong;
};

struct Item {
  int code;
  unsigned line;
  unsigned offset, length;
};

// The kinds the reader treats apart, told once per record.
enum class Kind { kOther, kPolyline, kVertex, kSeqend, kAttrib, kMText, kStructure };

// One object's groups, copied out of the line buffer.
struct ObjectData {
  std::wstring type;
  Kind kind = Kind::kOther;
  unsigned line = 0;
  std::vector<Item> items;
  std::string arena;
  std::string_view value(const Item& it) const { return std::string_view(arena).substr(it.offset, it.length); }
  void clear() {
    items.clear();
    arena.clear();
  }
};

struct ReadError {
  std::wstring message;
};

std::wstring widen(std::string_view s) { return fromCp1252(s); }

// A value as filed, quoted: only its start is widened.
std::wstring quoted(std::string_view v) { return vantor::db::quoted(widen(v.substr(0, kQuotedChars)), v.size()); }
using vantor::db::quoted;

// Handles this high leave no room for the objects the drawing may get later.
constexpr Adesk::UInt64 kLastFileHandle = 0xFFFFFFFF00000000ULL;

// A handle as filed (hexadecimal, trailing blanks allowed); false when it is none
// or leaves no room for further handles.
bool parseHandle(std::string_view v, Adesk::UInt64& out) {
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  if (v.empty() || v.size() > 16) return false;
  Adesk::UInt64 h = 0;
  for (char c : v) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    h = (h << 4) | Adesk::UInt64(d);
  }
  if (h > kLastFileHandle) return false;
  out = h;
  return true;
}

std::wstring lineText(unsigned line) { return L"line " + std::to_wstring(line); }

// A dimension style's group 5 is the name of its arrow block (R12 and R13 file it so,
// with the handle in 105 where there is one), never a handle.
bool arrowIn5(const std::wstring& kind) { return kind == L"DIMSTYLE"; }

// Reads one object's items for its dxfInFields; the extended data are kept apart.
class ItemFiler : public AcDbDxfFiler {
 public:
  // text: room for the text values read, kept from object to object; own: the stub
  // of the object read, which its own handle names without a lookup.
  ItemFiler(AcDbDatabase* db, const TextCodec& codec, const ObjectData& data, std::wstring& text, size_t begin,
            size_t end, bool dropFaults = false, AcDbStub* own = nullptr)
      : m_db(db), m_codec(codec), m_data(data), m_pos(begin), m_begin(begin), m_end(end), m_dropFaults(dropFaults),
        m_arrowIn5(arrowIn5(data.type)), m_own(own), m_text(text) {
    // Files before R13 have no subclass markers: every class level reads all items.
    m_implied = true;
    for (size_t i = begin; i < end; ++i)
      if (data.items[i].code == 100) {
        m_implied = false;
        break;
      }
  }

  Acad::ErrorStatus filerStatus() const override { return m_status; }
  void setFilerStatus(Acad::ErrorStatus es) override { m_status = es; }
  void resetFilerStatus() override { m_status = Acad::eOk; }
  AcDbDatabase* database() const override { return m_db; }
  bool atEOF() override { return m_pos >= m_end; }
  bool atEndOfObject() override { return m_pos >= m_end; }
  std::wstring positionText() const override { return lineText(lastLine()); }

  Acad::ErrorStatus readResBuf(resbuf* rb) override {
    for (;;) {
      if (m_status != Acad::eOk) return m_status;
      if (m_pos >= m_end) return Acad::eEndOfObject;
      m_last = m_pos;
      const Item& it = m_data.items[m_pos++];
      if (const Fault fault = parse(it, rb); fault.expected) {
        if (!dropped(fault)) return bad(*fault.item, fault.expected);
        continue;
      }
      return m_status;
    }
  }

  Acad::ErrorStatus pushBackItem() override {
    m_pos = m_last;
    return Acad::eOk;
  }

  bool atSubclassData(const ACHAR* name) override {
    if (m_status != Acad::eOk) return false;
    if (m_implied) {
      m_pos = m_begin;
      return true;
    }
    if (m_pos < m_end && m_data.items[m_pos].code == 100 && m_codec.decodesTo(m_data.value(m_data.items[m_pos]), name)) {
      m_last = m_pos++;
      return true;
    }
    return false;
  }

  void noteDropped(const std::wstring& what) override {
    m_db->impl().dxfInNotes.push_back(lineText(lastLine()) + L": " + m_data.type + L" " + what);
  }

  Acad::ErrorStatus refuseData(const std::wstring& reason) override {
    m_error = lineText(lastLine()) + L": " + m_data.type + L" " + reason;
    return m_status = Acad::eInvalidDxfCode;
  }

  // Values kept as filed are checked as read ones are: no reader would take back
  // a number that is not one.
  Acad::ErrorStatus readRawItem(int& code, std::wstring& value) override {
    for (;;) {
      if (m_status != Acad::eOk) return m_status;
      if (m_pos >= m_end) return Acad::eEndOfObject;
      m_last = m_pos;
      const Item& it = m_data.items[m_pos++];
      resbuf rb;
      if (const Fault fault = parse(it, &rb, true); fault.expected) {
        if (!dropped(fault)) return bad(*fault.item, fault.expected);
        continue;
      }
      m_pos = m_last + 1;  // a point's further coordinates come as items of their own
      code = it.code;
      value = m_codec.decode(m_data.value(it));
      return Acad::eOk;
    }
  }

  Acad::ErrorStatus writeString(int, const ACHAR*) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeInt16(int, Adesk::Int16) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeInt32(int, Adesk::Int32) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeInt64(int, Adesk::Int64) override { return Acad::eNotApplicable; }
  Acad::ErrorStatus writeDouble(int, double, int) override { return Acad::eNotApplicable; }

  unsigned lastLine() const {
    if (m_data.items.empty()) return m_data.line;
    size_t i = m_last < m_data.items.size() ? m_last : m_data.items.size() - 1;
    return m_data.items[i].line;
  }
  const std::wstring& error() const { return m_error; }

  // The item read next.
  size_t position() const { return m_pos; }

  // The groups from the next one on were not read by the object's class.
  void noteUnread() {
    const Item& it = m_data.items[m_pos];
    m_db->impl().dxfInNotes.push_back(lineText(it.line) + L": " + m_data.type + L" group " + std::to_wstring(it.code) +
                                      L" " + quoted(m_data.value(it)) +
                                      L" and the groups after it not read (the entity keeps its defaults there)");
  }

 private:
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Why an item does not read as its group's kind: the item and what it needs.
  struct Fault {
    const Item* item = nullptr;
    const wchar_t* expected = nullptr;
  };

  // Reads the item into rb (with a point's further coordinates); a group code of no
  // known kind fails the filer. A raw read only checks the value: its text is kept,
  // and its handles and unknown codes are kept as filed.
  Fault parse(const Item& it, resbuf* rb, bool raw = false) {
    std::string_view v = m_data.value(it);
    rb->rbnext = nullptr;
    rb->restype = short(it.code);
    long long n = 0;
    switch (it.code == 5 && m_arrowIn5 ? AcDb::kDwgText : acdbGroupCodeToType(it.code)) {
      case AcDb::kDwgText:
        if (raw) break;
        m_codec.decodeInto(v, m_text);
        rb->resval.rstring = m_text.data();
        break;
      case AcDb::kDwgReal:
        if (!parseDouble(v, rb->resval.rreal)) return {&it, L"a finite real number"};
        break;
      case AcDb::kDwg3Real: {
        Fault fault;
        if (!parseDouble(v, rb->resval.rpoint[0])) fault = {&it, L"a finite coordinate"};
        rb->resval.rpoint[1] = rb->resval.rpoint[2] = 0.0;
        // The whole point is read, so that a point with a bad coordinate goes whole.
        for (int k = 1; k <= 2 && m_pos < m_end && m_data.items[m_pos].code == it.code + 10 * k; ++k) {
          const Item& c = m_data.items[m_pos++];
          if (!parseDouble(m_data.value(c), rb->resval.rpoint[k]) && !fault.item) fault = {&c, L"a finite coordinate"};
        }
        return fault;
      }
      case AcDb::kDwgInt16:
      case AcDb::kDwgInt8:
        if (!parseInt(v, n) || n < -32768 || n > 65535) return {&it, L"a 16-bit integer"};
        rb->resval.rint = short(n);
        break;
      case AcDb::kDwgInt32:
        if (!parseInt(v, n) || n < -2147483648LL || n > 4294967295LL) return {&it, L"a 32-bit integer"};
        rb->resval.rlong = Adesk::Int32(n);
        break;
      case AcDb::kDwgInt64:
        if (!parseInt(v, n)) return {&it, L"an integer"};
        rb->resval.mnInt64 = n;
        break;
      case AcDb::kDwgBChunk: {
        m_bytes.clear();
        if (v.size() % 2) return {&it, L"hexadecimal bytes"};
        for (size_t i = 0; i < v.size(); i += 2) {
          int hi = hexValue(v[i]), lo = hexValue(v[i + 1]);
          if (hi < 0 || lo < 0) return {&it, L"hexadecimal bytes"};
          m_bytes += char(hi * 16 + lo);
        }
        rb->resval.rbinary.clen = short(m_bytes.size());
        rb->resval.rbinary.buf = m_bytes.data();
        break;
      }
      case AcDb::kDwgHandle:
      case AcDb::kDwgSoftPointerId:
      case AcDb::kDwgHardPointerId:
      case AcDb::kDwgSoftOwnershipId:
      case AcDb::kDwgHardOwnershipId: {
        Adesk::UInt64 h = 0;
        if (!parseHandle(v, h) && !v.empty()) return {&it, L"a handle with room for further ones"};
        if (raw) break;
        AcDbStub* named = h && m_own && m_own->handle == h ? m_own : m_db->impl().stubFor(h);
        rb->resval.rlname[0] = reinterpret_cast<Adesk::Int64>(named);
        rb->resval.rlname[1] = 0;
        break;
      }
      default:
        if (raw) break;
        m_error = lineText(it.line) + L": unknown group code " + std::to_wstring(it.code);
        m_status = Acad::eInvalidDxfCode;
        break;
    }
    return {};
  }

  // Where faults are dropped, a value that does not read is left out with a note, as
  // header values are (the record's default stays); true when it was.
  bool dropped(const Fault& fault) {
    if (!m_dropFaults) return false;
    m_last = size_t(fault.item - m_data.items.data());
    noteDropped(L"group " + std::to_wstring(fault.item->code) + L" " + quoted(m_data.value(*fault.item)) +
                L" left out (needs " + fault.expected + L")");
    return true;
  }

  Acad::ErrorStatus bad(const Item& it, const wchar_t* expected) {
    m_error = lineText(it.line) + L": group " + std::to_wstring(it.code) + L" needs " + expected + L", found " + quoted(m_data.value(it));
    return m_status = Acad::eInvalidResBuf;
  }

  AcDbDatabase* m_db;
  const TextCodec& m_codec;
  const ObjectData& m_data;
  size_t m_pos, m_begin, m_end, m_last = 0;
  bool m_implied = false;
  bool m_dropFaults, m_arrowIn5;
  AcDbStub* m_own;
  std::wstring& m_text;
  Acad::ErrorStatus m_status = Acad::eOk;
  std::wstring m_error;
  std::string m_bytes;
};

int keepRefusedDepth = 0;

class Reader {
 public:
  Reader(AcDbDatabase& db, std::FILE* file) : m_db(db), m_impl(db.impl()), m_lines(file) {}

  unsigned line() const { return m_line; }

  void run() {
    m_impl.deferHandles = true;
    vantor::db::planReadingBegins(&m_db);
    for (;;) {
      if (!next()) {
        // Readers take a file whose last section is whole as complete.
        if (m_section.empty()) fail(L"the file ends without EOF (truncated?)");
        m_impl.dxfInNotes.push_back(lineText(m_line) + L": the file ends after section " + m_section +
                                    L" without its final EOF: read as complete");
        break;
      }
      expectZero();
      if (m_value == "EOF") break;
      if (m_value != "SECTION") fail(lineText(m_line) + L": SECTION expected, found " + quoted(m_value));
      if (!next() || m_code != 2) fail(lineText(m_lines.line()) + L": section name expected");
      std::string name(m_value);
      m_section = widen(name);
      if (name == "HEADER") {
        if (m_headerRead) fail(lineText(m_lines.line()) + L": section HEADER given twice");
        m_headerRead = true;
        readHeader();
        noteVersion();
      }
      else if (name == "CLASSES") readClasses();
      else if (name == "TABLES") readTables();
      else if (name == "BLOCKS") readBlocks();
      else if (name == "ENTITIES") readEntities();
      else if (name == "OBJECTS") readObjects();
      else skipSection();
    }
    finish();
    vantor::db::planReadingEnds(&m_db);
  }

 private:
  [[noreturn]] void fail(const std::wstring& message) { throw ReadError{message}; }

  // The next group, comments (999) skipped wherever they stand; false at the end of
  // the file.
  bool next() {
    if (m_pending) {
      m_pending = false;
      return true;
    }
    do {
      std::string_view codeLine;
      if (!m_lines.next(codeLine)) {
        refuseLongLine(L"a group code");
        return false;
      }
      m_line = m_lines.line();
      if (m_line == 1 && m_lines.utf8Mark()) m_codec.setUtf8Marked();
      long long code;
      if (!parseInt(codeLine, code) || code < -32768 || code > 32767) {
        if (m_line == 1) refuseOtherFormat(codeLine);
        fail(lineText(m_line) + L": group code expected, found " + quoted(codeLine));
      }
      m_code = int(code);
      if (!m_lines.next(m_value)) {
        refuseLongLine(L"the value of group " + std::to_wstring(m_code));
        fail(lineText(m_line) + L": the file ends after group code " + std::to_wstring(m_code) + L" (truncated?)");
      }
    } while (m_code == 999);
    // Writers escape control characters (^M): a bare CR is damage, and no writer could
    // file such a value again as one line. A NUL would cut the name of an object's kind,
    // and a line feed (left in a line of a file whose lines end in CR alone) split it;
    // kinds are written byte for byte.
    const auto refused = [&](char byte, const wchar_t* what) {
      if (m_value.find(byte) != std::string_view::npos)
        fail(lineText(m_lines.line()) + L": the value of group " + std::to_wstring(m_code) + L" holds " + what);
    };
    refused('\r', L"a carriage return");
    if (m_code == 0) refused('\0', L"a NUL character");
    if (m_code == 0) refused('\n', L"a line feed");
    return true;
  }
  // A line longer than any group of a drawing, where what was expected.
  void refuseLongLine(const std::wstring& what) {
    if (m_lines.tooLong().empty()) return;
    if (m_lines.line() == 0) refuseOtherFormat(m_lines.tooLong());
    fail(lineText(m_lines.line() + 1) + L": " + what + L" of more than " + std::to_wstring(kLongestLine) +
         L" bytes, longer than any drawing's, starting " + quoted(std::string_view(m_lines.tooLong())));
  }
  // A first line that is no group code: a binary DXF file or a DWG drawing are named
  // as such, since only ASCII DXF is read.
  void refuseOtherFormat(std::string_view first) {
    if (first.rfind("AutoCAD Binary DXF", 0) == 0)
      fail(L"line 1: the file is a binary DXF file, which is not read: save the drawing as ASCII DXF");
    if (first.size() >= 6 && first.substr(0, 4) == "AC10" && std::isdigit((unsigned char)first[4]) &&
        std::isdigit((unsigned char)first[5]))
      fail(L"line 1: the file is a DWG drawing (" + widen(first.substr(0, 6)) +
           L"), which is not read: save the drawing as ASCII DXF");
  }

  // A version newer than those known is read as the newest known, with a note.
  void noteVersion() {
    const std::string_view version = m_codec.version();
    if (version.size() == 6 && version.substr(0, 2) == "AC" && version > kNewestVersion)
      m_impl.dxfInNotes.push_back(L"HEADER $ACADVER " + quoted(version) + L" is newer than the versions known here: read as " +
                                  widen(kNewestVersion) + L" (R2018), the newest known");
  }
  static constexpr std::string_view kNewestVersion = "AC1032";

  void nextInSection() {
    if (!next()) fail(L"the file ends inside section " + m_section + L" (truncated?)");
  }
  void expectZero() {
    if (m_code != 0) fail(lineText(m_line) + L": group 0 expected, found group " + std::to_wstring(m_code));
  }
  bool atEndSec() const { return m_code == 0 && m_value == "ENDSEC"; }

  // After a group 0: reads the object's groups up to the next group 0.
  void collect() {
    m_obj.clear();
    // The kind byte for byte, without escapes: one that spelled a word of the file's
    // structure with them ("ENDSE\U+0043") would be written as that word.
    m_obj.type.resize(m_value.size());
    for (size_t i = 0; i < m_value.size(); ++i) m_obj.type[i] = cp1252Char(static_cast<unsigned char>(m_value[i]));
    m_obj.kind = kindOf(m_obj.type);
    m_obj.line = m_line;
    for (;;) {
      nextInSection();
      if (m_code == 0) return;
      m_obj.items.push_back(Item{m_code, m_line, unsigned(m_obj.arena.size()), unsigned(m_value.size())});
      m_obj.arena.append(m_value);
    }
  }

  // Without regard to case, as the class of an entity is found by its name: a "VeRTEX"
  // made a vertex must also join the polyline before it.
  static Kind kindOf(std::wstring_view type) {
    static constexpr std::pair<std::wstring_view, Kind> kKinds[] = {
        {L"VERTEX", Kind::kVertex},      {L"POLYLINE", Kind::kPolyline}, {L"SEQEND", Kind::kSeqend},
        {L"ATTRIB", Kind::kAttrib},      {L"MTEXT", Kind::kMText},       {L"SECTION", Kind::kStructure},
        {L"TABLE", Kind::kStructure},    {L"ENDTAB", Kind::kStructure},  {L"BLOCK", Kind::kStructure},
        {L"ENDBLK", Kind::kStructure},   {L"EOF", Kind::kStructure}};
    for (const auto& [name, kind] : kKinds)
      if (iequals(type, name)) return kind;
    return Kind::kOther;
  }

  void skipSection() {
    do nextInSection();
    while (!atEndSec());
  }

  void readHeader() {
    // The variables as read, each with the line of its name.
    std::vector<DbHeaderVar> read;
    std::vector<unsigned> headerLines;
    nextInSection();
    DbHeaderVar* var = nullptr;
    for (;;) {
      if (atEndSec()) {
        // Some writers (dxflib) close the section early and go on with its variables.
        const unsigned end = m_line;
        if (!next()) break;
        if (m_code != 9) {
          m_pending = true;
          break;
        }
        m_impl.dxfInNotes.push_back(lineText(end) +
                                    L": ENDSEC inside the HEADER passed over: the variables after it are read as the header's");
      }
      if (m_code == 9) {
        // Decoded as the writer encodes it, so that a name with a control character keeps it.
        std::wstring name = m_codec.decode(m_value);
        headerLines.push_back(m_line);
        read.push_back({name, {}});
        var = &read.back();
      } else if (m_code == 0) {
        fail(lineText(m_line) + L": unexpected " + quoted(m_value) + L" in HEADER");
      } else if (var) {
        // The version and the code page say how the texts after them read.
        if (var->items.empty() && iequals(var->name, L"$ACADVER")) m_codec.setVersion(m_value);
        if (var->items.empty() && iequals(var->name, L"$DWGCODEPAGE")) m_codec.setCodePage(m_value);
        if (var->items.empty() && iequals(var->name, L"$HANDSEED") && !parseHandle(m_value, m_handseed) &&
            !m_value.empty())
          fail(lineText(m_line) + L": $HANDSEED " + quoted(m_value) + L" is no handle with room for further ones");
        var->items.emplace_back(m_code, m_codec.decode(m_value));
      }
      nextInSection();
    }
    // Values the writer sets itself are taken out of the generic list, and values no
    // reader would take back (an unreadable number, a variable given twice) with a note.
    std::vector<DbHeaderVar> kept;
    std::unordered_set<std::wstring> seen;
    for (size_t i = 0; i < read.size(); ++i) {
      auto& v = read[i];
      std::wstring upper = v.name;
      for (auto& c : upper) c = towupper(c);
      if (const std::wstring fault = headerFault(v); !fault.empty() || !seen.insert(upper).second) {
        m_impl.dxfInNotes.push_back(lineText(headerLines[i]) + L": HEADER " + v.name + L" left out: " +
                                    (fault.empty() ? L"given twice" : fault));
        continue;
      }
      const std::wstring value = v.items.empty() ? L"" : v.items[0].second;
      if (iequals(v.name, L"$HANDSEED")) continue;
      else if (iequals(v.name, L"$CLAYER")) m_clayer = value;
      else if (iequals(v.name, L"$CELTYPE")) m_celtype = value;
      else if (iequals(v.name, L"$TEXTSTYLE")) m_textstyle = value;
      else if (!iequals(v.name, L"$ACADVER") && !iequals(v.name, L"$DWGCODEPAGE")) kept.push_back(std::move(v));
    }
    m_impl.header = std::move(kept);
  }

  // Why a header variable cannot be written back as read (empty when it can).
  static std::wstring headerFault(const DbHeaderVar& v) {
    if (v.name.size() < 2 || v.name[0] != L'$') return L"no variable name";
    if (v.items.empty()) return L"no value";
    // One value, or the coordinates of one point in their order (10, 20, 30).
    const int first = v.items[0].first;
    bool shaped = v.items.size() <= 3 && (v.items.size() == 1 ? !(first >= 20 && first <= 39)
                                                               : acdbGroupCodeToType(first) == AcDb::kDwg3Real);
    for (size_t k = 1; shaped && k < v.items.size(); ++k) shaped = v.items[k].first == first + 10 * int(k);
    if (!shaped) {
      std::wstring codes;
      for (const auto& item : v.items) codes += (codes.empty() ? L"" : L", ") + std::to_wstring(item.first);
      return L"groups " + codes + L" are neither one value nor a point's coordinates in order";
    }
    for (const auto& [code, value] : v.items) {
      double d = 0;
      long long n = 0;
      Adesk::UInt64 h = 0;
      bool ok = true;
      switch (acdbGroupCodeToType(code)) {
        case AcDb::kDwgText: ok = true; break;
        case AcDb::kDwgReal:
        case AcDb::kDwg3Real: ok = parseDoubleW(value, d); break;
        case AcDb::kDwgInt8:
        case AcDb::kDwgInt16: ok = parseIntW(value, n) && n >= -32768 && n <= 65535; break;
        case AcDb::kDwgInt32: ok = parseIntW(value, n) && n >= -2147483648LL && n <= 4294967295LL; break;
        case AcDb::kDwgInt64: ok = parseIntW(value, n); break;
        case AcDb::kDwgHandle:
        case AcDb::kDwgSoftPointerId:
        case AcDb::kDwgHardPointerId:
        case AcDb::kDwgSoftOwnershipId:
        case AcDb::kDwgHardOwnershipId: ok = value.empty() || parseHandle(narrowAscii(value), h); break;
        default: return L"group " + std::to_wstring(code) + L" is no group of a header value";
      }
      if (!ok) return L"group " + std::to_wstring(code) + L" " + quoted(value) + L" is not a value of its kind";
    }
    return {};
  }

  static std::string narrowAscii(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 0x80 ? char(c) : '?';
    return s;
  }

  void readClasses() {
    nextInSection();
    while (!atEndSec()) {
      expectZero();
      collect();
      DbClassEntry e;
      for (const Item& it : m_obj.items) {
        std::wstring v = m_codec.decode(m_obj.value(it));
        long long n = 0;
        switch (it.code) {
          case 1: e.dxfName = v; break;
          case 2: e.cppName = v; break;
          case 3: e.appName = v; break;
          case 90: parseIntW(v, n); e.proxyFlags = int(n); break;
          case 280: parseIntW(v, n); e.wasProxy = n != 0; break;
          case 281: parseIntW(v, n); e.isEntity = n != 0; break;
          default: break;
        }
      }
      if (!e.dxfName.empty()) m_impl.classEntries.push_back(e);
    }
  }

  // The handle the object gives itself; 0 when it gives none (files before R13 may
  // leave them out), so that it gets one once the file's own handles are known.
  // An empty handle (some writers leave the value out) is taken as none, with a note.
  Adesk::UInt64 handleOf(const ObjectData& d) {
    for (const Item& it : d.items)
      if ((it.code == 5 && !arrowIn5(d.type)) || it.code == 105) {
        Adesk::UInt64 h = 0;
        if (d.value(it).find_first_not_of(' ') == std::string_view::npos) {
          m_impl.dxfInNotes.push_back(lineText(it.line) + L": " + d.type + L" has an empty handle: given a fresh one");
          return 0;
        }
        if (!parseHandle(d.value(it), h) || h == 0)
          fail(lineText(it.line) + L": bad handle " + quoted(d.value(it)) + L" (zero, not hexadecimal or leaving no room for further handles)");
        return h;
      }
    return 0;
  }

  // A handle that the file gives to something other than an object (BLOCK, ENDBLK,
  // SEQEND); 0 where something before holds it already (the mark then gets a fresh
  // one), so that no two things of the drawing share one.
  Adesk::UInt64 claimMarkHandle(Adesk::UInt64 handle) {
    if (!handle) return 0;
    const AcDbObjectId used = m_impl.idOf(handle);
    if ((used.isValid() && used.stub()->object) || m_marks.contains(handle)) return freshForRepeated(handle);
    m_marks.insert(handle, true);
    if (handle >= m_impl.nextHandle) m_impl.nextHandle = handle + 1;
    return handle;
  }

  // A handle that something before holds already: the object read now gets a fresh
  // one, and links naming the handle keep naming the first holder.
  Adesk::UInt64 freshForRepeated(Adesk::UInt64 handle) {
    m_impl.dxfInNotes.push_back(lineText(m_obj.line) + L": " + m_obj.type + L" repeats handle " +
                                widen(AcDbHandleText(handle)) + L" of an object before it: given a fresh one");
    return 0;
  }

  // A pointer (group 330) as filed; an unreadable one is refused.
  AcDbObjectId pointer(const Item& it) {
    Adesk::UInt64 h = 0;
    if (!parseHandle(m_obj.value(it), h) && !m_obj.value(it).empty())
      fail(lineText(it.line) + L": bad handle " + quoted(m_obj.value(it)));
    return m_impl.idOf(h);
  }

  // Creates the object of the collected data and reads it; begin skips leading items.
  AcDbObject* load(AcRxClass* cls, bool entity, size_t begin = 0) {
    const Adesk::UInt64 handle = handleOf(m_obj);
    AcDbStub* stub = handle ? m_impl.stubFor(handle) : nullptr;
    if (stub && (stub->object || m_marks.contains(handle))) {
      freshForRepeated(handle);
      stub = nullptr;
    }
    AcDbObject* obj = make(cls, entity);
    if (stub) m_impl.addObjectAt(obj, AcDbObjectId(), stub);
    else m_impl.addObject(obj, AcDbObjectId());
    try {
      fileIn(obj, begin);
    } catch (const ReadError& e) {
      // Opened by the host, an object of an application's class whose data its
      // class refuses stays a proxy, as when the application loads after the
      // drawing opened; the platform's own classes refuse the drawing.
      const ACHAR* app = cls ? cls->appName() : nullptr;
      if (!KeepRefusedAsProxies::active() || !app || std::wstring_view(app) == L"ObjectDBX" || proxyOf(obj)) throw;
      obj = keepAsProxy(obj, entity, begin, e.message);
    }
    obj->closeQuietlyInternal();
    return obj;
  }

  static bool proxyOf(AcDbObject* obj) { return AcDbProxyObject::cast(obj) || AcDbProxyEntity::cast(obj); }

  AcDbObject* keepAsProxy(AcDbObject* refused, bool entity, size_t begin, const std::wstring& why) {
    AcDbStub* stub = refused->stub();
    AcDbObject* proxy = make(nullptr, entity);
    proxy->setStubInternal(stub);
    stub->object = proxy;
    m_impl.noteIfProxy(stub);
    delete refused;
    fileIn(proxy, begin);
    if (auto* p = AcDbProxyObject::cast(proxy)) p->refusalReported = true;
    if (auto* p = AcDbProxyEntity::cast(proxy)) p->refusalReported = true;
    m_impl.dxfInNotes.push_back(L"Object #" + widen(AcDbHandleText(stub->handle)) + L" of class " + m_obj.type +
                                L" stays a proxy: " + why);
    return proxy;
  }

 public:
  // The one object of a text the writer made of it, as an object of cls (null: a
  // proxy), filed in but not resident.
  AcDbObject* loadSingle(AcRxClass* cls, bool entity) {
    if (!next()) fail(L"no data");
    expectZero();
    collect();
    AcDbObject* obj = make(cls, entity);
    try {
      fileIn(obj, 0);
    } catch (...) {
      delete obj;
      throw;
    }
    return obj;
  }

 private:
  // An object of the class, else a proxy keeping the collected data.
  AcDbObject* make(AcRxClass* cls, bool entity) {
    AcDbObject* obj = nullptr;
    if (cls) {
      AcRxObject* made = cls->create();
      obj = AcDbObject::cast(made);
      // A known object among entities would be filed as both and saved twice.
      if (!obj || (entity && !AcDbEntity::cast(obj))) {
        delete made;
        if (obj) fail(lineText(m_obj.line) + L": " + m_obj.type + L" is no entity");
        obj = nullptr;
      }
    }
    if (!obj) {
      if (entity) {
        auto* p = new AcDbProxyEntity();
        p->setOriginalDxfName(m_obj.type.c_str());
        obj = p;
      } else {
        auto* p = new AcDbProxyObject();
        p->setOriginalDxfName(m_obj.type.c_str());
        obj = p;
      }
    }
    return obj;
  }

  void fileIn(AcDbObject* obj, size_t begin) {
    size_t dataEnd = m_obj.items.size();
    for (size_t i = begin; i < m_obj.items.size(); ++i)
      if (m_obj.items[i].code == 1001) {
        dataEnd = i;
        break;
      }
    const AcRxClass* cls = obj->isA();
    const bool entity = cls->isDerivedFrom(AcDbEntity::desc());
    const bool record = cls->isDerivedFrom(AcDbSymbolTableRecord::desc());
    if (entity) pairPoints(begin, dataEnd);
    if (record) dataEnd = markRecord(cls->name(), begin, dataEnd);
    const bool known = entity && !cls->isDerivedFrom(AcDbProxyEntity::desc());
    if (known) {
      // The platform's own kinds use no common group's code in their subclass data;
      // an application's kind may (a cogo point's description is its 6).
      const ACHAR* app = cls->appName();
      dataEnd = orderEntityGroups(begin, dataEnd, app && std::wstring_view(app) == L"ObjectDBX");
      dataEnd = dropEmbeddedObject(begin, dataEnd);
    }
    // Records of other writers' tables and objects kept as filed lose a bad value
    // rather than the drawing; objects of this platform's own format refuse it.
    const bool dropFaults = record || cls->isDerivedFrom(AcDbProxyObject::desc());
    ItemFiler filer(&m_db, m_codec, m_obj, m_valueText, begin, dataEnd, dropFaults, obj->stub());
    Acad::ErrorStatus es = obj->dxfInFields(&filer);
    if (es != Acad::eOk || filer.filerStatus() != Acad::eOk) {
      if (!filer.error().empty()) fail(filer.error());
      fail(lineText(filer.lastLine()) + L": " + m_obj.type + L" refused its data (" +
           acadErrorStatusText(es != Acad::eOk ? es : filer.filerStatus()) + L")");
    }
    // Groups its class did not come to (a subclass marker it does not know) would be
    // saved as defaults without a word.
    m_readEnd = dataEnd;
    if (known && !filer.atEndOfObject()) {
      filer.noteUnread();
      m_readEnd = filer.position();
    }
    readXData(obj, dataEnd);
  }

  // Puts each coordinate of the entity behind the X of its point; a coordinate whose
  // point cannot be known refuses the file rather than shifting the points.
  void pairPoints(size_t begin, size_t dataEnd) {
    if (pointGroupsInOrder(dataEnd - begin, [&](size_t i) { return m_obj.items[begin + i].code; })) return;
    size_t unpaired = 0;
    const std::vector<size_t> order =
        pointGroupOrder(dataEnd - begin, [&](size_t i) { return m_obj.items[begin + i].code; }, unpaired);
    if (unpaired < dataEnd - begin) {
      const Item& it = m_obj.items[begin + unpaired];
      int x = 0;
      pointAxis(it.code, x);
      fail(lineText(it.line) + L": " + m_obj.type + L" group " + std::to_wstring(it.code) +
           L" comes before the group " + std::to_wstring(x) + L" of its point: the point it belongs to cannot be known");
    }
    if (order.empty()) return;
    std::vector<Item> items(m_obj.items.begin() + std::ptrdiff_t(begin), m_obj.items.begin() + std::ptrdiff_t(dataEnd));
    for (size_t k = 0; k < order.size(); ++k) m_obj.items[begin + k] = items[order[k]];
  }

  // A table record that carries the marker of the common record data and no other
  // (some writers give only "AcDbSymbolTableRecord") has its own made behind that one,
  // so that its class reads its groups. The end of its data, grown by it.
  size_t markRecord(const ACHAR* marker, size_t begin, size_t dataEnd) {
    size_t common = dataEnd;
    for (size_t i = begin; i < dataEnd; ++i)
      if (m_obj.items[i].code == 100) {
        // A marker of its own, or a damaged one (filed under the right name with a note).
        if (m_obj.value(m_obj.items[i]) != "AcDbSymbolTableRecord") return dataEnd;
        common = i;
      }
    if (common == dataEnd) return dataEnd;
    const std::string made = vantor::db::toCp1252(marker);
    m_obj.items.insert(m_obj.items.begin() + std::ptrdiff_t(common) + 1,
                       Item{100, m_obj.items[common].line, unsigned(m_obj.arena.size()), unsigned(made.size())});
    m_obj.arena.append(made);
    return dataEnd + 1;
  }

  // Puts the entity's common groups where its class reads them; the end of its data,
  // which grows by a marker the file left out.
  size_t orderEntityGroups(size_t begin, size_t dataEnd, bool tail) {
    const std::vector<size_t> order = entityGroupOrder(
        dataEnd - begin, [&](size_t i) { return m_obj.items[begin + i].code; },
        [&](size_t i) { return m_obj.value(m_obj.items[begin + i]); }, tail, m_obj.kind == Kind::kMText);
    if (order.empty()) return dataEnd;
    std::vector<Item> items(m_obj.items.begin(), m_obj.items.begin() + std::ptrdiff_t(begin));
    for (size_t k = 0; k < order.size(); ++k) {
      if (order[k] != kMadeEntityMarker) {
        items.push_back(m_obj.items[begin + order[k]]);
        continue;
      }
      const unsigned line = k < order.size() - 1 && order[k + 1] != kMadeEntityMarker
                                ? m_obj.items[begin + order[k + 1]].line
                                : m_obj.line;
      constexpr std::string_view marker = "AcDbEntity";
      items.push_back(Item{100, line, unsigned(m_obj.arena.size()), unsigned(marker.size())});
      m_obj.arena.append(marker);
    }
    const size_t end = items.size();
    items.insert(items.end(), m_obj.items.begin() + std::ptrdiff_t(dataEnd), m_obj.items.end());
    m_obj.items = std::move(items);
    return end;
  }

  // An object embedded in an entity (the columns of a multi-line text) is left out
  // with a note: its groups would read as the entity's own.
  size_t dropEmbeddedObject(size_t begin, size_t dataEnd) {
    for (size_t i = begin; i < dataEnd; ++i)
      if (m_obj.items[i].code == 101) {
        m_impl.dxfInNotes.push_back(lineText(m_obj.items[i].line) + L": " + m_obj.type + L" " +
                                    quoted(m_obj.value(m_obj.items[i])) + L" left out (the entity keeps its own groups)");
        m_obj.items.erase(m_obj.items.begin() + std::ptrdiff_t(i), m_obj.items.begin() + std::ptrdiff_t(dataEnd));
        return i;
      }
    return dataEnd;
  }

  static std::string AcDbHandleText(Adesk::UInt64 h) {
    char buf[20];
    AcDbHandle(h).getIntoAsciiBuffer(buf, sizeof buf);
    return buf;
  }

  void readXData(AcDbObject* obj, size_t from) {
    if (from >= m_obj.items.size()) return;
    ItemFiler filer(&m_db, m_codec, m_obj, m_valueText, from, m_obj.items.size());
    auto& xdata = obj->extras().xdata;
    resbuf rb;
    while (filer.readResBuf(&rb) == Acad::eOk) {
      if (rb.restype == 1001) {
        xdata.push_back({rb.resval.rstring, {}});
        m_apps.push_back(rb.resval.rstring);
        continue;
      }
      AcDbTypedValue v;
      if (rb.restype < 1000 || AcDbTypedValue::fromResbuf(rb, v) != Acad::eOk)
        fail(filer.positionText() + L": group " + std::to_wstring(rb.restype) + L" in extended data");
      xdata.back().items.push_back(std::move(v));
    }
    m_impl.indexXData(obj->stub(), {});
    if (!filer.error().empty()) fail(filer.error());
  }

  AcDbObjectId* tableSlot(const std::string& name) {
    if (name == "VPORT") return &m_impl.viewportTable;
    if (name == "LTYPE") return &m_impl.linetypeTable;
    if (name == "LAYER") return &m_impl.layerTable;
    if (name == "STYLE") return &m_impl.textStyleTable;
    if (name == "VIEW") return &m_impl.viewTable;
    if (name == "UCS") return &m_impl.ucsTable;
    if (name == "APPID") return &m_impl.regAppTable;
    if (name == "DIMSTYLE") return &m_impl.dimStyleTable;
    if (name == "BLOCK_RECORD") return &m_impl.blockTable;
    return nullptr;
  }

  AcRxClass* tableClass(const std::string& name) {
    if (name == "VPORT") return AcDbViewportTable::desc();
    if (name == "LTYPE") return AcDbLinetypeTable::desc();
    if (name == "LAYER") return AcDbLayerTable::desc();
    if (name == "STYLE") return AcDbTextStyleTable::desc();
    if (name == "VIEW") return AcDbViewTable::desc();
    if (name == "UCS") return AcDbUCSTable::desc();
    if (name == "APPID") return AcDbRegAppTable::desc();
    if (name == "DIMSTYLE") return AcDbDimStyleTable::desc();
    return AcDbBlockTable::desc();
  }

  void readTables() {
    nextInSection();
    while (!atEndSec()) {
      expectZero();
      if (m_value != "TABLE") fail(lineText(m_line) + L": TABLE expected, found " + quoted(m_value));
      collect();
      if (m_obj.items.empty() || m_obj.items[0].code != 2) fail(lineText(m_obj.line) + L": table without a name");
      std::string name(m_obj.value(m_obj.items[0]));
      AcDbObjectId* slot = tableSlot(name);
      AcDbSymbolTable* table = nullptr;
      if (slot) {
        if (slot->isValid()) fail(lineText(m_obj.line) + L": table " + widen(name) + L" given twice");
        table = AcDbSymbolTable::cast(load(tableClass(name), false, 1));
        *slot = table->objectId();
      }
      // Records up to ENDTAB; those of tables this platform does not keep are skipped.
      while (!(m_code == 0 && m_value == "ENDTAB")) {
        expectZero();
        if (atEndSec()) fail(lineText(m_line) + L": ENDTAB missing");
        collect();
        if (!table) continue;
        AcRxClass* recordClass = table->recordClass();
        if (!iequals(m_obj.type, recordClass->dxfName()))
          fail(lineText(m_obj.line) + L": " + m_obj.type + L" in table " + widen(name));
        AcDbObject* rec = load(recordClass, false);
        if (joinedBlockRecord(table, rec)) continue;
        table->appendRecordInternal(rec->objectId());
        if (rec->ownerId().isNull()) rec->setOwnerInternal(table->objectId());
        // A block record whose name did not read (a damaged marker) takes its BLOCK's.
        if (auto* block = AcDbBlockTableRecord::cast(rec); block && block->nameText().empty())
          m_unnamedBlocks.emplace_back(rec->objectId(), m_obj.line);
        awaitLinetype(rec);
      }
      nextInSection();
    }
    resolveTableSlots();
  }

  // A block record of a name the table has already (libdxfrw's re-exports give two
  // *Model_Space) is read as that one: links to it and its BLOCK's entities go to the
  // first, so that the space keeps all of them. True when it was.
  bool joinedBlockRecord(AcDbSymbolTable* table, AcDbObject* rec) {
    auto* block = AcDbBlockTableRecord::cast(rec);
    if (!block || block->nameText().empty()) return false;
    const AcDbObjectId first = table->findRecord(block->nameText());
    if (first.isNull()) return false;
    AcDbStub* stub = rec->stub();
    m_impl.dxfInNotes.push_back(lineText(m_obj.line) + L": BLOCK_RECORD " + quoted(block->nameText()) +
                                L" given twice: #" + widen(AcDbHandleText(stub->handle)) + L" is read as #" +
                                widen(AcDbHandleText(first.handle().value())) + L", the first");
    stub->object = nullptr;
    delete rec;
    if (stub->handle) m_impl.byHandle[stub->handle] = first.stub();
    m_joinedBlocks.insert(first.stub());
    return true;
  }

  AcDbObjectId record(AcDbObjectId tableId, const std::wstring& name) {
    auto* t = peek<AcDbSymbolTable>(tableId);
    return t ? t->findRecord(name) : AcDbObjectId();
  }

  void resolveTableSlots() {
    m_impl.modelSpace = record(m_impl.blockTable, ACDB_MODEL_SPACE);
    m_impl.paperSpace = record(m_impl.blockTable, ACDB_PAPER_SPACE);
  }

  // Puts an entity into its owner block; entities owned by other entities (vertices
  // of complex entities kept as filed) go into current, where their entity went. An
  // owner link that names nothing read gives way to the block the entity stands in (in
  // ENTITIES the space its group 67 names), with a note. The block it went into.
  AcDbObjectId place(AcDbObject* obj, AcDbObjectId current) {
    AcDbObjectId owner = obj->ownerId();
    auto* block = peek<AcDbBlockTableRecord>(owner);
    if (!block) {
      block = peek<AcDbBlockTableRecord>(current);
      if (!block) fail(lineText(m_obj.line) + L": " + m_obj.type + L" outside any block");
      if (!owner.isNull() && !owner.stub()->object) {
        m_impl.dxfInNotes.push_back(lineText(m_obj.line) + L": " + m_obj.type + L" #" +
                                    widen(AcDbHandleText(obj->stub()->handle)) + L" links owner #" +
                                    widen(AcDbHandleText(owner.stub()->handle)) +
                                    L", which the file does not hold: placed in " + block->nameText());
        owner.setNull();
      }
      if (owner.isNull()) obj->setOwnerInternal(current);
    }
    block->appendEntityInternal(obj->objectId());
    return block->objectId();
  }

  // A block reference whose block is not known yet (a file without block records may
  // define it further down) waits for the end of the file.
  void awaitBlock(AcDbObject* obj) {
    auto* ref = AcDbBlockReference::cast(obj);
    if (!ref || ref->blockTableRecord().isValid()) return;
    // Only a name its class read: one behind groups it did not come to stays unread.
    for (size_t i = 0; i < m_readEnd && i < m_obj.items.size(); ++i)
      if (const Item& it = m_obj.items[i]; it.code == 2) {
        std::wstring name = m_codec.decode(m_obj.value(it));
        if (!name.empty()) m_awaitedBlocks.push_back({obj->objectId(), std::move(name), m_obj.line});
        return;
      }
  }

  // Block references get the blocks they name once every block is read; one whose
  // block the file does not define is kept without it, with a note.
  void resolveAwaitedBlocks() {
    for (const AwaitedBlock& awaited : m_awaitedBlocks) {
      auto* ref = peek<AcDbBlockReference>(awaited.reference);
      if (!ref) continue;
      const AcDbObjectId block = record(m_impl.blockTable, awaited.name);
      if (block.isNull()) {
        m_impl.dxfInNotes.push_back(lineText(awaited.line) + L": " + dxfNameOf(ref) + L" names block " +
                                    quoted(awaited.name) + L", which the file does not define: kept without it");
        continue;
      }
      ref->openInternal(AcDb::kForWrite, false);
      ref->setBlockTableRecord(block);
      ref->closeQuietlyInternal();
    }
    m_awaitedBlocks.clear();
  }

  // A layer whose linetype is not known yet (the file may give the linetypes after the
  // layers, or no record of the name) waits for the end of the file.
  void awaitLinetype(AcDbObject* obj) {
    auto* layer = AcDbLayerTableRecord::cast(obj);
    if (!layer || layer->linetypeObjectId().isValid()) return;
    for (const Item& it : m_obj.items)
      if (it.code == 6) {
        std::wstring name = m_codec.decode(m_obj.value(it));
        if (!name.empty()) m_awaitedLinetypes.emplace_back(obj->objectId(), std::move(name));
        return;
      }
  }

  // Layers get the linetypes they name once every record is read; one the file holds no
  // record of is made, as for the entities that name one, so that the layer keeps its
  // name as filed, the same on every save.
  void resolveAwaitedLinetypes() {
    m_impl.buildTables();
    for (const auto& [id, name] : m_awaitedLinetypes) {
      auto* layer = peek<AcDbLayerTableRecord>(id);
      const AcDbObjectId linetype = vantor::db::recordNamedInFile(&m_db, m_impl.linetypeTable, name);
      if (!layer || linetype.isNull()) continue;
      layer->openInternal(AcDb::kForWrite, false);
      layer->setLinetypeObjectId(linetype);
      layer->closeQuietlyInternal();
    }
    m_awaitedLinetypes.clear();
  }

  // Tables and the two spaces, made when the file has none before its blocks or
  // entities (files before R13 have no block records, ENTITIES-only files nothing).
  void ensureSpaces() {
    m_impl.buildTables();
    m_impl.modelSpace = blockRecord(ACDB_MODEL_SPACE);
    m_impl.paperSpace = blockRecord(ACDB_PAPER_SPACE);
  }

  // The block record of the name, made when the file has none for it.
  AcDbObjectId blockRecord(const std::wstring& name) {
    if (AcDbObjectId found = record(m_impl.blockTable, name); found.isValid()) return found;
    auto* table = peek<AcDbBlockTable>(m_impl.blockTable);
    auto* rec = new AcDbBlockTableRecord();
    if (rec->setName(name.c_str()) != Acad::eOk) {
      delete rec;
      fail(lineText(m_obj.line) + L": bad block name " + quoted(name));
    }
    const AcDbObjectId id = m_impl.addObject(rec, table->objectId());
    table->appendRecordInternal(id);
    rec->closeQuietlyInternal();
    return id;
  }

  // Gives a record that has no name of its own the name its BLOCK gives it.
  void nameBlock(AcDbObjectId id, const std::wstring& name) {
    auto* block = peek<AcDbBlockTableRecord>(id);
    if (!block->nameText().empty()) return;
    if (name.empty()) fail(lineText(m_obj.line) + L": BLOCK without a name for a block record without one");
    block->openInternal(AcDb::kForWrite, false);
    const Acad::ErrorStatus es = block->setName(name.c_str());
    block->closeQuietlyInternal();
    if (es == Acad::eDuplicateRecordName) fail(lineText(m_obj.line) + L": block " + quoted(name) + L" defined twice");
    if (es != Acad::eOk) fail(lineText(m_obj.line) + L": bad block name " + quoted(name));
  }

  // A block record still without a name: no BLOCK named it.
  void refuseUnnamedBlocks() {
    for (const auto& [id, line] : m_unnamedBlocks)
      if (auto* block = peek<AcDbBlockTableRecord>(id); block && block->nameText().empty())
        fail(lineText(line) + L": BLOCK_RECORD without a name, and no BLOCK gives it one");
  }

  void readBlocks() {
    // Spaces whose records have no name yet are found once their BLOCKs named them.
    if (m_unnamedBlocks.empty()) ensureSpaces();
    else m_impl.buildTables();
    nextInSection();
    AcDbObjectId current;
    while (!atEndSec()) {
      expectZero();
      collect();
      if (m_obj.type == L"BLOCK" || m_obj.type == L"ENDBLK") {
        const Adesk::UInt64 handle = claimMarkHandle(handleOf(m_obj));
        endComplex();
        if (m_obj.type == L"ENDBLK") {
          if (auto* b = peek<AcDbBlockTableRecord>(current)) b->blockEndHandle = handle;
          current.setNull();
          continue;
        }
        std::wstring name;
        AcDbObjectId owner;
        AcGePoint3d origin;
        long long flags = 0;
        for (const Item& it : m_obj.items) {
          std::string_view v = m_obj.value(it);
          if (it.code == 2) name = m_codec.decode(v);
          if (it.code == 330) owner = pointer(it);
          if (it.code == 70) parseInt(v, flags);
          if (it.code >= 10 && it.code <= 30 && it.code % 10 == 0 && !parseDouble(v, origin[unsigned(it.code / 10 - 1)]))
            fail(lineText(it.line) + L": group " + std::to_wstring(it.code) + L" needs a finite coordinate, found " + quoted(v));
        }
        // Files before R13 name the spaces $MODEL_SPACE and $PAPER_SPACE.
        if (iequals(name, L"$MODEL_SPACE")) name = ACDB_MODEL_SPACE;
        if (iequals(name, L"$PAPER_SPACE")) name = ACDB_PAPER_SPACE;
        current = peek<AcDbBlockTableRecord>(owner) ? owner : blockRecord(name);
        nameBlock(current, name);
        auto* block = peek<AcDbBlockTableRecord>(current);
        // A record read for one given twice has the BLOCK of each; the first stays.
        if (block->blockBeginHandle && block->blockBeginHandle != handle && !m_joinedBlocks.count(current.stub()))
          fail(lineText(m_obj.line) + L": block \"" + name + L"\" defined twice");
        if (!block->blockBeginHandle) block->blockBeginHandle = handle;
        block->setOriginInternal(origin);
        if (flags & 1) block->setAnonymousInternal();
        continue;
      }
      if (current.isNull()) fail(lineText(m_obj.line) + L": " + m_obj.type + L" outside BLOCK/ENDBLK");
      loadEntity(current);
    }
    endComplex();
    refuseUnnamedBlocks();
    ensureSpaces();
  }

  // The class of an entity's data; the old-style polylines and their vertices share
  // one DXF name between their 2D and 3D kinds.
  AcRxClass* entityClass() {
    const bool polyline = m_obj.kind == Kind::kPolyline, vertex = m_obj.kind == Kind::kVertex;
    if (!polyline && !vertex) return acrxFindClassByDxfName(m_obj.type.c_str());
    m_markerValues.clear();
    const SubclassMarkers markers{m_codec, m_markerValues};
    long long flags = 0;
    for (const Item& it : m_obj.items) {
      if (it.code == 100) m_markerValues.push_back(m_obj.value(it));
      if (it.code == 70) parseInt(m_obj.value(it), flags);
    }
    const AcDbObject* owner = m_complex.isValid() ? m_complex.stub()->object : nullptr;
    // The vertices of a polyline kept as filed stay as filed with it.
    if (vertex && AcDbProxyEntity::cast(owner)) return nullptr;
    return polyline ? polylineClass(markers, int(flags)) : vertexClass(markers, int(flags), owner);
  }

  AcDbObjectId ownerInFile() {
    for (const Item& it : m_obj.items)
      if (it.code == 330) return pointer(it);
    return {};
  }

  // The names that give the file its shape are no kinds of entity or object: written
  // back among them, a BLOCK would give its block a second definition inside itself and
  // an EOF would end the file for other readers. Such a record is left out with a note.
  bool leaveOutMarker(const wchar_t* among) {
    if (m_obj.kind != Kind::kStructure) return false;
    m_impl.dxfInNotes.push_back(lineText(m_obj.line) + L": " + m_obj.type + L" among the " + among + L" left out");
    return true;
  }

  // Loads one entity of a block or of the ENTITIES section. Vertices and attributes
  // join the complex entity before them; its SEQEND ends the list.
  void loadEntity(AcDbObjectId current) {
    if (leaveOutMarker(L"entities")) return;
    // The list belongs to the complex entity before it, whatever owner the file names
    // (some writers give the block).
    if (m_obj.kind == Kind::kSeqend) {
      const AcDbObjectId owner = m_complex.isValid() ? m_complex : ownerInFile();
      if (owner.isValid() && takesSubEntities(owner.stub()->object)) {
        const Adesk::UInt64 handle = claimMarkHandle(handleOf(m_obj));
        // An owner still without a handle gets its SEQEND handle when it is written.
        if (handle && owner.stub()->handle) m_impl.seqends[owner.stub()->handle] = handle;
        m_complex.setNull();
        return;
      }
    }
    AcDbObject* obj = load(entityClass(), true);
    awaitBlock(obj);
    if (m_obj.kind == Kind::kVertex || m_obj.kind == Kind::kAttrib) {
      const AcDbObjectId owner = m_complex.isValid() ? m_complex : obj->ownerId();
      if (owner.isValid() && owner.stub()->object) {
        switch (adoptSubEntity(owner.stub()->object, obj)) {
          case Adoption::kTaken:
            obj->setOwnerInternal(owner);
            return;
          case Adoption::kMismatch:
            fail(lineText(m_obj.line) + L": " + m_obj.type + L" does not belong to the " +
                 owner.stub()->object->isA()->name() + L" before it");
          case Adoption::kNotComplex:
            break;
        }
      }
    }
    // The vertices and end of a complex entity kept as filed belong to it, whatever
    // owner the file names, and follow it in the block that holds it (which may be
    // another than the one read, when the file names one); its SEQEND ends the list.
    if (m_complex.isValid() && (m_obj.kind == Kind::kVertex || m_obj.kind == Kind::kSeqend)) {
      obj->setOwnerInternal(m_complex);
      place(obj, m_complexBlock);
      if (m_obj.kind == Kind::kSeqend) m_complex.setNull();
      return;
    }
    m_complexBlock = place(obj, current);
    // The entities of model space before this one are whole: their reaches are
    // found while they are at hand.
    if (m_complexBlock == m_impl.modelSpace)
      if (const auto* space = peek<AcDbBlockTableRecord>(m_complexBlock); space && space->entityIds().size() > 1)
        vantor::db::planEntityRead(&m_db, m_complexBlock, space->entityIds().size() - 2);
    // A polyline's vertices always follow; a reference's attributes when it says so (66).
    bool follows = AcDb2dPolyline::cast(obj) || AcDb3dPolyline::cast(obj);
    for (const Item& it : m_obj.items)
      if (it.code == 66 && m_obj.value(it).find('1') != std::string_view::npos) follows = true;
    m_complex = follows ? obj->objectId() : AcDbObjectId();
  }

  void endComplex() { m_complex.setNull(); }

  void readEntities() {
    ensureSpaces();
    nextInSection();
    while (!atEndSec()) {
      expectZero();
      collect();
      bool paper = false;
      for (const Item& it : m_obj.items)
        if (it.code == 67 && m_obj.value(it).find('1') != std::string_view::npos) paper = true;
      loadEntity(paper ? m_impl.paperSpace : m_impl.modelSpace);
    }
    endComplex();
    if (const auto* space = peek<AcDbBlockTableRecord>(m_impl.modelSpace); space && !space->entityIds().empty())
      vantor::db::planEntityRead(&m_db, m_impl.modelSpace, space->entityIds().size() - 1);
  }

  void readObjects() {
    nextInSection();
    bool first = true;
    while (!atEndSec()) {
      expectZero();
      collect();
      if (leaveOutMarker(L"objects")) continue;
      AcDbObject* obj = load(acrxFindClassByDxfName(m_obj.type.c_str()), false);
      if (first && AcDbDictionary::cast(obj)) m_impl.nod = obj->objectId();
      first = false;
    }
  }

  void finish() {
    refuseUnnamedBlocks();
    ensureSpaces();
    // Made objects get handles above every handle of the file and its $HANDSEED.
    if (m_handseed > m_impl.nextHandle) m_impl.nextHandle = m_handseed;
    m_impl.assignAwaitedHandles();
    if (auto* blocks = peek<AcDbBlockTable>(m_impl.blockTable))
      for (AcDbObjectId id : blocks->recordIds())
        if (auto* b = peek<AcDbBlockTableRecord>(id)) {
          if (!b->blockBeginHandle) b->blockBeginHandle = m_impl.newHandle();
          if (!b->blockEndHandle) b->blockEndHandle = m_impl.newHandle();
        }
    if (auto* nod = peek<AcDbDictionary>(m_impl.nod)) {
      AcDbObjectId g;
      if (nod->getAt(L"ACAD_GROUP", g) == Acad::eOk) m_impl.groupDict = g;
    }
    mendLinks();
    dropDanglingLinks();
    ownOwnerless();
    resolveAwaitedLinetypes();
    m_impl.layerZero = record(m_impl.layerTable, L"0");
    m_impl.byLayerLt = record(m_impl.linetypeTable, L"ByLayer");
    m_impl.byBlockLt = record(m_impl.linetypeTable, L"ByBlock");
    m_impl.continuousLt = record(m_impl.linetypeTable, L"Continuous");
    m_impl.clayer = record(m_impl.layerTable, m_clayer);
    m_impl.celtype = record(m_impl.linetypeTable, m_celtype);
    m_impl.textstyle = record(m_impl.textStyleTable, m_textstyle);
    m_impl.buildSkeleton(true);
    resolveAwaitedBlocks();
    // Nothing could draw, explode or copy such blocks to an end.
    if (const std::wstring loop = vantor::blocks::blockReferenceLoop(m_db); !loop.empty())
      fail(L"the block references loop: " + loop);
    // Applications named by extended data but not registered in the file.
    if (auto* apps = peek<AcDbRegAppTable>(m_impl.regAppTable))
      for (const auto& app : m_apps)
        if (apps->findRecord(app).isNull()) {
          auto* rec = new AcDbRegAppTableRecord();
          if (rec->setName(app.c_str()) != Acad::eOk) {
            delete rec;
            continue;
          }
          apps->appendRecordInternal(m_impl.addObject(rec, apps->objectId()));
          rec->closeQuietlyInternal();
        }
    // An entity that leaves out its layer, linetype or text style has the DXF
    // default of the group, whatever the drawing's current settings are.
    const AcDbObjectId current[] = {m_impl.clayer, m_impl.celtype, m_impl.textstyle};
    m_impl.clayer = m_impl.layerZero;
    m_impl.celtype = m_impl.byLayerLt;
    m_impl.textstyle = record(m_impl.textStyleTable, L"Standard");
    for (auto& s : m_impl.stubs)
      if (auto* ent = AcDbEntity::cast(s.object)) ent->completeDefaults(&m_db);
    m_impl.clayer = current[0];
    m_impl.celtype = current[1];
    m_impl.textstyle = current[2];
  }

  // Objects that their writer filed without an owner (330) go to the object whose
  // extension dictionary they are or the dictionary that lists them, of whatever kind
  // (a plot style dictionary with its default is kept as filed), a dictionary no other
  // lists to the root one, as readers take them; others keep none, and the writer then
  // files no owner for them.
  void ownOwnerless() {
    std::unordered_map<const AcDbStub*, AcDbObjectId> listedBy;
    for (auto& s : m_impl.stubs) {
      if (!s.object) continue;
      if (const AcDbObjectId xdict = s.object->extensionDictionary(); xdict.isValid())
        listedBy.try_emplace(xdict.stub(), s.object->objectId());
      if (auto* dict = AcDbDictionary::cast(s.object))
        for (const auto& entry : dict->entriesInternal())
          if (entry.second.isValid()) listedBy.try_emplace(entry.second.stub(), dict->objectId());
      if (auto* dict = AcDbProxyObject::cast(s.object))
        for (AcDbObjectId entry : keptDictionaryEntries(*dict)) listedBy.try_emplace(entry.stub(), dict->objectId());
    }
    for (auto& s : m_impl.stubs) {
      AcDbObject* obj = s.object;
      if (!obj || !obj->ownerId().isNull() || AcDbEntity::cast(obj) || AcDbSymbolTable::cast(obj) ||
          obj->objectId() == m_impl.nod)
        continue;
      if (auto it = listedBy.find(&s); it != listedBy.end()) obj->setOwnerInternal(it->second);
      else if (isDictionary(obj) && m_impl.nod.isValid()) obj->setOwnerInternal(m_impl.nod);
    }
  }

  static bool isDictionary(const AcDbObject* obj) {
    if (AcDbDictionary::cast(obj)) return true;
    const auto* kept = AcDbProxyObject::cast(obj);
    return kept && std::any_of(kept->rawItems.begin(), kept->rawItems.end(), [](const auto& item) {
             return item.first == 100 && item.second == L"AcDbDictionary";
           });
  }

  // The objects a dictionary kept as filed lists: the links of its AcDbDictionary data.
  std::vector<AcDbObjectId> keptDictionaryEntries(const AcDbProxyObject& dict) const {
    std::vector<AcDbObjectId> entries;
    bool own = false;
    for (const auto& [code, value] : dict.rawItems) {
      if (code == 100) own = value == L"AcDbDictionary";
      Adesk::UInt64 h = 0;
      if (own && (code == 350 || code == 360) && parseHandle(toCp1252(value), h))
        if (const AcDbObjectId id = m_impl.idOf(h); id.isValid()) entries.push_back(id);
    }
    return entries;
  }

  // Whether a handle as filed names an object of the drawing (a null one names none
  // and links nothing).
  bool names(std::string_view filed) const {
    Adesk::UInt64 h = 0;
    if (!parseHandle(filed, h)) return false;
    const AcDbObjectId id = m_impl.idOf(h);
    return h == 0 || (id.isValid() && id.stub()->object);
  }
  bool names(const std::wstring& filed) const { return names(std::string_view(toCp1252(filed))); }

  // Links of objects kept as filed to objects the file does not hold are not saved as
  // they stand (readers refuse such a file): a layout's link to its block record goes to
  // the space it stands for, or the layout is left out when there is none; any other
  // link is written as null. A note says so of each.
  void mendLinks() {
    std::vector<AcDbProxyObject*> layouts;
    std::unordered_set<const AcDbStub*> linked;  // block records that a layout links
    for (auto& s : m_impl.stubs) {
      auto* layout = AcDbProxyObject::cast(s.object);
      if (!layout || !iequals(layout->originalDxfName(), L"LAYOUT")) continue;
      if (auto* link = layoutLink(layout); link && names(link->second)) {
        Adesk::UInt64 h = 0;
        parseHandle(toCp1252(link->second), h);
        linked.insert(m_impl.idOf(h).stub());
      } else if (link) {
        layouts.push_back(layout);
      }
    }
    for (AcDbProxyObject* layout : layouts) {
      auto* link = layoutLink(layout);
      const std::wstring name = layoutName(layout), was = link->second;
      const std::wstring what = L"LAYOUT #" + widen(AcDbHandleText(layout->stub()->handle)) + L" " + quoted(name) +
                                L" links block record #" + was + L", which the file does not hold: ";
      const AcDbObjectId space = spaceFor(name, linked);
      if (space.isNull()) {
        m_impl.dxfInNotes.push_back(what + L"left out, since no space is left for it");
        dropLayout(layout);
        continue;
      }
      link->second = widen(AcDbHandleText(space.handle().value()));
      linked.insert(space.stub());
      if (auto* block = peek<AcDbBlockTableRecord>(space); block && block->layoutId.isNull())
        block->layoutId = layout->objectId();
      m_impl.dxfInNotes.push_back(what + L"linked to " + peek<AcDbBlockTableRecord>(space)->nameText());
    }
    for (auto& s : m_impl.stubs) {
      std::vector<std::pair<int, std::wstring>>* items = keptItemsOf(s.object);
      if (!items) continue;
      for (auto& [code, value] : *items) {
        if (code == 5 || code == 105 || !isLink(code) || names(value)) continue;
        m_impl.dxfInNotes.push_back(std::wstring(dxfNameOf(s.object)) + L" #" + widen(AcDbHandleText(s.handle)) +
                                    L" group " + std::to_wstring(code) + L" links #" + value +
                                    L", which the file does not hold: written as no link");
        value = L"0";
      }
    }
  }

  // An owner or layout link of an object this platform reads that names nothing the
  // file holds would be saved as a null link and read otherwise the next time: it is
  // taken as none (a table record's owner is its table), with a note. Entities are
  // placed as they are read.
  void dropDanglingLinks() {
    const auto dangles = [](AcDbObjectId id) { return !id.isNull() && !id.stub()->object; };
    const auto note = [&](const AcDbObject* obj, const wchar_t* link, AcDbObjectId to, const wchar_t* taken) {
      m_impl.dxfInNotes.push_back(std::wstring(dxfNameOf(obj)) + L" #" + widen(AcDbHandleText(obj->stub()->handle)) +
                                  L" links " + link + L" #" + widen(AcDbHandleText(to.stub()->handle)) +
                                  L", which the file does not hold: " + taken);
    };
    for (AcDbObjectId tableId : {m_impl.viewportTable, m_impl.linetypeTable, m_impl.layerTable, m_impl.textStyleTable,
                                 m_impl.viewTable, m_impl.ucsTable, m_impl.regAppTable, m_impl.dimStyleTable,
                                 m_impl.blockTable})
      if (auto* table = peek<AcDbSymbolTable>(tableId))
        for (AcDbObjectId id : table->recordIds()) {
          AcDbObject* rec = id.isValid() ? id.stub()->object : nullptr;
          if (rec && dangles(rec->ownerId())) {
            note(rec, L"owner", rec->ownerId(), L"owned by its table");
            rec->setOwnerInternal(tableId);
          }
          if (auto* block = AcDbBlockTableRecord::cast(rec); block && dangles(block->layoutId)) {
            note(block, L"layout", block->layoutId, L"taken as none");
            block->layoutId.setNull();
          }
        }
    for (auto& s : m_impl.stubs)
      if (AcDbObject* obj = s.object; obj && !AcDbEntity::cast(obj) && dangles(obj->ownerId())) {
        note(obj, L"owner", obj->ownerId(), L"taken as filed without one");
        obj->setOwnerInternal(AcDbObjectId());
      }
  }

  // The groups an object keeps as filed; null for objects that keep none.
  static std::vector<std::pair<int, std::wstring>>* keptItemsOf(AcDbObject* obj) {
    if (!obj) return nullptr;
    const AcRxClass* c = obj->isA();
    if (c->isDerivedFrom(AcDbEntity::desc()))
      return c->isDerivedFrom(AcDbProxyEntity::desc()) ? &static_cast<AcDbProxyEntity*>(obj)->rawItems : nullptr;
    if (c->isDerivedFrom(AcDbProxyObject::desc())) return &static_cast<AcDbProxyObject*>(obj)->rawItems;
    if (c->isDerivedFrom(AcDbViewportTableRecord::desc())) return &static_cast<AcDbViewportTableRecord*>(obj)->rawItems;
    if (c->isDerivedFrom(AcDbUCSTableRecord::desc())) return &static_cast<AcDbUCSTableRecord*>(obj)->rawItems;
    if (c->isDerivedFrom(AcDbDimStyleTableRecord::desc())) return &static_cast<AcDbDimStyleTableRecord*>(obj)->rawItems;
    return nullptr;
  }

  static bool isLink(int code) {
    switch (acdbGroupCodeToType(code)) {
      case AcDb::kDwgHandle: case AcDb::kDwgSoftPointerId: case AcDb::kDwgHardPointerId:
      case AcDb::kDwgSoftOwnershipId: case AcDb::kDwgHardOwnershipId:
        return true;
      default:
        return false;
    }
  }

  static const ACHAR* dxfNameOf(const AcDbObject* obj) {
    if (auto* p = AcDbProxyObject::cast(obj)) return p->originalDxfName();
    if (auto* p = AcDbProxyEntity::cast(obj)) return p->originalDxfName();
    return obj->isA()->dxfName();
  }

  // A layout's link to its block record: the 330 of its AcDbLayout data (null: none).
  static std::pair<int, std::wstring>* layoutLink(AcDbProxyObject* layout) {
    std::pair<int, std::wstring>* link = nullptr;
    bool own = false;
    for (auto& item : layout->rawItems) {
      if (item.first == 100) own = item.second == L"AcDbLayout";
      if (own && item.first == 330) link = &item;
    }
    return link;
  }
  static std::wstring layoutName(const AcDbProxyObject* layout) {
    bool own = false;
    for (const auto& [code, value] : layout->rawItems) {
      if (code == 100) own = value == L"AcDbLayout";
      if (own && code == 1) return value;
    }
    return {};
  }

  // The space a layout of the name stands for that no layout links yet: model space
  // for "Model", else paper space and then the further paper spaces (*Paper_Space0, ...).
  AcDbObjectId spaceFor(const std::wstring& name, const std::unordered_set<const AcDbStub*>& linked) {
    auto free = [&](AcDbObjectId id) { return id.isValid() && !linked.count(id.stub()) ? id : AcDbObjectId(); };
    if (iequals(name, L"Model")) return free(m_impl.modelSpace);
    if (AcDbObjectId paper = free(m_impl.paperSpace); paper.isValid()) return paper;
    if (auto* blocks = peek<AcDbBlockTable>(m_impl.blockTable))
      for (AcDbObjectId id : blocks->recordIds()) {
        auto* block = peek<AcDbBlockTableRecord>(id);
        const std::wstring_view prefix = L"*Paper_Space";
        if (block && block->nameText().size() > prefix.size() &&
            iequals(std::wstring_view(block->nameText()).substr(0, prefix.size()), prefix) && free(id).isValid())
          return id;
      }
    return {};
  }

  // Takes a layout out of the drawing and out of the dictionary that lists it.
  void dropLayout(AcDbProxyObject* layout) {
    if (auto* dict = peek<AcDbDictionary>(layout->ownerId())) {
      dict->openInternal(AcDb::kForWrite, false);
      dict->remove(layout->objectId());
      dict->closeQuietlyInternal();
    }
    AcDbStub* stub = layout->stub();
    stub->object = nullptr;
    delete layout;
  }

  AcDbDatabase& m_db;
  AcDbDatabase::Impl& m_impl;
  LineSource m_lines;
  int m_code = 0;
  std::string_view m_value;
  unsigned m_line = 0;
  std::wstring m_section;
  ObjectData m_obj;
  std::vector<std::string_view> m_markerValues;  // entityClass's, its room kept
  TextCodec m_codec;
  std::wstring m_valueText;  // the text values' room, which every object's filer shares
  HandleTable<bool> m_marks;  // handles of BLOCK, ENDBLK and SEQEND
  Adesk::UInt64 m_handseed = 0;
  std::wstring m_clayer = L"0", m_celtype = L"ByLayer", m_textstyle = L"Standard";
  std::vector<std::wstring> m_apps;
  AcDbObjectId m_complex;  // the complex entity whose vertices or attributes are being read
  AcDbObjectId m_complexBlock;  // the block that holds it
  bool m_headerRead = false;
  bool m_pending = false;  // the group read last is given again by the next call of next()
  std::unordered_set<const AcDbStub*> m_joinedBlocks;  // block records read for a second one of their name
  std::vector<std::pair<AcDbObjectId, unsigned>> m_unnamedBlocks;  // with the line of each record
  struct AwaitedBlock {
    AcDbObjectId reference;
    std::wstring name;
    unsigned line;
  };
  std::vector<AwaitedBlock> m_awaitedBlocks;  // block references naming a block not read yet
  std::vector<std::pair<AcDbObjectId, std::wstring>> m_awaitedLinetypes;  // layers naming a linetype not read yet
  size_t m_readEnd = 0;  // the items of the object read last that its class read
};

}  // namespace

KeepRefusedAsProxies::KeepRefusedAsProxies() { ++keepRefusedDepth; }
KeepRefusedAsProxies::~KeepRefusedAsProxies() { --keepRefusedDepth; }
bool KeepRefusedAsProxies::active() { return keepRefusedDepth > 0; }

AcDbObject* readObject(AcDbDatabase& db, const std::string& filed, AcRxClass* cls, bool entity,
                       std::wstring& error) {
  // The group 0 after the object ends its data, as in a file.
  const std::string text = filed + "  0\nEOF\n";
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (!file) {
    error = L"not enough memory";
    return nullptr;
  }
  Reader reader(db, file);
  AcDbObject* obj = nullptr;
  try {
    obj = reader.loadSingle(cls, entity);
  } catch (const ReadError& e) {
    // Lines of the object's own text mean nothing to the user.
    error = e.message;
    if (error.rfind(L"line ", 0) == 0)
      if (const size_t colon = error.find(L": "); colon != std::wstring::npos) error.erase(0, colon + 2);
  } catch (const std::bad_alloc&) {
    error = L"not enough memory";
  }
  std::fclose(file);
  return obj;
}

Acad::ErrorStatus readDatabase(AcDbDatabase& db, std::FILE* file, std::wstring& error) {
  registerBuiltinClasses();
  Reader reader(db, file);
  try {
    // The handle table made once to the drawing's measure (an object takes a
    // hundred bytes and more of a file), not grown and rehashed object by object.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode))
      db.impl().byHandle.reserve(size_t(info.st_size) / 128);
    reader.run();
  } catch (const ReadError& e) {
    error = e.message;
    return Acad::eDxfReadAborted;
  } catch (const std::bad_alloc&) {
    error = lineText(reader.line()) + L": not enough memory for the drawing";
    return Acad::eOutOfMemory;
  } catch (const std::length_error&) {
    error = lineText(reader.line()) + L": not enough memory for the drawing";
    return Acad::eOutOfMemory;
  }
  return Acad::eOk;
}

}  // namespace vantor::dxf
