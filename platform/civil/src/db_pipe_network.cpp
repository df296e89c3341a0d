/*
 * Keeps pipe networks in the drawing: the network object with its lists and counters, the pipes
 * and structures with their part data, and the labels that point back at a part. Setters hand
 * their change to changeObject as a lambda, after checks where the value has limits. A pipe
 * follows its structures as their reactor: a changed structure reaches modified(), which puts each
 * joined end at the structure's position plus a stored offset. This relies on completeDefaults(),
 * which attaches loaded pipes to their structures and works out offsets that a DXF file lacks.
 * Names lead to parts through an index in the network that is not filed.
 */
#include "civil/db_pipe_network.h"

#include "civil_commands.h"
#include "db_change.h"
#include "field_filing.h"
#include "part_data_filing.h"

#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/gemat3d.h"

#include <algorithm>
#include <cmath>

// AeccDbNetworkPart and AeccDbPartLabel are registered without a constructor: they carry what
// their derived classes share and are not created from a file themselves.
ACRX_DXF_DEFINE_MEMBERS(AeccDbPipeNetwork, AcDbObject, 0, 0, 0, AECC_PIPE_NETWORK, AeccPipe)
ACRX_NO_CONS_DEFINE_MEMBERS(AeccDbNetworkPart, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AeccDbPipe, AeccDbNetworkPart, 0, 0, 0, AECC_PIPE, AeccPipe)
ACRX_DXF_DEFINE_MEMBERS(AeccDbStructure, AeccDbNetworkPart, 0, 0, 0, AECC_STRUCTURE, AeccPipe)
ACRX_NO_CONS_DEFINE_MEMBERS(AeccDbPartLabel, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AeccDbPipeLabel, AeccDbPartLabel, 0, 0, 0, AECC_PIPE_LABEL, AeccPipe)
ACRX_DXF_DEFINE_MEMBERS(AeccDbStructureLabel, AeccDbPartLabel, 0, 0, 0, AECC_STRUCTURE_LABEL, AeccPipe)

using namespace vantor::civil;
using vantor::civil::detail::changeObject;
using vantor::civil::detail::fileList;

// ---- part data ----

PipePartData::PipePartData(const PartFamily& family, const PartSize& size)
    : family(family.id), size(size.name), shape(family.shape), material(family.material), fields(size.fields)
{
}

// Linear search where the first field with the context wins. The pointer leads into fields, so it
// is good until that vector changes or the part data goes away.
const PartDataField* PipePartData::field(const std::wstring& context) const
{
    for (const PartDataField& f : fields)
        if (f.context == context)
            return &f;
    return nullptr;
}

// The contexts are tried in the order given, so callers list the most specific one first. A field
// that holds text is passed over like a missing one, and 0.0 means that none of them gave a
// number.
double PipePartData::millimetres(std::initializer_list<const wchar_t*> contexts) const
{
    for (const wchar_t* c : contexts)
        if (const PartDataField* f = field(c); f && !f->isText)
            return f->number;
    return 0.0;
}

namespace {

// One body for writing and reading, so both directions keep the same codes and the same order. A
// field added here changes pipes and structures alike, as both come through filePartFields().
template <class Filer>
void filePart(Filer& f, PipePartData& part)
{
    f.text(2, part.family);
    f.text(4, part.size);
    f.integer(92, part.shape);
    f.text(300, part.material);
    vantor::civil::detail::filePartDataFields(f, part.fields);
}

// Takes three codes in a row, one for each coordinate: code 141 also uses 142 and 143, so the next
// point can start at 144 at the earliest.
template <class Filer, class Triple>
void filePoint(Filer& f, int code, Triple& p)
{
    f.real(code, p.x);
    f.real(code + 1, p.y);
    f.real(code + 2, p.z);
}

// Ids of erased objects are not saved, so a drawing file never refers to
// them; copies and undo keep them.
template <class Filer>
void fileIds(Filer& f, int countCode, int code, std::vector<AcDbObjectId>& ids)
{
    if constexpr (Filer::dxf && !Filer::reading) {
        // The live ids go into a list of their own because the count is filed with them and has to
        // match, and because the object's own list must keep the erased ids for an undo.
        std::vector<AcDbObjectId> live;
        for (AcDbObjectId id : ids)
            if (id.isValid() && !id.isErased())
                live.push_back(id);
        fileList(f, countCode, live, [&](AcDbObjectId& id) { f.id(code, id); });
    } else {
        fileList(f, countCode, ids, [&](AcDbObjectId& id) { f.id(code, id); });
    }
}

} // namespace

