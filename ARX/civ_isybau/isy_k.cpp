#include "isy_k.h"
#include "part_access.h"
#include "stand_in_size.h"

#include "drawing_helpers.h"
#include "zoom_window.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "civil/aecc_pipes.h"
#include "civil/aecc_surfaces.h"
#include "win/combase.h"
#include "win/oleauto.h"

#include <cmath>
#include <functional>
#include <queue>

namespace isybau {

namespace {

// Runs f on model space open for read; false when it cannot be opened.
template <class F>
bool WithModelSpace(F f)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbBlockTableRecord* space = nullptr;
    const bool opened = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead) == Acad::eOk;
    table->close();
    if (!opened)
        return false;
    f(space->entityIds());
    space->close();
    return true;
}

bool Live(AcDbObjectId id) { return id.isValid() && !id.isErased(); }

// The last entity of model space, null when it is empty.
AcDbObjectId LastEntity()
{
    AcDbObjectId last;
    WithModelSpace([&](const std::vector<AcDbObjectId>& ids) {
        for (auto it = ids.rbegin(); it != ids.rend() && last.isNull(); ++it)
            if (Live(*it))
                last = *it;
    });
    return last;
}

// The first entity after `after` (from the start when null) of that DXF
// class. Searched back from the end: only what was just appended lies after.
AcDbObjectId FirstAfter(AcDbObjectId after, const wchar_t* dxfName)
{
    AcDbObjectId found;
    WithModelSpace([&](const std::vector<AcDbObjectId>& ids) {
        size_t from = 0;
        if (!after.isNull())
            for (size_t i = ids.size(); i-- > 0;)
                if (ids[i] == after) {
                    from = i + 1;
                    break;
                }
        for (size_t i = from; i < ids.size() && found.isNull(); ++i) {
            if (!Live(ids[i]))
                continue;
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk || !entity)
                continue;
            const ACHAR* name = entity->isA()->dxfName();
            if (name && std::wcscmp(name, dxfName) == 0)
                found = ids[i];
            entity->close();
        }
    });
    return found;
}

template <class Label>
void SetLabelStyle(CivilSession& session, AcDbObjectId after, const wchar_t* dxfName, LONG_PTR styleId,
                   const wchar_t* styleName)
{
    const AcDbObjectId labelId = FirstAfter(after, dxfName);
    if (labelId.isNull())
        return;
    CComPtr<IDispatch> object;
    if (FAILED(session.ObjectFromId(static_cast<LONG_PTR>(labelId.asOldId()), &object)) || !object)
        return;
    CComQIPtr<Label> label(object);
    if (label && styleId > 0)
        label->put_LabelStyle(CComVariant(styleName));
}

// The structures a KH record names (start, then end), trimmed; a blank
// field names none, and a pipe from a structure to itself names it once.
std::vector<CString> StructuresNamed(const IsyBlock& pipe)
{
    std::vector<CString> names;
    for (int first : {24, 34}) {
        CString field;
        pipe.GetField(0, first, first + 9, field);
        field.Trim(L' ');
        if (!field.IsEmpty() && (names.empty() || names[0] != field))
            names.push_back(field);
    }
    return names;
}

// A structure's size as its stored line gives it: the shape from columns 27
// and 39 (either case), the length (40-44) and the width (45-49; 0: the
// length's). The import builds this size; the export leaves the columns as
// filed while the structure keeps it.
struct FiledSize {
    int shape;
    double length, width;
};

FiledSize FiledStructureSize(const IsyBlock& structure)
{
    FiledSize size{StructureShapeIndex(structure.GetChar(1, 27), structure.GetChar(1, 39)),
                   structure.GetDouble(1, 40, 44), structure.GetDouble(1, 45, 49)};
    if (size.width == 0.0)
        size.width = size.length;
    return size;
}

}  // namespace

IsyK::IsyK() : IsyType(1), ks(L"KS", 10), kh(L"KH", 10)
{
    arrays = {&header, &ks, &kh};
    // Position and rim; size and sump may be left blank. Each as the export
    // writes it.
    ks.rules = {{0, 24, 34, true, true, L"%11.3f"}, {0, 35, 45, true, true, L"%11.3f"},
                {0, 48, 55, true, true, L"%8.3f"},  {1, 40, 44, true, false, L"%5.2f"},
                {1, 45, 49, true, false, L"%5.2f"}, {1, 55, 62, true, false, L"%8.3f"}};
    // Both structures and the inverts; profile, height, width and status
    // may be left blank.
    kh.rules = {{0, 24, 33, false, true},           {0, 34, 43, false, true},
                {0, 44, 51, true, true, L"%8.3f"},  {0, 52, 59, true, true, L"%8.3f"},
                {0, 62, 63, true, false},           {0, 64, 67, true, false, L"%4.0f"},
                {0, 68, 71, true, false, L"%4.0f"}, {1, 14, 14, true, false}};
}

IsyK::~IsyK() = default;

void IsyK::Remember(PartIndex& index, const CString& name, LONG_PTR id)
{
    CString network;
    NameOf(session.network.p, network);
    index.insert_or_assign(std::wstring(name.GetString()), PartRef{std::wstring(network.GetString()), id});
}

void IsyK::IndexParts()
{
    structureIndex_.clear();
    pipeIndex_.clear();
    const int count = session.NetworkCount();
    for (int n = 0; n < count; ++n) {
        if (!session.SelectNetworkAt(n))
            continue;
        CString network;
        NameOf(session.network.p, network);
        long items = 0;
        if (session.structures && SUCCEEDED(session.structures->get_Count(&items)))
            for (long i = 0; i < items; ++i) {
                CComPtr<IAeccStructure> item;
                CString name;
                if (SUCCEEDED(session.structures->Item(Index(i), &item)) && NameOf(item.p, name))
                    structureIndex_.emplace(std::wstring(name.GetString()),
                                            PartRef{std::wstring(network.GetString()), ObjectIdOf(item.p)});
            }
        items = 0;
        if (session.pipes && SUCCEEDED(session.pipes->get_Count(&items)))
            for (long i = 0; i < items; ++i) {
                CComPtr<IAeccPipe> item;
                CString name;
                if (SUCCEEDED(session.pipes->Item(Index(i), &item)) && NameOf(item.p, name))
                    pipeIndex_.emplace(std::wstring(name.GetString()),
                                       PartRef{std::wstring(network.GetString()), ObjectIdOf(item.p)});
            }
    }
    indexed_ = true;
}

