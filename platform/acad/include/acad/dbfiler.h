#pragma once
// Filers: how objects file their data. AcDbDwgFiler is binary (copies, undo);
// AcDbDxfFiler carries group-code/value items (DXF files).
#include <memory>
#include <string>
#include <vector>

#include "acad/acdb.h"
#include "acad/dbid.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"
#include "acad/gevec2d.h"
#include "acad/gevec3d.h"
#include "acad/resbuf.h"
#include "acad/rxobject.h"

class AcDbDatabase;

class AcDbDwgFiler : public AcRxObject {
 public:
  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
  virtual void resetFilerStatus() = 0;
  virtual AcDbDatabase* database() const { return nullptr; }
  // The id an object being read gets for a filed reference; a filer that copies
  // objects into another drawing maps the references there.
  virtual AcDbObjectId translateFiledId(AcDbObjectId id) { return id; }

  virtual Acad::ErrorStatus readBytes(void* buffer, Adesk::UIntPtr size) = 0;
  virtual Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UIntPtr size) = 0;

  Acad::ErrorStatus readBool(Adesk::Boolean* v);
  Acad::ErrorStatus readInt8(Adesk::Int8* v);
  Acad::ErrorStatus readInt16(Adesk::Int16* v);
  Acad::ErrorStatus readInt32(Adesk::Int32* v);
  Acad::ErrorStatus readInt64(Adesk::Int64* v);
  Acad::ErrorStatus readUInt8(Adesk::UInt8* v);
  Acad::ErrorStatus readUInt16(Adesk::UInt16* v);
  Acad::ErrorStatus readUInt32(Adesk::UInt32* v);
  Acad::ErrorStatus readUInt64(Adesk::UInt64* v);
  Acad::ErrorStatus readDouble(double* v);
  Acad::ErrorStatus readPoint2d(AcGePoint2d* v);
  Acad::ErrorStatus readPoint3d(AcGePoint3d* v);
  Acad::ErrorStatus readVector2d(AcGeVector2d* v);
  Acad::ErrorStatus readVector3d(AcGeVector3d* v);
  Acad::ErrorStatus readHandle(AcDbHandle* v);
  // An address within the session (the class an undo record belongs to).
  Acad::ErrorStatus readAddress(void** v);
  // A new text on the C heap (free with acutDelString).
  Acad::ErrorStatus readString(ACHAR** v);
  Acad::ErrorStatus readString(std::wstring& v);
  // Ids are filed as the object's stub; all four kinds read alike.
  Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id);
  Acad::ErrorStatus readSoftOwnershipId(AcDbObjectId* id);
  Acad::ErrorStatus readHardPointerId(AcDbObjectId* id);
  Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id);

  Acad::ErrorStatus writeBool(Adesk::Boolean v);
  Acad::ErrorStatus writeInt8(Adesk::Int8 v);
  Acad::ErrorStatus writeInt16(Adesk::Int16 v);
  Acad::ErrorStatus writeInt32(Adesk::Int32 v);
  Acad::ErrorStatus writeInt64(Adesk::Int64 v);
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 v);
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 v);
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 v);
  Acad::ErrorStatus writeUInt64(Adesk::UInt64 v);
  Acad::ErrorStatus writeDouble(double v);
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& v);
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& v);
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& v);
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v);
  Acad::ErrorStatus writeHandle(const AcDbHandle& v);
  Acad::ErrorStatus writeAddress(const void* v);
  Acad::ErrorStatus writeString(const ACHAR* v);
  Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id);
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& id);
  Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& id);
  Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id);

  // Overloads in the host's style.
  Acad::ErrorStatus writeItem(Adesk::Int32 v) { return writeInt32(v); }
  Acad::ErrorStatus writeItem(double v) { return writeDouble(v); }
  Acad::ErrorStatus writeItem(const ACHAR* v) { return writeString(v); }
  Acad::ErrorStatus readItem(Adesk::Int32* v) { return readInt32(v); }
  Acad::ErrorStatus readItem(double* v) { return readDouble(v); }
};

// In-memory binary filer: what an object writes can be read back into an object of
// the same class in the same session (copies, undo records).
class AcDbDwgMemoryFiler : public AcDbDwgFiler {
 public:
  explicit AcDbDwgMemoryFiler(AcDb::FilerType type = AcDb::kCopyFiler, AcDbDatabase* db = nullptr)
      : m_type(type), m_db(db) {}
  Acad::ErrorStatus filerStatus() const override { return m_status; }
  AcDb::FilerType filerType() const override { return m_type; }
  void setFilerStatus(Acad::ErrorStatus es) override { m_status = es; }
  void resetFilerStatus() override { m_status = Acad::eOk; }
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus readBytes(void* buffer, Adesk::UIntPtr size) override;
  Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UIntPtr size) override;
  // Starts reading from the beginning of what was written.
  void rewind() { m_pos = 0; m_status = Acad::eOk; }
  const std::vector<unsigned char>& bytes() const { return m_bytes; }

 private:
  AcDb::FilerType m_type;
  AcDbDatabase* m_db;
  Acad::ErrorStatus m_status = Acad::eOk;
  std::vector<unsigned char> m_bytes;
  size_t m_pos = 0;
};

class AcDbDxfFiler : public AcRxObject {
 public:
  enum { kDfltPrec = -1 };  // shortest text that reads back to the same value

  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const { return AcDb::kFileFiler; }
  virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
  virtual void resetFilerStatus() = 0;
  virtual AcDbDatabase* database() const { return nullptr; }

