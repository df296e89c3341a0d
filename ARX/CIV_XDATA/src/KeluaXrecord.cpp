/*
 * Stores typed values in xrecords that sit in a dictionary under the drawing's named objects
 * dictionary, and reads, lists and removes them. The object keeps a dictionary name and a key
 * between calls. Each operation opens the dictionary, then the record, does its work and closes
 * them in the reverse order, so no database object stays open between calls. Writes create a
 * missing dictionary or record, while reads leave the drawing as it is. The typed Set and Add
 * forms build one item and pass it to SetItem or AddItem, typed reads go through GetItem, and the
 * forms with a key argument swap the key in for one call.
 */
#include "KeluaXrecord.h"

#include "ResbufItems.h"

using kelua::RbChain;

namespace {

bool IsEmptyName(const ACHAR* name) { return name == nullptr || *name == 0; }

// Null when there are no host services or no database is current; callers then give up before
// opening anything.
AcDbDatabase* WorkingDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

// Copies an item's value into the output when the item holds that kind of
// value; a code whose items hold another kind gives no value.
bool CopyValue(const resbuf* rb, CString* out) {
  // A text item with a null string still counts as found and gives an empty string. As in the
  // other overloads, a null out only asks whether the kind fits.
  if (!kelua::HoldsText(rb)) return false;
  if (out) *out = rb->resval.rstring ? rb->resval.rstring : L"";
  return true;
}
// Serves both 16-bit and 32-bit codes, so a caller reading an int need not know which of the two
// the code holds.
bool CopyValue(const resbuf* rb, int* out) { return kelua::ReadInteger(rb, out); }
bool CopyValue(const resbuf* rb, double* out) {
  if (kelua::KindOf(rb->restype) != kelua::ItemKind::Real) return false;
  if (out) *out = rb->resval.rreal;
  return true;
}
bool CopyValue(const resbuf* rb, AcGePoint3d* out) {
  if (kelua::KindOf(rb->restype) != kelua::ItemKind::Point) return false;
  if (out) out->set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  return true;
}

// One overload per type that GetItem is used with; a new value type needs both a Reset and a
// CopyValue.
void Reset(CString* out) { out->Empty(); }
void Reset(int* out) { *out = 0; }
void Reset(double* out) { *out = 0.0; }
void Reset(AcGePoint3d* out) { *out = AcGePoint3d::kOrigin; }

}  // namespace

// ---- names -------------------------------------------------------------------

KeluaXrecord::KeluaXrecord() = default;

// Only remembers the names, as Open does; a missing dictionary or record shows up at the first
// read or write, not here.
KeluaXrecord::KeluaXrecord(const ACHAR* dictName, const ACHAR* key, AcDb::OpenMode mode) {
  Open(dictName, key, mode);
}

KeluaXrecord::KeluaXrecord(const ACHAR* dictName, AcDb::OpenMode mode) { Open(dictName, mode); }

KeluaXrecord::KeluaXrecord(const KeluaXrecord& other) = default;

KeluaXrecord& KeluaXrecord::operator=(const KeluaXrecord& other) = default;

// Close only forgets the names, so the two calls after it are what would close a dictionary or
// record still open.
KeluaXrecord::~KeluaXrecord() {
  Close();
  CloseDict();
  CloseXrec();
}

// The mode is not used: each later operation opens with the mode it needs itself.
void KeluaXrecord::Open(const ACHAR* dictName, const ACHAR* key, AcDb::OpenMode) {
  Close();
  m_dictName = dictName ? dictName : L"";
  m_key = key ? key : L"";
}

// Leaves the key empty, so the forms without a key argument return false or null until a key is
// set; the keyed forms, HasValue, RemoveKey and GetKeys work.
void KeluaXrecord::Open(const ACHAR* dictName, AcDb::OpenMode) {
  Close();
  m_dictName = dictName ? dictName : L"";
}