template <class Item>
int IsyK::FindIndexed(PartIndex& index, const wchar_t* name, Item** item)
{
    *item = nullptr;
    if (!indexed_)
        IndexParts();
    const auto found = index.find(name ? name : L"");
    if (found == index.end())
        return 0;
    CComPtr<IDispatch> object;
    CString current;
    if (SUCCEEDED(session.ObjectFromId(found->second.id, &object)) && object) {
        CComQIPtr<Item> part(object);
        if (part && NameOf(part.p, current) && current == name &&
            session.SelectNetwork(found->second.network.c_str())) {
            *item = part.Detach();
            return 1;
        }
    }
    index.erase(found);
    return 0;
}

int IsyK::FindStructure(const wchar_t* name, IAeccStructure** structure)
{
    return FindIndexed(structureIndex_, name, structure);
}

int IsyK::FindPipe(const wchar_t* name, IAeccPipe** pipe)
{
    return FindIndexed(pipeIndex_, name, pipe);
}

int IsyK::SelectCategoryNetwork(int category)
{
    const CString& name = category == 3 || category == 4   ? rainWaterNetwork
                          : category == 5 || category == 6 ? sewageNetwork
                                                           : mixedWaterNetwork;
    return session.SelectNetwork(name) || session.CreateNetwork(name);
}

void IsyK::PrepareStructures()
{
    categories.assign(static_cast<size_t>(ks.GetSize()), -1);
    pipesAt_.assign(static_cast<size_t>(ks.GetSize()), 0);
    for (INT_PTR p = 0; p < kh.GetSize(); ++p) {
        const IsyBlock* pipe = kh.GetAt(p);
        for (const CString& name : StructuresNamed(*pipe)) {
            const int s = ks.FindByKey(name);
            if (s < 0)
                continue;
            ++pipesAt_[static_cast<size_t>(s)];
            if (categories[static_cast<size_t>(s)] == -1)
                categories[static_cast<size_t>(s)] =
                    CategoryFromStatusAndKind(pipe->GetInt(1, 14, 14), pipe->GetChar(1, 16));
        }
    }
    // An import that takes none of the file's structures (each is there
    // where only new ones are made, or none is where only existing ones are
    // replaced) builds no surface through their rims, nor its point file.
    if (surfaceName.IsEmpty() || !TakesAnyStructure())
        return;
    AcGePoint3dArray points;
    for (INT_PTR s = 0; s < ks.GetSize(); ++s) {
        const IsyBlock* r = ks.GetAt(s);
        points.append(AcGePoint3d(r->GetDouble(0, 24, 34), r->GetDouble(0, 35, 45), r->GetDouble(0, 48, 55)));
    }
    LayerExists(surfaceLayerName, true);
    // A surface asked for and not made, or made without triangles, is a
    // part of the import that did not happen.
    const CString failure = session.CreateSurfaceFromPoints(surfaceName, surfaceLayerName, surfaceStyleName, &points);
    if (!failure.IsEmpty()) {
        WriteLog(failure);
        importIncomplete = true;
    }
}

int IsyK::Import()
{
    if (arrays.size() < 3 || (!arrays[1] && !arrays[2]))
        return 0;
    if (!session.IsReady()) {
        NoSessionBox();
        return 0;
    }
    firstPoint = true;
    importNotes_ = 0;
    importIncomplete = false;
    WriteLog(L"\n");
    for (int slot = 1; slot <= 8; ++slot) {
        WriteLog(L"\n");
        WriteLog(catalog.pipeFamilies[slot].description);
    }
    WriteLog(L"\n");
    for (int slot = 1; slot <= 2; ++slot) {
        WriteLog(L"\n");
        WriteLog(catalog.structureFamilies[slot].description);
    }
    styles.CollectStyles(session.pipeStyles, session.structureStyles);
    styles.CollectLabelStyles(session.pipeLabelStyles, session.structureLabelStyles);
    PrepareStructures();
    indexed_ = false;

    referenceSurface.Release();
    long surfaceCount = 0;
    if (!surfaceName.IsEmpty() && session.surfaces && SUCCEEDED(session.surfaces->get_Count(&surfaceCount)))
        for (long i = 0; i < surfaceCount && !referenceSurface; ++i) {
            CComPtr<IAeccSurface> surface;
            CString name;
            if (SUCCEEDED(session.surfaces->Item(Index(i), &surface)) && NameOf(surface.p, name) &&
                name == surfaceName)
                referenceSurface = surface;
        }

    // Records skipped by the import mode count as handled, not as created.
    int created = 0;
    const int structuresHandled =
        RecordLoop(1012, static_cast<int>(ks.GetSize()), &IsyType::ImportStructure, &created);
    const int pipesHandled = RecordLoop(1011, static_cast<int>(kh.GetSize()), &IsyType::ImportPipe, &created);
    importIncomplete = importIncomplete || pipesHandled < kh.GetSize() || structuresHandled < ks.GetSize();
    EndImport();

    for (const CString* name : {&mixedWaterNetwork, &rainWaterNetwork, &sewageNetwork}) {
        if (!session.SelectNetwork(*name))
            continue;
        if (referenceSurface)
            session.network->put_ReferenceSurface(referenceSurface);
        SaveHeader();
    }
    referenceSurface.Release();

    const double dx = maxX - minX, dy = maxY - minY;
    if (dx > 0.0 || dy > 0.0)
        SetView(minX - dx * 0.1, minY - dy * 0.1, maxX + dx * 0.1, maxY + dy * 0.1);
    return structuresHandled + pipesHandled;
}

