/*
 * Draws a label with a leader for each accepted pipe observation in the HI records.
 * ImportInspection has to run in file order: a record with a third line selects and orients a
 * pipe, and later records rely on the pipe, station origin and last label position left in the
 * members. FindInspectedPipe looks the name up across the networks, and OrientPipe sets the start,
 * end and direction from which PointAtStation computes drawing points. Observations that fail a
 * check are logged and left out.
 */
#include "isy_h.h"
#include "part_access.h"

#include "model_space.h"

#include "acad/dbpolyline.h"
#include "acad/dbtext.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace isybau {

IsyH::IsyH() : IsyType(3), hi(L"HI", 0)
{
    arrays.push_back(nullptr);
    arrays.push_back(&hi);
    // No field rules: a bad station leaves out its observation, never the
    // inspection's pipe that the same record names (ImportInspection).
    hi.judgedNumbers = {{3, 14, 19, true, false}};
}

IsyH::~IsyH() = default;

int IsyH::ImportInspection(int index)
{
    const IsyBlock* r = hi.GetAt(index);
    const double h = ModelTextHeight();
    const double spacing = h * spacingFactor;
    CString recordPipe;
    r->GetField(2, 4, 13, recordPipe);
    recordPipe.Trim(L' ');
    // Columns 2 and 3 include the line's own digit, so " 3" reads as 3 when the record has its
    // third line, and a missing line reads as 0. Only such a record changes the current pipe.
    if (r->GetInt(2, 2, 3) == 3) {
        currentPipeName = recordPipe;
        inspectedPipeName = recordPipe;
        CString first, second, code;
        r->GetField(2, 14, 23, first);
        r->GetField(2, 24, 33, second);
        first.Trim(L' ');
        second.Trim(L' ');
        r->GetField(3, 49, 55, code);
        code.Trim(L' ');
        code.MakeUpper();
        // With code HA the station given here becomes the pipe's start. At 2.50, a later station
        // 12.50 lies 10 along the pipe.
        stationOrigin = code == L"HA" ? r->GetDouble(3, 14, 19) : 0.0;
        const int found = FindInspectedPipe(first, second);
        // An empty name makes the observations that follow fail the pipe check until another
        // inspection finds its pipe.
        if (found == 0)
            currentPipeName.Empty();
        // Stations then count from the pipe's own start, maybe the wrong end.
        bool named = false;
        // A negative result means the pipe was found but its ends do not match both names. Each
        // name absent from the pipe is logged, the inspection counts as one note, and the pipe is
        // still used.
        for (const CString* structure : {&first, &second})
            if (found < 0 && !structure->IsEmpty() && *structure != endNames_[0] && *structure != endNames_[1]) {
                WriteLog(FormatMsg(1526, L"%d %s %s", r->FileLine(2), structure->GetString(),
                                   currentPipeName.GetString()));
                named = true;
            }
        if (named)
            ++importNotes_;
    }
    CString n;
    r->GetField(3, 4, 13, n);
    n.Trim(L' ');
    // The observation's line names the record; an inspection's first line
    // when it has no observation.
    const int line = r->FileLine(3);
    CString stationField;
    r->GetField(3, 14, 19, stationField);
    stationField.Trim(L' ');
    if (r->GetSize() < 4 || r->GetAt(3).IsEmpty()) {
        // Messages count columns from 1, so the field in columns 14 to 19 is reported as 15 to 20.
        WriteLog(FormatMsg(1514, L"%d %d %d", line, 15, 20));
        return 0;
    }
    if (const FieldRule* cut = hi.CutNumber(*r, 3, true)) {
        WriteLog(FormatMsg(1534, L"%d %d %d", line, cut->first + 1, cut->last + 1));
        return 0;
    }
    if (!IsPlainNumber(stationField)) {
        WriteLog(FormatMsg(1525, L"%d %d %s", line, 15, stationField.GetString()));
        return 0;
    }
    if (currentPipeName.IsEmpty() || !currentPipe) {
        // An observation names the inspection's pipe that was not found,
        // not its own field, which may name a pipe that exists.
        const CString& missing = !recordPipe.IsEmpty() ? recordPipe : !inspectedPipeName.IsEmpty() ? inspectedPipeName : n;
        WriteLog(FormatMsg(1521, L"%d %s", line, missing.GetString()));
        return 0;
    }
    if (n != currentPipeName) {
        WriteLog(FormatMsg(1522, L"%d %s %s", line, n.GetString(), currentPipeName.GetString()));
        return 0;
    }
    const double s = r->GetDouble(3, 14, 19);
    // Both ends allow 0.01 for rounding. With origin 2.50 and length 40, stations from 2.49 to
    // 42.51 are accepted.
    if (s < stationOrigin - 0.01 || s > stationOrigin + length + 0.01) {
        WriteLog(FormatMsg(1523, L"%d %.2f %.2f %s", line, s, length, n.GetString()));
        return 0;
    }
    CString code;
    r->GetField(3, 49, 55, code);
    code.Trim(L' ');

    // Labels keep at least one spacing from the previous label in the direction the stations run.
    // With spacing 2 and the last label at 10, station 10.5 is labelled at 12 while its leader
    // still starts at 10.5. OrientPipe sets both last values to -2, so station 0 is labelled at 0.
    const double labelStation =
        s >= lastStation ? std::max(lastLabelStation + spacing, s) : std::min(lastLabelStation - spacing, s);
    lastLabelStation = labelStation;
    lastStation = s;

    const AcGePoint3d corners[4] = {PointAtStation(s, 0.0), PointAtStation(s, -3.0 * h),
                                    PointAtStation(labelStation, -3.25 * h), PointAtStation(labelStation, -3.5 * h)};
    AcDbPolyline* leader = new AcDbPolyline(4);
    for (unsigned int k = 0; k < 4; ++k)
        leader->addVertexAt(k, AcGePoint2d(corners[k].x, corners[k].y));
    // The leader's vertices are flat, so the whole line takes the height at the label's station.
    leader->setElevation(corners[3].z);
    if (!layer3.IsEmpty())
        leader->setLayer(layer3);
    AcDbObjectId leaderId;
    if (AppendToModelSpace(leaderId, leader, true).isNull())
        delete leader;

    CString text;
    if (displayStations)
        text.Format(L"%.2f %s", s, code.GetString());
    else
        text = code;
    const double a = directionAngle;
    const AcGePoint3d at = PointAtStation(labelStation, -4.0 * h);
    // The text stands square to the pipe and is never upside down, as its rotation stays within a
    // quarter turn of horizontal. For a negative angle it reads towards the pipe, so right
    // alignment below keeps its near end at the leader.
    AcDbText* label = new AcDbText(at, text, AcDbObjectId(), h > 0.0 ? h : 1.0,
                                   a < 0.0 ? a + std::numbers::pi / 2 : a - std::numbers::pi / 2);
    label->setWidthFactor(widthFactor);
    label->setHorizontalMode(a < 0.0 ? AcDb::kTextRight : AcDb::kTextLeft);
    label->setVerticalMode(AcDb::kTextVertMid);
    label->setAlignmentPoint(at);
    if (!layer3.IsEmpty())
        label->setLayer(layer3);
    AcDbObjectId textId;
    if (AppendToModelSpace(textId, label, true).isNull())
        delete label;
    return !leaderId.isNull() && !textId.isNull() ? 1 : 0;
}

