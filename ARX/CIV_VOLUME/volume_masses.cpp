#include "volume_masses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kStraightRadius = 9999.0;

bool IsSeparator(const std::vector<double>& v, size_t i)
{
    return v[i] == kNoValue && v[i + 1] == kNoValue;
}

// Walks the pairs of a list: segment(y0, z0, y1, z1) for each two pairs of
// one polygon or line, close() at each separator. Only whole pairs are read,
// so a list of odd length ends at its last complete pair.
template <class Segment, class Close>
void WalkPairs(const std::vector<double>& v, Segment segment, Close close)
{
    for (size_t i = 0; i + 3 < v.size(); i += 2) {
        if (IsSeparator(v, i)) {
            close();
            continue;
        }
        if (!IsSeparator(v, i + 2))
            segment(v[i], v[i + 1], v[i + 2], v[i + 3]);
    }
}

// The radius the elements from..to of one record give at s, in their order:
// an element with a second radius gives its first and the search goes on,
// as it does past one of no known type; any other element holding s ends it.
void RadiusInRecord(const thalign& record, INT_PTR from, INT_PTR to, double s, double& r)
{
    for (INT_PTR i = from; i < to; ++i) {
        const taxelREB& e = *record.elements[i];
        if (!(e.startStation <= s && s <= e.endStation))
            continue;
        if (e.radius2 != 0.0) {
            r = e.radius;
            continue;
        }
        const double a2 = e.length * std::fabs(e.radius);
        const double sign = e.radius < 0.0 ? -1.0 : 1.0;
        bool stop = true;
        switch (e.type) {
        case kAxisStraight:
            r = 0.0;
            break;
        case kAxisArc:
            r = e.radius;
            break;
        case kAxisSpiralGrowing:
            r = s == e.startStation ? 0.0 : sign * a2 / (s - e.startStation);
            break;
        case kAxisSpiralFalling:
            r = s == e.endStation ? 0.0 : sign * a2 / (e.endStation - s);
            break;
        default:
            r = 0.0;
            stop = false;
        }
        if (stop)
            break;
    }
}

// The elements of each axis record that hold a station. Records whose start
// and end stations each never fall (elements in station order, as the
// alignment and REB files give them) are searched by halving; the elements
// holding s are then those after the last one ending before s and before
// the first one starting after it. Others are looked at element by element.
class AxisStations {
public:
    explicit AxisStations(const VolumeAxis& axis)
    {
        for (INT_PTR a = 0; a < axis.GetSize(); ++a) {
            Record record{axis[a]};
            const INT_PTR n = record.record->elements.GetSize();
            for (INT_PTR i = 0; i < n && record.inTurn; ++i) {
                const taxelREB& e = *record.record->elements[i];
                record.inTurn = !std::isnan(e.startStation) && !std::isnan(e.endStation) &&
                                (i == 0 || (record.starts.back() <= e.startStation && record.ends.back() <= e.endStation));
                record.starts.push_back(e.startStation);
                record.ends.push_back(e.endStation);
            }
            records_.push_back(std::move(record));
        }
    }

    double RadiusAt(double s) const
    {
        double r = 0.0;
        for (const Record& record : records_) {
            INT_PTR from = 0;
            INT_PTR to = record.record->elements.GetSize();
            if (record.inTurn && !std::isnan(s)) {
                from = std::partition_point(record.ends.begin(), record.ends.end(), [s](double end) { return end < s; }) -
                       record.ends.begin();
                to = std::partition_point(record.starts.begin(), record.starts.end(),
                                          [s](double start) { return start <= s; }) -
                     record.starts.begin();
            }
            RadiusInRecord(*record.record, from, to, s, r);
        }
        // The host turns left with a positive radius; REB's curvature factor
        // takes right curves positive, as its offsets are positive to the right.
        return std::fabs(r) > kStraightRadius || r == 0.0 ? 0.0 : -r;
    }

private:
    struct Record {
        const thalign* record;
        bool inTurn = true;
        std::vector<double> starts, ends;
    };
    std::vector<Record> records_;
};

void AreasAndFactors(VolumeContext& context, const VolumeAxis& axis)
{
    const AxisStations stations(axis);
    for (INT_PTR p = 0; p < context.positions.GetSize(); ++p) {
        tPosition& position = *context.positions[p];
        for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
            tProf& t = *position.stations[i];
            t.radius = stations.RadiusAt(t.station);
            const AreaAndCentroid a = PolygonListArea(t.polygons);
            t.area = a.area;
            t.ys = a.ys;
            t.kFactor = CurvatureFactor(t.radius, t.ys);
        }
    }
}

