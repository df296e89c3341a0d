/*
 * Reads and writes typed values in the extended data of one attached object, each key being a
 * registered application name. The SetValue and AddValue overloads turn values into items and pass
 * them to SetXdata, which replaces or extends that application's chain. Typed reads of one value
 * go through GetXdata, which filters a fresh chain from the object by data class. List reads and
 * HasValue go through m_values, a cache that GetAllValues rebuilds on each such call. Open must
 * come first, for write if values are to be stored; without an attached object no value is written
 * or found.
 */
#include "KeluaXdata.h"

#include "ResbufItems.h"

#include <cwchar>
#include <vector>

using kelua::RbChain;

namespace {

// Handles form a class of their own, named by their group code.
constexpr int kClassHandle = 1005;

constexpr int kAppName = 1001;
constexpr int kControl = 1002;
constexpr int kText = 1000;
constexpr int kHandle = 1005;
constexpr int kPosition = 1011;
constexpr int kDirection = 1012;
constexpr int kReal = 1040;
constexpr int kShort = 1070;
constexpr int kLong = 1071;

// Sorts group codes below 1000 into result-type classes. kind matters for codes 10 to 19 only: 7
// makes them all 2D points, 3 only 10 to 15, other values give 3D points. Codes without a class,
// such as 90, give fallback.
int ClassBelow1000(int c, int kind, int fallback) {
  if (c == -3) return RTSHORT;
  if (c == -2 || c == -1) return RTENAME;
  if (c >= 0 && c <= 9) return RTSTR;
  if (c >= 10 && c <= 19) {
    if (kind == 7 || (kind == 3 && c <= 15)) return RTPOINT;
    return RT3DPOINT;
  }
  if (c >= 20 && c <= 49) return RTREAL;
  if (c >= 50 && c <= 59) return RTANG;
  if (c >= 60 && c <= 79) return RTSHORT;
  if (c >= 210 && c <= 239) return RT3DPOINT;
  if (c == 999) return RTSTR;
  return fallback;
}

bool IsEmptyName(const ACHAR* name) { return name == nullptr || *name == 0; }

struct AppData {
  CString name;
  resbuf* values;  // owned by whoever takes it from the list
};

// Splits an object's whole extended data into its applications, in the
// object's order, taking the chain over: 1001 and 1002 items are freed, the
// values of each application stay linked. A 1001 item inside "{" ... "}" is
// a value, not the start of another application.
std::vector<AppData> SplitApplications(resbuf* chain) {
  // The items 1001 A, 1000 x, 1002 {, 1040 2.5, 1002 }, 1001 B give A with x and 2.5, and B with a
  // null chain.
  std::vector<AppData> apps;
  resbuf* tail = nullptr;
  int depth = 0;
  for (resbuf* rb = chain; rb != nullptr;) {
    resbuf* next = rb->rbnext;
    // acutRelRb frees an item with everything linked behind it, so each item is cut loose before
    // it is freed or filed.
    rb->rbnext = nullptr;
    if (rb->restype == kAppName && depth <= 0) {
      apps.push_back({CString(rb->resval.rstring ? rb->resval.rstring : L""), nullptr});
      tail = nullptr;
      acutRelRb(rb);
    } else if (rb->restype == kControl) {
      const ACHAR* text = rb->resval.rstring ? rb->resval.rstring : L"";
      if (std::wcscmp(text, L"{") == 0) ++depth;
      else if (std::wcscmp(text, L"}") == 0) --depth;
      acutRelRb(rb);
    } else if (apps.empty() || apps.back().name.IsEmpty()) {
      acutRelRb(rb);
    } else {
      if (tail == nullptr) apps.back().values = rb;
      else tail->rbnext = rb;
      tail = rb;
    }
    rb = next;
  }
  return apps;
}

}  // namespace

KeluaXdata::KeluaXdata() = default;

KeluaXdata::KeluaXdata(const AcDbObjectId& id, AcDb::OpenMode mode) { Open(id, mode); }

KeluaXdata::KeluaXdata(ads_name ent, AcDb::OpenMode mode) { Open(ent, mode); }