int IsyK::ImportStructure(int index)
{
    IsyBlock* r = ks.GetAt(index);
    CString key, note;
    r->GetKey(key);
    bool fallback = false;
    const AcDbObjectId last = LastEntity();

    const double x = r->GetDouble(0, 24, 34), y = r->GetDouble(0, 35, 45), rim = r->GetDouble(0, 48, 55);
    const FiledSize filedSize = FiledStructureSize(*r);
    const int shape = filedSize.shape;
    const double b = filedSize.length, a = filedSize.width;
    const double sump = r->GetDouble(1, 55, 62);
    // A blank sump is no sump at 0: the structure keeps its type's depth.
    CString sumpField;
    r->GetField(1, 55, 62, sumpField);
    const bool sumpGiven = !sumpField.Trim(L' ').IsEmpty();

    if (firstPoint) {
        minX = maxX = x;
        minY = maxY = y;
        firstPoint = false;
    } else {
        if (x < minX)
            minX = x;
        else if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        else if (y > maxY)
            maxY = y;
    }
    int c = index < static_cast<int>(categories.size()) ? categories[static_cast<size_t>(index)] : -1;
    const CString header = FormatMsg(1301, L"%s", key.GetString());

    CComPtr<IAeccStructure> old;
    struct Connection {
        CComPtr<IAeccPipe> pipe;
        long end;
    };
    std::vector<Connection> connections;
    if (!FindStructure(key, &old)) {
        if (importMode == 2)
            return 2;
        if (!SelectCategoryNetwork(c)) {
            WriteLog(header + GetMsg(1022));
            return 0;
        }
    } else {
        if (importMode == 1)
            return 2;
        const LONG_PTR oldId = ObjectIdOf(old.p);
        long count = 0;
        old->get_ConnectedPipesCount(&count);
        for (long k = 0; k < count; ++k) {
            CComPtr<IAeccPipe> pipe;
            if (FAILED(old->ConnectedPipe(k, &pipe)) || !pipe)
                continue;
            CComPtr<IAeccStructure> start, end;
            if (SUCCEEDED(pipe->get_StartStructure(&start)) && start && ObjectIdOf(start.p) == oldId)
                connections.push_back({pipe, 0});
            else if (SUCCEEDED(pipe->get_EndStructure(&end)) && end && ObjectIdOf(end.p) == oldId)
                connections.push_back({pipe, 1});
        }
        // The old structure stays until its replacement exists.
    }

    int slot = catalog.StructureFamilySlot(shape, MaterialIndex(L"B") < 0 ? kDefaultMaterial : MaterialIndex(L"B"));
    if (slot < 1) {
        fallback = true;
        slot = -slot;
    }
    CatalogFamily& family = catalog.structureFamilies[slot < kStructureSlotCount ? slot : 0];
    CComPtr<IAeccPartSize> size;
    double deviation = 0.0;
    double values[2] = {a * 1000.0, b * 1000.0};
    if (slot == 1) {
        const double d = MatchPartSize(family, &size, kStructureInnerDiameter, a * 1000.0) * 0.001;
        deviation = d - a;
    } else if (slot == 2) {
        const wchar_t* const names[2] = {kStructureInnerWidth, kStructureInnerLength};
        deviation = MatchPartSizeMulti(family, &size, 2, names, values) * 0.001;
    }
    if (!size || !family.familyGuid) {
        WriteLog(header + GetMsg(1302));
        return 0;
    }
    const bool standIn = std::fabs(deviation) > 0.0001;
    if (standIn) {
        if (slot == 1)
            note = FormatMsg(1303, L"%.3f %.3f", a, a + deviation);
        else
            note = FormatMsg(1307, L"%.3f %.3f %.3f %.3f", a, b, values[0] * 0.001, values[1] * 0.001);
        fallback = true;
    }

    CComPtr<IAeccStructure> structure;
    const HRESULT created = session.structures
                                ? session.structures->Add(family.familyGuid, size, PointVariant(x, y, rim), 0.0,
                                                          &structure)
                                : E_FAIL;
    if (FAILED(created) || !structure) {
        WriteLog(header + GetMsg(1306));
    } else {
        if (old) {
            structureIndex_.erase(std::wstring(key.GetString()));
            old->Delete();
        }
        if (FAILED(structure->put_Name(CComBSTR(key)))) {
            CString given;
            NameOf(structure.p, given);
            note += FormatMsg(1301, L"%s", key.GetString());
        } else {
            Remember(structureIndex_, key, ObjectIdOf(structure.p));
        }
        CString description;
        if (shape == 0 || shape == 2)
            description.Format(L"%s %.3f", kStructureShapeNames[shape], a);
        else
            description.Format(L"%s %.3fx%.3f", kStructureShapeNames[shape >= 0 && shape < 4 ? shape : 1], a, b);
        structure->put_Description(CComBSTR(description));
        if (standIn)
            KeepStandInSize(structure);
        // Not read: written back as filed while a file holds as many pipes
        // at the structure as this one did.
        if (static_cast<size_t>(index) < pipesAt_.size())
            KeepImportedPipeCount(structure, pipesAt_[static_cast<size_t>(index)]);
        if (fallback)
            c = 0;
        if (c >= 0 && c < kCategoryCount && styles.structureStyleOf[c])
            structure->put_Style(styles.structureStyleOf[c]);
        for (Connection& connection : connections)
            structure->ConnectToPipe(connection.pipe, connection.end);
        double heldRim = rim, heldSump = 0.0;
        if (!sumpGiven) {
            structure->get_SumpElevation(&heldSump);
            note += FormatMsg(1309, L"%d %.3f", r->FileLine(1), heldSump);
            KeepStandInSump(structure);
        } else if (FAILED(structure->SetRimAndSumpElevations(family.familyGuid, rim, sump))) {
            structure->get_RimElevation(&heldRim);
            structure->get_SumpElevation(&heldSump);
            note += FormatMsg(1305, L"%.3f", rim - sump);
            note += FormatMsg(1308, L"%.3f %.3f", heldRim, heldSump);
        }
        if (referenceSurface)
            structure->put_ReferenceSurface(referenceSurface);
        const LONG_PTR id = ObjectIdOf(structure.p);
        if (id)
            r->SaveXData(IdOf(id));
        if (c >= 0 && c < kCategoryCount)
            SetLabelStyle<IAeccStructureLabel>(session, last, L"AECC_STRUCTURE_LABEL",
                                               styles.structureLabelStyleIdOf[c], kStructureLabelStyleNames[c]);
    }
    if (!note.IsEmpty()) {
        ++importNotes_;
        WriteLog(header);
        WriteLog(note);
    }
    return SUCCEEDED(created) && structure ? 1 : 0;
}

