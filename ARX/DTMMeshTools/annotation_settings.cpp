/*
 * Moves a surface's annotation settings between the settings struct and an xrecord in the
 * surface's extension dictionary. Reading opens the entity, its dictionary and the record in turn,
 * then parses the buffer chain by position. Writing builds the same sequence of buffers and stores
 * it in a new record. Owners on the stack close the opened objects and free the chains on the
 * early returns too.
 */
#include "annotation_settings.h"

#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbxrecord.h"

#include <memory>
#include <set>
#include <string>

#include "entity_access.h"
#include "stored_number.h"

namespace {

// The expected code of each position. It must agree with the tables in ParseAnnotationSettings and
// the order in AnnotationSettingsChain, or reading stops early.
constexpr int kFieldCodes[8] = {70, 40, 40, 70, 70, 70, 70, 70};

// Closes an opened object on every way out.
struct Closer {
    void operator()(AcDbObject* object) const
    {
        if (object)
            object->close();
    }
};
template <class T>
using Opened = std::unique_ptr<T, Closer>;

// Needs no null check, as unique_ptr calls its deleter only for a non-null pointer.
struct ChainOwner {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};

}  // namespace

int ParseAnnotationSettings(TriangleAnnotationSettings& settings, const resbuf* chain)
{
    if (!chain)
        return -1;
    // Both tables are indexed by position, with null where the other kind of value belongs.
    // Heights ends at position 2 because no later position has code 40.
    std::int32_t* flags[] = {&settings.version,         nullptr,
                             nullptr,                   &settings.cornerNumbers,
                             &settings.cornerElevations, &settings.triangleNumbers,
                             &settings.okstraNumbering, &settings.coloured};
    double* heights[] = {nullptr, &settings.cornerHeight, &settings.triangleHeight};
    const wchar_t* const heightNames[] = {nullptr, L"Texth\u00f6he Eckentext (40)",
                                          L"Texth\u00f6he Dreiecksnummer (40)"};
    int taken = 0;
    // A buffer of another code would be read as the wrong kind of value.
    for (const resbuf* rb = chain; rb && taken < 8 && rb->restype == kFieldCodes[taken]; rb = rb->rbnext) {
        if (kFieldCodes[taken] == 40) {
            // A refused height still counts as taken, so the fields behind it are read. For codes
            // 70, 40, 70 the third does not match the expected 40: the result is 2 and the
            // triangle height keeps its value.
            if (StoredRealWithin(rb->resval.rreal, kTextHeightLimits))
                *heights[taken] = rb->resval.rreal;
            else
                settings.refused.push_back({heightNames[taken], rb->resval.rreal, *heights[taken]});
        } else
            *flags[taken] = static_cast<std::int16_t>(rb->resval.rint);
        ++taken;
    }
    return taken;
}

int ReadAnnotationSettings(TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key)
{
    AcDbEntity* rawEntity = nullptr;
    if (acdbOpenObject(rawEntity, surface, AcDb::kForRead) != Acad::eOk)
        return -1;
    Opened<AcDbEntity> entity(rawEntity);
    const AcDbObjectId dictionaryId = entity->extensionDictionary();
    if (dictionaryId.isNull())
        return -1;
    AcDbDictionary* rawDictionary = nullptr;
    if (acdbOpenObject(rawDictionary, dictionaryId, AcDb::kForRead) != Acad::eOk)
        return -1;
    Opened<AcDbDictionary> dictionary(rawDictionary);
    AcDbObject* rawRecord = nullptr;
    if (dictionary->getAt(key, rawRecord, AcDb::kForRead) != Acad::eOk)
        return -1;
    Opened<AcDbObject> record(rawRecord);
    // The record is open by now, so the dictionary need not stay open during parsing and messages.
    dictionary.reset();
    AcDbXrecord* xrecord = AcDbXrecord::cast(record.get());
    resbuf* rawChain = nullptr;
    if (!xrecord || xrecord->rbChain(&rawChain) != Acad::eOk)
        return -1;
    std::unique_ptr<resbuf, ChainOwner> chain(rawChain);
    // A record without data gives -1 here as well, through the null chain.
    settings.fieldsRead = ParseAnnotationSettings(settings, chain.get());
    // The labels are drawn at every display: each value is named once a run.
    static std::set<std::wstring> named;
    const CString source = L"DTM_TOOLS der Oberfl\u00e4che #" + HandleToText(surface.handle());
    for (const TriangleAnnotationSettings::Refused& r : settings.refused)
        if (named.insert(std::wstring(source.GetString()) + r.field).second)
            NameUnusableValue({source, r.field}, StoredRealText(r.value), NumberRangeText(kTextHeightLimits),
                              StoredRealText(r.used));
    return settings.fieldsRead;
}

// Writes the literal 2, whatever s.version holds. The last 0 ends the argument list and is not
// stored.
resbuf* AnnotationSettingsChain(const TriangleAnnotationSettings& s)
{
    return acutBuildList(70, 2, 40, s.cornerHeight, 40, s.triangleHeight, 70, static_cast<int>(s.cornerNumbers), 70,
                         static_cast<int>(s.cornerElevations), 70, static_cast<int>(s.triangleNumbers), 70,
                         static_cast<int>(s.okstraNumbering), 70, static_cast<int>(s.coloured), 0);
}

int WriteAnnotationSettings(const TriangleAnnotationSettings& settings, AcDbObjectId surface, const wchar_t* key)
{
    AcDbEntity* rawEntity = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(rawEntity, surface, AcDb::kForWrite);
    if (es != Acad::eOk)
        return -static_cast<int>(es);
    Opened<AcDbEntity> entity(rawEntity);
    es = entity->createExtensionDictionary();
    // eAlreadyInDb means the surface already has an extension dictionary, which is then used.
    if (es != Acad::eOk && es != Acad::eAlreadyInDb)
        return -static_cast<int>(es);
    AcDbDictionary* rawDictionary = nullptr;
    es = acdbOpenObject(rawDictionary, entity->extensionDictionary(), AcDb::kForWrite);
    if (es != Acad::eOk)
        return -static_cast<int>(es);
    Opened<AcDbDictionary> dictionary(rawDictionary);
    // Each write puts a fresh record under the key instead of editing the one there.
    auto* rawRecord = new AcDbXrecord();
    AcDbObjectId recordId;
    es = dictionary->setAt(key, rawRecord, recordId);
    if (es != Acad::eOk) {
        // Until setAt succeeds the record is not in the database and must be deleted; afterwards
        // it may only be closed, which the owner below does.
        delete rawRecord;
        return -static_cast<int>(es);
    }
    Opened<AcDbXrecord> record(rawRecord);
    dictionary.reset();
    std::unique_ptr<resbuf, ChainOwner> chain(AnnotationSettingsChain(settings));
    es = record->setFromRbChain(*chain);
    // Failures are negated status codes, so a caller can tell them from success by the sign.
    return es == Acad::eOk ? 1 : -static_cast<int>(es);
}
