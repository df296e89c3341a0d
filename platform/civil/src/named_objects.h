// Civil objects kept in the named-objects dictionary: one object per key
// (the point list, the dictionaries of sites, point groups, ...), made when
// first needed, and the entries of those dictionaries.
#pragma once

#include "acad/dbdict.h"

#include <functional>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil::detail {

// The entry of key in the named-objects dictionary; when missing and create
// is set, the object make() gives is added (the dictionary is opened for
// write only then). Null when there is none.
AcDbObjectId namedObject(AcDbDatabase* database, const wchar_t* key, bool create,
                         const std::function<AcDbObject*()>& make);
// The same for a dictionary.
AcDbObjectId namedDictionary(AcDbDatabase* database, const wchar_t* key, bool create);

// The live entries of a dictionary, in its order (none when it is null).
std::vector<AcDbObjectId> dictionaryEntries(AcDbObjectId dictionary);
// Ids in order of creation.
void sortByHandle(std::vector<AcDbObjectId>& ids);

// A key not in use: prefix followed by a number, for objects whose names are
// not unique (or not without case) within the dictionary.
std::wstring freeKey(const AcDbDictionary& dictionary, const wchar_t* prefix);

// Adds a new object under key and closes it; on failure the object is deleted.
Acad::ErrorStatus addEntry(AcDbDictionary& dictionary, const std::wstring& key, AcDbObject* object,
                           AcDbObjectId& id);

} // namespace vantor::civil::detail