// Clears names and closes no database object. Afterwards reads and writes fail, but RemoveKey and
// GetKeys take the empty dictionary name to mean the named objects dictionary itself.
void KeluaXrecord::Close() {
  m_dictName.Empty();
  m_key.Empty();
}

// ---- opening -------------------------------------------------------------------

void KeluaXrecord::OpenDict(const ACHAR* dictName, AcDb::OpenMode mode) {
  // Anything left from an earlier call is closed first, since the members are about to be
  // overwritten and an object whose pointer is lost could no longer be closed.
  CloseXrec();
  CloseDict();
  AcDbDatabase* db = WorkingDatabase();
  if (db == nullptr || IsEmptyName(dictName)) return;
  AcDbDictionary* nod = nullptr;
  // Opened for read even when writing; only the creation of a missing dictionary needs more, and
  // upgrades it for that step.
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return;
  AcDbObject* entry = nullptr;
  Acad::ErrorStatus es = nod->getAt(dictName, entry, AcDb::kForRead);
  if (es == Acad::eOk) {
    m_dict = AcDbDictionary::cast(entry);
    // An entry of another class is closed and left alone. m_dict stays null, which callers treat
    // as a failure to open.
    if (m_dict == nullptr) entry->close();
  } else if (es == Acad::eKeyNotFound && mode == AcDb::kForWrite && nod->upgradeOpen() == Acad::eOk) {
    // Reached only when the name is missing and the caller wants to write; a read of a missing
    // dictionary ends with m_dict null.
    auto* dict = new AcDbDictionary;
    AcDbObjectId id;
    if (nod->setAt(dictName, dict, id) == Acad::eOk) {
      // The new dictionary is closed and fetched again for read, so m_dict is in the same open
      // state whether it was found or created. OpenXrec relies on that when it upgrades it.
      dict->close();
      if (nod->getAt(dictName, entry, AcDb::kForRead) == Acad::eOk) {
        m_dict = AcDbDictionary::cast(entry);
        if (m_dict == nullptr) entry->close();
      }
    } else {
      // The database did not take the object, so it is still ours and has to be deleted rather
      // than closed.
      delete dict;
    }
    nod->downgradeOpen();
  }
  nod->close();
}

// Does nothing when no dictionary is open, so it can be called after a failed OpenDict. CloseXrec
// behaves the same way for the record.
void KeluaXrecord::CloseDict() {
  if (m_dict != nullptr) m_dict->close();
  m_dict = nullptr;
}

// Needs OpenDict first: with no open dictionary m_xrec just stays null, so callers test only
// m_xrec after the two calls.
void KeluaXrecord::OpenXrec(const ACHAR* key, AcDb::OpenMode mode) {
  CloseXrec();
  if (m_dict == nullptr || IsEmptyName(key)) return;
  AcDbObject* entry = nullptr;
  // An existing record can be opened for write while the dictionary is open for read, because
  // changing its data does not change the dictionary.
  Acad::ErrorStatus es = m_dict->getAt(key, entry, mode);
  if (es == Acad::eOk) {
    m_xrec = AcDbXrecord::cast(entry);
    if (m_xrec == nullptr) entry->close();
  } else if (es == Acad::eKeyNotFound && mode == AcDb::kForWrite && m_dict->upgradeOpen() == Acad::eOk) {
    auto* xrec = new AcDbXrecord;
    AcDbObjectId id;
    // After setAt the record belongs to the database and is still open for write, so it is used
    // directly and later closed, not deleted.
    if (m_dict->setAt(key, xrec, id) == Acad::eOk) m_xrec = xrec;
    else delete xrec;
    // Write access was needed only for adding the entry.
    m_dict->downgradeOpen();
  }
}

void KeluaXrecord::CloseXrec() {
  if (m_xrec != nullptr) m_xrec->close();
  m_xrec = nullptr;
}

// ---- writing -------------------------------------------------------------------