KeluaXdata::KeluaXdata(AcDbObject* object) { Open(object); }

KeluaXdata::~KeluaXdata() { Close(); }

void KeluaXdata::Open(const AcDbObjectId& id, AcDb::OpenMode mode) {
  Close();
  // Close leaves a borrowed object attached, so it is dropped here.
  m_object = nullptr;
  m_id = id;
  if (acdbOpenAcDbObject(m_object, id, mode, false) != Acad::eOk) m_object = nullptr;
  m_mode = mode;
  m_openedHere = true;
}

void KeluaXdata::Open(ads_name ent, AcDb::OpenMode mode) {
  Close();
  m_object = nullptr;
  m_id = AcDbObjectId::kNull;
  if (acdbGetObjectId(m_id, ent) == Acad::eOk) {
    if (acdbOpenAcDbObject(m_object, m_id, mode, false) != Acad::eOk) m_object = nullptr;
  }
  m_mode = mode;
  m_openedHere = true;
}

// Borrows an object that the caller has opened and must close; for writing it has to be open for
// write already.
void KeluaXdata::Open(AcDbObject* object) {
  Close();
  m_object = object;
  m_openedHere = false;
}

// Can run twice: the second call finds an empty cache and no object of its own. A borrowed object
// is neither closed nor detached.
void KeluaXdata::Close() {
  ReleaseAllValues();
  if (m_object != nullptr && m_openedHere) {
    m_object->close();
    // The pointer would dangle: an instance that closed its object is detached.
    m_object = nullptr;
    m_openedHere = false;
  }
}

bool KeluaXdata::IsValid() { return m_object != nullptr; }

// ---- writing ---------------------------------------------------------------

bool KeluaXdata::SetXdata(const ACHAR* app, resbuf* values, bool append) {
  // Taken over first, so that the early return frees the items as well.
  RbChain owned(values);
  if (m_object == nullptr || IsEmptyName(app)) return false;
  RbChain current(m_object->xData(app));
  resbuf* tail = nullptr;
  RbChain whole;
  // The chain from xData begins with its 1001 item, so it can be written back whole. With 1.0
  // stored, adding 2.0 writes 1001, 1.0, 2.0; setting 2.0 writes 1001, 2.0.
  if (current && append) {
    whole = std::move(current);
    tail = kelua::LastItem(whole.get());
  } else {
    // setXData refuses an application that is not registered. Data found on the object proves the
    // registration, so the other branch skips this.
    acdbRegApp(app);
    whole.reset(kelua::NewTextItem(kAppName, app));
    tail = whole.get();
  }
  tail->rbnext = owned.release();
  // Replaces the data of this application only; the object copies the chain, and whole frees it
  // afterwards.
  return m_object->setXData(whole.get()) == Acad::eOk;
}

