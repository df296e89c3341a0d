/*
 * Writes value chains into the drawing, either as extended data on an object or as an xrecord in a
 * named dictionary. Both entry points first put the chain under a guard that frees it on return if
 * asked to. Objects opened or created on the way are closed again before returning.
 */
#include "xdata_xrecord.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbxrecord.h"

namespace {

// Frees the chain on every path out when asked to.
struct ChainRelease {
    resbuf* chain;
    bool release;
    ~ChainRelease()
    {
        if (release && chain != nullptr)
            acutRelRb(chain);
    }
};

// Until setAt succeeds the new xrecord belongs to this function and is deleted on failure;
// afterwards the database owns it and it is closed instead. A null chain stores an empty xrecord.
bool StoreXrecord(AcDbDictionary* dictionary, const wchar_t* key, const resbuf* chain)
{
    auto* xrecord = new AcDbXrecord;
    if (chain != nullptr && xrecord->setFromRbChain(*chain) != Acad::eOk) {
        delete xrecord;
        return false;
    }
    AcDbObjectId id;
    if (dictionary->setAt(key, xrecord, id) != Acad::eOk) {
        delete xrecord;
        return false;
    }
    xrecord->close();
    return true;
}

}  // namespace

Acad::ErrorStatus SetEntityXData(AcDbObject* object, const wchar_t* appName, resbuf* chain, bool release)
{
    // Set up before the argument checks, so that an early return also frees a chain handed over.
    ChainRelease owned{chain, release};
    if (object == nullptr || appName == nullptr)
        return Acad::eNullObjectPointer;
    acdbRegApp(appName);
    // Extended data starts with the application name in group 1001. With a null chain the name
    // stands alone, which removes that application's data from the object.
    resbuf* head = acutNewRb(1001);
    if (head == nullptr)
        return Acad::eOutOfMemory;
    head->resval.rstring = acutNewString(appName);
    head->rbnext = chain;
    const Acad::ErrorStatus es = object->setXData(head);
    // Unlinked first because acutRelRb frees a whole chain; otherwise the values would go with the
    // head and the guard or the caller would be left with freed memory.
    head->rbnext = nullptr;
    acutRelRb(head);
    return es;
}

bool SetNodXrecord(const wchar_t* dictName, const wchar_t* key, resbuf* chain, bool release)
{
    ChainRelease owned{chain, release};
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || dictName == nullptr || key == nullptr)
        return false;
    AcDbDictionary* root = nullptr;
    if (db->getNamedObjectsDictionary(root, AcDb::kForWrite) != Acad::eOk)
        return false;
    AcDbDictionary* dictionary = nullptr;
    AcDbObjectId entryId;
    if (root->getAt(dictName, entryId) == Acad::eOk) {
        // Another kind of entry under that name is not replaced by a dictionary.
        if (acdbOpenObject(dictionary, entryId, AcDb::kForWrite) != Acad::eOk) {
            root->close();
            return false;
        }
    } else {
        dictionary = new AcDbDictionary;
        AcDbObjectId id;
        if (root->setAt(dictName, dictionary, id) != Acad::eOk) {
            // The dictionary did not get into the database, so it is deleted here rather than
            // closed.
            delete dictionary;
            root->close();
            return false;
        }
    }
    const bool stored = StoreXrecord(dictionary, key, chain);
    dictionary->close();
    root->close();
    return stored;
}
