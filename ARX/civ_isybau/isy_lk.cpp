#include "isy_lk.h"
#include "isy_k.h"
#include "part_access.h"
#include "stand_in_size.h"

#include "block_from_drawing.h"
#include "reb/record_writer.h"

#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "civil/aecc_surfaces.h"

#include <algorithm>
#include <cmath>

namespace isybau {

namespace {

constexpr const wchar_t* kEndPointApp = L"LKAPP_AP";
// The first columns of an AL record's start and end point names (14
// columns each) and of its start and end inverts.
constexpr int kPointFields[2] = {18, 32};
constexpr int kLevelFields[2] = {46, 54};

bool PointOf(IAeccPipe* pipe, int end, AcGePoint3d& p)
{
    CComPtr<IAeccPoint3d> point;
    const HRESULT hr = end == 0 ? pipe->get_StartPoint(&point) : pipe->get_EndPoint(&point);
    return SUCCEEDED(hr) && point && SUCCEEDED(point->get_X(&p.x)) && SUCCEEDED(point->get_Y(&p.y)) &&
           SUCCEEDED(point->get_Z(&p.z));
}

// The first 1000 string of the pipe's "LKAPP_AP" data; empty without one.
CString EndPointNameOf(LONG_PTR oldId)
{
    CString name;
    AcDbObject* object = nullptr;
    if (oldId == 0 || acdbOpenObject(object, IdOf(oldId), AcDb::kForRead) != Acad::eOk || !object)
        return name;
    resbuf* chain = object->xData(kEndPointApp);
    object->close();
    for (resbuf* rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring) {
            name = rb->resval.rstring;
            break;
        }
    if (chain)
        acutRelRb(chain);
    return name;
}

// Drops records appended after the counts given.
void Truncate(IsyBlockArray& array, INT_PTR size)
{
    while (array.GetSize() > size) {
        delete array.GetAt(array.GetSize() - 1);
        array.RemoveAt(array.GetSize() - 1);
    }
}

constexpr double kCellSize = 25.0;
// A pipe longer than this many half cells is asked at every lookup instead:
// the cells a pipe fills stay bounded however far apart its ends lie.
constexpr double kMaxSamples = 1024.0;

long long CellKey(long long cx, long long cy) { return cx * 2654435761LL ^ cy; }

long long CellOf(double v) { return static_cast<long long>(std::floor(v / kCellSize)); }

}  // namespace

void IsyLk::IndexPipe(const PipeRef& ref, IAeccPipe* pipe)
{
    AcGePoint3d a, b;
    double width = 0.0;
    if (!PointOf(pipe, 0, a) || !PointOf(pipe, 1, b) || FAILED(pipe->get_OuterDiameterOrWidth(&width)))
        return;
    const double reach = 0.5 * std::fabs(width);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double samples = std::ceil(length / (0.5 * kCellSize));
    // Cells along the pipe, not the box around it: every point of the pipe
    // lies within a quarter cell of a sample.
    if (!std::isfinite(samples) || samples > kMaxSamples || reach > kCellSize) {
        longPipes_.push_back(ref);
        return;
    }
    const double margin = reach + 0.25 * kCellSize;
    const int count = static_cast<int>(samples);
    for (int k = 0; k <= count; ++k) {
        const double t = count > 0 ? static_cast<double>(k) / count : 0.0;
        const double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
        for (long long cx = CellOf(x - margin); cx <= CellOf(x + margin); ++cx)
            for (long long cy = CellOf(y - margin); cy <= CellOf(y + margin); ++cy) {
                std::vector<PipeRef>& cell = cells_[CellKey(cx, cy)];
                if (cell.empty() || cell.back().id != ref.id)
                    cell.push_back(ref);
            }
    }
}

template <class Visit>
void IsyLk::ForEachNetwork(Visit visit)
{
    CComPtr<IAeccPipeNetwork> keep = session.network;
    CComPtr<IAeccPipes> keepPipes = session.pipes;
    CComPtr<IAeccStructures> keepStructures = session.structures;
    const int networks = session.NetworkCount();
    for (int n = 0; n < networks; ++n)
        if (session.SelectNetworkAt(n))
            visit(n);
    session.network = keep;
    session.pipes = keepPipes;
    session.structures = keepStructures;
}

void IsyLk::IndexPipes()
{
    cells_.clear();
    longPipes_.clear();
    indexed_ = true;
    const LONG_PTR target = session.network ? ObjectIdOf(session.network.p) : 0;
    ForEachNetwork([&](int n) {
        long count = 0;
        if (!session.pipes || FAILED(session.pipes->get_Count(&count)))
            return;
        if (target != 0 && ObjectIdOf(session.network.p) == target) {
            targetNetwork_ = n;
            targetCount_ = count;
        }
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPipe> pipe;
            if (SUCCEEDED(session.pipes->Item(Index(i), &pipe)) && pipe)
                IndexPipe({n, i, ObjectIdOf(pipe.p)}, pipe);
        }
    });
}

