/*
 * Erases what depends on an alignment when the alignment itself is erased. followAlignmentErasures
 * attaches one shared reactor to a drawing; from then on objectErased picks out alignments from
 * the erasure events and passes them to eraseDependants, which erases the dependants and reports
 * them. Objects are opened only briefly, because one still open for read cannot be opened for
 * write to be erased.
 */
#include "alignment_dependants.h"

#include "civil/civil_automation.h"
#include "civil/db_alignment.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"
#include "civil/profile_entities.h"
#include "civil/sample_lines_drawing.h"
#include "civil_commands.h"
#include "named_objects.h"

#include "acad/acutads.h"
#include "acad/dbdatabase.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

// Returns a copy, so the object is closed again before the caller erases it. Call it before the
// erasure, as an erased object no longer opens normally; the result is empty when the open fails.
template <class Entity>
std::wstring nameOf(AcDbObjectId id)
{
    OpenedObject<Entity> object(id, AcDb::kForRead);
    return object ? object->name() : std::wstring();
}

// True only when the object was both opened and erased; callers rely on this to report and count
// just what really went.
bool eraseObject(AcDbObjectId id)
{
    OpenedObject<AcDbObject> object(id, AcDb::kForWrite);
    return object && object->erase() == Acad::eOk;
}

// The groups of the alignment: its erasure has already begun, so it counts
// as erased by now.
std::vector<AcDbObjectId> groupsOf(AcDbDatabase* db, AcDbObjectId alignment)
{
    std::vector<AcDbObjectId> found;
    for (AcDbObjectId id : dictionaryEntries(namedDictionary(db, kSampleLineGroupsDictionaryKey, false))) {
        OpenedObject<AeccDbSampleLineGroup> group(id, AcDb::kForRead);
        if (group && group->alignmentId() == alignment)
            found.push_back(id);
    }
    return found;
}

void eraseDependants(AcDbDatabase* db, const AeccDbAlignment& erased)
{
    // The name is read from the object passed in, since its erasure has begun and opening it by id
    // can no longer be relied on.
    const AcDbObjectId alignment = erased.objectId();
    const std::wstring base = L"its alignment \"" + erased.name() + L"\" #" + handleText(alignment);
    const auto say = [&](const wchar_t* kind, AcDbObjectId id, const std::wstring& name, const std::wstring& more) {
        acutPrintf(L"\n%ls \"%ls\" #%ls%ls erased with %ls", kind, name.c_str(), handleText(id).c_str(),
                   more.c_str(), base.c_str());
    };
    for (AcDbObjectId id : profileViewsOf(alignment)) {
        const std::wstring name = nameOf<AeccDbProfileView>(id);
        if (eraseObject(id))
            say(L"Profile view", id, name, L"");
    }
    for (AcDbObjectId id : profilesOf(alignment)) {
        const std::wstring name = nameOf<AeccDbProfile>(id);
        if (eraseObject(id))
            say(L"Profile", id, name, L"");
    }
    for (AcDbObjectId id : groupsOf(db, alignment)) {
        std::wstring name;
        {
            OpenedObject<AeccDbSampleLineGroup> group(id, AcDb::kForRead);
            name = group ? group->name() : std::wstring();
        }
        // The lines go before their group because sampleLinesOf finds them through it. Each
        // success adds 1, so a line that could not be erased is missing from the reported count.
        int lines = 0;
        for (AcDbObjectId line : sampleLinesOf(id))
            lines += eraseObject(line);
        if (eraseObject(id))
            say(L"Sample-line group", id, name,
                L" and its " + std::to_wstring(lines) + (lines == 1 ? L" sample line" : L" sample lines"));
    }
}

class AlignmentErasures final : public AcDbDatabaseReactor {
public:
    // erasing is false when an object is brought back. Erasing the dependants raises this event
    // again for each of them, but the cast gives null for those, which ends the recursion.
    void objectErased(const AcDbDatabase*, const AcDbObject* object, Adesk::Boolean erasing) override
    {
        // An undo gives back the dependants itself, as they were.
        const auto* alignment = AeccDbAlignment::cast(object);
        if (!erasing || !alignment || object->isUndoing())
            return;
        eraseDependants(object->database(), *alignment);
    }
};

// Never destroyed: databases may say goodbye during the program's exit.
AlignmentErasures& alignmentErasures()
{
    // One reactor serves all drawings, so it must hold no state of a single drawing; objectErased
    // takes the database from the object instead.
    static auto* erasures = new AlignmentErasures;
    return *erasures;
}

} // namespace

void followAlignmentErasures(AcDbDatabase* db)
{
    // A drawing takes a reactor once however often it is added.
    if (db)
        db->addReactor(&alignmentErasures());
}

} // namespace vantor::civil::detail