int IsyK::ImportPipe(int index)
{
    IsyBlock* r = kh.GetAt(index);
    CString key, note;
    r->GetKey(key);
    bool fallback = false;
    const AcDbObjectId last = LastEntity();
    const CString name = L"_" + key;
    const CString header = FormatMsg(1201, L"%s", key.GetString());

    struct End {
        CComPtr<IAeccStructure> structure;
        CString name;
        double x = 0.0, y = 0.0;
    } ends[2];
    const int notFound[2] = {1211, 1213}, noPosition[2] = {1212, 1214};
    for (int e = 0; e < 2; ++e) {
        End& end = ends[e];
        r->GetField(0, 24 + 10 * e, 33 + 10 * e, end.name);
        end.name.TrimRight(L' ');
        if (!FindStructure(end.name, &end.structure)) {
            CString padded = end.name;
            while (padded.GetLength() < 10)
                padded += L' ';
            padded += L'.';
            if (!FindStructure(padded, &end.structure)) {
                WriteLog(header);
                WriteLog(FormatMsg(notFound[e], L"%d %d %d %s", r->FileLine(0), 25 + 10 * e, 34 + 10 * e,
                                   end.name.GetString()));
                return -1;
            }
        }
        if (!PositionOf(end.structure, end.x, end.y, nullptr)) {
            WriteLog(header);
            WriteLog(FormatMsg(noPosition[e], L"%s", end.name.GetString()));
            return -1;
        }
    }

    // The length the export writes must be one: a pipe from a structure to
    // itself or to another at the same place, or kilometres long, is none.
    const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
    if (!FitsPipeLength(length, kLongestPipe)) {
        WriteLog(header);
        WriteLog(FormatMsg(1220, L"%d %.3f %s %s %.2f", r->FileLine(0), length, ends[0].name.GetString(),
                           ends[1].name.GetString(), kLongestPipe));
        return -1;
    }

    double z1 = r->GetDouble(0, 44, 51), z2 = r->GetDouble(0, 52, 59);
    const int profile = r->GetInt(0, 62, 63);
    const double h = r->GetDouble(0, 64, 67);
    double w = r->GetDouble(0, 68, 71);
    if (w == 0.0)
        w = h;
    // A blank height takes the part's; a negative one is no height at all.
    if (w <= 0.0 || h < 0.0) {
        WriteLog(header);
        WriteLog(FormatMsg(1215, L"%d %.0f", r->FileLine(0), w <= 0.0 ? w : h));
        return -3;
    }
    z1 += h * 0.0005;
    z2 += h * 0.0005;
    int c = CategoryFromStatusAndKind(r->GetInt(1, 14, 14), r->GetChar(1, 16));
    CString materialText, materialNote;
    r->GetField(1, 20, 23, materialText);
    const int m = RecordMaterial(materialText, materialNote);

    int slot = catalog.PipeFamilySlot(profile, m);
    const int slotProfile = catalog.slotProfileOrShape, slotMaterial = catalog.slotMaterial;
    if (slot < 1) {
        fallback = true;
        slot = -slot;
    }
    CComPtr<IAeccPartSize> size;
    double chosen = 0.0;
    if (slot >= 1 && slot <= 8 && catalog.pipeFamilies[slot].familyGuid)
        chosen = MatchPartSize(catalog.pipeFamilies[slot], &size, slot == 8 ? kPipeInnerWidth : kPipeInnerDiameter,
                               0.0);
    if (!size) {
        WriteLog(header + GetMsg(1216));
        return 0;
    }
    CatalogFamily& family = catalog.pipeFamilies[slot];

    // Earlier imports name their pipes "_" + key; a pipe named by the bare
    // key is found too.
    CComPtr<IAeccPipe> old;
    if (!FindPipe(name, &old))
        FindPipe(key, &old);
    if (!old) {
        if (importMode == 2)
            return 2;
        if (!SelectCategoryNetwork(c)) {
            WriteLog(header + GetMsg(1022));
            return 0;
        }
    } else if (importMode == 1) {
        return 2;
    }

    CComPtr<IAeccPipe> pipe;
    const HRESULT created = session.pipes ? session.pipes->Add(family.familyGuid, size,
                                                               PointVariant(ends[0].x, ends[0].y, z1),
                                                               PointVariant(ends[1].x, ends[1].y, z2), &pipe)
                                          : E_FAIL;
    if (FAILED(created) || !pipe) {
        WriteLog(header + GetMsg(1217));
    } else {
        if (old) {
            CString oldName;
            if (NameOf(old.p, oldName))
                pipeIndex_.erase(std::wstring(oldName.GetString()));
            old->Delete();
        }
        if (FAILED(pipe->put_Name(CComBSTR(name)))) {
            CString given;
            NameOf(pipe.p, given);
            note = FormatMsg(1203, L"%s", given.GetString());
        } else {
            Remember(pipeIndex_, name, ObjectIdOf(pipe.p));
        }
        note += materialNote;
        CString description;
        description.Format(L"%s %s %.0f", ProfileName(profile), kMaterialCodes[m], w);
        pipe->put_Description(CComBSTR(description));
        if (std::fabs(w - chosen) > 0.0001) {
            pipe->SetSizingMode(2);
            pipe->ChangePartSize(family.familyGuid, w, 1);
        }
        pipe->SetSizingMode(0);
        double inner = 0.0;
        pipe->get_InnerDiameterOrWidth(&inner);
        const double d = inner * 1000.0;
        KeepInverts(pipe, h * 0.001);
        const bool substitute = fallback || std::fabs(w - d) > 0.1;
        if (substitute) {
            note += FormatMsg(1202, L"%s %s %.0f %s %s %.0f", ProfileName(profile), kMaterialCodes[m], w,
                              ProfileName(slotProfile),
                              kMaterialCodes[slotMaterial >= 0 && slotMaterial < kMaterialCount ? slotMaterial
                                                                                               : kDefaultMaterial],
                              d);
            KeepStandInSize(pipe);
            c = 0;
        }
        if (c >= 0 && c < kCategoryCount && styles.pipeStyleOf[c])
            pipe->put_Style(styles.pipeStyleOf[c]);
        if (ConnectPipeEnd(pipe, ends[0].structure, 0) != 0)
            note += FormatMsg(1205, L"%s", ends[0].name.GetString());
        if (ConnectPipeEnd(pipe, ends[1].structure, 1) != 0)
            note += FormatMsg(1206, L"%s", ends[1].name.GetString());
        if (referenceSurface)
            pipe->put_ReferenceSurface(referenceSurface);
        // Not read: written back as filed while the pipe keeps its length.
        KeepImportedLength(pipe);
        const LONG_PTR id = ObjectIdOf(pipe.p);
        if (id > 0) {
            r->SaveXData(IdOf(id));
            if (c >= 0 && c < kCategoryCount)
                SetLabelStyle<IAeccPipeLabel>(session, last, L"AECC_PIPE_LABEL", styles.pipeLabelStyleIdOf[c],
                                              kPipeLabelStyleNames[c]);
        }
    }
    if (!note.IsEmpty()) {
        ++importNotes_;
        WriteLog(header);
        WriteLog(note);
    }
    return SUCCEEDED(created) && pipe ? 1 : 0;
}