bool IsyLk::FindPipeAtPoint(const double point[3], CComPtr<IAeccPipe>& found)
{
    found.Release();
    std::vector<PipeRef> candidates = longPipes_;
    if (std::isfinite(point[0]) && std::isfinite(point[1])) {
        const auto cell = cells_.find(CellKey(CellOf(point[0]), CellOf(point[1])));
        if (cell != cells_.end())
            candidates.insert(candidates.end(), cell->second.begin(), cell->second.end());
    }
    const PipeRef* best = nullptr;
    for (const PipeRef& ref : candidates) {
        if (best && (ref.network > best->network || (ref.network == best->network && ref.order > best->order)))
            continue;
        CComPtr<IDispatch> object;
        if (FAILED(session.ObjectFromId(ref.id, &object)) || !object)
            continue;
        CComQIPtr<IAeccPipe> pipe(object);
        CComVariant closest;
        double width = 0.0;
        AcGePoint3d at;
        if (!pipe || FAILED(pipe->GetClosestPointTo(PointVariant(point[0], point[1], point[2]), &closest)) ||
            FAILED(pipe->get_OuterDiameterOrWidth(&width)) || closest.vt != (VT_ARRAY | VT_R8))
            continue;
        double* data = nullptr;
        if (FAILED(SafeArrayAccessData(closest.parray, reinterpret_cast<void**>(&data))))
            continue;
        at.set(data[0], data[1], data[2]);
        SafeArrayUnaccessData(closest.parray);
        const double dx = at.x - point[0], dy = at.y - point[1], dz = at.z - point[2];
        if (dx * dx + dy * dy + dz * dz < 0.25 * width * width) {
            best = &ref;
            found = pipe;
        }
    }
    return best != nullptr;
}

IsyLk::IsyLk() : IsyType(2), ap(L"AP", 14), al(L"AL", 14)
{
    arrays.push_back(&ap);
    arrays.push_back(&al);
    // Each number as the export writes it.
    ap.rules = {{0, 39, 49, true, true, L"%11.3f"}, {0, 51, 61, true, true, L"%11.3f"}};
    // Both ends by name, their inverts and the diameter.
    al.rules = {{0, 18, 31, false, true}, {0, 32, 45, false, true}, {0, 46, 53, true, true, L"%8.3f"},
                {0, 54, 61, true, true, L"%8.3f"}, {0, 62, 65, true, true, L"%4.0f"}};
    GetBlockFromDwg(connectionBlock, L"isy_lk1");
}

IsyLk::~IsyLk() = default;

int IsyLk::Import()
{
    // Without a network the laterals would have no collection to go to.
    if (networkName.IsEmpty()) {
        ErrorBox(FormatMsg(1512, L"%s", L""));
        return 0;
    }
    pointsNamed_ = false;
    return IsyType::Import();
}

bool IsyLk::ResolvePoint(const CString& name, double& x, double& y, CComPtr<IAeccStructure>& structure)
{
    structure.Release();
    const int at = ap.FindByKey(name);
    if (at >= 0) {
        const IsyBlock* point = ap.GetAt(at);
        x = point->GetDouble(0, 39, 49);
        y = point->GetDouble(0, 51, 61);
        return true;
    }
    if (!session.FindStructure(name, &structure) && !session.FindStructure(PaddedStructureName(name), &structure))
        return false;
    return PositionOf(structure, x, y, nullptr);
}

