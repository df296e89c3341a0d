#pragma once
// What a command of vantor made, read back for comparison: entities of model
// space, a polyline's vertices, the points of a picture.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "plan_outline.h"
#include "run_vantor.h"

namespace user_curves_results {

// A point as a prompt takes it.
inline std::string Xy(double x, double y)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.6f,%.6f", x, y);
    return text;
}

// The entities of model space of the class, opened for read (the caller closes them).
template <class T>
std::vector<T*> ModelSpaceOf()
{
    std::vector<T*> found;
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return found;
    for (AcDbObjectId id : space->entityIds()) {
        T* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk)
            found.push_back(entity);
    }
    space->close();
    return found;
}

// A polyline's world vertices less place and bulges (counter-clockwise seen
// from above), appended to numbers.
inline void AppendPolyline(AcDbObjectId id, std::vector<double>& numbers, const AcGeVector2d& place = {})
{
    vantor::test::appendPlanOutline(id, numbers, place);
}

// The numbers a picture shows: the points of its lines, in pixels, sorted.
inline std::vector<double> PicturePoints(const std::filesystem::path& svg)
{
    const std::string text = vantor::test::fileBytes(svg);
    std::vector<std::pair<double, double>> points;
    // A plain scan: std::regex recurses per character and overflows the stack on long point lists.
    static const std::string key = "points=\"";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        at += key.size();
        const size_t close = text.find('"', at);
        if (close == std::string::npos)
            break;
        std::istringstream in(text.substr(at, close - at));
        at = close;
        std::string pair;
        while (in >> pair) {
            const size_t comma = pair.find(',');
            points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
        }
    }
    std::sort(points.begin(), points.end());
    std::vector<double> numbers;
    for (const auto& [x, y] : points)
        numbers.insert(numbers.end(), {x, y});
    return numbers;
}

}  // namespace user_curves_results