// Replaces the xrecord's data by the item, which this takes over.
bool KeluaXrecord::SetItem(resbuf* item) {
  // Taken over before the checks, so the item is freed on every return, the early ones included.
  RbChain owned(item);
  if (m_dictName.IsEmpty() || m_key.IsEmpty() || !owned) return false;
  OpenDict(m_dictName, AcDb::kForWrite);
  OpenXrec(m_key, AcDb::kForWrite);
  // The record is still null here if the dictionary or the record could not be opened, or if the
  // key holds an object of another class.
  bool ok = m_xrec != nullptr && m_xrec->setFromRbChain(*owned) == Acad::eOk;
  CloseXrec();
  CloseDict();
  return ok;
}

// Appends the item, which this takes over, after the xrecord's data.
bool KeluaXrecord::AddItem(resbuf* item) {
  RbChain owned(item);
  if (m_dictName.IsEmpty() || m_key.IsEmpty() || !owned) return false;
  OpenDict(m_dictName, AcDb::kForWrite);
  OpenXrec(m_key, AcDb::kForWrite);
  bool ok = false;
  if (m_xrec != nullptr) {
    resbuf* data = nullptr;
    // rbChain hands out a newly allocated copy of the data, which is why it is owned here and must
    // be written back to take effect.
    m_xrec->rbChain(&data);
    RbChain whole(data);
    // The release moves the item into the chain that whole owns; without it both owners would free
    // the same buffer. A record without data gives a null chain, and the item then becomes the
    // whole chain.
    if (whole) kelua::LastItem(whole.get())->rbnext = owned.release();
    else whole = std::move(owned);
    ok = m_xrec->setFromRbChain(*whole) == Acad::eOk;
  }
  CloseXrec();
  CloseDict();
  return ok;
}