// ---- network ----

Acad::ErrorStatus AeccDbPipeNetwork::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}
Acad::ErrorStatus AeccDbPipeNetwork::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}
Acad::ErrorStatus AeccDbPipeNetwork::setReferenceSurface(AcDbObjectId surface)
{
    return changeObject(this, [&] { m_surface = surface; });
}
// New ids go to the end of the list. partsOnceNamed() counts on that: it indexes the ids past the
// ones it has already taken and does not look at earlier places again.
Acad::ErrorStatus AeccDbPipeNetwork::appendPipe(AcDbObjectId pipe)
{
    return changeObject(this, [&] { m_pipes.push_back(pipe); });
}
Acad::ErrorStatus AeccDbPipeNetwork::appendStructure(AcDbObjectId structure)
{
    return changeObject(this, [&] { m_structures.push_back(structure); });
}
// Hands out the present counter and moves it on by one, as a recorded change of the network: with
// m_nextPipe at 7 the caller gets 7 and the next caller 8. The result stays 0 if the change is not
// carried out.
long AeccDbPipeNetwork::takePipeNumber()
{
    long n = 0;
    changeObject(this, [&] { n = m_nextPipe++; });
    return n;
}
long AeccDbPipeNetwork::takeStructureNumber()
{
    long n = 0;
    changeObject(this, [&] { n = m_nextStructure++; });
    return n;
}

// The counters are filed with the lists, so numbering goes on after loading where it stopped
// instead of giving out numbers a second time. The two id lists use different codes, 330 and 331,
// which keeps pipes and structures apart in DXF.
template <class Filer>
void AeccDbPipeNetwork::fileFields(Filer& f)
{
    f.text(1, m_name);
    f.text(3, m_description);
    f.id(340, m_surface);
    f.integer(90, m_nextPipe);
    f.integer(91, m_nextStructure);
    fileIds(f, 92, 330, m_pipes);
    fileIds(f, 93, 331, m_structures);
}

// The filing itself is in the shared helpers, which get the class, its base and, for DXF, the
// section name; fileFields() supplies the data for all four directions.
Acad::ErrorStatus AeccDbPipeNetwork::dwgOutFields(AcDbDwgFiler* f) const { return vantor::civil::detail::dwgOut<AeccDbPipeNetwork, AcDbObject>(*this, f); }
Acad::ErrorStatus AeccDbPipeNetwork::dwgInFields(AcDbDwgFiler* f) { return vantor::civil::detail::dwgIn<AeccDbPipeNetwork, AcDbObject>(*this, f); }
Acad::ErrorStatus AeccDbPipeNetwork::dxfOutFields(AcDbDxfFiler* f) const
{
    return vantor::civil::detail::dxfOut<AeccDbPipeNetwork, AcDbObject>(*this, f, L"AeccDbPipeNetwork");
}
Acad::ErrorStatus AeccDbPipeNetwork::dxfInFields(AcDbDxfFiler* f)
{
    return vantor::civil::detail::dxfIn<AeccDbPipeNetwork, AcDbObject>(*this, f, L"AeccDbPipeNetwork");
}

// ---- pipes and structures ----

Acad::ErrorStatus AeccDbNetworkPart::setNetworkId(AcDbObjectId network)
{
    return changeObject(this, [&] { m_network = network; });
}
Acad::ErrorStatus AeccDbNetworkPart::setName(const std::wstring& name)
{
    // Both names stay findable, also after an undo brings the old one back.
    const AeccDbPipeNetwork* network =
        m_network.isValid() ? AeccDbPipeNetwork::cast(m_network.stub()->object) : nullptr;
    // The network is reached through the id's stub without opening it, which is enough because
    // noteName() is const and touches the name index alone. The old name has to be noted before
    // m_name is replaced below. A part without a network simply takes its new name.
    if (network) {
        network->noteName(m_name, objectId());
        network->noteName(name, objectId());
    }
    return changeObject(this, [&] { m_name = name; });
}
Acad::ErrorStatus AeccDbNetworkPart::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}
Acad::ErrorStatus AeccDbNetworkPart::setPart(PipePartData part)
{
    return changeObject(this, [&] { m_part = std::move(part); });
}
Acad::ErrorStatus AeccDbNetworkPart::setStyleId(AcDbObjectId style)
{
    return changeObject(this, [&] { m_style = style; });
}
Acad::ErrorStatus AeccDbNetworkPart::setReferenceSurface(AcDbObjectId surface)
{
    return changeObject(this, [&] { m_surface = surface; });
}
Acad::ErrorStatus AeccDbNetworkPart::setLabelId(AcDbObjectId label)
{
    return changeObject(this, [&] { m_label = label; });
}

