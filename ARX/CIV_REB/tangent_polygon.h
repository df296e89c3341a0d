#pragma once
// An axis reduced to its tangent polygon: start, one vertex per curve group
// (or corner), end.

#include <vector>

#include "reb/records.h"

namespace civreb {

// Lines as x, y and a direction (radians). 1 with (x, y, 0) when they meet or
// coincide (then the first line's point), -1 with (0, 0, -1) when parallel.
int IntersectLines(const double line1[3], const double line2[3], double point[3]);

// The elements (1-based, first and last) whose curve group a polygon vertex
// stands for; 0 and 0 for the start, the end and a corner between lines.
struct VertexElements {
    int first = 0;
    int last = 0;
};

// Fills polygon; returns the number of vertices, or -1 after showing the
// message when a vertex could not be placed (its tangents are parallel).
// groups, when given, receives each vertex's elements.
int BuildTangentPolygon(const reb::ElementArray& elements, reb::VertexArray& polygon,
                        std::vector<VertexElements>* groups = nullptr);

}  // namespace civreb
