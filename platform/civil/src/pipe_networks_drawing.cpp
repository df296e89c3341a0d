/*
 * Creates and looks up what a drawing stores for pipe networks: part and label styles, the pipe
 * settings with their parts lists, the networks, and the pipes, structures and labels that belong
 * to them. Functions take a database or object ids and give ids back, and they open objects for
 * the span of a block, so callers receive no open pointers. Adding a part starts from a copy of
 * its catalog data in the settings, goes through numbering by the network and appending to model
 * space, and ends with the id registered in the network and a label made. Looking up styles or
 * settings can write to the drawing, because missing defaults are created on the way.
 */
#include "civil/pipe_networks_drawing.h"

#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/object_view.h"
#include "model_space.h"
#include "named_objects.h"
#include "rename_object.h"

#include "acad/acutads.h"

#include <cmath>

namespace vantor::civil {

namespace {

const wchar_t* styleDictionaryKey(PartStyleKind kind)
{
    switch (kind) {
    case PartStyleKind::Pipe:
        return L"AECC_PIPE_STYLES";
    case PartStyleKind::Structure:
        return L"AECC_STRUCTURE_STYLES";
    case PartStyleKind::PipeLabel:
        return L"AECC_PIPE_LABEL_STYLES";
    case PartStyleKind::StructureLabel:
        return L"AECC_STRUCTURE_LABEL_STYLES";
    }
    return L"";
}

// Lists what exists and creates nothing. Sorting by handle gives a fixed order, so the front
// entry, which new parts and labels take as their style, does not depend on dictionary keys.
std::vector<AcDbObjectId> styleIds(AcDbDatabase* db, PartStyleKind kind)
{
    std::vector<AcDbObjectId> ids =
        detail::dictionaryEntries(detail::namedDictionary(db, styleDictionaryKey(kind), false));
    detail::sortByHandle(ids);
    return ids;
}

Acad::ErrorStatus newStyle(AcDbDatabase* db, PartStyleKind kind, const std::wstring& name, AcDbObjectId& id)
{
    OpenedObject<AcDbDictionary> dict(detail::namedDictionary(db, styleDictionaryKey(kind), true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    // Names that differ in case only are distinct styles: keys are numbers.
    auto* style = new AeccDbPartStyle();
    style->setName(name);
    // The entry key comes from freeKey and is separate from the style's name, so lookups by name
    // have to open the styles and compare.
    return detail::addEntry(*dict, detail::freeKey(*dict, L"STYLE"), style, id);
}

// Keeps the order of the input and drops ids that are invalid or erased. A network's id lists can
// still hold parts that were erased, so they pass through here before they are handed out.
std::vector<AcDbObjectId> live(const std::vector<AcDbObjectId>& ids)
{
    std::vector<AcDbObjectId> out;
    out.reserve(ids.size());
    for (AcDbObjectId id : ids)
        if (id.isValid() && !id.isErased())
            out.push_back(id);
    return out;
}

std::vector<PartFamily> familiesOf(const std::vector<std::filesystem::path>& files)
{
    std::vector<PartFamily> families;
    for (const std::filesystem::path& file : files)
        for (PartFamily& f : readPipeCatalog(file))
            families.push_back(std::move(f));
    return families;
}

// The family and size the drawing's parts lists hold, copied.
bool partOf(AcDbDatabase* db, const std::wstring& family, const std::wstring& size, PartDomain domain,
            PipePartData& part)
{
    // The settings stay open while f and s are in use, since both point into them. The result is a
    // copy, so the caller can go on after they close.
    OpenedObject<AeccDbPipeSettings> settings(pipeSettingsOf(db), AcDb::kForRead);
    const PartFamily* f = settings ? settings->family(family) : nullptr;
    if (!f || f->domain != domain)
        return false;
    for (const PartSize& s : f->sizes)
        if (s.name == size) {
            part = PipePartData(*f, s);
            return true;
        }
    return false;
}

template <class Label>
Acad::ErrorStatus addLabel(AcDbDatabase* db, AcDbObjectId part, PartStyleKind kind)
{
    // Part and label refer to each other by id. The label can take the part's id at once, but its
    // own id exists only after it is appended to the database, so the part is opened and given the
    // label id last.
    auto* label = new Label();
    label->setDatabaseDefaults(db);
    label->setPartId(part);
    label->setStyleId(partStylesOf(db, kind).front());
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = detail::appendToModelSpace(db, label, id); es != Acad::eOk)
        return es;
    OpenedObject<AeccDbNetworkPart> labelled(part, AcDb::kForWrite);
    return labelled->setLabelId(id);
}

// A new part of the network under its default name, style "Standard", then its label.
template <class Part, class Label>
Acad::ErrorStatus addPart(AcDbObjectId networkId, Part* part, const wchar_t* prefix, PartStyleKind style,
                          PartStyleKind labelStyle, AcDbObjectId& id)
{
    AcDbDatabase* db = networkId.database();
    std::wstring name;
    {
        OpenedObject<AeccDbPipeNetwork> network(networkId, AcDb::kForWrite);
        if (!network) {
            delete part;
            return network.status();
        }
        // Takes numbers from the network until the name is free. If the counter gives 3 and a part
        // already carries "Pipe - (3)", the loop goes on to the next number; a number that was
        // skipped stays used up.
        do {
            const long n = std::is_same_v<Part, AeccDbPipe> ? network->takePipeNumber() : network->takeStructureNumber();
            name = std::wstring(prefix) + L" - (" + std::to_wstring(n) + L")";
        } while (partNameInUse(networkId, name));
    }
    part->setDatabaseDefaults(db);
    part->setNetworkId(networkId);
    part->setName(name);
    part->setStyleId(partStylesOf(db, style).front());
    if (const Acad::ErrorStatus es = detail::appendToModelSpace(db, part, id); es != Acad::eOk)
        return es;
    {
        // The network was closed after the numbering and is opened again here, because the part
        // has no id to register before it is in model space.
        OpenedObject<AeccDbPipeNetwork> network(networkId, AcDb::kForWrite);
        if constexpr (std::is_same_v<Part, AeccDbPipe>)
            network->appendPipe(id);
        else
            network->appendStructure(id);
    }
    return addLabel<Label>(db, id, labelStyle);
}

} // namespace

// A drawing without styles of the kind gets one called "Standard", so this writes to the drawing
// on first use. The result is empty only when that creation fails.
std::vector<AcDbObjectId> partStylesOf(AcDbDatabase* db, PartStyleKind kind)
{
    std::vector<AcDbObjectId> ids = styleIds(db, kind);
    if (ids.empty()) {
        AcDbObjectId id;
        if (newStyle(db, kind, L"Standard", id) == Acad::eOk)
            ids.push_back(id);
    }
    return ids;
}

// The comparison is exact, including case. No match gives a null id, and as the list comes from
// partStylesOf, even a failed lookup can leave a new "Standard" behind.
AcDbObjectId partStyleNamed(AcDbDatabase* db, PartStyleKind kind, const std::wstring& name)
{
    for (AcDbObjectId id : partStylesOf(db, kind)) {
        OpenedObject<AeccDbPartStyle> style(id, AcDb::kForRead);
        if (style && style->name() == name)
            return id;
    }
    return AcDbObjectId();
}

Acad::ErrorStatus addPartStyle(AcDbDatabase* db, PartStyleKind kind, const std::wstring& name, AcDbObjectId& id)
{
    if (name.empty())
        return Acad::eInvalidInput;
    // Listing the styles creates "Standard" when there are none, so adding a style of that name to
    // a drawing without styles is refused as a duplicate.
    if (detail::nameInUse<AeccDbPartStyle>(partStylesOf(db, kind), name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    return newStyle(db, kind, name, id);
}

// Returns the id of the drawing's one settings object, creating it on first request. The factory
// below reads the registered catalogs into a parts list called "Standard"; later calls return at
// the first lookup and read no files, so catalog changes do not reach a drawing that already has
// settings.
AcDbObjectId pipeSettingsOf(AcDbDatabase* db)
{
    AcDbObjectId id = detail::namedObject(db, kPipeSettingsKey, false, nullptr);
    if (!id.isNull())
        return id;
    return detail::namedObject(db, kPipeSettingsKey, true, [] {
        auto* settings = new AeccDbPipeSettings();
        PipePartsList standard{L"Standard", {}};
        for (const std::filesystem::path& file : registeredCatalogFiles()) {
            // The try sits inside the loop so that one unreadable catalog costs only its own
            // families. The message goes to the command line and the next file is read.
            try {
                for (PartFamily& f : readPipeCatalog(file))
                    standard.families.push_back(std::move(f));
            } catch (const CatalogFileError& e) {
                const std::string why = e.what();
                acutPrintf(L"\n%ls", std::wstring(why.begin(), why.end()).c_str());
            }
        }
        settings->addPartsList(std::move(standard));
        return settings;
    });
}

Acad::ErrorStatus addPartsList(AcDbDatabase* db, const std::wstring& name,
                               const std::vector<std::filesystem::path>& catalogFiles)
{
    if (name.empty())
        return Acad::eInvalidInput;
    // The catalogs are read before the settings are opened. An exception from a file therefore
    // leaves this function with no object open and the parts lists unchanged.
    PipePartsList list{name, familiesOf(catalogFiles)};
    OpenedObject<AeccDbPipeSettings> settings(pipeSettingsOf(db), AcDb::kForWrite);
    if (!settings)
        return settings.status();
    for (const PipePartsList& other : settings->partsLists())
        if (other.name == name)
            return Acad::eDuplicateRecordName;
    return settings->addPartsList(std::move(list));
}

std::vector<AcDbObjectId> pipeNetworksOf(AcDbDatabase* db)
{
    // Passing false keeps a plain listing from creating the dictionary; a drawing without networks
    // gives an empty list, and unlike styles no default is made.
    std::vector<AcDbObjectId> ids = detail::dictionaryEntries(detail::namedDictionary(db, kPipeNetworksDictionaryKey, false));
    detail::sortByHandle(ids);
    return ids;
}

Acad::ErrorStatus addPipeNetwork(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& id)
{
    if (name.empty())
        return Acad::eInvalidInput;
    if (detail::nameInUse<AeccDbPipeNetwork>(pipeNetworksOf(db), name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AcDbDictionary> dict(detail::namedDictionary(db, kPipeNetworksDictionaryKey, true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    auto* network = new AeccDbPipeNetwork();
    network->setName(name);
    return detail::addEntry(*dict, detail::freeKey(*dict, L"NETWORK"), network, id);
}

std::vector<AcDbObjectId> pipesOf(AcDbObjectId networkId)
{
    OpenedObject<AeccDbPipeNetwork> network(networkId, AcDb::kForRead);
    return network ? live(network->pipeIds()) : std::vector<AcDbObjectId>();
}

std::vector<AcDbObjectId> structuresOf(AcDbObjectId networkId)
{
    OpenedObject<AeccDbPipeNetwork> network(networkId, AcDb::kForRead);
    return network ? live(network->structureIds()) : std::vector<AcDbObjectId>();
}

// Tells whether a live part of the network has exactly this name. Callers renaming a part pass its
// own id as the exception. A network that is not in memory, or an id of another type, counts as
// having no such name.
bool partNameInUse(AcDbObjectId networkId, const std::wstring& name, AcDbObjectId except)
{
    const AeccDbPipeNetwork* network = networkId.isValid() ? AeccDbPipeNetwork::cast(networkId.stub()->object) : nullptr;
    if (!network)
        return false;
    // The network offers parts that had the name at some time. They may have been renamed or
    // erased since, so each candidate is checked for both before it counts.
    for (AcDbObjectId id : network->partsOnceNamed(name)) {
        if (id == except || !id.isValid() || id.isErased())
            continue;
        // Seen as it is, also while a caller has the part open.
        const AeccDbNetworkPart* part = AeccDbNetworkPart::cast(id.stub()->object);
        if (part && part->name() == name)
            return true;
    }
    return false;
}

Acad::ErrorStatus addPipe(AcDbObjectId network, const std::wstring& family, const std::wstring& size,
                          const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId& pipe)
{
    PipePartData part;
    if (!partOf(network.database(), family, size, PartDomain::Pipe, part))
        return Acad::eInvalidInput;
    auto* made = new AeccDbPipe();
    made->setPart(std::move(part));
    // Until addPart takes it over, the new pipe belongs to no database, so a failure here must
    // delete it.
    if (const Acad::ErrorStatus es = made->setEnds(start, end); es != Acad::eOk) {
        delete made;
        return es;
    }
    return addPart<AeccDbPipe, AeccDbPipeLabel>(network, made, L"Pipe", PartStyleKind::Pipe, PartStyleKind::PipeLabel,
                                                pipe);
}

Acad::ErrorStatus addStructure(AcDbObjectId network, const std::wstring& family, const std::wstring& size,
                               const AcGePoint3d& position, double rotation, AcDbObjectId& structure)
{
    PipePartData part;
    if (!partOf(network.database(), family, size, PartDomain::Structure, part))
        return Acad::eInvalidInput;
    // The depth has to be read before the part data is moved away below. An SD of 1500 gives 1500
    // / 1000 = 1.5, so a structure at z = 100 gets its rim at 100 and its sump at 98.5; without a
    // positive SD the depth is 2.
    const double depth = part.millimetres({L"SD"}) > 0 ? part.millimetres({L"SD"}) / 1000.0 : 2.0;
    auto* made = new AeccDbStructure();
    made->setPart(std::move(part));
    if (made->setPosition(position) != Acad::eOk || made->setRotation(rotation) != Acad::eOk ||
        made->setRimAndSump(position.z, position.z - depth) != Acad::eOk) {
        delete made;
        return Acad::eInvalidInput;
    }
    return addPart<AeccDbStructure, AeccDbStructureLabel>(network, made, L"Structure", PartStyleKind::Structure,
                                                          PartStyleKind::StructureLabel, structure);
}

// Connects one end of a pipe, 0 for the start and 1 for the end, to a structure of the same
// network. All checks come first under read access, so a refusal there changes nothing. Both
// objects are closed before they are opened for write.
Acad::ErrorStatus connectPipeEnd(AcDbObjectId pipeId, int end, AcDbObjectId structureId)
{
    if (end != 0 && end != 1)
        return Acad::eInvalidInput;
    AcDbObjectId previous;
    AcGePoint3d position;
    {
        OpenedObject<AeccDbPipe> pipe(pipeId, AcDb::kForRead);
        OpenedObject<AeccDbStructure> structure(structureId, AcDb::kForRead);
        if (!pipe || !structure)
            return !pipe ? pipe.status() : structure.status();
        if (pipe->networkId() != structure->networkId())
            return Acad::eInvalidInput;
        previous = pipe->structureAt(end);
        position = structure->position();
    }
    {
        OpenedObject<AeccDbPipe> pipe(pipeId, AcDb::kForWrite);
        pipe->setStructureAt(end, structureId);
        // Stores the end relative to the structure. A start point at (10, 0, 0) and a structure at
        // (8, 0, 0) give the offset (2, 0, 0), which lets the end keep its place beside the
        // structure.
        pipe->setEndOffset(end, (end == 0 ? pipe->startPoint() : pipe->endPoint()) - position);
        // Still connected by its other end: the old structure keeps the pipe.
        if (!previous.isNull() && previous != structureId && pipe->structureAt(1 - end) != previous) {
            OpenedObject<AeccDbStructure> old(previous, AcDb::kForWrite);
            if (old) {
                old->disconnectPipe(pipeId);
                old->removePersistentReactor(pipeId);
            }
        }
    }
    OpenedObject<AeccDbStructure> structure(structureId, AcDb::kForWrite);
    // The connected end follows the structure when it moves.
    structure->addPersistentReactor(pipeId);
    return structure->connectPipe(pipeId);
}

// Gives the pipe the size of the family whose width is nearest to the request; the value need not
// match a size exactly.
Acad::ErrorStatus resizePipe(AcDbObjectId pipeId, const std::wstring& family, double millimetres)
{
    // A NaN would make every distance NaN, and the first usable size would be taken merely because
    // nothing was found before it.
    if (!std::isfinite(millimetres))
        return Acad::eInvalidInput;
    PipePartData best;
    double bestDistance = 0.0;
    bool found = false;
    {
        OpenedObject<AeccDbPipeSettings> settings(pipeSettingsOf(pipeId.database()), AcDb::kForRead);
        const PartFamily* f = settings ? settings->family(family) : nullptr;
        if (!f || f->domain != PartDomain::Pipe)
            return Acad::eInvalidInput;
        for (const PartSize& s : f->sizes) {
            PipePartData candidate(*f, s);
            const double width = candidate.millimetres({L"PIW", L"PID"});
            // Written as a negation so that a NaN width is skipped along with zero and negative
            // ones.
            if (!(width > 0.0))
                continue;
            const double distance = std::abs(width - millimetres);
            // Of two sizes equally near, the larger wins whatever their order. For 350 with widths
            // 300 and 400 both distances are 50: 300 is taken first, then 400 replaces it.
            const bool larger = found && distance == bestDistance && width > best.millimetres({L"PIW", L"PID"});
            if (!found || distance < bestDistance || larger) {
                best = std::move(candidate);
                bestDistance = distance;
                found = true;
            }
        }
    }
    if (!found)
        return Acad::eInvalidInput;
    OpenedObject<AeccDbPipe> pipe(pipeId, AcDb::kForWrite);
    if (!pipe)
        return pipe.status();
    return pipe->setPart(std::move(best));
}

} // namespace vantor::civil
