// A fresh drawing as the working database of every test, with helpers to
// look at what the library stored.
#pragma once

#include <gtest/gtest.h>

#include <acad/arx.h>
#include <win/mfc.h>

#include "working_drawing.h"

#include <memory>
#include <string>
#include <vector>

class DrawingTest : public vantor::test::WorkingDrawingTest {
protected:
  // A database-resident object no container owns, closed, to carry extended data.
  AcDbObjectId NewCarrier() {
    auto* obj = new AcDbXrecord;
    AcDbObjectId id;
    EXPECT_EQ(db_->addAcDbObject(id, obj), Acad::eOk);
    obj->close();
    return id;
  }

  // Names of the named-objects dictionary, or of one of its dictionaries.
  std::vector<std::wstring> EntryNames(const ACHAR* dictName = nullptr) {
    std::vector<std::wstring> names;
    AcDbDictionary* nod = nullptr;
    if (db_->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return names;
    AcDbDictionary* dict = nod;
    if (dictName != nullptr) {
      AcDbObject* obj = nullptr;
      dict = nullptr;
      if (nod->getAt(dictName, obj, AcDb::kForRead) == Acad::eOk) {
        dict = AcDbDictionary::cast(obj);
        if (dict == nullptr) obj->close();
      }
    }
    if (dict != nullptr) {
      AcDbDictionaryIterator* it = dict->newIterator();
      for (; !it->done(); it->next()) names.emplace_back(it->name());
      delete it;
      if (dict != nod) dict->close();
    }
    nod->close();
    return names;
  }

  // Id of an entry of a dictionary of the named-objects dictionary.
  AcDbObjectId EntryId(const ACHAR* dictName, const ACHAR* key) {
    AcDbObjectId id;
    AcDbDictionary* nod = nullptr;
    if (db_->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return id;
    AcDbObjectId dictId;
    if (nod->getAt(dictName, dictId) == Acad::eOk) {
      AcDbDictionary* dict = nullptr;
      if (acdbOpenObject(dict, dictId, AcDb::kForRead) == Acad::eOk) {
        dict->getAt(key, id);
        dict->close();
      }
    }
    nod->close();
    return id;
  }

};

// Group codes and a printable value of each item of a chain.
struct Item {
  int code;
  std::wstring text;
  bool operator==(const Item&) const = default;
};

inline std::wstring ItemText(const resbuf* rb) {
  switch (acdbGroupCodeToType(rb->restype)) {
    case AcDb::kDwgText:
      return rb->resval.rstring ? rb->resval.rstring : L"";
    case AcDb::kDwgReal:
      return std::to_wstring(rb->resval.rreal);
    case AcDb::kDwg3Real:
      return std::to_wstring(rb->resval.rpoint[0]) + L"," + std::to_wstring(rb->resval.rpoint[1]) + L"," +
             std::to_wstring(rb->resval.rpoint[2]);
    case AcDb::kDwgInt8:
    case AcDb::kDwgInt16:
      return std::to_wstring(rb->resval.rint);
    case AcDb::kDwgInt32:
      return std::to_wstring(rb->resval.rlong);
    default:
      return L"?";
  }
}

// Takes the chain over.
inline std::vector<Item> Items(resbuf* chain) {
  std::vector<Item> items;
  for (resbuf* rb = chain; rb; rb = rb->rbnext) items.push_back({rb->restype, ItemText(rb)});
  if (chain) acutRelRb(chain);
  return items;
}

inline void PrintTo(const Item& item, std::ostream* os) {
  *os << item.code << ":" << std::string(item.text.begin(), item.text.end());
}

inline std::vector<std::wstring> Names(const CStringArray& array) {
  std::vector<std::wstring> names;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) names.emplace_back(array[i].GetString());
  return names;
}
