/*
 * Reaches an xrecord in three steps: the working database's named-objects dictionary, the named
 * dictionary inside it, then the key. The step that fails decides the result code. Objects opened
 * on the way are closed before return, because AutoCAD refuses later conflicting opens of an
 * object left open.
 */
#include "xrecord_chain.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbxrecord.h"

int ReadXrecordChain(const CString& dictionary, const wchar_t* key, resbuf** chain)
{
    *chain = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return -1;
    AcDbObject* found = nullptr;
    const Acad::ErrorStatus es = named->getAt(dictionary, found, AcDb::kForRead);
    named->close();
    if (es != Acad::eOk)
        return -2;
    auto* dict = AcDbDictionary::cast(found);
    if (dict == nullptr) {
        found->close();
        return -2;
    }
    AcDbObject* entry = nullptr;
    const Acad::ErrorStatus entryStatus = dict->getAt(key, entry, AcDb::kForRead);
    // The entry is open in its own right, so its dictionary can be closed before the entry is
    // examined.
    dict->close();
    if (entryStatus != Acad::eOk)
        return -3;
    int result = 0;
    auto* xrecord = AcDbXrecord::cast(entry);
    // An entry of another class than xrecord also ends as -4, not -3.
    if (xrecord == nullptr || xrecord->rbChain(chain) != Acad::eOk)
        result = -4;
    entry->close();
    return result;
}

int WriteXrecordChain(const CString& dictionary, const wchar_t* key, const resbuf* chain)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return 0;
    AcDbObject* found = nullptr;
    if (named->getAt(dictionary, found, AcDb::kForWrite) != Acad::eOk) {
        named->close();
        return 0;
    }
    auto* dict = AcDbDictionary::cast(found);
    if (dict == nullptr) {
        found->close();
        named->close();
        return 0;
    }
    auto* xrecord = new AcDbXrecord;
    int result = 1;
    if (chain != nullptr)
        xrecord->setFromRbChain(*chain);
    AcDbObjectId id;
    // setAt replaces an entry already under the key. Once set, the database owns the xrecord and
    // it must be closed; until then it is ours to delete.
    if (dict->setAt(key, xrecord, id) != Acad::eOk) {
        delete xrecord;
        result = -1;
    } else {
        xrecord->close();
    }
    dict->close();
    named->close();
    return result;
}