// Files what pipes and structures have in common, and each calls it first in its own fileFields().
// Codes used here are therefore taken for both classes in DXF.
template <class Filer>
void AeccDbNetworkPart::filePartFields(Filer& f)
{
    f.id(340, m_network);
    f.text(1, m_name);
    f.text(3, m_description);
    filePart(f, m_part);
    f.id(341, m_style);
    f.id(342, m_surface);
    AcDbObjectId label = m_label;
    // A deleted label is not in the file: neither is the reference to it.
    if constexpr (Filer::dxf && !Filer::reading)
        if (label.isValid() && label.isErased())
            label = AcDbObjectId();
    f.id(345, label);
    m_label = label;
}

namespace {

// Keeps NaN and infinity out of the geometry. A NaN end would also never compare equal to itself,
// so the test for an unmoved pipe in modified() could not succeed.
bool finite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// Both points are checked before either is stored, so a refused call leaves the pipe as it was.
Acad::ErrorStatus AeccDbPipe::setEnds(const AcGePoint3d& start, const AcGePoint3d& end)
{
    if (!finite(start) || !finite(end))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        m_start = start;
        m_end = end;
    });
}
// End 0 is the start and 1 the end; other values are refused. Just the id is stored: the
// structure's own pipe list, the offset and the reactor are separate steps.
Acad::ErrorStatus AeccDbPipe::setStructureAt(int end, AcDbObjectId structure)
{
    if (end != 0 && end != 1)
        return Acad::eInvalidInput;
    return changeObject(this, [&] { (end == 0 ? m_startStructure : m_endStructure) = structure; });
}
Acad::ErrorStatus AeccDbPipe::setEndOffset(int end, const AcGeVector3d& offset)
{
    if ((end != 0 && end != 1) || !std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { (end == 0 ? m_startOffset : m_endOffset) = offset; });
}

// Called when an object this pipe watches has changed. With a structure at (10, 0, 0) and a start
// offset of (0.5, 0, 0), the start goes to (10.5, 0, 0). The far end keeps its place unless it is
// joined to the same structure, in which case both ends move.
void AeccDbPipe::modified(const AcDbObject* object)
{
    const AeccDbStructure* structure = AeccDbStructure::cast(object);
    // An undo restores the pipe together with its structure.
    if (!structure || object->isErased() || object->isUndoing())
        return;
    const AcDbObjectId id = object->objectId();
    if (id != m_startStructure && id != m_endStructure)
        return;
    const AcGePoint3d start = id == m_startStructure ? structure->position() + m_startOffset : m_start;
    const AcGePoint3d end = id == m_endStructure ? structure->position() + m_endOffset : m_end;
    // A structure also reports changes that do not move it, such as a new rim level. Stopping here
    // spares the pipe an open for write and a change that alters nothing.
    if (start == m_start && end == m_end)
        return;
    // Notified, not open for write: changed through an open of its own (one
    // open elsewhere, moved in the same selection, moved with its structure already).
    AeccDbPipe* self = nullptr;
    if (acdbOpenObject(self, objectId(), AcDb::kForWrite) != Acad::eOk)
        return;
    // Goes through the normal setter, so the move is handled like any other change of the pipe.
    // The offsets are left alone and hold for the next move too.
    self->setEnds(start, end);
    self->close();
}

// Reports the loss and changes nothing: the ends stay where they are, and the pipe keeps the id of
// the erased structure, so the connection is there again if the erase is undone.
void AeccDbPipe::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    const AeccDbStructure* structure = AeccDbStructure::cast(object);
    // An undo gives the structure back; a pipe erased too leaves nothing behind.
    if (!erasing || !structure || object->isUndoing() || isErased())
        return;
    const AcDbObjectId id = object->objectId();
    if (id != m_startStructure && id != m_endStructure)
        return;
    acutPrintf(L"\nPipe \"%ls\" #%ls left where it is; its structure \"%ls\" #%ls is erased", name().c_str(),
               vantor::civil::detail::handleText(objectId()).c_str(), structure->name().c_str(),
               vantor::civil::detail::handleText(id).c_str());
}

