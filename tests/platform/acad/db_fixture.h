#pragma once
// A fresh default drawing set as the working database, and small open/close helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acad/arx.h"

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
  }

  // Adds a new object to the named-objects dictionary under key; returns its id, closed.
  AcDbObjectId addToNod(const ACHAR* key, AcDbObject* obj) {
    AcDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(nod->setAt(key, obj, id), Acad::eOk);
    obj->close();
    nod->close();
    return id;
  }

  // Appends an entity to model space; returns its id, closed.
  AcDbObjectId addToModelSpace(AcDbEntity* ent) {
    AcDbBlockTable* bt = nullptr;
    EXPECT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    bt->close();
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, ent), Acad::eOk);
    ent->close();
    ms->close();
    return id;
  }

  AcDbObjectId addLayer(const ACHAR* name, int colour = 7) {
    AcDbLayerTable* lt = nullptr;
    EXPECT_EQ(db->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord();
    EXPECT_EQ(rec->setName(name), Acad::eOk);
    AcCmColor c;
    c.setColorIndex(Adesk::UInt16(colour));
    rec->setColor(c);
    AcDbObjectId id;
    EXPECT_EQ(lt->add(id, rec), Acad::eOk);
    rec->close();
    lt->close();
    return id;
  }

  std::unique_ptr<AcDbDatabase> db;
};

// Owns a resbuf chain for the test's scope.
struct RbChain {
  explicit RbChain(resbuf* r = nullptr) : rb(r) {}
  ~RbChain() { acutRelRb(rb); }
  RbChain(const RbChain&) = delete;
  RbChain& operator=(const RbChain&) = delete;
  resbuf* rb;
};
