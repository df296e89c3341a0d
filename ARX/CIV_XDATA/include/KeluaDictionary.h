// A dictionary of the named-objects dictionary used as a table of named
// texts: one xrecord per key, the text is its first group-1 item.
#pragma once

#include <acad/arx.h>
#include <win/mfc.h>

class KeluaDictionary {
public:
  KeluaDictionary();
  KeluaDictionary(const ACHAR* dictName, AcDb::OpenMode mode);
  KeluaDictionary(const KeluaDictionary& other);
  KeluaDictionary& operator=(const KeluaDictionary& other);
  virtual ~KeluaDictionary();

  void Open(const ACHAR* dictName, AcDb::OpenMode mode);
  void Close();

  static CString GetString(const ACHAR* dictName, const ACHAR* key);
  CString GetString(const ACHAR* key);

  static void SetString(const ACHAR* dictName, const ACHAR* key, const ACHAR* text);
  void SetString(const ACHAR* key, const ACHAR* text);
  static void SetString(const ACHAR* dictName, const ACHAR* key, int value);
  void SetString(const ACHAR* key, int value);
  static void SetString(const ACHAR* dictName, const ACHAR* key, double value);
  void SetString(const ACHAR* key, double value);

  static int GetDictionaryNames(CStringArray* names);
  static int GetKeys(const ACHAR* dictName, CStringArray* keys);
  int GetKeys(CStringArray* keys);

  static int EraseDict(const ACHAR* dictName, const ACHAR* key);

private:
  CString m_dictName;
};