Acad::ErrorStatus AeccDbPipe::setSizingMode(long mode)
{
    return changeObject(this, [&] { m_sizingMode = mode; });
}

// Sizes are stored in millimetres and returned in thousands of them. A round pipe has no PIW, so
// PID stands in: a PID of 300 gives 0.3. Without either field the width is 0.
double AeccDbPipe::innerWidth() const { return part().millimetres({L"PIW", L"PID"}) / 1000.0; }
// Falls back from PIH to the diameter and then to the width, so a part that gives just a width
// counts as equally high.
double AeccDbPipe::innerHeight() const { return part().millimetres({L"PIH", L"PID", L"PIW"}) / 1000.0; }
// The wall counts on both sides: an inner width of 0.3 and a PWT of 50 give 0.4. A part without
// PWT has the same outer and inner width.
double AeccDbPipe::outerWidth() const { return innerWidth() + 2.0 * part().millimetres({L"PWT"}) / 1000.0; }
// Length in plan, without the height difference: ends that differ by (3, 4, 12) give 5 here and 13
// in length3d().
double AeccDbPipe::length2d() const { return std::hypot(m_end.x - m_start.x, m_end.y - m_start.y); }
double AeccDbPipe::length3d() const { return m_start.distanceTo(m_end); }

// Projects p on the pipe's axis and clamps the result to the pipe. For a pipe from (0, 0, 0) to
// (10, 0, 0) and p at (12, 3, 0), t is 120 / 100 = 1.2, clamped to 1, so the answer is the end
// point.
AcGePoint3d AeccDbPipe::closestPointTo(const AcGePoint3d& p) const
{
    const AcGeVector3d d = m_end - m_start;
    const double squared = d.dotProduct(d);
    // Ends that coincide have no direction, and the division below would be by zero.
    if (squared == 0.0)
        return m_start;
    const double t = std::clamp((p - m_start).dotProduct(d) / squared, 0.0, 1.0);
    return m_start + d * t;
}

// Transforms the ends alone. The stored offsets stay as they are, so modified() still places a
// joined end at the structure's position plus the earlier offset.
Acad::ErrorStatus AeccDbPipe::transformBy(const AcGeMatrix3d& xform)
{
    return changeObject(this, [&] {
        m_start.transformBy(xform);
        m_end.transformBy(xform);
    });
}

template <class Filer>
void AeccDbPipe::fileFields(Filer& f)
{
    filePartFields(f);
    filePoint(f, 141, m_start);
    filePoint(f, 144, m_end);
    f.id(343, m_startStructure);
    f.id(344, m_endStructure);
    f.integer(95, m_sizingMode);
    // A DXF file may come without offsets, and the presence of code 460 decides. If it is missing,
    // completeDefaults() derives them from the positions read.
    if constexpr (Filer::reading && Filer::dxf)
        m_offsetsFiled = f.has(460);
    // Binary filing has no codes to test for, so there the offsets are always present. In DXF they
    // are written once they are known.
    if (!Filer::dxf || m_offsetsFiled) {
        filePoint(f, 460, m_startOffset);
        filePoint(f, 463, m_endOffset);
    }
}

