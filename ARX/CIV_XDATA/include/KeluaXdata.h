// Typed values in an object's extended data: every key is a registered
// application of its own, its values are that application's items.
#pragma once

#include <acad/arx.h>
#include <win/mfc.h>

class KeluaXdata {
public:
  KeluaXdata();
  KeluaXdata(const AcDbObjectId& id, AcDb::OpenMode mode);
  KeluaXdata(ads_name ent, AcDb::OpenMode mode);
  explicit KeluaXdata(AcDbObject* object);
  virtual ~KeluaXdata();

  KeluaXdata(const KeluaXdata&) = delete;
  KeluaXdata& operator=(const KeluaXdata&) = delete;

  void Open(const AcDbObjectId& id, AcDb::OpenMode mode);
  void Open(ads_name ent, AcDb::OpenMode mode);
  void Open(AcDbObject* object);
  void Close();
  bool IsValid();

  bool SetValue(const ACHAR* app, const ACHAR* value);
  bool SetValue(const ACHAR* app, int value);
  bool SetValue(const ACHAR* app, short value);
  bool SetValue(const ACHAR* app, double value);
  bool SetValue(const ACHAR* app, AcDbHandle value);
  bool SetValue(const ACHAR* app, AcGePoint3d value);
  bool SetValue(const ACHAR* app, AcGeVector3d value);
  bool SetValue(const ACHAR* app, CStringArray& values);
  bool SetValue(const ACHAR* app, CArray<double>& values);
  bool SetValue(const ACHAR* app, CArray<int>& values);

  bool AddValue(const ACHAR* app, const ACHAR* value);
  bool AddValue(const ACHAR* app, int value);
  bool AddValue(const ACHAR* app, short value);
  bool AddValue(const ACHAR* app, double value);
  bool AddValue(const ACHAR* app, AcDbHandle value);
  bool AddValue(const ACHAR* app, AcGePoint3d value);

  bool GetValue(const ACHAR* app, CString* value, int index);
  bool GetValue(const ACHAR* app, int* value, int index);
  bool GetValue(const ACHAR* app, short* value, int index);
  bool GetValue(const ACHAR* app, double* value, int index);
  bool GetValue(const ACHAR* app, AcDbHandle* value, int index);
  bool GetValue(const ACHAR* app, AcGePoint3d* value, int index);
  bool GetValue(const ACHAR* app, AcGeVector3d* value, int index);
  bool GetValue(const ACHAR* app, AcGePoint2d* value, int index);
  bool GetValue(const ACHAR* app, CStringArray& values);
  bool GetValue(const ACHAR* app, CArray<double>& values);
  bool GetValue(const ACHAR* app, CArray<int>& values);
  bool GetValue(const CString& app, resbuf* unused);
  // The index-th value of app as the command line shows it, whatever its
  // kind (a text as it stands, a number or point as stored, "(Gruppe
  // <code>)" for other items): names a value its typed read did not take.
  // False when the object holds no such value of app.
  bool GetShown(const ACHAR* app, CString* shown, int index = 0);

  bool RemoveKey(const ACHAR* app);
  int GetKeys(CStringArray* keys);
  bool HasValue(const CString& app);

  INT_PTR GetAllValues();
  INT_PTR ReleaseAllValues();
  POSITION GetStartPosition();
  void GetNextAssoc(POSITION* pos, CString* app, resbuf** chain);

protected:
  resbuf* GetXdata(const ACHAR* app, int dataClass, int index);
  bool SetXdata(const ACHAR* app, resbuf* values, bool append);
  static int RtDataType(int code, int kind, int* extended);

private:
  template <class Array, class Make>
  bool SetList(const ACHAR* app, Array& values, Make make);
  template <class Array, class Read>
  bool GetList(const ACHAR* app, Array& values, int dataClass, Read read);

  AcDbObject* m_object = nullptr;
  AcDbObjectId m_id;
  bool m_openedHere = false;
  AcDb::OpenMode m_mode = AcDb::kForRead;
  CTypedPtrMap<CMapStringToPtr, CString, resbuf*> m_values;
};
