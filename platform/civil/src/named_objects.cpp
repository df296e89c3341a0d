/*
 * Looks up, creates and lists objects held in drawing dictionaries. namedObject does the finding
 * and making, and namedDictionary hands it a maker of empty dictionaries; freeKey can choose the
 * key that addEntry then files an object under. Objects added here are closed before returning, so
 * callers get an id and open the object again to use it.
 */
#include "named_objects.h"

#include "civil/object_view.h"

#include "acad/dbdatabase.h"

#include <algorithm>

namespace vantor::civil::detail {

AcDbObjectId namedObject(AcDbDatabase* database, const wchar_t* key, bool create,
                         const std::function<AcDbObject*()>& make)
{
    AcDbDictionary* nod = nullptr;
    if (!database || database->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk)
        return {};
    AcDbObjectId id;
    // The order of the tests matters: make() runs only once the dictionary is open for write, so
    // no object is built without a place to file it.
    if (nod->getAt(key, id) != Acad::eOk && create && nod->upgradeOpen() == Acad::eOk) {
        AcDbObject* object = make();
        if (nod->setAt(key, object, id) == Acad::eOk)
            object->close();
        else
            delete object;
    }
    nod->close();
    return id;
}

AcDbObjectId namedDictionary(AcDbDatabase* database, const wchar_t* key, bool create)
{
    return namedObject(database, key, create, [] { return new AcDbDictionary(); });
}

std::vector<AcDbObjectId> dictionaryEntries(AcDbObjectId dictionary)
{
    std::vector<AcDbObjectId> ids;
    if (dictionary.isNull())
        return ids;
    OpenedObject<AcDbDictionary> dict(dictionary, AcDb::kForRead);
    if (!dict)
        return ids;
    for (const auto& [key, id] : dict->entriesInternal())
        if (id.isValid() && !id.isErased())
            ids.push_back(id);
    return ids;
}

void sortByHandle(std::vector<AcDbObjectId>& ids)
{
    std::sort(ids.begin(), ids.end(), [](AcDbObjectId a, AcDbObjectId b) { return a.handle() < b.handle(); });
}

std::wstring freeKey(const AcDbDictionary& dictionary, const wchar_t* prefix)
{
    std::wstring key;
    // Starting past the entry count makes the first try likely to be free: with 3 entries and
    // prefix "S" it tries S4, then S5 if S4 is taken.
    for (unsigned k = dictionary.numEntries() + 1;; ++k) {
        key = prefix + std::to_wstring(k);
        if (!dictionary.has(key.c_str()))
            return key;
    }
}

Acad::ErrorStatus addEntry(AcDbDictionary& dictionary, const std::wstring& key, AcDbObject* object,
                           AcDbObjectId& id)
{
    const Acad::ErrorStatus es = dictionary.setAt(key.c_str(), object, id);
    if (es != Acad::eOk) {
        delete object;
        return es;
    }
    object->close();
    return Acad::eOk;
}

} // namespace vantor::civil::detail
