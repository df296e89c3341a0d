#pragma once
// AcDbIdMapping: the original ids of cloned objects with the ids of their copies.
#include <vector>

#include "acad/dbid.h"

class AcDbDatabase;

class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
      : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated) {}
  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  void setKey(AcDbObjectId id) { m_key = id; }
  void setValue(AcDbObjectId id) { m_value = id; }
  void setIsCloned(bool v) { m_cloned = v; }
  void setIsPrimary(bool v) { m_primary = v; }
  void setIsOwnerXlated(bool v) { m_ownerXlated = v; }

 private:
  AcDbObjectId m_key, m_value;
  bool m_cloned = false, m_primary = false, m_ownerXlated = true;
};

class AcDbIdMapping {
 public:
  AcDbIdMapping() = default;
  // Adds the pair, or replaces the value of the pair with the same key.
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills the value of the pair whose key is pair.key(); false when there is none.
  bool compute(AcDbIdPair& pair) const;
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const;
  Acad::ErrorStatus setDestDb(AcDbDatabase* db);
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const;
  // Platform: every pair, in the order they were made.
  const std::vector<AcDbIdPair>& pairs() const { return m_pairs; }
  void setOrigDbInternal(AcDbDatabase* db) { m_orig = db; }

 private:
  std::vector<AcDbIdPair> m_pairs;
  AcDbDatabase* m_dest = nullptr;
  AcDbDatabase* m_orig = nullptr;
};
