/*
 * Stores and fetches texts by dictionary name and key, handing each read and write to a
 * short-lived KeluaXrecord that works on group 1. Static methods do the work; the instance methods
 * for texts and keys supply m_dictName and do nothing when it is empty. Numbers become text first,
 * so the int and double overloads end in the text overload. Erasing bypasses KeluaXrecord and
 * opens the named-objects dictionary of the working database directly.
 */
#include "KeluaDictionary.h"

#include "KeluaXrecord.h"

#include <charconv>
#include <string>

namespace {

constexpr int kTextCode = 1;

bool IsEmptyName(const ACHAR* name) { return name == nullptr || *name == 0; }

// "%f" with trailing zeros stripped, keeping one digit after the point, so
// that 2.0 stays recognisable as a real. Formatted without the locale.
CString ShortReal(double value) {
  // The largest double has 309 digits before the point; sign, point and six decimals bring it to
  // 317 characters.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  std::string text(buf, res.ptr);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // 2.0 arrives as 2.000000, shrinks to 2. and leaves as 2.0; 0.25 loses its zeros only; 0.0000001
  // becomes 0.0.
  if (!text.empty() && text.back() == '.') text.push_back('0');
  return CString(std::wstring(text.begin(), text.end()).c_str());
}

}  // namespace

KeluaDictionary::KeluaDictionary() = default;

KeluaDictionary::KeluaDictionary(const ACHAR* dictName, AcDb::OpenMode mode) { Open(dictName, mode); }

KeluaDictionary::KeluaDictionary(const KeluaDictionary& other) : m_dictName(other.m_dictName) {}

KeluaDictionary& KeluaDictionary::operator=(const KeluaDictionary& other) {
  m_dictName = other.m_dictName;
  return *this;
}

KeluaDictionary::~KeluaDictionary() { Close(); }

// Only the name is kept and nothing is opened; the mode has no effect, since the static calls pick
// their own.
void KeluaDictionary::Open(const ACHAR* dictName, AcDb::OpenMode) {
  m_dictName = dictName ? dictName : L"";
}

void KeluaDictionary::Close() { m_dictName.Empty(); }

CString KeluaDictionary::GetString(const ACHAR* dictName, const ACHAR* key) {
  KeluaXrecord xrec(dictName, key, AcDb::kForRead);
  CString text;
  // Success is not reported: the caller gets whatever text holds after the call, and it starts
  // empty.
  xrec.Get(kTextCode, &text, 0);
  return text;
}

CString KeluaDictionary::GetString(const ACHAR* key) {
  if (m_dictName.IsEmpty()) return CString();
  return GetString(m_dictName.GetString(), key);
}

void KeluaDictionary::SetString(const ACHAR* dictName, const ACHAR* key, const ACHAR* text) {
  KeluaXrecord xrec(dictName, key, AcDb::kForWrite);
  xrec.Set(kTextCode, CString(text ? text : L""));
}

void KeluaDictionary::SetString(const ACHAR* key, const ACHAR* text) {
  if (m_dictName.IsEmpty()) return;
  SetString(m_dictName.GetString(), key, text);
}

void KeluaDictionary::SetString(const ACHAR* dictName, const ACHAR* key, int value) {
  SetString(dictName, key, std::to_wstring(value).c_str());
}

void KeluaDictionary::SetString(const ACHAR* key, int value) {
  if (m_dictName.IsEmpty()) return;
  SetString(m_dictName.GetString(), key, value);
}

void KeluaDictionary::SetString(const ACHAR* dictName, const ACHAR* key, double value) {
  SetString(dictName, key, ShortReal(value).GetString());
}

void KeluaDictionary::SetString(const ACHAR* key, double value) {
  if (m_dictName.IsEmpty()) return;
  SetString(m_dictName.GetString(), key, value);
}

int KeluaDictionary::GetDictionaryNames(CStringArray* names) {
  // An instance without a dictionary name lists the named-objects dictionary.
  KeluaXrecord nod;
  return nod.GetKeys(names);
}

int KeluaDictionary::GetKeys(const ACHAR* dictName, CStringArray* keys) {
  KeluaXrecord xrec(dictName, AcDb::kForRead);
  return xrec.GetKeys(keys);
}

int KeluaDictionary::GetKeys(CStringArray* keys) {
  // Here keys is left as it was, not emptied.
  if (m_dictName.IsEmpty()) return 0;
  return GetKeys(m_dictName.GetString(), keys);
}

int KeluaDictionary::EraseDict(const ACHAR* dictName, const ACHAR* key) {
  if (IsEmptyName(dictName)) return 0;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return 0;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return 0;
  int result = 0;
  AcDbObject* entry = nullptr;
  if (nod->getAt(dictName, entry, AcDb::kForWrite) == Acad::eOk) {
    // A null key erases the whole dictionary and its name; any other key, even an empty text, is
    // looked up inside it, and the dictionary itself stays.
    if (key == nullptr) {
      if (entry->erase() == Acad::eOk) result = 1;
      nod->remove(dictName);
    } else if (AcDbDictionary* dict = AcDbDictionary::cast(entry)) {
      AcDbObject* item = nullptr;
      if (dict->getAt(key, item, AcDb::kForWrite) == Acad::eOk) {
        if (item->erase() == Acad::eOk) result = 1;
        dict->remove(key);
        item->close();
      }
    }
    // An erased object is still open and has to be closed like any other.
    entry->close();
  }
  nod->close();
  return result;
}