void IsyH::IndexPipes()
{
    pipeIndex_.clear();
    indexed_ = true;
    const int networks = session.NetworkCount();
    for (int n = 0; n < networks; ++n) {
        long count = 0;
        if (!session.SelectNetworkAt(n) || !session.pipes || FAILED(session.pipes->get_Count(&count)))
            continue;
        const LONG_PTR networkId = ObjectIdOf(session.network.p);
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPipe> pipe;
            CString name;
            if (SUCCEEDED(session.pipes->Item(Index(i), &pipe)) && pipe && NameOf(pipe.p, name))
                pipeIndex_[std::wstring(name.GetString())].push_back({n, i, networkId, ObjectIdOf(pipe.p)});
        }
    }
    // The walk leaves the last network selected, so the selection is dropped; FindInspectedPipe
    // selects the network of its match again.
    session.ReleaseNetwork();
}

int IsyH::FindInspectedPipe(const CString& first, const CString& second)
{
    if (currentPipeName.IsEmpty())
        return 0;
    currentPipe.Release();
    // Read before IndexPipes can run, since that walk changes the session's network and finally
    // releases it.
    const LONG_PTR current = session.network ? ObjectIdOf(session.network.p) : 0;
    if (!indexed_)
        IndexPipes();
    // The first match walking the current network, else walking all
    // networks in order: the least (network, position) of the name's pipes.
    const PipeRef* best = nullptr;
    bool bestInCurrent = false;
    // A pipe also counts as found under its name with a leading underscore, and both spellings
    // compete on equal terms.
    for (const CString& name : {currentPipeName, L"_" + currentPipeName}) {
        const auto found = pipeIndex_.find(std::wstring(name.GetString()));
        if (found == pipeIndex_.end())
            continue;
        for (const PipeRef& ref : found->second) {
            const bool inCurrent = current != 0 && ref.networkId == current;
            // With network 2 current, a match there beats one in network 0; without a match there,
            // network 0 wins over network 1.
            if (!best || (inCurrent && !bestInCurrent) ||
                (inCurrent == bestInCurrent &&
                 (inCurrent ? ref.order < best->order
                            : ref.network < best->network || (ref.network == best->network && ref.order < best->order)))) {
                best = &ref;
                bestInCurrent = inCurrent;
            }
        }
    }
    if (!best || !session.SelectNetworkAt(best->network))
        return 0;
    CComPtr<IDispatch> object;
    if (FAILED(session.ObjectFromId(best->id, &object)) || !object)
        return 0;
    currentPipe = CComQIPtr<IAeccPipe>(object);
    return currentPipe ? OrientPipe(first, second) : 0;
}

