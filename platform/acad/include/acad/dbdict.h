#pragma once
// AcDbDictionary: named entries that own their objects, iterated in insertion order.
// Keys are compared without regard to case; entries whose object was erased are
// not found, not counted and not iterated.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acad/dbobject.h"

class AcDbDictionaryIterator;

namespace AcRx {
enum DictIterType { kDictSorted = 0, kDictCollated = 1 };
}

class AcDbDictionary : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbDictionary);

 public:
  // eKeyNotFound when there is no such entry; eNotThatKindOfClass cannot occur here.
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode,
                          bool openErasedEntry = false) const;
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
  Acad::ErrorStatus nameAt(AcDbObjectId id, ACHAR*& name) const;  // free with acutDelString
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::wstring& name) const;
  bool has(const ACHAR* key) const;
  bool has(AcDbObjectId id) const;
  Adesk::UInt32 numEntries() const;

  // Enters obj under key (needs write access). A new object joins the database,
  // owned by this dictionary, and stays open for write. An existing entry of that
  // key is replaced and its object erased.
  Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* obj, AcDbObjectId& id);
  // Removal leaves the object alone (callers erase it when they mean to).
  Acad::ErrorStatus remove(const ACHAR* key);
  Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& removedId);
  Acad::ErrorStatus remove(AcDbObjectId id);
  // Renames an entry; false when oldKey is missing, newKey is taken or invalid.
  bool setName(const ACHAR* oldKey, const ACHAR* newKey);

  AcDbDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictCollated) const;

  bool isTreatElementsAsHard() const { return m_hardOwner; }
  void setTreatElementsAsHard(bool hard);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Platform internal: all entries, erased ones included.
  const std::vector<std::pair<std::wstring, AcDbObjectId>>& entriesInternal() const { return m_entries; }

 private:
  int findIndex(const ACHAR* key) const;
  AcDbObjectId findLive(const ACHAR* key) const;
  void indexEntries();
  void unindex(const std::wstring& key, AcDbObjectId id);
  std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
  // The ids of m_entries by key in upper case, in entry order: dictionaries of many
  // thousand entries are looked up by name all the time.
  std::unordered_map<std::wstring, std::vector<AcDbObjectId>> m_byKey;
  bool m_hardOwner = false;
};

class AcDbDictionaryIterator {
 public:
  bool done() const;
  bool next();
  const ACHAR* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode = AcDb::kForRead) const;
  bool setPosition(AcDbObjectId id);

 private:
  friend class AcDbDictionary;
  explicit AcDbDictionaryIterator(const AcDbDictionary* dict);
  void skipErased();
  std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;  // snapshot
  size_t m_pos = 0;
};
