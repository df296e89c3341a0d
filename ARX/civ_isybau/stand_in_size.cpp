/*
 * Remembers on a pipe or structure, as extended data, a pair of reals that describes how an import
 * drew it, and later tells whether the part still measures the same. Keep and Has take a measuring
 * function and an application name, so each kind of value lives under its own name and is measured
 * the same way on both occasions. FiledPipeOf stands apart: it only decodes fields of a record
 * attached to the pipe.
 */
#include "stand_in_size.h"

#include <cmath>

#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "isy_block.h"
#include "part_access.h"
#include "result_buffers.h"
#include "xdata_xrecord.h"

namespace isybau {

namespace {

constexpr const wchar_t* kStandInApp = L"ISY_ERSATZ";
constexpr const wchar_t* kStandInSumpApp = L"ISY_ERSATZ_SOHLE";
constexpr const wchar_t* kLengthApp = L"ISY_LAENGE";
constexpr const wchar_t* kPipeCountApp = L"ISY_ANZAHL";
// The records give sizes in whole millimetres.
constexpr double kSameSize = 1e-4;

bool SizeOf(IAeccPipe* pipe, double& width, double& height)
{
    if (!pipe || FAILED(pipe->get_InnerDiameterOrWidth(&width)))
        return false;
    height = InnerHeightOf(pipe);
    return true;
}

// A structure's inner width (or diameter) and length (its width when round).
bool SizeOf(IAeccStructure* structure, double& width, double& length)
{
    if (!structure || FAILED(structure->get_InnerDiameterOrWidth(&width)))
        return false;
    if (FAILED(structure->get_InnerLength(&length)))
        length = width;
    return true;
}

// The structure's sump, twice, so that it is kept as the sizes are.
bool SumpOf(IAeccStructure* structure, double& sump, double& again)
{
    if (!structure || FAILED(structure->get_SumpElevation(&sump)))
        return false;
    again = sump;
    return true;
}

// The plan length fills both slots because Kept accepts nothing less than two reals.
bool LengthOf(IAeccPipe* pipe, double& length, double& again)
{
    if (!pipe || FAILED(pipe->get_Length2D(&length)))
        return false;
    again = length;
    return true;
}

// Measures the part before opening it for write. Without an id, a measurement or an open object it
// returns silently, and values kept earlier stay.
template <class Part, class Values>
void Keep(Part* part, const wchar_t* app, Values values)
{
    double first = 0.0, second = 0.0;
    const LONG_PTR id = ObjectIdOf(part);
    AcDbObject* object = nullptr;
    if (id == 0 || !values(part, first, second) ||
        acdbOpenObject(object, IdOf(id), AcDb::kForWrite) != Acad::eOk || !object)
        return;
    // Nested so that first precedes second in the chain, the order in which Kept reads them back.
    SetEntityXData(object, app, NewRealRb(first, NewRealRb(second, nullptr)), true);
    object->close();
}

// The two values kept on the part; false when there are none.
template <class Part>
bool Kept(Part* part, const wchar_t* app, double (&kept)[2])
{
    const LONG_PTR id = ObjectIdOf(part);
    AcDbObject* object = nullptr;
    if (id == 0 || acdbOpenObject(object, IdOf(id), AcDb::kForRead) != Acad::eOk || !object)
        return false;
    // The chain belongs to the caller, so it can be walked after the object is closed and has to
    // be released below.
    resbuf* chain = object->xData(app);
    object->close();
    int n = 0;
    // The first node holds the application name, so the walk starts at the second and collects the
    // first two reals (type 1040).
    for (resbuf* rb = chain ? chain->rbnext : nullptr; rb && n < 2; rb = rb->rbnext)
        if (rb->restype == 1040)
            kept[n++] = rb->resval.rreal;
    if (chain)
        acutRelRb(chain);
    return n == 2;
}

// Measures afresh and compares both values with the kept pair. A kept 0.3 still matches a measured
// 0.30005 but not 0.3002; a failed measurement or a missing pair gives false.
template <class Part, class Values>
bool Has(Part* part, const wchar_t* app, Values values)
{
    double first = 0.0, second = 0.0, kept[2] = {-1.0, -1.0};
    return values(part, first, second) && Kept(part, app, kept) && std::fabs(kept[0] - first) < kSameSize &&
           std::fabs(kept[1] - second) < kSameSize;
}

template <class Part>
void Keep(Part* part)
{
    // SizeOf is overloaded, so its bare name could not be deduced as the template argument; the
    // lambda picks the overload for the part's type.
    Keep(part, kStandInApp, [](Part* p, double& a, double& b) { return SizeOf(p, a, b); });
}

template <class Part>
bool Has(Part* part)
{
    return Has(part, kStandInApp, [](Part* p, double& a, double& b) { return SizeOf(p, a, b); });
}

}  // namespace

void KeepStandInSize(IAeccPipe* pipe) { Keep(pipe); }
void KeepStandInSize(IAeccStructure* structure) { Keep(structure); }
bool HasStandInSize(IAeccPipe* pipe) { return Has(pipe); }
bool HasStandInSize(IAeccStructure* structure) { return Has(structure); }
void KeepStandInSump(IAeccStructure* structure) { Keep(structure, kStandInSumpApp, SumpOf); }
bool HasStandInSump(IAeccStructure* structure) { return Has(structure, kStandInSumpApp, SumpOf); }
void KeepImportedLength(IAeccPipe* pipe) { Keep(pipe, kLengthApp, LengthOf); }
bool HasImportedLength(IAeccPipe* pipe) { return Has(pipe, kLengthApp, LengthOf); }
void KeepImportedPipeCount(IAeccStructure* structure, long count)
{
    // The count replaces a measurement: the structure passed in is ignored and the number goes
    // into both slots.
    Keep(structure, kPipeCountApp, [count](IAeccStructure*, double& first, double& second) {
        first = second = static_cast<double>(count);
        return true;
    });
}

long ImportedPipeCount(IAeccStructure* structure)
{
    double kept[2] = {-1.0, -1.0};
    return Kept(structure, kPipeCountApp, kept) ? std::lround(kept[0]) : -1;
}

bool FiledPipeOf(IAeccPipe* pipe, bool mainRecord, FiledPipe& filed)
{
    const LONG_PTR id = ObjectIdOf(pipe);
    IsyBlock record(mainRecord ? L'K' : L'A', mainRecord ? L'H' : L'L', mainRecord ? 10 : 14);
    if (id == 0 || record.LoadXData(IdOf(id)) < 1)
        return false;
    // Reset only once the record is loaded, so a false result leaves the caller's data alone.
    // Fields the chosen record type lacks keep their defaults: no ends for a main pipe, profile 0
    // for a lateral.
    filed = FiledPipe{};
    if (mainRecord) {
        filed.profile = record.GetInt(0, 62, 63);
        filed.height = record.GetDouble(0, 64, 67);
        filed.width = record.GetDouble(0, 68, 71);
        if (filed.width == 0.0)
            filed.width = filed.height;
        record.GetField(1, 20, 23, filed.material);
    } else {
        filed.height = filed.width = record.GetDouble(0, 62, 65);
        record.GetField(0, 74, 77, filed.material);
        record.GetField(0, 18, 31, filed.ends[0]);
        record.GetField(0, 32, 45, filed.ends[1]);
        // Each name field is 14 columns wide, so the padding blanks go; a blank field becomes an
        // empty name.
        filed.ends[0].Trim(L' ');
        filed.ends[1].Trim(L' ');
    }
    filed.material.Trim(L' ');
    return true;
}

}  // namespace isybau