// BuildItem gives null when the code holds another kind of value, and SetItem turns that into
// false before opening anything. For example, Set(40, 5) with an int fails because 40 is a code
// for reals, while Set(40, 5.0) is stored.
bool KeluaXrecord::Set(int code, const CString& value) { return SetItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Set(int code, int value) { return SetItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Set(int code, double value) { return SetItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Set(int code, const AcGePoint3d& value) { return SetItem(kelua::BuildItem(code, value)); }

// Same kind check as in Set; a refused value leaves the stored data as it was.
bool KeluaXrecord::Add(int code, const CString& value) { return AddItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Add(int code, int value) { return AddItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Add(int code, double value) { return AddItem(kelua::BuildItem(code, value)); }
bool KeluaXrecord::Add(int code, AcGePoint3d value) { return AddItem(kelua::BuildItem(code, value)); }

// The first element replaces the data, every further one is appended by a
// write of its own. True only when every write succeeded; writing stops at
// the first refusal so that no later element lands after stale data.
template <class Array>
bool KeluaXrecord::SetList(int code, Array& values) {
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return false;
  const INT_PTR count = values.GetSize();
  // An empty array is refused before any write, so it does not clear the stored data.
  if (count == 0) return false;
  for (INT_PTR i = 0; i < count; ++i) {
    // Three values make one Set and two Adds, each opening and closing the dictionary and the
    // record. If the second is refused, the first stays stored.
    const bool ok = i == 0 ? Set(code, values[i]) : Add(code, values[i]);
    if (!ok) return false;
  }
  return true;
}

bool KeluaXrecord::Set(int code, CStringArray& values) { return SetList(code, values); }
bool KeluaXrecord::Set(int code, CArray<double>& values) { return SetList(code, values); }
bool KeluaXrecord::Set(int code, CArray<int>& values) { return SetList(code, values); }
// AcArray is counted with length() and not GetSize(), so SetList cannot serve it and its loop is
// repeated here.
bool KeluaXrecord::Set(int code, AcArray<AcGePoint3d>& values) {
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return false;
  const int count = values.length();
  if (count == 0) return false;
  for (int i = 0; i < count; ++i) {
    const bool ok = i == 0 ? Set(code, values[i]) : Add(code, values[i]);
    if (!ok) return false;
  }
  return true;
}

// Replaces the record's data by a whole chain. Unlike SetItem this does not take the chain over:
// the caller still has to free it, whatever the result.
bool KeluaXrecord::Set(resbuf* chain) {
  if (m_dictName.IsEmpty() || m_key.IsEmpty() || chain == nullptr) return false;
  OpenDict(m_dictName, AcDb::kForWrite);
  OpenXrec(m_key, AcDb::kForWrite);
  bool ok = m_xrec != nullptr && m_xrec->setFromRbChain(*chain) == Acad::eOk;
  CloseXrec();
  CloseDict();
  return ok;
}

bool KeluaXrecord::InsertAt(int code, const CString& value, int position) {
  // Built before the names are checked, but owned from the start, so a refusal frees it.
  RbChain item(kelua::BuildItem(code, value));
  if (m_dictName.IsEmpty() || m_key.IsEmpty() || !item) return false;
  OpenDict(m_dictName, AcDb::kForWrite);
  OpenXrec(m_key, AcDb::kForWrite);
  bool ok = false;
  if (m_xrec != nullptr) {
    resbuf* data = nullptr;
    m_xrec->rbChain(&data);
    // The new item comes before the item at the position; positions before
    // the first item go to the front, positions past the last to the end.
    resbuf* newItem = item.release();
    if (data == nullptr || position <= 0) {
      newItem->rbnext = data;
      data = newItem;
    } else {
      // Walks to the item that will precede the new one. With items A, B, C and position 2, before
      // moves once to B and the result is A, B, new, C; with position 9 it stops at C and the new
      // item becomes the last.
      resbuf* before = data;
      for (int i = 1; i < position && before->rbnext != nullptr; ++i) before = before->rbnext;
      newItem->rbnext = before->rbnext;
      before->rbnext = newItem;
    }
    // From here one owner frees the old items and the new one together.
    RbChain whole(data);
    ok = m_xrec->setFromRbChain(*whole) == Acad::eOk;
  }
  CloseXrec();
  CloseDict();
  return ok;
}

// ---- reading -------------------------------------------------------------------

template <class Out>
bool KeluaXrecord::GetItem(int code, Out* value, int index) {
  // On this return, and when the record cannot be opened, the caller's value is left untouched;
  // once the record is open, the value is reset even if no item is found.
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return false;
  OpenDict(m_dictName, AcDb::kForRead);
  OpenXrec(m_key, AcDb::kForRead);
  bool found = false;
  if (m_xrec != nullptr) {
    resbuf* data = nullptr;
    m_xrec->rbChain(&data);
    RbChain chain(data);
    if (value) Reset(value);
    int count = 0;
    // The index is zero-based and counts only items of this code. In a chain with codes 40, 70,
    // 40, code 40 with index 1 gives the third item. A negative index finds nothing.
    for (resbuf* rb = chain.get(); rb != nullptr && index >= 0; rb = rb->rbnext) {
      if (rb->restype != code) continue;
      if (count++ == index) {
        // The search ends at this item even if its kind does not fit the requested type; the
        // result is then false and the value stays reset.
        found = CopyValue(rb, value);
        break;
      }
    }
  }
  CloseXrec();
  CloseDict();
  return found;
}

// A null value only tests whether such an item exists, as Reset is skipped and CopyValue writes
// nothing.
bool KeluaXrecord::Get(int code, CString* value, int index) { return GetItem(code, value, index); }
bool KeluaXrecord::Get(int code, int* value, int index) { return GetItem(code, value, index); }
bool KeluaXrecord::Get(int code, double* value, int index) { return GetItem(code, value, index); }
bool KeluaXrecord::Get(int code, AcGePoint3d* value, int index) { return GetItem(code, value, index); }

template <class Array, class Value>
bool KeluaXrecord::GetList(int code, Array& values) {
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return false;
  bool any = false;
  Value value{};
  // Asks for index 0, 1, 2 and so on until one is not found. Each turn opens the record anew, and
  // the values are appended to what the array already holds.
  for (int i = 0; Get(code, &value, i); ++i) {
    values.Add(value);
    any = true;
  }
  return any;
}

bool KeluaXrecord::Get(int code, CStringArray& values) { return GetList<CStringArray, CString>(code, values); }
bool KeluaXrecord::Get(int code, CArray<double>& values) {
  return GetList<CArray<double>, double>(code, values);
}
bool KeluaXrecord::Get(int code, CArray<int>& values) { return GetList<CArray<int>, int>(code, values); }
// The counterpart of GetList for AcArray, which appends with append() instead of Add().
bool KeluaXrecord::Get(int code, AcArray<AcGePoint3d>& values) {
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return false;
  bool any = false;
  AcGePoint3d value;
  for (int i = 0; Get(code, &value, i); ++i) {
    values.append(value);
    any = true;
  }
  return any;
}

// The returned chain belongs to the caller, who frees it with acutRelRb; it stays valid after the
// record is closed because it is a copy. Null when a name is empty or the record cannot be opened.
resbuf* KeluaXrecord::Get() {
  if (m_dictName.IsEmpty() || m_key.IsEmpty()) return nullptr;
  OpenDict(m_dictName, AcDb::kForRead);
  OpenXrec(m_key, AcDb::kForRead);
  resbuf* data = nullptr;
  if (m_xrec != nullptr) m_xrec->rbChain(&data);
  CloseXrec();
  CloseDict();
  return data;
}

// ---- keyed forms -----------------------------------------------------------------

template <class Call>
auto KeluaXrecord::WithKey(const ACHAR* key, Call call) -> decltype(call()) {
  // The value-initialised result is false for the bool forms and null for the one that returns a
  // chain.
  if (m_dictName.IsEmpty()) return decltype(call())();
  CString saved = m_key;
  // The call reads m_key like any form without a key, so the swap is all that redirects it. A null
  // key becomes empty and makes the call fail. The former key is put back afterwards.
  m_key = key ? key : L"";
  auto result = call();
  m_key = saved;
  return result;
}

// This and the keyed forms below add no behaviour of their own: return values, ownership and kind
// checks are those of the form called inside.
bool KeluaXrecord::Set(const ACHAR* key, int code, const CString& value) {
  return WithKey(key, [&] { return Set(code, value); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, int value) {
  return WithKey(key, [&] { return Set(code, value); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, double value) {
  return WithKey(key, [&] { return Set(code, value); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, const AcGePoint3d& value) {
  return WithKey(key, [&] { return Set(code, value); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, CStringArray& values) {
  return WithKey(key, [&] { return Set(code, values); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, CArray<double>& values) {
  return WithKey(key, [&] { return Set(code, values); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, CArray<int>& values) {
  return WithKey(key, [&] { return Set(code, values); });
}
bool KeluaXrecord::Set(const ACHAR* key, int code, AcArray<AcGePoint3d>& values) {
  return WithKey(key, [&] { return Set(code, values); });
}
// The chain stays the caller's here too.
bool KeluaXrecord::Set(const ACHAR* key, resbuf* chain) {
  return WithKey(key, [&] { return Set(chain); });
}
bool KeluaXrecord::Add(const ACHAR* key, int code, const CString& value) {
  return WithKey(key, [&] { return Add(code, value); });
}
bool KeluaXrecord::Add(const ACHAR* key, int code, int value) {
  return WithKey(key, [&] { return Add(code, value); });
}
bool KeluaXrecord::Add(const ACHAR* key, int code, double value) {
  return WithKey(key, [&] { return Add(code, value); });
}
bool KeluaXrecord::Add(const ACHAR* key, int code, AcGePoint3d value) {
  return WithKey(key, [&] { return Add(code, value); });
}
bool KeluaXrecord::InsertAt(const ACHAR* key, int code, const CString& value, int position) {
  return WithKey(key, [&] { return InsertAt(code, value, position); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, CString* value, int index) {
  return WithKey(key, [&] { return Get(code, value, index); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, int* value, int index) {
  return WithKey(key, [&] { return Get(code, value, index); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, double* value, int index) {
  return WithKey(key, [&] { return Get(code, value, index); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, AcGePoint3d* value, int index) {
  return WithKey(key, [&] { return Get(code, value, index); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, CStringArray& values) {
  return WithKey(key, [&] { return Get(code, values); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, CArray<double>& values) {
  return WithKey(key, [&] { return Get(code, values); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, CArray<int>& values) {
  return WithKey(key, [&] { return Get(code, values); });
}
bool KeluaXrecord::Get(const ACHAR* key, int code, AcArray<AcGePoint3d>& values) {
  return WithKey(key, [&] { return Get(code, values); });
}
// The caller frees this chain as well.
resbuf* KeluaXrecord::Get(const ACHAR* key) {
  return WithKey(key, [&] { return Get(); });
}

// ---- entries of the dictionary -------------------------------------------------

bool KeluaXrecord::HasValue(const ACHAR* key) {
  if (m_dictName.IsEmpty() || IsEmptyName(key)) return false;
  // Opening for read keeps the question from creating the dictionary. The entry may be of any
  // class, so true does not promise an xrecord.
  OpenDict(m_dictName, AcDb::kForRead);
  const bool has = m_dict != nullptr && m_dict->has(key);
  CloseDict();
  return has;
}

namespace {

// Takes the entry out of the dictionary (open for write) and erases it, so
// that nothing unreachable stays behind in the drawing.
bool RemoveAndErase(AcDbDictionary* dict, const ACHAR* key) {
  AcDbObject* entry = nullptr;
  // The entry must be opened while the key still leads to it. Removing it from the dictionary does
  // not erase the object, hence the separate erase below.
  if (dict->getAt(key, entry, AcDb::kForWrite) != Acad::eOk) return false;
  bool ok = dict->remove(key) == Acad::eOk;
  if (ok) ok = entry->erase() == Acad::eOk;
  // Needed on every path from here, whether or not the removal or the erase succeeded.
  entry->close();
  return ok;
}

}  // namespace

bool KeluaXrecord::RemoveKey(const ACHAR* key) {
  if (IsEmptyName(key)) return false;
  // Without a dictionary name the key names an entry directly in the named objects dictionary,
  // which may be a whole dictionary.
  if (m_dictName.IsEmpty()) {
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return false;
    const bool ok = RemoveAndErase(nod, key);
    nod->close();
    return ok;
  }
  // Read mode, so that removing from a missing dictionary does not first create it; write access
  // is added just for the removal.
  OpenDict(m_dictName, AcDb::kForRead);
  bool ok = false;
  if (m_dict != nullptr && m_dict->upgradeOpen() == Acad::eOk) {
    ok = RemoveAndErase(m_dict, key);
    m_dict->downgradeOpen();
  }
  CloseDict();
  return ok;
}

int KeluaXrecord::GetKeys(CStringArray* keys) {
  AcDbDictionary* dict = nullptr;
  // The same rule as in RemoveKey: an empty name lists the named objects dictionary itself.
  if (m_dictName.IsEmpty()) {
    AcDbDatabase* db = WorkingDatabase();
    if (db == nullptr || db->getNamedObjectsDictionary(dict, AcDb::kForRead) != Acad::eOk) return 0;
  } else {
    OpenDict(m_dictName, AcDb::kForRead);
    dict = m_dict;
    if (dict == nullptr) return 0;
  }
  int count = 0;
  // The iterator is allocated for the caller, so it is deleted below, before the dictionary it
  // walks is closed.
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; it != nullptr && !it->done(); it->next()) {
    const ACHAR* name = it->name();
    if (IsEmptyName(name)) continue;
    ++count;
    // A null keys only counts. Names are appended, so the array's size can exceed the returned
    // count.
    if (keys) keys->Add(name);
  }
  delete it;
  // The named objects dictionary was opened into a local pointer and is closed directly; the other
  // one is m_dict, and CloseDict also clears that member.
  if (m_dictName.IsEmpty()) dict->close();
  else CloseDict();
  return count;
}