// Second step of loading, when the structures can be opened: a pipe read from file gets its
// missing offsets and is attached to its structures, without which modified() and erased() would
// not be called.
void AeccDbPipe::completeDefaults(AcDbDatabase* db)
{
    AeccDbNetworkPart::completeDefaults(db);
    // A pipe being appended is connected afterwards, by connectPipeEnd.
    if (objectId().isNull())
        return;
    for (int end : {0, 1}) {
        const AcDbObjectId id = structureAt(end);
        AeccDbStructure* structure = nullptr;
        // An end that is free, or whose structure is erased or cannot be opened, is passed over;
        // the other end is still handled.
        if (!id.isValid() || id.isErased() || acdbOpenObject(structure, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        // The offset is how far the end lies from the structure's position: a start at (5, 2, 0)
        // and a structure at (4, 2, 0) give (1, 0, 0). Offsets that came with the file are kept.
        if (!m_offsetsFiled)
            (end == 0 ? m_startOffset : m_endOffset) = (end == 0 ? m_start : m_end) - structure->position();
        // A new follower is no change of the structure's own data.
        structure->addPersistentReactor(objectId());
        // Closed before the next round, since both ends may name the same structure and it could
        // not be opened for write a second time.
        structure->closeQuietlyInternal();
    }
    m_offsetsFiled = true;
}

// The base named here is AcDbEntity and not AeccDbNetworkPart, because fileFields() already files
// the shared part data through filePartFields().
Acad::ErrorStatus AeccDbPipe::dwgOutFields(AcDbDwgFiler* f) const { return vantor::civil::detail::dwgOut<AeccDbPipe, AcDbEntity>(*this, f); }
Acad::ErrorStatus AeccDbPipe::dwgInFields(AcDbDwgFiler* f) { return vantor::civil::detail::dwgIn<AeccDbPipe, AcDbEntity>(*this, f); }
Acad::ErrorStatus AeccDbPipe::dxfOutFields(AcDbDxfFiler* f) const { return vantor::civil::detail::dxfOut<AeccDbPipe, AcDbEntity>(*this, f, L"AeccDbPipe"); }
Acad::ErrorStatus AeccDbPipe::dxfInFields(AcDbDxfFiler* f) { return vantor::civil::detail::dxfIn<AeccDbPipe, AcDbEntity>(*this, f, L"AeccDbPipe"); }

Acad::ErrorStatus AeccDbStructure::setPosition(const AcGePoint3d& position)
{
    if (!finite(position))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { m_position = position; });
}
Acad::ErrorStatus AeccDbStructure::setRotation(double rotation)
{
    if (!std::isfinite(rotation))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { m_rotation = rotation; });
}
// Rim and sump are set together so that the rule sump <= rim is tested on the new pair. Going from
// 100 and 97 to 96 and 94 works in one call, while setting the rim alone first would break the
// rule. Equal levels are allowed.
Acad::ErrorStatus AeccDbStructure::setRimAndSump(double rim, double sump)
{
    if (!std::isfinite(rim) || !std::isfinite(sump) || sump > rim)
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        m_rim = rim;
        m_sump = sump;
    });
}
Acad::ErrorStatus AeccDbStructure::connectPipe(AcDbObjectId pipe)
{
    // A pipe already in the list is a success without a change, so connecting twice leaves one
    // entry and nothing to undo.
    if (std::find(m_pipes.begin(), m_pipes.end(), pipe) != m_pipes.end())
        return Acad::eOk;
    return changeObject(this, [&] { m_pipes.push_back(pipe); });
}
Acad::ErrorStatus AeccDbStructure::disconnectPipe(AcDbObjectId pipe)
{
    // Removes each occurrence of the id; a pipe that is not in the list leaves it as it was.
    return changeObject(this, [&] { m_pipes.erase(std::remove(m_pipes.begin(), m_pipes.end(), pipe), m_pipes.end()); });
}

double AeccDbStructure::innerWidth() const { return part().millimetres({L"SIW", L"SID"}) / 1000.0; }
// Same fallback as for a pipe's height: a round structure gives its diameter, and one with a width
// alone counts as square.
double AeccDbStructure::innerLength() const { return part().millimetres({L"SIL", L"SID", L"SIW"}) / 1000.0; }

Acad::ErrorStatus AeccDbStructure::transformBy(const AcGeMatrix3d& xform)
{
    return changeObject(this, [&] {
        // Taken from a copy while m_position still has its old value. Rim and sump are levels and
        // not points, so they follow by the height difference: a move up by 2 takes a rim of 101.5
        // to 103.5, and a level move leaves both alone.
        const double dz = AcGePoint3d(m_position).transformBy(xform).z - m_position.z;
        m_position.transformBy(xform);
        m_rim += dz;
        m_sump += dz;
    });
}

template <class Filer>
void AeccDbStructure::fileFields(Filer& f)
{
    filePartFields(f);
    filePoint(f, 141, m_position);
    f.real(50, m_rotation);
    f.real(43, m_rim);
    f.real(44, m_sump);
    fileIds(f, 96, 330, m_pipes);
}