bool PutStructurePosition(IsyBlock& r, IAeccStructure* structure, CString& unfit, bool filed)
{
    double x = 0.0, y = 0.0, z = 0.0;
    CComPtr<IAeccPoint3d> point;
    if (!structure || FAILED(structure->get_Position(&point)) || !point || FAILED(point->get_X(&x)) ||
        FAILED(point->get_Y(&y)) || FAILED(point->get_Z(&z)))
        return false;
    PutChangedNumber(r, 0, 24, 34, L"%11.3f", x, unfit, filed);
    PutChangedNumber(r, 0, 35, 45, L"%11.3f", y, unfit, filed);
    PutChangedNumber(r, 0, 48, 55, L"%8.3f", z, unfit, filed);
    return true;
}

namespace {

// A name as a record's key field holds it: ten columns, trimmed.
std::wstring FileKey(const CString& name)
{
    CString key = name.Left(10);
    key.Trim(L' ');
    return std::wstring(key.GetString());
}

// Whether a key written into a full-width field repeats one written before:
// a reader would reject that record and with it the whole file.
bool KeyTaken(std::unordered_map<std::wstring, int>& keys, const IsyBlock* block, int index)
{
    CString field;
    block->GetField(0, 4, 13, field);
    if (field.GetLength() < 10 || field[9] == L' ')
        return false;
    field.Trim(L' ');
    return !keys.emplace(std::wstring(field.GetString()), index).second;
}

void DropRecord(IsyBlockArray& array, int index)
{
    delete array.GetAt(index);
    array.RemoveAt(index);
}

}  // namespace

bool IsyK::TakesAnyStructure()
{
    IndexParts();
    for (INT_PTR s = 0; s < ks.GetSize(); ++s) {
        CString key;
        ks.GetAt(s)->GetKey(key);
        const bool there = structureIndex_.count(std::wstring(key.GetString())) > 0;
        if (there ? importMode != 1 : importMode != 2)
            return true;
    }
    return false;
}

bool IsyK::InDrawing(const CString& structure) const
{
    const CString padded = PaddedStructureName(structure);
    return structureIndex_.count(std::wstring(structure.GetString())) > 0 ||
           structureIndex_.count(std::wstring(padded.GetString())) > 0;
}

int IsyK::Export()
{
    // Every structure of the drawing by name: a pipe's record may name one
    // of another network, or one erased since.
    if (session.IsReady()) {
        IndexParts();
        if (!unconnectedCounted_)
            CountUnconnectedEnds();
    }
    return IsyType::Export();
}

void IsyK::CountUnconnectedEnds()
{
    unconnectedCounted_ = true;
    unconnectedAt_.clear();
    const int count = session.NetworkCount();
    for (int n = 0; n < count; ++n) {
        long items = 0;
        if (!session.SelectNetworkAt(n) || !session.pipes || FAILED(session.pipes->get_Count(&items)))
            continue;
        for (long i = 0; i < items; ++i) {
            CComPtr<IAeccPipe> pipe;
            IsyBlock record(L'K', L'H', 10);
            if (FAILED(session.pipes->Item(Index(i), &pipe)) || !pipe ||
                record.LoadXData(IdOf(ObjectIdOf(pipe.p))) < 1)
                continue;
            for (int e = 0; e < 2; ++e) {
                CComPtr<IAeccStructure> structure;
                const HRESULT hr = e == 0 ? pipe->get_StartStructure(&structure) : pipe->get_EndStructure(&structure);
                CString named;
                record.GetField(0, 24 + 10 * e, 33 + 10 * e, named);
                if ((FAILED(hr) || !structure) && !named.Trim(L' ').IsEmpty())
                    ++unconnectedAt_[std::wstring(named.GetString())];
            }
        }
    }
}

int IsyK::DropPipesOfAbsentStructures()
{
    std::unordered_set<std::wstring> held;
    for (INT_PTR s = 0; s < ks.GetSize(); ++s)
        held.insert(std::wstring(ks.GetAt(s)->TrimmedKey().GetString()));
    int leftOut = 0;
    for (INT_PTR p = 0; p < kh.GetSize();) {
        CString named;
        for (const CString& field : StructuresNamed(*kh.GetAt(p)))
            if (!held.count(std::wstring(field.GetString()))) {
                named = field;
                break;
            }
        if (named.IsEmpty()) {
            ++p;
            continue;
        }
        // Left out by this export, or of a network not exported with it.
        const int reason = leftOutStructures_.count(std::wstring(named.GetString())) ? 1255 : 1258;
        WriteLog(FormatMsg(1201, L"%s", kh.GetAt(p)->TrimmedKey().GetString()));
        WriteLog(FormatMsg(reason, L"%s", named.GetString()));
        DropRecord(kh, static_cast<int>(p));
        pipeNetworks_.erase(pipeNetworks_.begin() + p);
        ++leftOut;
    }
    return leftOut;
}

