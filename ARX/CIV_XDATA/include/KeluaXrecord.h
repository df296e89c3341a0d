// Values by group code in an xrecord under a key of a dictionary that lives
// under a name in the named-objects dictionary. An instance only names the
// place: every call opens what it needs and closes it again.
#pragma once

#include <acad/arx.h>
#include <win/mfc.h>

// Addresses one xrecord by a dictionary name and a key, and reads or writes its items by group
// code, with one overload per value type. Set, Add, InsertAt and Get work on the key held in
// m_key; the keyed forms take another key as first argument and stay in the dictionary named by
// m_dictName. Open and the constructors take both names, or the dictionary name alone when the key
// comes with each call. The protected steps open the dictionary and the xrecord separately, since
// an xrecord is reached through its dictionary.
class KeluaXrecord {
public:
  KeluaXrecord();
  KeluaXrecord(const ACHAR* dictName, const ACHAR* key, AcDb::OpenMode mode);
  // Names no key, which is enough for GetKeys and for the keyed forms that bring their own.
  KeluaXrecord(const ACHAR* dictName, AcDb::OpenMode mode);
  // A member-wise copy would duplicate m_dict and m_xrec, so that two instances could hold the
  // same open object.
  KeluaXrecord(const KeluaXrecord& other);
  KeluaXrecord& operator=(const KeluaXrecord& other);
  virtual ~KeluaXrecord();

  void Open(const ACHAR* dictName, const ACHAR* key, AcDb::OpenMode mode);
  void Open(const ACHAR* dictName, AcDb::OpenMode mode);
  void Close();

  bool Set(int code, const CString& value);
  // A long or unsigned argument fits int and double equally well and does not compile without a
  // cast.
  bool Set(int code, int value);
  bool Set(int code, double value);
  bool Set(int code, const AcGePoint3d& value);
  bool Set(int code, CStringArray& values);
  bool Set(int code, CArray<double>& values);
  bool Set(int code, CArray<int>& values);
  bool Set(int code, AcArray<AcGePoint3d>& values);
  bool Set(resbuf* chain);

  bool Add(int code, const CString& value);
  bool Add(int code, int value);
  bool Add(int code, double value);
  bool Add(int code, AcGePoint3d value);

  bool InsertAt(int code, const CString& value, int position);

  // index counts from 0: KeluaDictionary passes code 1 and index 0 for the first group-1 item.
  bool Get(int code, CString* value, int index);
  bool Get(int code, int* value, int index);
  bool Get(int code, double* value, int index);
  bool Get(int code, AcGePoint3d* value, int index);
  bool Get(int code, CStringArray& values);
  bool Get(int code, CArray<double>& values);
  bool Get(int code, CArray<int>& values);
  bool Get(int code, AcArray<AcGePoint3d>& values);
  resbuf* Get();

  // Keyed forms: the same on another key of the instance's dictionary.
  bool Set(const ACHAR* key, int code, const CString& value);
  bool Set(const ACHAR* key, int code, int value);
  bool Set(const ACHAR* key, int code, double value);
  bool Set(const ACHAR* key, int code, const AcGePoint3d& value);
  bool Set(const ACHAR* key, int code, CStringArray& values);
  bool Set(const ACHAR* key, int code, CArray<double>& values);
  bool Set(const ACHAR* key, int code, CArray<int>& values);
  bool Set(const ACHAR* key, int code, AcArray<AcGePoint3d>& values);
  bool Set(const ACHAR* key, resbuf* chain);

  bool Add(const ACHAR* key, int code, const CString& value);
  bool Add(const ACHAR* key, int code, int value);
  bool Add(const ACHAR* key, int code, double value);
  bool Add(const ACHAR* key, int code, AcGePoint3d value);

  bool InsertAt(const ACHAR* key, int code, const CString& value, int position);

  bool Get(const ACHAR* key, int code, CString* value, int index);
  bool Get(const ACHAR* key, int code, int* value, int index);
  bool Get(const ACHAR* key, int code, double* value, int index);
  bool Get(const ACHAR* key, int code, AcGePoint3d* value, int index);
  bool Get(const ACHAR* key, int code, CStringArray& values);
  bool Get(const ACHAR* key, int code, CArray<double>& values);
  bool Get(const ACHAR* key, int code, CArray<int>& values);
  bool Get(const ACHAR* key, int code, AcArray<AcGePoint3d>& values);
  resbuf* Get(const ACHAR* key);

  bool HasValue(const ACHAR* key);
  bool RemoveKey(const ACHAR* key);
  int GetKeys(CStringArray* keys);

protected:
  void OpenDict(const ACHAR* dictName, AcDb::OpenMode mode);
  void CloseDict();
  void OpenXrec(const ACHAR* key, AcDb::OpenMode mode);
  void CloseXrec();

private:
  bool SetItem(resbuf* item);
  bool AddItem(resbuf* item);
  template <class Out>
  bool GetItem(int code, Out* value, int index);
  template <class Array>
  bool SetList(int code, Array& values);
  // Value appears in no parameter, so it cannot be deduced: a caller spells out both template
  // arguments.
  template <class Array, class Value>
  bool GetList(int code, Array& values);
  // The return type follows the callable, so bool calls and the resbuf* Get can share this helper.
  template <class Call>
  auto WithKey(const ACHAR* key, Call call) -> decltype(call());

  AcDbDictionary* m_dict = nullptr;
  AcDbXrecord* m_xrec = nullptr;
  CString m_dictName;
  CString m_key;
};