bool IsyLk::FindNamedStructure(const CString& name, CComPtr<IAeccStructure>& structure)
{
    structure.Release();
    if (!structuresIndexed_) {
        structuresIndexed_ = true;
        ForEachNetwork([&](int) {
            long count = 0;
            if (!session.structures || FAILED(session.structures->get_Count(&count)))
                return;
            for (long i = 0; i < count; ++i) {
                CComPtr<IAeccStructure> item;
                CString itemName;
                if (SUCCEEDED(session.structures->Item(Index(i), &item)) && NameOf(item.p, itemName))
                    structureIds_.emplace(std::wstring(itemName.GetString()), ObjectIdOf(item.p));
            }
        });
    }
    for (const CString& key : {name, PaddedStructureName(name)}) {
        const auto found = structureIds_.find(std::wstring(key.GetString()));
        CComPtr<IDispatch> object;
        if (found == structureIds_.end() || FAILED(session.ObjectFromId(found->second, &object)) || !object)
            continue;
        CComQIPtr<IAeccStructure> part(object);
        CString current;
        // Renamed since the index was made: not the structure the record names.
        if (part && NameOf(part.p, current) && current == key) {
            structure = part;
            return true;
        }
    }
    return false;
}

bool IsyLk::AtFiledStructure(const CString& name, double x, double y)
{
    CComPtr<IAeccStructure> structure;
    double sx = 0.0, sy = 0.0;
    return FindNamedStructure(name, structure) && PositionOf(structure, sx, sy, nullptr) &&
           SameWritten(L"%11.3f", sx, x) && SameWritten(L"%11.3f", sy, y);
}

int IsyLk::ImportStructure(int index)
{
    if (!pointsNamed_) {
        pointsNamed_ = true;
        namedPoints_.clear();
        for (INT_PTR i = 0; i < al.GetSize(); ++i)
            for (int first : kPointFields) {
                CString name;
                al.GetAt(i)->GetField(0, first, first + 13, name);
                name.Trim(L' ');
                namedPoints_.insert(std::wstring(name.GetString()));
            }
    }
    const IsyBlock* point = ap.GetAt(index);
    const CString key = point->TrimmedKey();
    if (namedPoints_.count(std::wstring(key.GetString())))
        return 1;
    WriteLog(FormatMsg(1221, L"%d %s", point->FileLine(0), key.GetString()));
    return 0;
}

