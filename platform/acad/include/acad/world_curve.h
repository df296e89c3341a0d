#pragma once
// A curve a user drew, as the world sees it from above: lines, arcs and
// polylines of every kind as vertices in world coordinates, each with the
// bulge of the segment that starts there (positive counter-clockwise seen
// from +Z). Arcs and polylines keep their points in their own plane; one
// seen from below (normal -Z, what a mirror makes) runs the other way round
// in the world. The host's commands read a user's curve through this one
// place.

#include "acad/dbentity.h"
#include "acad/gepnt3d.h"

#include <optional>
#include <vector>

namespace vantor::curves {

struct WorldVertex {
    AcGePoint3d point;  // world coordinates; z the height of the curve's plane there
    double bulge = 0.0;
};

struct WorldPath {
    std::vector<WorldVertex> vertices;
    bool closed = false;  // a closing segment runs from the last vertex to the first
};

// nullopt for other kinds of entity, a polyline without vertices, and an arc
// or bulge in a slanted plane (an ellipse from above, which no bulge holds).
// Spline-fit polylines give the points their curve runs through, straight.
std::optional<WorldPath> worldPathOf(const AcDbEntity* entity);

}  // namespace vantor::curves