int IsyK::WritePipeCounts()
{
    std::unordered_map<std::wstring, long> pipesAt;
    for (INT_PTR p = 0; p < kh.GetSize(); ++p)
        for (const CString& name : StructuresNamed(*kh.GetAt(p)))
            ++pipesAt[std::wstring(name.GetString())];
    int leftOut = 0;
    for (INT_PTR s = 0; s < ks.GetSize();) {
        IsyBlock* r = ks.GetAt(s);
        const WrittenStructure& written = structuresWritten_[static_cast<size_t>(s)];
        const std::wstring key(r->TrimmedKey().GetString());
        const long count = pipesAt[key];
        CString unfit;
        if (written.countAsFiled ||
            PutChangedNumber(*r, 1, 64, 65, L"%2.0f", static_cast<double>(count), unfit, written.lineFiled)) {
            ++s;
            continue;
        }
        WriteLog(FormatMsg(1301, L"%s", key.c_str()));
        WriteLog(unfit);
        DropRecord(ks, static_cast<int>(s));
        structuresWritten_.erase(structuresWritten_.begin() + s);
        writtenStructures_.erase(key);
        leftOutStructures_.insert(key);
        ++leftOut;
    }
    return leftOut;
}

void IsyK::OrderPipesForImport()
{
    const size_t n = static_cast<size_t>(kh.GetSize());
    std::unordered_map<std::wstring, const std::wstring*> networkOf;
    for (INT_PTR s = 0; s < ks.GetSize(); ++s)
        networkOf.emplace(std::wstring(ks.GetAt(s)->TrimmedKey().GetString()),
                          &structuresWritten_[static_cast<size_t>(s)].network);
    std::vector<std::vector<CString>> named(n);
    for (size_t p = 0; p < n; ++p)
        named[p] = StructuresNamed(*kh.GetAt(static_cast<INT_PTR>(p)));
    // Each structure's first pipe of its own network, by the present order.
    std::unordered_map<std::wstring, size_t> claimer;
    for (size_t p = 0; p < n; ++p)
        for (const CString& name : named[p]) {
            const auto network = networkOf.find(std::wstring(name.GetString()));
            if (network != networkOf.end() && *network->second == pipeNetworks_[p])
                claimer.emplace(network->first, p);
        }
    // That pipe goes before the other networks' pipes naming the structure,
    // and a network's pipes keep their order.
    std::vector<std::vector<size_t>> next(n);
    std::vector<int> waiting(n, 0);
    const auto precede = [&](size_t first, size_t then) {
        next[first].push_back(then);
        ++waiting[then];
    };
    std::unordered_map<std::wstring, size_t> lastOfNetwork;
    for (size_t p = 0; p < n; ++p) {
        for (const CString& name : named[p]) {
            const std::wstring key(name.GetString());
            const auto c = claimer.find(key);
            if (c != claimer.end() && c->second != p && *networkOf[key] != pipeNetworks_[p])
                precede(c->second, p);
        }
        const auto last = lastOfNetwork.find(pipeNetworks_[p]);
        if (last != lastOfNetwork.end())
            precede(last->second, p);
        lastOfNetwork[pipeNetworks_[p]] = p;
    }
    // In the present order wherever the rules allow; should they contradict
    // each other (a drawing no import made), the earliest pipe left goes on.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
    for (size_t p = 0; p < n; ++p)
        if (waiting[p] == 0)
            ready.push(p);
    std::vector<bool> placed(n, false);
    std::vector<size_t> order;
    order.reserve(n);
    size_t earliest = 0;
    while (order.size() < n) {
        size_t p = 0;
        if (!ready.empty()) {
            p = ready.top();
            ready.pop();
            if (placed[p])
                continue;
        } else {
            while (placed[earliest])
                ++earliest;
            p = earliest;
        }
        placed[p] = true;
        order.push_back(p);
        for (size_t then : next[p])
            if (--waiting[then] == 0 && !placed[then])
                ready.push(then);
    }
    std::vector<IsyBlock*> records(n);
    std::vector<std::wstring> networks(n);
    for (size_t k = 0; k < n; ++k) {
        records[k] = kh.GetAt(static_cast<INT_PTR>(order[k]));
        networks[k] = std::move(pipeNetworks_[order[k]]);
    }
    for (size_t k = 0; k < n; ++k)
        kh.SetAt(static_cast<INT_PTR>(k), records[k]);
    pipeNetworks_ = std::move(networks);
    kh.KeysChanged();
}

int IsyK::FinishExport()
{
    int leftOut = 0;
    for (;;) {
        leftOut += DropPipesOfAbsentStructures();
        // A count that does not fit leaves its structure out, and so its
        // pipes, which other structures then count no more.
        const int counts = WritePipeCounts();
        if (counts == 0)
            break;
        leftOut += counts;
    }
    OrderPipesForImport();
    if (leftOut > 0)
        exportIncomplete = true;
    return leftOut;
}