  // Reading. readItem/readResBuf fill a caller's resbuf; a text value stays owned by
  // the filer until the next read. A point group (10..18, 110..112, 210, 1010..1013)
  // takes its following y and z groups with it. At the end of the object's data
  // (or at its extended data) they return eEndOfObject and leave the status eOk.
  virtual Acad::ErrorStatus readResBuf(resbuf* rb) { (void)rb; return Acad::eNotApplicable; }
  Acad::ErrorStatus readItem(resbuf* rb) { return readResBuf(rb); }
  // Makes the last item read the next one again.
  virtual Acad::ErrorStatus pushBackItem() { return Acad::eNotApplicable; }
  virtual bool atEOF() { return true; }
  // True (and the marker consumed) when the next item is group 100 with this text.
  virtual bool atSubclassData(const ACHAR* subClassName) { (void)subClassName; return false; }
  virtual bool atExtendedData() { return false; }
  virtual bool atEndOfObject() { return true; }
  // Text of the input position for messages ("line 120"); empty when writing.
  virtual std::wstring positionText() const { return {}; }
  // Platform: refuses the object's data for a reason the reader's message names
  // (with the position); answers the status set.
  virtual Acad::ErrorStatus refuseData(const std::wstring& reason) {
    (void)reason;
    setFilerStatus(Acad::eInvalidDxfCode);
    return Acad::eInvalidDxfCode;
  }
  // Platform: a value of the file left out (or put right) because no reader
  // would take it back; the reader keeps it as a note with the position.
  virtual void noteDropped(const std::wstring& what) { (void)what; }
  // Items exactly as filed (records and objects kept unchanged: proxies, view tables).
  virtual Acad::ErrorStatus readRawItem(int& code, std::wstring& value) {
    (void)code; (void)value;
    return Acad::eNotApplicable;
  }
  virtual Acad::ErrorStatus writeRawItem(int code, const std::wstring& value) {
    return writeString(code, value.c_str());
  }

  // Writing.
  virtual Acad::ErrorStatus writeResBuf(const resbuf& rb);
  Acad::ErrorStatus writeItem(const resbuf& rb) { return writeResBuf(rb); }
  virtual Acad::ErrorStatus writeString(int code, const ACHAR* text) = 0;
  virtual Acad::ErrorStatus writeInt8(int code, Adesk::Int8 v) { return writeInt16(code, v); }
  virtual Acad::ErrorStatus writeInt16(int code, Adesk::Int16 v) = 0;
  virtual Acad::ErrorStatus writeInt32(int code, Adesk::Int32 v) = 0;
  virtual Acad::ErrorStatus writeInt64(int code, Adesk::Int64 v) = 0;
  virtual Acad::ErrorStatus writeDouble(int code, double v, int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writePoint2d(int code, const AcGePoint2d& p, int precision = kDfltPrec);
  virtual Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& p, int precision = kDfltPrec);
  virtual Acad::ErrorStatus writeHandle(int code, const AcDbHandle& h);
  virtual Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id);
  Acad::ErrorStatus writeBool(int code, bool v) { return writeInt16(code, v ? 1 : 0); }
  Acad::ErrorStatus writeUInt16(int code, Adesk::UInt16 v) { return writeInt16(code, Adesk::Int16(v)); }
  Acad::ErrorStatus writeUInt32(int code, Adesk::UInt32 v) { return writeInt32(code, Adesk::Int32(v)); }
  Acad::ErrorStatus writeReal(int code, double v, int precision = kDfltPrec) { return writeDouble(code, v, precision); }
  Acad::ErrorStatus writeVector2d(int code, const AcGeVector2d& v, int precision = kDfltPrec) {
    return writePoint2d(code, AcGePoint2d(v.x, v.y), precision);
  }
  Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& v, int precision = kDfltPrec) {
    return writePoint3d(code, AcGePoint3d(v.x, v.y, v.z), precision);
  }
  // Angle in radians, filed in degrees.
  Acad::ErrorStatus writeAngle(int code, double radians, int precision = kDfltPrec);

  Acad::ErrorStatus writeItem(int code, const ACHAR* v) { return writeString(code, v); }
  Acad::ErrorStatus writeItem(int code, Adesk::Int8 v) { return writeInt8(code, v); }
  Acad::ErrorStatus writeItem(int code, Adesk::Int16 v) { return writeInt16(code, v); }
  Acad::ErrorStatus writeItem(int code, Adesk::UInt16 v) { return writeInt16(code, Adesk::Int16(v)); }
  Acad::ErrorStatus writeItem(int code, Adesk::Int32 v) { return writeInt32(code, v); }
  Acad::ErrorStatus writeItem(int code, Adesk::UInt32 v) { return writeInt32(code, Adesk::Int32(v)); }
  Acad::ErrorStatus writeItem(int code, Adesk::Int64 v) { return writeInt64(code, v); }
  Acad::ErrorStatus writeItem(int code, bool v) { return writeBool(code, v); }
  Acad::ErrorStatus writeItem(int code, double v, int precision = kDfltPrec) { return writeDouble(code, v, precision); }
  Acad::ErrorStatus writeItem(int code, const AcGePoint2d& v, int precision = kDfltPrec) { return writePoint2d(code, v, precision); }
  Acad::ErrorStatus writeItem(int code, const AcGePoint3d& v, int precision = kDfltPrec) { return writePoint3d(code, v, precision); }
  Acad::ErrorStatus writeItem(int code, const AcGeVector2d& v, int precision = kDfltPrec) { return writeVector2d(code, v, precision); }
  Acad::ErrorStatus writeItem(int code, const AcGeVector3d& v, int precision = kDfltPrec) { return writeVector3d(code, v, precision); }
  Acad::ErrorStatus writeItem(int code, const AcDbObjectId& id) { return writeObjectId(code, id); }
  Acad::ErrorStatus writeItem(int code, const AcDbHandle& h) { return writeHandle(code, h); }
};
