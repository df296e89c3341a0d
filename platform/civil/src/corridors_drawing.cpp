/*
 * Finds corridors and turns a parsed corridor description into a corridor in the drawing's model
 * space. addCorridor resolves the names of alignments and profiles to object ids, checks each
 * region against its alignment's stations, builds the corridor and appends it last. Problems end
 * in a thrown CorridorFileError that points at a line of the description, so a description that
 * fails its checks adds no corridor.
 */
#include "civil/corridors_drawing.h"

#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_corridor.h"
#include "civil/object_view.h"
#include "civil/profile_entities.h"
#include "model_space.h"

#include "win/codepage.h"

#include <cwchar>

namespace vantor::civil {

std::vector<AcDbObjectId> corridorsOf(AcDbDatabase* db)
{
    return detail::modelSpaceEntitiesOf<AeccDbCorridor>(db, [](const AeccDbCorridor&) { return true; });
}

// The corridor whose id equals except is skipped, so a corridor can be tested against the others
// without matching itself. Names are compared exactly, upper and lower case included.
bool corridorNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    for (AcDbObjectId id : corridorsOf(db)) {
        if (id == except)
            continue;
        const AeccDbCorridor* corridor = AeccDbCorridor::cast(id.stub()->object);
        if (corridor && corridor->name() == name)
            return true;
    }
    return false;
}

namespace {

// Throws with text of the form file:line: reason, so the code after a call can rely on the
// condition just tested.
[[noreturn]] void fail(const CorridorDescription& d, std::size_t line, const std::wstring& reason)
{
    throw CorridorFileError(d.fileName + ":" + std::to_string(line) + ": " + vantor::win::WideToAnsi(reason));
}

// The first alignment with the name wins; a null id means there is none.
AcDbObjectId alignmentNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : allAlignments(db)) {
        OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
        if (alignment && alignment->name() == name)
            return id;
    }
    return AcDbObjectId();
}

// The name is matched only among the profiles of the given alignment, since another alignment may
// have a profile of the same name.
AcDbObjectId profileNamed(AcDbDatabase* db, AcDbObjectId alignment, const std::wstring& name)
{
    const auto found = detail::modelSpaceEntitiesOf<AeccDbProfile>(
        db, [&](const AeccDbProfile& p) { return p.alignmentId() == alignment && p.name() == name; });
    return found.empty() ? AcDbObjectId() : found.front();
}

} // namespace

AcDbObjectId addCorridor(AcDbDatabase* db, const CorridorDescription& description)
{
    if (corridorNameInUse(db, description.name))
        fail(description, 1, L"a corridor named \"" + description.name + L"\" exists already");
    std::vector<CorridorBaseline> baselines;
    for (const CorridorBaselineDescription& b : description.baselines) {
        CorridorBaseline baseline;
        baseline.alignment = alignmentNamed(db, b.alignment);
        if (baseline.alignment.isNull())
            fail(description, b.line, L"the drawing has no alignment \"" + b.alignment + L"\"");
        {
            // A region beyond the alignment's ends would build sections
            // where the alignment gives no place.
            OpenedObject<AeccDbAlignment> alignment(baseline.alignment, AcDb::kForRead);
            if (!alignment)
                fail(description, b.line, L"the alignment \"" + b.alignment + L"\" cannot be read");
            // Both ends are widened by the tolerance, so a region that runs exactly to the last
            // station is not refused over rounding.
            const double first = alignment->geometry().startingStation();
            const double last = alignment->geometry().endingStation();
            for (std::size_t i = 0; i < b.regions.size(); ++i) {
                const CorridorRegion& r = b.regions[i];
                if (r.start >= first - kStationTolerance && r.end <= last + kStationTolerance)
                    continue;
                wchar_t text[256];
                std::swprintf(text, 256, L"region \"%ls\" (%.3f to %.3f) reaches beyond the alignment (stations %.3f to %.3f)",
                              r.name.c_str(), r.start, r.end, first, last);
                // regionLines may be shorter than regions; the baseline's own line then stands in.
                fail(description, i < b.regionLines.size() ? b.regionLines[i] : b.line, text);
            }
        }
        // A profile is optional: with an empty name the baseline keeps a null profile id.
        if (!b.profile.empty()) {
            baseline.profile = profileNamed(db, baseline.alignment, b.profile);
            if (baseline.profile.isNull())
                fail(description, b.line, L"the alignment has no profile \"" + b.profile + L"\"");
        }
        baseline.regions = b.regions;
        baselines.push_back(std::move(baseline));
    }
    auto* corridor = new AeccDbCorridor;
    corridor->setDatabaseDefaults(db);
    // setDefinition checks the indexes and the region ranges. The corridor is not yet in the
    // database here, so this function still owns it and deletes it on refusal.
    if (corridor->setName(description.name) != Acad::eOk || corridor->setDescription(description.description) != Acad::eOk ||
        corridor->setDefinition(description.assemblies, std::move(baselines)) != Acad::eOk) {
        delete corridor;
        fail(description, 1, L"the corridor cannot be built");
    }
    AcDbObjectId id;
    if (detail::appendToModelSpace(db, corridor, id) != Acad::eOk)
        fail(description, 1, L"the corridor cannot be added to the drawing");
    return id;
}

AcDbObjectId addCorridorFromFile(AcDbDatabase* db, const std::filesystem::path& path)
{
    return addCorridor(db, readCorridorDescription(path));
}

} // namespace vantor::civil
