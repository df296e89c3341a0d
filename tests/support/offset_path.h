#pragma once
// A road of lines and arcs laid from a start point and direction, and its
// parallel at a signed offset, in closed form: what a lane boundary or an
// offset alignment must be, worked out without the code under test.

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace vantor::test {

// radius 0: a line; otherwise signed, positive turning left. The offset arc
// keeps the side of its centre (|offset| below |radius|). kink: a turn of
// the direction where the piece starts (only along the road itself, offset 0).
struct PathPiece {
    double radius;
    double length;
    double kink = 0.0;
};

class OffsetPath {
public:
    struct Point {
        double x, y;
    };

    // offset: positive to the left of the direction of travel.
    OffsetPath(double x, double y, double direction, std::vector<PathPiece> pieces, double offset)
        : pieces_(std::move(pieces)), offset_(offset)
    {
        double px = x, py = y, d = direction;
        for (const PathPiece& p : pieces_) {
            d += p.kink;
            starts_.push_back({px, py, d});
            if (p.radius == 0.0) {
                px += p.length * std::cos(d);
                py += p.length * std::sin(d);
            } else {
                const double cx = px - p.radius * std::sin(d), cy = py + p.radius * std::cos(d);
                d += p.length / p.radius;
                px = cx + p.radius * std::sin(d);
                py = cy - p.radius * std::cos(d);
            }
        }
    }

    // Length of the parallel piece i.
    double pieceLength(std::size_t i) const
    {
        const PathPiece& p = pieces_[i];
        return p.radius == 0.0 ? p.length : p.length * std::fabs(p.radius - offset_) / std::fabs(p.radius);
    }
    double length() const
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            sum += pieceLength(i);
        return sum;
    }
    // The point a distance along the parallel.
    Point at(double s) const
    {
        std::size_t i = 0;
        while (i + 1 < pieces_.size() && s > pieceLength(i)) {
            s -= pieceLength(i);
            ++i;
        }
        const PathPiece& p = pieces_[i];
        const Start& o = starts_[i];
        if (p.radius == 0.0)
            return {o.x + s * std::cos(o.d) - offset_ * std::sin(o.d), o.y + s * std::sin(o.d) + offset_ * std::cos(o.d)};
        const double cx = o.x - p.radius * std::sin(o.d), cy = o.y + p.radius * std::cos(o.d);
        const double b = o.d + s / pieceLength(i) * p.length / p.radius;
        const double rho = p.radius - offset_;
        return {cx + rho * std::sin(b), cy - rho * std::cos(b)};
    }
    // Start of the road piece i (not of its parallel) and its direction there.
    Point roadStart(std::size_t i) const { return {starts_[i].x, starts_[i].y}; }
    double startDirection(std::size_t i) const { return starts_[i].d; }

private:
    struct Start {
        double x, y, d;
    };
    std::vector<PathPiece> pieces_;
    std::vector<Start> starts_;
    double offset_;
};

}  // namespace vantor::test