int IsyK::ExportStructure(int index)
{
    CComPtr<IAeccStructure> structure;
    if (!session.structures || FAILED(session.structures->Item(Index(index), &structure)) || !structure)
        return 0;
    const int at = ks.NewBlock(0);
    IsyBlock* r = ks.GetAt(at);
    // What was stored is written back whole; only missing lines are made.
    const bool ownRecord = r->LoadXData(IdOf(ObjectIdOf(structure.p))) > 0;
    const unsigned made = r->CompleteLines(3);
    // A field the file left blank (or 0 for "the length's") comes back so
    // while the structure still is what the import made of it; the markers
    // go into lines the export makes.
    const auto filed = [&](int line) { return ownRecord && !(made & (1u << line)); };
    const auto filedBlank = [&](int line, int first, int last) {
        return filed(line) && BlankField(*r, line, first, last);
    };
    CString name, note, unfit;
    if (!NameOf(structure.p, name)) {
        DropRecord(ks, at);
        return 0;
    }
    CString checked = name;
    if (checked.GetLength() == 11 && checked[10] == L'.') {
        checked.Truncate(10);
        checked.TrimRight(L' ');
    }
    if (checked.GetLength() > 10)
        note = GetMsg(1351);
    for (int line = 0; line < 3; ++line)
        if (line == 0 || !filedBlank(line, 4, 13))
            PutChangedText(*r, line, 4, 13, name, filed(line));

    const CString header = FormatMsg(1301, L"%s", checked.GetString());
    // Pipes that end here are left out of the file with it; they name it by
    // its key as the file would hold it.
    const std::wstring key = FileKey(name);
    const auto leaveOut = [&] {
        DropRecord(ks, at);
        leftOutStructures_.insert(key);
        return 0;
    };
    if (!PutStructurePosition(*r, structure, unfit, filed(0)))
        return leaveOut();
    if (!filed(0)) {
        r->SetField(0, 46, 46, L"9");
        r->SetField(0, 56, 56, L"9");
    }
    if (!filed(2))
        r->SetField(2, 47, 47, L"9");

    // A stand-in the import drew for a size the catalog lacks keeps the
    // record's shape and size, as a pipe's does.
    if (!ownRecord || !HasStandInSize(structure.p)) {
        long shape = 0;
        CString letter;
        if (SUCCEEDED(structure->get_BoundingShape(&shape)))
            letter = shape == 2 ? L"E" : L"R";
        double width = 0.0, length = 0.0;
        if (FAILED(structure->get_InnerDiameterOrWidth(&width)))
            width = 0.0;
        if (letter != L"E" || FAILED(structure->get_InnerLength(&length)))
            length = width;
        if (width < 0.0)
            width = 0.0;
        if (length < 0.0)
            length = 0.0;
        const FiledSize read = FiledStructureSize(*r);
        const bool readRectangular = read.shape % 2 == 1;
        const double readLength = read.length, readWidth = read.width;
        const bool sameShape = filed(1) && !letter.IsEmpty() && (letter == L"E") == readRectangular;
        const bool sameSize = sameShape && SameWritten(L"%5.2f", width, readWidth) &&
                              (letter != L"E" || SameWritten(L"%5.2f", length, readLength));
        // While the structure has the size read, every size column is the
        // file's, also the second size (columns 28-37) the import does not
        // read; else the size is written over both.
        if (!sameSize) {
            if (!letter.IsEmpty() && !sameShape)
                r->SetField(1, 39, 39, letter);
            // A round structure's size is its width; its length is not read.
            const bool keepLength = filedBlank(1, 40, 44) && letter != L"E";
            const bool keepWidth =
                filed(1) && BlankOrZero(*r, 1, 45, 49) && SameWritten(L"%5.2f", width, length);
            if (!keepLength)
                PutChangedNumber(*r, 1, 40, 44, L"%5.2f", length, unfit, filed(1));
            if (!keepLength && !filedBlank(1, 28, 32))
                PutChangedNumber(*r, 1, 28, 32, L"%5.2f", length, unfit, filed(1));
            if (!keepWidth)
                PutChangedNumber(*r, 1, 45, 49, L"%5.2f", width, unfit, filed(1));
            if (!keepWidth && !filedBlank(1, 33, 37))
                PutChangedNumber(*r, 1, 33, 37, L"%5.2f", width, unfit, filed(1));
        }
    }
    double sump = 0.0;
    if (SUCCEEDED(structure->get_SumpElevation(&sump)) && !(filedBlank(1, 55, 62) && HasStandInSump(structure.p)))
        PutChangedNumber(*r, 1, 55, 62, L"%8.3f", sump, unfit, filed(1));

    if (!unfit.IsEmpty()) {
        WriteLog(header);
        WriteLog(unfit);
        return leaveOut();
    }
    if (KeyTaken(exportedKeys_[0], r, at)) {
        WriteLog(header);
        WriteLog(GetMsg(1352));
        return leaveOut();
    }
    if (!note.IsEmpty()) {
        WriteLog(header);
        WriteLog(note);
    }
    writtenStructures_.insert(key);
    // The number of pipes is not read: as filed while the structure has the
    // pipes it was imported with (those of other networks, not connected to
    // it, name it in their records); else that of the file, known once the
    // file is whole.
    long connected = 0;
    if (FAILED(structure->get_ConnectedPipesCount(&connected)))
        connected = -1;
    const auto unconnected = unconnectedAt_.find(key);
    const long pipesAt = connected + (unconnected != unconnectedAt_.end() ? unconnected->second : 0);
    structuresWritten_.push_back({std::wstring(networkName.GetString()),
                                  filed(1) && connected >= 0 && ImportedPipeCount(structure) == pipesAt, filed(1)});
    return 1;
}