int IsyLk::ImportLateral(int index)
{
    if (index == 0 || !targetPipes) {
        IndexPipes();
        targetPipes = session.pipes;
        session.pipes.Release();
    }
    IsyBlock* r = al.GetAt(index);
    CString key, note;
    r->GetKey(key);
    const CString header = FormatMsg(1201, L"%s", key.GetString());

    CString name1, name2;
    r->GetField(0, 18, 31, name1);
    r->GetField(0, 32, 45, name2);
    name1.TrimRight(L' ');
    name2.TrimRight(L' ');
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    CComPtr<IAeccStructure> s1, s2;
    if (!ResolvePoint(name1, x1, y1, s1)) {
        WriteLog(header + FormatMsg(1218, L"%d %d %d %s", r->FileLine(0), 19, 32, name1.GetString()));
        return -1;
    }
    if (!ResolvePoint(name2, x2, y2, s2)) {
        WriteLog(header + FormatMsg(1219, L"%d %d %d %s", r->FileLine(0), 33, 46, name2.GetString()));
        return -2;
    }
    double z1 = r->GetDouble(0, 46, 53), z2 = r->GetDouble(0, 54, 61);
    const double d = r->GetDouble(0, 62, 65);
    if (d <= 0.0) {
        WriteLog(header + FormatMsg(1215, L"%d %.0f", r->FileLine(0), d));
        return -3;
    }
    // A lateral to its own point, or to one at the same place, has no length.
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!FitsPipeLength(length, HUGE_VAL)) {
        WriteLog(header + FormatMsg(1220, L"%d %.3f %s %s %.2f", r->FileLine(0), length, name1.GetString(),
                                    name2.GetString(), kLongestLateral));
        return -3;
    }
    z1 += d * 0.0005;
    z2 += d * 0.0005;

    CString materialText, materialNote;
    r->GetField(0, 74, 77, materialText);
    const int m = RecordMaterial(materialText, materialNote);
    int slot = catalog.PipeFamilySlot(0, m);
    const int slotProfile = catalog.slotProfileOrShape, slotMaterial = catalog.slotMaterial;
    bool substituted = false;
    if (slot < 1) {
        substituted = true;
        slot = -slot;
    }
    CComPtr<IAeccPartSize> size;
    double chosen = 0.0;
    if (slot >= 1 && slot < 8 && catalog.pipeFamilies[slot].familyGuid)
        chosen = MatchPartSize(catalog.pipeFamilies[slot], &size, kPipeInnerDiameter, 0.0);
    if (!size) {
        WriteLog(header + GetMsg(1216));
        return 0;
    }
    CatalogFamily& family = catalog.pipeFamilies[slot];

    if (!s2) {
        const double at[3] = {x2, y2, z2};
        CComPtr<IAeccPipe> main;
        AcGePoint3d lower;
        if (FindPipeAtPoint(at, main) && PointOf(main, 1, lower)) {
            AcGePoint3d start;
            if (PointOf(main, 0, start) && start.z < lower.z)
                lower = start;
            DrawCornerMarker(AcGePoint3d(x1, y1, z1), AcGePoint3d(x2, y2, z2), lower);
        }
    }

    CComPtr<IAeccPipe> pipe;
    const HRESULT created =
        targetPipes ? targetPipes->Add(family.familyGuid, size, PointVariant(x1, y1, z1), PointVariant(x2, y2, z2), &pipe)
                    : E_FAIL;
    if (FAILED(created) || !pipe) {
        WriteLog(header + GetMsg(1217));
        return 0;
    }
    if (FAILED(pipe->put_Name(CComBSTR(key)))) {
        CString given;
        NameOf(pipe.p, given);
        note = FormatMsg(1203, L"%s", given.GetString());
    }
    note += materialNote;
    CString description;
    description.Format(L"%s %.0f", kMaterialCodes[m], d);
    pipe->put_Description(CComBSTR(description));
    if (std::fabs(d - chosen) > 0.0001) {
        pipe->SetSizingMode(2);
        pipe->ChangePartSize(family.familyGuid, d, 1);
        pipe->SetSizingMode(0);
    }
    double inner = 0.0;
    pipe->get_InnerDiameterOrWidth(&inner);
    const double d1 = inner * 1000.0;
    const bool moved = std::fabs(d - d1) > 0.1;
    KeepInverts(pipe, d * 0.001);
    if (moved || substituted) {
        note += FormatMsg(1202, L"%s %s %.0f %s %s %.0f", ProfileName(0), kMaterialCodes[m], d,
                          ProfileName(slotProfile),
                          kMaterialCodes[slotMaterial >= 0 && slotMaterial < kMaterialCount ? slotMaterial
                                                                                           : kDefaultMaterial],
                          d1);
        KeepStandInSize(pipe);
    }
    if (session.pipeStyle)
        pipe->put_Style(session.pipeStyle);
    const LONG_PTR id = ObjectIdOf(pipe.p);
    if (targetNetwork_ >= 0)
        IndexPipe({targetNetwork_, targetCount_++, id}, pipe);
    if (s1)
        ConnectPipeEnd(pipe, s1, 0);
    if (s2)
        ConnectPipeEnd(pipe, s2, 1);
    // Not read: written back as filed while the lateral keeps its length.
    KeepImportedLength(pipe);
    if (id != 0) {
        r->SaveXData(IdOf(id));
        // The lateral carries the points it was drawn between, so that its
        // export writes them under their names, codes and levels.
        std::vector<const IsyBlock*> points;
        for (const CString* point : {&name1, &name2}) {
            const int at = ap.FindByKey(*point);
            if (at >= 0 && (points.empty() || points.front() != ap.GetAt(at)))
                points.push_back(ap.GetAt(at));
        }
        if (!points.empty())
            ap.SaveXData(IdOf(id), points);
    }
    if (!note.IsEmpty()) {
        ++importNotes_;
        WriteLog(header + note);
    }
    // The pipe exists: what follows its creation only refines it.
    return 1;
}