// Average end areas between neighbours in list order, weighted by the mean
// curvature factor; totals run on from the start value.
void Accumulate(tPosition& position)
{
    for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
        tProf& t = *position.stations[i];
        if (i == 0) {
            t.mass = 0.0;
            t.kMass = 0.0;
            t.total = position.startValue;
            continue;
        }
        const tProf& before = *position.stations[i - 1];
        t.mass = std::fabs(t.station - before.station) * (t.area + before.area) / 2.0;
        t.kMass = t.mass * (t.kFactor + before.kFactor) / 2.0;
        t.total = before.total + t.kMass;
    }
}

}  // namespace

void BuildAlignmentRecords(VolumeAxis& axis, const CTypedPtrArray<CPtrArray, taxel*>& elements,
                           double startStation)
{
    auto* record = new thalign;
    double station = startStation;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        const taxel& e = *elements[i];
        auto* r = new taxelREB;
        r->type = e.type;
        r->startX = e.startX;
        r->startY = e.startY;
        r->endX = e.endX;
        r->endY = e.endY;
        r->startDirection = e.startDirection;
        r->endDirection = e.endDirection;
        r->radius = e.radius;
        r->length = e.length;
        r->radius2 = e.radius2;
        r->startStation = station;
        r->endStation = station + e.length;
        station = r->endStation;
        record->elements.Add(r);
    }
    axis.Add(record);
}

double RadiusAtStation(const VolumeAxis& axis, double s)
{
    return AxisStations(axis).RadiusAt(s);
}

AreaAndCentroid PolygonListArea(const std::vector<double>& list)
{
    double sumArea = 0.0;
    double sumMoment = 0.0;
    double s = 0.0;
    double m = 0.0;
    // A polygon's first moment takes the sign of its own orientation, so a
    // counter-clockwise ring is not mirrored.
    auto close = [&] {
        sumArea += std::fabs(s);
        sumMoment += s < 0.0 ? -m : m;
        s = 0.0;
        m = 0.0;
    };
    WalkPairs(
        list,
        [&](double y0, double z0, double y1, double z1) {
            s += (y1 + y0) * (z0 - z1);
            m += (y0 * y1 + y0 * y0 + y1 * y1) * (z0 - z1);
        },
        close);
    close();
    AreaAndCentroid result;
    result.area = 0.5 * sumArea;
    result.ys = result.area != 0.0 ? sumMoment / (6.0 * result.area) : 0.0;
    return result;
}

AreaAndCentroid LineListLength(const std::vector<double>& list)
{
    double length = 0.0;
    double moment = 0.0;
    WalkPairs(
        list,
        [&](double y0, double z0, double y1, double z1) {
            const double l = std::hypot(y1 - y0, z1 - z0);
            length += l;
            moment += (y0 + y1) * l;
        },
        [] {});
    AreaAndCentroid result;
    result.area = length;
    result.ys = length != 0.0 ? moment / (2.0 * length) : 0.0;
    return result;
}

double CurvatureFactor(double radius, double ys)
{
    return radius == 0.0 ? 1.0 : (radius - ys) / radius;
}

void ComputeMasses(VolumeContext& context, const VolumeAxis& axis)
{
    AreasAndFactors(context, axis);
    for (INT_PTR p = 0; p < context.positions.GetSize(); ++p)
        Accumulate(*context.positions[p]);
}

void ComputeLayerAreas(VolumeContext& context, const VolumeAxis& axis)
{
    const AxisStations stations(axis);
    for (INT_PTR p = 0; p < context.positions.GetSize(); ++p) {
        tPosition& position = *context.positions[p];
        double ys = 0.0;
        for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
            tProf& t = *position.stations[i];
            double length = 0.0;
            if (!t.polygons.empty()) {
                const AreaAndCentroid l = LineListLength(t.polygons);
                length = l.area;
                ys = l.ys;
            }
            t.radius = stations.RadiusAt(t.station);
            t.kFactor = CurvatureFactor(t.radius, ys);
            t.area = std::fabs(length);
            t.ys = ys;
        }
        Accumulate(position);
    }
}