bool KeluaXdata::SetValue(const ACHAR* app, const ACHAR* value) {
  return SetXdata(app, kelua::NewTextItem(kText, value), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, int value) {
  return SetXdata(app, kelua::NewLongItem(kLong, value), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, short value) {
  return SetXdata(app, kelua::NewShortItem(kShort, value), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, double value) {
  return SetXdata(app, kelua::NewRealItem(kReal, value), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, AcDbHandle value) {
  return SetXdata(app, kelua::NewHandleItem(kHandle, value), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, AcGePoint3d value) {
  return SetXdata(app, kelua::NewPointItem(kPosition, value.x, value.y, value.z), false);
}
bool KeluaXdata::SetValue(const ACHAR* app, AcGeVector3d value) {
  return SetXdata(app, kelua::NewPointItem(kDirection, value.x, value.y, value.z), false);
}

template <class Array, class Make>
bool KeluaXdata::SetList(const ACHAR* app, Array& values, Make make) {
  // The first value replaces the old data, the following ones are appended by rereading and
  // rewriting the chain. An empty array writes nothing, leaves the old values and returns true. A
  // failed write does not stop the loop but makes the result false.
  const INT_PTR count = values.GetSize();
  INT_PTR written = 0;
  for (INT_PTR i = 0; i < count; ++i) {
    if (SetXdata(app, make(values[i]), i > 0)) ++written;
  }
  return written == count;
}

bool KeluaXdata::SetValue(const ACHAR* app, CStringArray& values) {
  return SetList(app, values, [](const CString& v) { return kelua::NewTextItem(kText, v.GetString()); });
}
bool KeluaXdata::SetValue(const ACHAR* app, CArray<double>& values) {
  return SetList(app, values, [](double v) { return kelua::NewRealItem(kReal, v); });
}
bool KeluaXdata::SetValue(const ACHAR* app, CArray<int>& values) {
  return SetList(app, values, [](int v) { return kelua::NewLongItem(kLong, v); });
}

bool KeluaXdata::AddValue(const ACHAR* app, const ACHAR* value) {
  return SetXdata(app, kelua::NewTextItem(kText, value), true);
}
bool KeluaXdata::AddValue(const ACHAR* app, int value) {
  return SetXdata(app, kelua::NewLongItem(kLong, value), true);
}
bool KeluaXdata::AddValue(const ACHAR* app, short value) {
  return SetXdata(app, kelua::NewShortItem(kShort, value), true);
}
bool KeluaXdata::AddValue(const ACHAR* app, double value) {
  return SetXdata(app, kelua::NewRealItem(kReal, value), true);
}
bool KeluaXdata::AddValue(const ACHAR* app, AcDbHandle value) {
  return SetXdata(app, kelua::NewHandleItem(kHandle, value), true);
}
bool KeluaXdata::AddValue(const ACHAR* app, AcGePoint3d value) {
  return SetXdata(app, kelua::NewPointItem(kPosition, value.x, value.y, value.z), true);
}

// ---- reading one value -----------------------------------------------------

resbuf* KeluaXdata::GetXdata(const ACHAR* app, int dataClass, int index) {
  // index counts items of the wanted class only, from 0: in 1.5, a text, 2.5 the real with index 1
  // is 2.5. The hit is returned with the items linked behind it, and the caller frees them
  // together.
  if (m_object == nullptr || IsEmptyName(app)) return nullptr;
  resbuf* chain = m_object->xData(app);
  if (chain == nullptr) return nullptr;
  int count = 0;
  resbuf* prev = nullptr;
  for (resbuf* rb = chain; rb != nullptr; prev = rb, rb = rb->rbnext) {
    if (RtDataType(rb->restype, 1, nullptr) != dataClass) continue;
    if (count++ != index) continue;
    // Cut in front of the hit, as releasing the chain would otherwise free the hit too.
    if (prev != nullptr) {
      prev->rbnext = nullptr;
      acutRelRb(chain);
    }
    return rb;
  }
  acutRelRb(chain);
  return nullptr;
}

bool KeluaXdata::GetValue(const ACHAR* app, CString* value, int index) {
  RbChain hit(GetXdata(app, RTSTR, index));
  // The text class also covers codes 1003 and 1004, so the item is checked before rstring is read.
  if (!hit || !kelua::HoldsText(hit.get())) return false;
  if (value) *value = hit->resval.rstring;
  return true;
}

// Finds 1071 items only; a value stored through the short overload is a 1070 item and has to be
// read through the short overload.
bool KeluaXdata::GetValue(const ACHAR* app, int* value, int index) {
  RbChain hit(GetXdata(app, RTLONG, index));
  return hit && kelua::ReadInteger(hit.get(), value);
}

bool KeluaXdata::GetValue(const ACHAR* app, short* value, int index) {
  RbChain hit(GetXdata(app, RTSHORT, index));
  int whole = 0;
  if (!hit || !kelua::ReadInteger(hit.get(), &whole)) return false;
  if (value) *value = static_cast<short>(whole);
  return true;
}

bool KeluaXdata::GetValue(const ACHAR* app, double* value, int index) {
  RbChain hit(GetXdata(app, RTREAL, index));
  if (!hit) return false;
  if (value) *value = hit->resval.rreal;
  return true;
}

bool KeluaXdata::GetValue(const ACHAR* app, AcDbHandle* value, int index) {
  RbChain hit(GetXdata(app, kClassHandle, index));
  if (!hit) return false;
  if (value) *value = AcDbHandle(hit->resval.rstring);
  return true;
}

bool KeluaXdata::GetValue(const ACHAR* app, AcGePoint3d* value, int index) {
  // Positions and directions share this class, so either kind is found and both count towards
  // index.
  RbChain hit(GetXdata(app, RT3DPOINT, index));
  if (!hit) return false;
  if (value) value->set(hit->resval.rpoint[0], hit->resval.rpoint[1], hit->resval.rpoint[2]);
  return true;
}

bool KeluaXdata::GetValue(const ACHAR* app, AcGeVector3d* value, int index) {
  RbChain hit(GetXdata(app, RT3DPOINT, index));
  if (!hit) return false;
  if (value) value->set(hit->resval.rpoint[0], hit->resval.rpoint[1], hit->resval.rpoint[2]);
  return true;
}

// Extended data holds no 2D points; the plane part of a point item is the
// useful answer.
bool KeluaXdata::GetValue(const ACHAR* app, AcGePoint2d* value, int index) {
  RbChain hit(GetXdata(app, RT3DPOINT, index));
  if (!hit) return false;
  if (value) value->set(hit->resval.rpoint[0], hit->resval.rpoint[1]);
  return true;
}

bool KeluaXdata::GetShown(const ACHAR* app, CString* shown, int index) {
  if (m_object == nullptr || IsEmptyName(app)) return false;
  RbChain chain(m_object->xData(app));
  // Past the 1001 item every item counts, whatever its kind, so an index here can mean another
  // item than in GetValue.
  const resbuf* rb = chain ? chain->rbnext : nullptr;
  for (int i = 0; i < index && rb != nullptr; ++i) rb = rb->rbnext;
  if (rb == nullptr) return false;
  CString text;
  int whole = 0;
  switch (kelua::KindOf(rb->restype)) {
    case kelua::ItemKind::Text:
      text = rb->resval.rstring ? rb->resval.rstring : L"";
      break;
    case kelua::ItemKind::Real:
      text.Format(L"%.15g", rb->resval.rreal);
      break;
    case kelua::ItemKind::Point:
      text.Format(L"%.15g,%.15g,%.15g", rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
      break;
    case kelua::ItemKind::Short:
    case kelua::ItemKind::Long:
      kelua::ReadInteger(rb, &whole);
      text.Format(L"%d", whole);
      break;
    default:
      if (rb->restype == kHandle && rb->resval.rstring) text = rb->resval.rstring;
      else text.Format(L"(Gruppe %d)", rb->restype);
      break;
  }
  if (shown) *shown = text;
  return true;
}

// ---- lists and the value cache ----------------------------------------------

template <class Array, class Read>
bool KeluaXdata::GetList(const ACHAR* app, Array& values, int dataClass, Read read) {
  // Rebuilding the cache picks up values written since the last call and frees the chains handed
  // out before.
  GetAllValues();
  resbuf* chain = nullptr;
  // The map distinguishes upper and lower case, so app must be spelt as in the object's 1001 item.
  if (IsEmptyName(app) || !m_values.Lookup(app, chain)) return false;
  for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    // Takes the leading run of the class: 1.0, 2.0, a text, 3.0 gives 1.0 and 2.0.
    if (RtDataType(rb->restype, 1, nullptr) != dataClass) break;
    values.Add(read(rb));
  }
  // values is not emptied first, so earlier entries stay in front and count for the result.
  return values.GetSize() > 0;
}

bool KeluaXdata::GetValue(const ACHAR* app, CStringArray& values) {
  return GetList(app, values, RTSTR, [](resbuf* rb) { return CString(kelua::HoldsText(rb) ? rb->resval.rstring : L""); });
}
bool KeluaXdata::GetValue(const ACHAR* app, CArray<double>& values) {
  return GetList(app, values, RTREAL, [](resbuf* rb) { return rb->resval.rreal; });
}
bool KeluaXdata::GetValue(const ACHAR* app, CArray<int>& values) {
  return GetList(app, values, RTLONG, [](resbuf* rb) {
    int value = 0;
    kelua::ReadInteger(rb, &value);
    return value;
  });
}

bool KeluaXdata::GetValue(const CString& app, resbuf* /*unused*/) { return HasValue(app); }

bool KeluaXdata::HasValue(const CString& app) {
  GetAllValues();
  resbuf* chain = nullptr;
  // An application with no values has a null chain but is in the map and counts as present.
  return !app.IsEmpty() && m_values.Lookup(app, chain);
}

INT_PTR KeluaXdata::GetAllValues() {
  ReleaseAllValues();
  if (m_object == nullptr) return 0;
  for (AppData& app : SplitApplications(m_object->xData(nullptr))) {
    if (app.name.IsEmpty()) continue;
    resbuf* old = nullptr;
    // Should a name occur twice, the later chain wins and the earlier one is freed.
    if (m_values.Lookup(app.name, old) && old != nullptr) acutRelRb(old);
    m_values.SetAt(app.name, app.values);
  }
  return m_values.GetCount();
}

INT_PTR KeluaXdata::ReleaseAllValues() {
  const INT_PTR count = m_values.GetCount();
  for (POSITION pos = m_values.GetStartPosition(); pos != nullptr;) {
    CString app;
    resbuf* chain = nullptr;
    m_values.GetNextAssoc(pos, app, chain);
    if (chain) acutRelRb(chain);
  }
  m_values.RemoveAll();
  return count;
}

POSITION KeluaXdata::GetStartPosition() { return m_values.GetStartPosition(); }

// Call after GetAllValues, with a position that is not null. The chain stays property of the cache
// and lives until the next GetAllValues, list read, HasValue, Open or Close.
void KeluaXdata::GetNextAssoc(POSITION* pos, CString* app, resbuf** chain) {
  m_values.GetNextAssoc(*pos, *app, *chain);
}

// ---- keys ------------------------------------------------------------------

bool KeluaXdata::RemoveKey(const ACHAR* app) {
  if (m_object == nullptr || IsEmptyName(app)) return false;
  RbChain chain(m_object->xData(app));
  if (!chain) return false;
  // A 1001 item with nothing behind it makes setXData delete that application's data.
  if (chain->rbnext != nullptr) {
    acutRelRb(chain->rbnext);
    chain->rbnext = nullptr;
  }
  return m_object->setXData(chain.get()) == Acad::eOk;
}

int KeluaXdata::GetKeys(CStringArray* keys) {
  if (keys) keys->RemoveAll();
  if (m_object == nullptr) return 0;
  int count = 0;
  for (AppData& app : SplitApplications(m_object->xData(nullptr))) {
    // The split list does not free its chains, and only the names are wanted here.
    if (app.values != nullptr) acutRelRb(app.values);
    if (app.name.IsEmpty()) continue;
    ++count;
    if (keys) keys->Add(app.name);
  }
  return count;
}

int KeluaXdata::RtDataType(int code, int kind, int* extended) {
  if (extended) {
    *extended = (code >= 1000 && code <= 4999 && code != kAppName && code != kControl && code != kHandle) ? 1 : 0;
  }
  if (code == kAppName || code == kControl) return 0;
  if (code == kHandle) return kClassHandle;
  if (code >= 1000 && code <= 1004) return RTSTR;
  if (code >= 1010 && code <= 1013) return RT3DPOINT;
  if ((code >= 1020 && code <= 1023) || (code >= 1030 && code <= 1033) || (code >= 1040 && code <= 1042))
    return RTREAL;
  if (code == kShort) return RTSHORT;
  // Has to come before the remainder rule: 1071 % 1000 is 71, which would be classed as short.
  if (code == kLong) return RTLONG;
  if (code >= 1000 && code <= 4999) return ClassBelow1000(code % 1000, kind, RTNONE);
  if (code >= 5000) return code;
  return ClassBelow1000(code, kind, RTNONE);
}