int IsyLk::ExportLateral(int index)
{
    CComPtr<IAeccPipe> pipe;
    if (!session.pipes || FAILED(session.pipes->Item(Index(index), &pipe)) || !pipe)
        return 0;
    // A lateral that cannot be written whole leaves no record behind: a
    // started one would carry another pipe's columns or none at all.
    const INT_PTR apBefore = ap.GetSize(), alBefore = al.GetSize();
    const auto fail = [&] {
        Truncate(ap, apBefore);
        Truncate(al, alBefore);
        ap.KeysChanged();
        al.KeysChanged();
        return 0;
    };
    IsyBlock* r = al.GetAt(al.NewBlock(0));
    const LONG_PTR id = ObjectIdOf(pipe.p);
    if (id == 0)
        return fail();
    // What was stored is written back whole; only missing lines are made.
    const bool ownRecord = r->LoadXData(IdOf(id)) > 0;
    const unsigned made = r->CompleteLines(2);
    const bool filedLine = ownRecord && !(made & 1u);
    CString name, unfit;
    if (!NameOf(pipe.p, name))
        return fail();
    CString trimmed = name;
    trimmed.TrimRight(L' ');
    // An LK file holds house connections. A main pipe (read from a K file,
    // as a group export finds it beside the laterals) is none: written here
    // it would come back as a lateral under its drawing name between points
    // made up for its ends.
    FiledPipe main;
    if (!ownRecord && FiledPipeOf(pipe, true, main)) {
        CString key = trimmed;
        if (!key.IsEmpty() && key[0] == L'_')
            key.Delete(0);
        WriteLog(FormatMsg(2522, L"%s", trimmed.GetString()));
        WriteLog(FormatMsg(2526, L"%s", key.GetString()));
        return fail();
    }
    const bool filedSecond = ownRecord && !(made & 2u);
    PutChangedText(*r, 0, 4, 17, name, filedLine);
    // A second line's key the file left blank stays blank.
    if (!(filedSecond && BlankField(*r, 1, 4, 17)))
        PutChangedText(*r, 1, 4, 17, name, filedSecond);
    const int length = trimmed.GetLength();
    if (length < 4 || length > 13) {
        WriteLog(FormatMsg(2521, L"%s", name.GetString()));
        return fail();
    }

    CString structureNames[2];
    bool hasStructure[2] = {false, false};
    for (int e = 0; e < 2; ++e) {
        CComPtr<IAeccStructure> structure;
        const HRESULT hr = e == 0 ? pipe->get_StartStructure(&structure) : pipe->get_EndStructure(&structure);
        hasStructure[e] = SUCCEEDED(hr) && structure && NameOf(structure.p, structureNames[e]);
        // A structure the K file cannot hold would be named here in vain.
        IsyBlock probe(L'K', L'S', 10);
        probe.InitLines(3);
        CString beyond;
        if (hasStructure[e] && (!PutStructurePosition(probe, structure, beyond) || !beyond.IsEmpty())) {
            WriteLog(FormatMsg(2522, L"%s", trimmed.GetString()));
            WriteLog(FormatMsg(2523, L"%s", structureNames[e].GetString()));
            return fail();
        }
    }
    double diameter = 0.0;
    if (FAILED(pipe->get_InnerDiameterOrWidth(&diameter)))
        return fail();
    const double height = InnerHeightOf(pipe);
    const CString code(trimmed.Mid(length - 4, 2));

    // The points the lateral was imported between come back under their
    // names, codes and levels; a free end without one gets a point named
    // after the lateral. A point is written once: a lateral that shares it
    // at the same place refers to it, one that holds its name elsewhere is
    // refused, and a made-up name taken already is made unique.
    IsyBlockArray filedPoints(L"AP", 14);
    CString filedNames[2];
    if (ownRecord) {
        filedPoints.LoadXData(IdOf(id));
        for (int e = 0; e < 2; ++e) {
            r->GetField(0, kPointFields[e], kPointFields[e] + 13, filedNames[e]);
            filedNames[e].Trim(L' ');
        }
    }
    std::vector<std::pair<std::wstring, std::wstring>> placed;
    for (int e = 0; e < 2; ++e) {
        AcGePoint3d at;
        if (!PointOf(pipe, e, at))
            return fail();
        PutChangedNumber(*r, 0, kLevelFields[e], kLevelFields[e] + 7, L"%8.3f", at.z - height * 0.5, unfit,
                         filedLine);
        if (hasStructure[e]) {
            // The whole field the import reads: no rest of a longer name.
            PutChangedText(*r, 0, kPointFields[e], kPointFields[e] + 13, structureNames[e].Left(10), filedLine);
            continue;
        }
        const int filed = filedNames[e].IsEmpty() ? -1 : filedPoints.FindByKey(filedNames[e]);
        // A lateral drawn to a structure of another network is not connected
        // to it; while its end stands where that structure stands, the
        // record names the structure as the file did.
        if (filed < 0 && !filedNames[e].IsEmpty() && AtFiledStructure(filedNames[e], at.x, at.y))
            continue;
        IsyBlock* a = ap.GetAt(ap.NewBlock(0));
        CString point;
        unsigned pointMade = 3u;
        if (filed >= 0) {
            a->Copy(*filedPoints.GetAt(filed));
            pointMade = a->CompleteLines(2);
            point = filedNames[e];
        } else {
            a->InitLines(2);
            point = trimmed;
            if (e == 1) {
                point.SetAt(length - 4, L'A');
                point.SetAt(length - 3, L'P');
                const CString stored = EndPointNameOf(id);
                if (!stored.IsEmpty())
                    point = stored;
            }
            a->SetField(1, 18, 19, e == 0 ? code : CString(L"AP"));
        }
        const bool pointFiled = filed >= 0 && !(pointMade & 1u);
        PutChangedNumber(*a, 0, 39, 49, L"%11.3f", at.x, unfit, pointFiled);
        PutChangedNumber(*a, 0, 51, 61, L"%11.3f", at.y, unfit, pointFiled);
        CComPtr<IDispatch> reference;
        double ground = 0.0;
        if (e == 0 && SUCCEEDED(pipe->get_ReferenceSurface(&reference)) && reference) {
            CComQIPtr<IAeccSurface> surface(reference);
            if (surface && SUCCEEDED(surface->FindElevationAtXY(at.x, at.y, &ground)))
                PutChangedNumber(*a, 0, 63, 70, L"%8.3f", ground, unfit, pointFiled);
        }
        // The place as written in the export's own format: a filed point
        // keeps the text it had, which another lateral may write otherwise.
        const CString place = reb::FormattedNumber(L"%11.3f", at.x) + L" " + reb::FormattedNumber(L"%11.3f", at.y);
        const std::wstring where(place.GetString());
        const auto takenElsewhere = [&](const CString& name) {
            const std::wstring key(name.GetString());
            for (const auto& [other, otherPlace] : placed)
                if (other == key)
                    return otherPlace != where;
            const auto written = writtenPoints_.find(key);
            return written != writtenPoints_.end() && written->second != where;
        };
        const CString madeUp = point;
        for (wchar_t suffix = L'2'; filed < 0 && madeUp.GetLength() < 14 && suffix <= L'9' && takenElsewhere(point);
             ++suffix)
            point = madeUp + suffix;
        if (takenElsewhere(point)) {
            WriteLog(FormatMsg(2522, L"%s", trimmed.GetString()));
            WriteLog(FormatMsg(2525, L"%s", point.GetString()));
            return fail();
        }
        PutChangedText(*r, 0, kPointFields[e], kPointFields[e] + 13, point, filedLine);
        const std::wstring key(point.GetString());
        const bool shared = writtenPoints_.count(key) > 0 ||
                            std::any_of(placed.begin(), placed.end(), [&](const auto& p) { return p.first == key; });
        if (shared) {
            Truncate(ap, ap.GetSize() - 1);
            continue;
        }
        PutChangedText(*a, 0, 4, 17, point, pointFiled);
        if ((pointMade & 2u) || !BlankField(*a, 1, 4, 17))
            PutChangedText(*a, 1, 4, 17, point, filed >= 0 && !(pointMade & 2u));
        placed.emplace_back(key, where);
    }
    // The record's size while the lateral is the import's stand-in for it.
    // The record holds a circle's diameter only: any other profile would
    // come back as a circle, so the pipe is refused.
    const bool standIn = HasStandInSize(pipe);
    long shape = 0;
    const int profile = SUCCEEDED(pipe->get_CrossSectionalShape(&shape)) ? shape == 3 ? 3 : shape == 5 ? 1 : 0 : 0;
    const double size = diameter * 1000.0, other = height * 1000.0;
    if (profile != 0) {
        WriteLog(FormatMsg(2522, L"%s", trimmed.GetString()));
        WriteLog(FormatMsg(2524, L"%s %.0f %.0f", ProfileName(profile), other, size));
        return fail();
    }
    if (!standIn || !ownRecord)
        PutChangedNumber(*r, 0, 62, 65, L"%4.0f", size, unfit, filedLine);
    double pipeLength = 0.0;
    if (FAILED(pipe->get_Length2D(&pipeLength)))
        return fail();
    // The length is not read: as filed while the lateral keeps the length
    // it was drawn with.
    if (!(filedLine && HasImportedLength(pipe)))
        PutChangedNumber(*r, 0, 66, 70, L"%5.2f", pipeLength, unfit, filedLine);
    CString storedMaterial;
    r->GetField(0, 74, 77, storedMaterial);
    PutChangedText(*r, 0, 74, 77, ExportMaterial(pipe, storedMaterial, 0, catalog, filedLine), filedLine);
    if (!unfit.IsEmpty()) {
        WriteLog(FormatMsg(2522, L"%s", trimmed.GetString()));
        WriteLog(unfit);
        return fail();
    }
    for (auto& [key, where] : placed)
        writtenPoints_.emplace(std::move(key), std::move(where));
    return 1;
}

}  // namespace isybau
