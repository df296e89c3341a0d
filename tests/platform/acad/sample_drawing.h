#pragma once
// A drawing with one of everything the DXF filing must carry.
#include <string>

#include "db_fixture.h"
#include "dxf_filing.h"

// The custom class of the plug-ins' notifier template: one 32-bit counter.
class TestCounter : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(TestCounter);
  Adesk::Int32 counter = 0;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(f); es != Acad::eOk) return es;
    f->readInt32(&counter);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(f); es != Acad::eOk) return es;
    f->writeInt32(counter);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbObject::dxfInFields(f);
    if (es != Acad::eOk || !f->atSubclassData(L"TestCounter")) return f->filerStatus();
    resbuf rb;
    while (f->readItem(&rb) == Acad::eOk) {
      if (rb.restype != AcDb::kDxfInt32) {
        f->pushBackItem();
        return Acad::eInvalidResBuf;
      }
      counter = rb.resval.rlong;
    }
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(f); es != Acad::eOk) return es;
    f->writeItem(AcDb::kDxfSubclass, L"TestCounter");
    f->writeItem(AcDb::kDxfInt32, counter);
    return f->filerStatus();
  }
};

struct SampleIds {
  AcDbObjectId line, arc, circle, polyline, text, point, counter, xrecord;
};

// Fills db (the working database) with layers, entities, dictionaries, an xrecord
// with every group code used, extended data, a group, draw order and a reactor.
SampleIds buildSampleDrawing(AcDbDatabase& db);

// The whole file as text (fileText), files in the build tree (outputPath).
using vantor::test::fileText;
using vantor::test::outputPath;
void writeFileText(const std::string& path, const std::string& text);