int IsyK::ExportPipe(int index)
{
    CComPtr<IAeccPipe> pipe;
    if (!session.pipes || FAILED(session.pipes->Item(Index(index), &pipe)) || !pipe)
        return 0;
    const int at = kh.NewBlock(0);
    IsyBlock* r = kh.GetAt(at);
    // What was stored is written back whole; only missing lines are made.
    const bool ownRecord = r->LoadXData(IdOf(ObjectIdOf(pipe.p))) > 0;
    const unsigned made = r->CompleteLines(3);
    // A field the file left blank (or 0 for "the height's") comes back so
    // while the pipe still is what the import made of it; the markers go
    // into lines the export makes.
    const auto filed = [&](int line) { return ownRecord && !(made & (1u << line)); };
    const auto filedBlank = [&](int line, int first, int last) {
        return filed(line) && BlankField(*r, line, first, last);
    };
    CString name, note, unfit;
    if (!NameOf(pipe.p, name)) {
        DropRecord(kh, at);
        return 0;
    }
    if (!name.IsEmpty() && name[0] == L'_')
        name.Delete(0);
    if (name.GetLength() > 10)
        note = GetMsg(1251);
    for (int line = 0; line < 3; ++line)
        if (line == 0 || !filedBlank(line, 4, 13))
            PutChangedText(*r, line, 4, 13, name, filed(line));
    FiledPipe lateral;
    const bool fromLateral = !ownRecord && FiledPipeOf(pipe, false, lateral);

    const int columns[2] = {24, 34}, missing[2] = {1252, 1253}, gone[2] = {1256, 1257};
    for (int e = 0; e < 2; ++e) {
        CComPtr<IAeccStructure> structure;
        CString structureName;
        const HRESULT hr = e == 0 ? pipe->get_StartStructure(&structure) : pipe->get_EndStructure(&structure);
        if (SUCCEEDED(hr) && structure && NameOf(structure.p, structureName)) {
            PutChangedText(*r, 0, columns[e], columns[e] + 9, structureName, filed(0));
        } else {
            // The record still names the structure the pipe was read with.
            // One of another network may be written with it (FinishExport);
            // one the drawing no longer holds never is.
            CString stored;
            r->GetField(0, columns[e], columns[e] + 9, stored);
            stored.Trim(L' ');
            // A lateral drawn to a structure of another network is not
            // connected to it; its record (LK) still names it.
            if (stored.IsEmpty() && fromLateral && !lateral.ends[e].IsEmpty() && InDrawing(lateral.ends[e])) {
                stored = lateral.ends[e];
                r->SetField(0, columns[e], columns[e] + 9, stored);
            }
            if (stored.IsEmpty()) {
                // A record without a structure at an end is one the import
                // refuses: it is left out, and the export says so.
                DropRecord(kh, at);
                WriteLog(FormatMsg(1201, L"%s", name.GetString()));
                WriteLog(GetMsg(missing[e]) + GetMsg(1259));
                return 0;
            } else if (!InDrawing(stored)) {
                DropRecord(kh, at);
                WriteLog(FormatMsg(1201, L"%s", name.GetString()));
                WriteLog(FormatMsg(gone[e], L"%s", stored.GetString()));
                return 0;
            }
        }
        // The file would name a structure it does not hold (also one the
        // stored line names when the pipe is not connected there).
        CString named;
        r->GetField(0, columns[e], columns[e] + 9, named);
        const std::wstring key = FileKey(named);
        if (leftOutStructures_.count(key) && !writtenStructures_.count(key)) {
            named.Trim(L' ');
            DropRecord(kh, at);
            WriteLog(FormatMsg(1201, L"%s", name.GetString()));
            WriteLog(FormatMsg(1255, L"%s", named.GetString()));
            return 0;
        }
    }
    if (!filed(0)) {
        r->SetField(0, 60, 60, L"9");
        r->SetField(0, 61, 61, L"9");
    }
    // A stand-in the import drew for a size (and profile) the catalog lacks
    // keeps the record's, as its material is kept; a lateral's record (LK)
    // gives them when the pipe has none of this type. The profile kind is
    // written over both columns the import reads (kinds up to 99).
    const bool standIn = HasStandInSize(pipe);
    const bool keepsFiled = standIn && (ownRecord || fromLateral);
    long shape = 0;
    const bool shapeRead = SUCCEEDED(pipe->get_CrossSectionalShape(&shape));
    const int drawnKind = shape == 2 ? 0 : shape == 3 ? 3 : shape == 5 ? 1 : 9;
    // A blank kind is read as a circle.
    if (shapeRead && !keepsFiled && !(filedBlank(0, 62, 63) && drawnKind == 0))
        PutChangedNumber(*r, 0, 62, 63, L"%2.0f", drawnKind, unfit, filed(0));
    if (standIn && fromLateral) {
        PutNumber(*r, 0, 62, 63, L"%2.0f", 0.0, unfit);
        PutNumber(*r, 0, 64, 67, L"%4.0f", lateral.height, unfit);
        PutNumber(*r, 0, 68, 71, L"%4.0f", lateral.width, unfit);
    }
    double W = 0.0;
    if (FAILED(pipe->get_InnerDiameterOrWidth(&W)))
        W = 0.0;
    const double H = InnerHeightOf(pipe);
    // A blank height took the part's: it stays blank while the pipe keeps the
    // width the file gave. A blank or 0 width is the height's.
    const bool keepHeight =
        filedBlank(0, 64, 67) && SameWritten(L"%4.0f", W * 1000.0, r->GetDouble(0, 68, 71));
    const bool keepWidth = filed(0) && BlankOrZero(*r, 0, 68, 71) && SameWritten(L"%4.0f", W * 1000.0, H * 1000.0);
    const int levels[2] = {44, 52};
    for (int e = 0; e < 2; ++e) {
        CComPtr<IAeccPoint3d> point;
        double z = 0.0;
        const HRESULT hr = e == 0 ? pipe->get_StartPoint(&point) : pipe->get_EndPoint(&point);
        if (FAILED(hr) || !point || FAILED(point->get_Z(&z))) {
            DropRecord(kh, at);
            return 0;
        }
        PutChangedNumber(*r, 0, levels[e], levels[e] + 7, L"%8.3f", z - H * 0.5, unfit, filed(0));
    }
    if (H > 0.0 && !keepsFiled && !keepHeight)
        PutChangedNumber(*r, 0, 64, 67, L"%4.0f", H * 1000.0, unfit, filed(0));
    if (W > 0.0 && !keepsFiled && !keepWidth)
        PutChangedNumber(*r, 0, 68, 71, L"%4.0f", W * 1000.0, unfit, filed(0));
    // The length is not read: as filed while the pipe keeps the length it
    // was drawn with (a moved manhole's pipes get their new lengths).
    double length = 0.0;
    if (SUCCEEDED(pipe->get_Length2D(&length)) && !(filed(0) && HasImportedLength(pipe)))
        PutChangedNumber(*r, 0, 73, 79, L"%7.2f", length, unfit, filed(0));
    const int c = PipeStyleCategory(pipe);
    // Status and kind as the file wrote them while they still give the
    // pipe's category (a status 2 or a blank one stays).
    if (c > 0 && !(filed(1) && CategoryFromStatusAndKind(r->GetInt(1, 14, 14), r->GetChar(1, 16)) == c)) {
        int status = 0;
        wchar_t kind = L' ';
        StatusAndKindFromCategory(c, status, kind);
        r->SetField(1, 14, 14, CString(static_cast<wchar_t>(L'0' + status)));
        r->SetField(1, 15, 15, L"K");
        r->SetField(1, 16, 16, CString(kind));
    }
    CString storedMaterial = lateral.material;
    if (!fromLateral)
        r->GetField(1, 20, 23, storedMaterial);
    PutChangedText(*r, 1, 20, 23,
                   ExportMaterial(pipe, storedMaterial, r->GetInt(0, 62, 63), catalog, filed(1) || fromLateral),
                   filed(1));

    const CString header = FormatMsg(1201, L"%s", name.GetString());
    if (!unfit.IsEmpty()) {
        DropRecord(kh, at);
        WriteLog(header);
        WriteLog(unfit);
        return 0;
    }
    if (KeyTaken(exportedKeys_[1], r, at)) {
        DropRecord(kh, at);
        WriteLog(header);
        WriteLog(GetMsg(1254));
        return 0;
    }
    if (!note.IsEmpty()) {
        WriteLog(header);
        WriteLog(note);
    }
    pipeNetworks_.push_back(std::wstring(networkName.GetString()));
    return 1;
}

}  // namespace isybau