int IsyH::OrientPipe(const CString& first, const CString& second)
{
    CComPtr<IAeccPoint3d> p1, p2;
    if (!currentPipe || FAILED(currentPipe->get_StartPoint(&p1)) || !p1 || FAILED(p1->get_X(&start[0])) ||
        FAILED(p1->get_Y(&start[1])) || FAILED(p1->get_Z(&start[2])) || FAILED(currentPipe->get_EndPoint(&p2)) ||
        !p2 || FAILED(p2->get_X(&end[0])) || FAILED(p2->get_Y(&end[1])) || FAILED(p2->get_Z(&end[2])))
        return 0;
    int flags = 0;
    for (int e = 0; e < 2; ++e) {
        CComPtr<IAeccStructure> structure;
        CString& name = endNames_[e];
        name.Empty();
        const HRESULT hr =
            e == 0 ? currentPipe->get_StartStructure(&structure) : currentPipe->get_EndStructure(&structure);
        const bool has = SUCCEEDED(hr) && structure && NameOf(structure.p, name);
        // Start as first (1) plus end as second (2) gives 3, the drawn direction; start as second
        // (4) plus end as first (8) gives 12, the opposite one. Other sums mean that an end did
        // not match or both matched the same name. A blank name matches an end without a
        // structure.
        const int asFirst = e == 0 ? 1 : 8, asSecond = e == 0 ? 4 : 2;
        if (has ? name == first : first.IsEmpty())
            flags += asFirst;
        else if (has ? name == second : second.IsEmpty())
            flags += asSecond;
    }
    if (flags == 4 + 8)
        std::swap(start, end);
    // Applied after the names are matched, so it reverses the direction they gave; the return
    // value still reports only the match.
    if (reverseStationing)
        std::swap(start, end);
    const double dx = end[0] - start[0], dy = end[1] - start[1];
    length = std::hypot(dx, dy);
    direction[0] = length > 0.0 ? dx / length : 0.0;
    direction[1] = length > 0.0 ? dy / length : 0.0;
    directionAngle = std::atan2(direction[1], direction[0]);
    // Far enough before the start that the first label stands at its station.
    lastStation = lastLabelStation = -(spacingFactor * ModelTextHeight());
    return flags == 1 + 2 || flags == 4 + 8 ? 1 : -1;
}

// A positive offset lies left of the pipe's direction and a negative one right. The height is
// interpolated: 10 along a pipe of 40 takes three quarters of the start height and one quarter of
// the end height.
AcGePoint3d IsyH::PointAtStation(double station, double offset) const
{
    const double d = station - stationOrigin;
    const double t = length > 0.0 ? d / length : 0.0;
    return AcGePoint3d(start[0] + direction[0] * d - direction[1] * offset,
                       start[1] + direction[1] * d + direction[0] * offset, start[2] * (1.0 - t) + end[2] * t);
}

}  // namespace isybau