Acad::ErrorStatus AeccDbStructure::dwgOutFields(AcDbDwgFiler* f) const { return vantor::civil::detail::dwgOut<AeccDbStructure, AcDbEntity>(*this, f); }
Acad::ErrorStatus AeccDbStructure::dwgInFields(AcDbDwgFiler* f) { return vantor::civil::detail::dwgIn<AeccDbStructure, AcDbEntity>(*this, f); }
Acad::ErrorStatus AeccDbStructure::dxfOutFields(AcDbDxfFiler* f) const
{
    return vantor::civil::detail::dxfOut<AeccDbStructure, AcDbEntity>(*this, f, L"AeccDbStructure");
}
Acad::ErrorStatus AeccDbStructure::dxfInFields(AcDbDxfFiler* f)
{
    return vantor::civil::detail::dxfIn<AeccDbStructure, AcDbEntity>(*this, f, L"AeccDbStructure");
}

// ---- labels ----

Acad::ErrorStatus AeccDbPartLabel::setPartId(AcDbObjectId part)
{
    return changeObject(this, [&] { m_part = part; });
}
Acad::ErrorStatus AeccDbPartLabel::setStyleId(AcDbObjectId style)
{
    return changeObject(this, [&] { m_style = style; });
}

// Shared by both label classes, which add no data of their own here. Binary data has no codes, so
// dwgInFields() must read part and style in this same order.
Acad::ErrorStatus AeccDbPartLabel::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbEntity::dwgOutFields(f);
    f->writeSoftPointerId(m_part);
    f->writeSoftPointerId(m_style);
    return f->filerStatus();
}
Acad::ErrorStatus AeccDbPartLabel::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbEntity::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readSoftPointerId(&m_part);
    f->readSoftPointerId(&m_style);
    return f->filerStatus();
}
Acad::ErrorStatus AeccDbPartLabel::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbEntity::dxfOutFields(f);
    f->writeString(100, L"AeccDbPartLabel");
    // The part of a label left behind by an erase is not in the file.
    f->writeObjectId(340, m_part.isValid() && m_part.isErased() ? AcDbObjectId() : m_part);
    f->writeObjectId(341, m_style);
    return f->filerStatus();
}
Acad::ErrorStatus AeccDbPartLabel::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbEntity::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbPartLabel", items); es != Acad::eOk)
        return es;
    // The cursor hands out the section's items by code. A reference that is not in the file leaves
    // its member as it was.
    vantor::civil::detail::DxfCursor in(items);
    if (const auto* id = in.take(340))
        m_part = id->id;
    if (const auto* id = in.take(341))
        m_style = id->id;
    return vantor::civil::detail::dxfSectionResult(f, in);
}

// Finds parts that bear or once bore the name, by an index filled on demand. With 100 pipes
// indexed and 3 appended since, just those 3 are looked at. Erased parts are not sorted out, and a
// hit says nothing about the part's present name, so that is for the caller to check.
std::vector<AcDbObjectId> AeccDbPipeNetwork::partsOnceNamed(const std::wstring& name) const
{
    // Fewer ids than already indexed means that the lists were cut back or replaced, and the
    // counts no longer mark a place in them. The index is then built again from the start.
    if (m_pipes.size() < m_namedPipes || m_structures.size() < m_namedStructures) {
        m_names.clear();
        m_namedPipes = m_namedStructures = 0;
    }
    const auto take = [this](const std::vector<AcDbObjectId>& ids, std::size_t& taken) {
        for (; taken < ids.size(); ++taken) {
            const AcDbObjectId id = ids[taken];
            const AeccDbNetworkPart* part = id.isValid() ? AeccDbNetworkPart::cast(id.stub()->object) : nullptr;
            if (part)
                m_names.emplace(part->name(), id);
        }
    };
    take(m_pipes, m_namedPipes);
    take(m_structures, m_namedStructures);
    std::vector<AcDbObjectId> found;
    const auto [first, last] = m_names.equal_range(name);
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

// Const because the index is no saved data: a part being renamed can note its names without the
// network being open for write. A part without an id yet cannot be noted.
void AeccDbPipeNetwork::noteName(const std::wstring& name, AcDbObjectId part) const
{
    if (part.isNull())
        return;
    // A pair is noted once. Renaming a part from A to B and back to A calls this four times but
    // adds no more than two entries.
    const auto [first, last] = m_names.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second == part)
            return;
    m_names.emplace(name, part);
}
