// A surface made through vantor within an outer boundary drawn by the user
// (a square with one side bulged out) gives the same triangles wherever the
// drawing lies, every one of them within the boundary, and no two of its
// points at one position. The table of what each placement made is printed.
// The figures the host gives of a bounded surface are those of what the
// boundary leaves, whatever points it hides.
#include "civil_session.h"
#include "run_vantor.h"

#include "acad/dbdatabase.h"
#include "acad/dbextents.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "civil/db_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using vantor::civil::Mesh;
using vantor::civil::Point3;

namespace {

struct Place {
    const char* name;
    double x, y;
};

const Place kPlaces[] = {
    {"origin", 0.0, 0.0},
    {"x = 9,000", 9000.0, 0.0},
    {"UTM with zone, 32,500,000", 32500000.0, 5600000.0},
    {"Austrian grid (GK M31)", -52000.0, 5250000.0},
    {"Swiss grid (LV95)", 2600000.0, 1200000.0},
};

struct Made {
    size_t points = 0, triangles = 0;
    double area = 0.0, volume = 0.0, boundaryArea = 0.0;
    double outside = 0.0;  // farthest a corner lies outside the boundary
    double closest = 0.0;  // nearest two points of the mesh
    std::vector<std::array<double, 6>> corners; // of each triangle less the place
};

double SegmentDistance(const Point3& p, const Point3& a, const Point3& b)
{
    const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
    const double u = l2 > 0.0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + u * ex - p.x, a.y + u * ey - p.y);
}

// How far p lies outside the closed outline (0 inside).
double Outside(const Point3& p, const std::vector<Point3>& outline)
{
    bool inside = false;
    double nearest = INFINITY;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point3 &a = outline[i], &b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        nearest = std::min(nearest, SegmentDistance(p, a, b));
    }
    return inside ? 0.0 : nearest;
}

// Rows a little off square, so that edges cross the boundary at every
// bearing; square rows through its corners; points scattered over it, their
// hull leaving parts of it bare; rows and a scatter with points on the
// boundary's sides and on its arc (within the file's millimetres).
enum class Spread { kRows, kSquareRows, kScattered, kOnOutline };

class BoundedSurface : public vantor::test::CivilSessionTest {
protected:
    // The surface of n × n points (survey millimetres, a rolling terrain)
    // within the square of side 100 whose east side bulges 20 m out, made by
    // a script at the place.
    Made Build(const Place& place, int n, Spread spread, const std::string& tag)
    {
        const fs::path dir = vantor::test::outputDir() / "bounded_surface";
        fs::create_directories(dir);
        const fs::path points = dir / (tag + ".txt"), saved = dir / (tag + ".dxf");
        std::ofstream file(points, std::ios::binary);
        int number = 0;
        std::uint64_t state = 13272191150ULL; // the scatter's
        const auto scattered = [&] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(state >> 11) / double(1ULL << 53);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double x = -10.0 + 140.0 * i / (n - 1) + 0.37 * std::sin(1.7 * j + i);
                double y = -10.0 + 120.0 * j / (n - 1) + 0.29 * std::cos(2.3 * i + j);
                if (spread == Spread::kSquareRows) {
                    x = -20.0 + 140.0 * i / (n - 1);
                    y = -20.0 + 140.0 * j / (n - 1);
                } else if (spread == Spread::kScattered) {
                    x = -10.0 + 140.0 * scattered();
                    y = -10.0 + 120.0 * scattered();
                }
                char text[128];
                std::snprintf(text, sizeof text, "%d %.3f %.3f %.3f\r\n", ++number, place.x + x, place.y + y,
                              100.0 + 3.0 * std::sin(x / 17.0) + 2.0 * std::cos(y / 23.0));
                file << text;
            }
        if (spread == Spread::kOnOutline) {
            const auto point = [&](double x, double y) {
                char text[128];
                std::snprintf(text, sizeof text, "%d %.3f %.3f %.3f\r\n", ++number, place.x + x, place.y + y,
                              100.0 + 3.0 * std::sin(x / 17.0) + 2.0 * std::cos(y / 23.0));
                file << text;
            };
            for (int k = 0; k < 150; ++k) {
                const double x = -10.0 + 140.0 * scattered(), y = -10.0 + 120.0 * scattered();
                point(x, y);
            }
            for (int k = 1; k < 10; ++k) {
                point(10.0 * k, 0.0);
                point(10.0 * k, 100.0);
                point(0.0, 10.0 * k);
            }
            // The east side's arc: R 72.5 about (47.5, 50).
            for (int k = 1; k < 16; ++k) {
                const double a = std::atan2(50.0, 52.5) * (2.0 * k / 16.0 - 1.0);
                point(47.5 + 72.5 * std::cos(a), 50.0 + 72.5 * std::sin(a));
            }
        }
        file.close();
        char outline[512];
        std::snprintf(outline, sizeof outline, "PLINE\n%.3f,%.3f\n%.3f,%.3f 0.4\n%.3f,%.3f\n%.3f,%.3f\nClose\n",
                      place.x, place.y, place.x + 100, place.y, place.x + 100, place.y + 100, place.x,
                      place.y + 100);
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorCommand(
            "--save " + saved.string() + " " +
            vantor::test::currentTestFile(dir, "_" + tag + ".scr",
                                          std::string(outline) + "CIVSURFACE\nS\nBoundary #1D\n" + points.string() +
                                              "\n")
                .string());
        EXPECT_EQ(r.status, 0) << r.out;

        Made made;
        EXPECT_TRUE(vantor::host::openDrawing(saved));
        AcDbBlockTableRecord* space = nullptr;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return made;
        for (AcDbObjectId id : space->entityIds()) {
            AeccDbSurfaceTin* surface = nullptr;
            if (acdbOpenObject(surface, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const Mesh& mesh = surface->surface().mesh();
            const std::vector<Point3>& boundary = surface->surface().boundaries().at(0).outline;
            for (size_t i = 0, j = boundary.size() - 1; i < boundary.size(); j = i++)
                made.boundaryArea += ((boundary[j].x - place.x) * (boundary[i].y - place.y) -
                                      (boundary[i].x - place.x) * (boundary[j].y - place.y)) / 2.0;
            made.boundaryArea = std::abs(made.boundaryArea);
            made.points = mesh.vertices.size();
            made.triangles = mesh.triangles.size();
            for (const auto& t : mesh.triangles) {
                const Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &s = mesh.vertices[t[2]];
                const double area = std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) / 2.0;
                made.area += area;
                made.volume += area * (p.z + q.z + s.z) / 3.0;
                for (const Point3* c : {&p, &q, &s})
                    made.outside = std::max(made.outside, Outside(*c, boundary));
                // Corners from the lowest, so that one triangle reads the same anywhere.
                std::array<Point3, 3> c{p, q, s};
                std::rotate(c.begin(),
                            std::min_element(c.begin(), c.end(),
                                             [](const Point3& a, const Point3& b) {
                                                 return std::tie(a.y, a.x) < std::tie(b.y, b.x);
                                             }),
                            c.end());
                made.corners.push_back({c[0].x - place.x, c[0].y - place.y, c[1].x - place.x, c[1].y - place.y,
                                        c[2].x - place.x, c[2].y - place.y});
            }

            std::vector<Point3> sorted = mesh.vertices;
            std::sort(sorted.begin(), sorted.end(), [](const Point3& a, const Point3& b) { return a.x < b.x; });
            made.closest = INFINITY;
            for (size_t i = 0; i < sorted.size(); ++i)
                for (size_t j = i + 1; j < sorted.size() && sorted[j].x - sorted[i].x < made.closest; ++j)
                    made.closest =
                        std::min(made.closest, std::hypot(sorted[j].x - sorted[i].x, sorted[j].y - sorted[i].y));
            surface->close();
        }
        space->close();
        return made;
    }
};

TEST_F(BoundedSurface, SameTrianglesWithinTheBoundaryWhereverItLies)
{
    struct Case {
        int n; // points a side
        Spread spread;
    };
    for (const Case& c : {Case{6, Spread::kRows}, Case{8, Spread::kSquareRows}, Case{6, Spread::kScattered},
                          Case{27, Spread::kRows}, Case{16, Spread::kOnOutline}}) {
        Made first;
        for (const Place& place : kPlaces) {
            SCOPED_TRACE(std::to_string(c.n * c.n) + " points at " + place.name);
            const Made made = Build(place, c.n, c.spread,
                                   "n" + std::to_string(c.n) + "_" + std::to_string(int(c.spread)) + "_" +
                                       std::to_string(&place - kPlaces));
            std::printf("%4d points, %-28s %4zu points %4zu triangles, area %.6f, volume %.4f, corner outside "
                        "%.3g m, nearest points %.3g m\n",
                        c.n * c.n, place.name, made.points, made.triangles, made.area, made.volume, made.outside,
                        made.closest);
            if (&place == kPlaces)
                first = made;
            EXPECT_EQ(made.points, first.points);
            EXPECT_EQ(made.triangles, first.triangles);
            EXPECT_LE(made.outside, 1e-3);
            // No two points at one position: copies of one crossing would
            // lie a rounding apart (1e-15 to 1e-9 m).
            EXPECT_GE(made.closest, 1e-5);
            // The boundary as the surface holds it (its arc in chords), all
            // covered but where the scatter's hull leaves parts bare.
            if (c.spread == Spread::kScattered || c.spread == Spread::kOnOutline) {
                if (c.spread == Spread::kScattered) {
                    EXPECT_NEAR(made.area, 10629.441318, 1e-6);
                    EXPECT_NEAR(made.volume, 1058657.8230, 1e-4);
                }
            } else {
                EXPECT_NEAR(made.area, made.boundaryArea, 1e-6);
            }
            EXPECT_NEAR(made.area, first.area, 1e-6);
            EXPECT_NEAR(made.volume, first.volume, 1e-4);
            // Each triangle's twin at the origin (in any order).
            double apart = 0.0;
            for (const auto& t : made.corners) {
                double twin = INFINITY;
                for (const auto& u : first.corners) {
                    double d = 0.0;
                    for (size_t i = 0; i < 6; ++i)
                        d = std::max(d, std::abs(t[i] - u[i]));
                    twin = std::min(twin, d);
                }
                apart = std::max(apart, twin);
            }
            EXPECT_LE(apart, 1e-6) << "the triangles differ from those at the origin";
        }
    }
}

// The three numbers of a header point of a saved drawing ("$EXTMIN").
std::array<double, 3> HeaderPoint(const std::string& dxf, const std::string& name)
{
    std::array<double, 3> p{NAN, NAN, NAN};
    std::istringstream in(dxf.substr(std::min(dxf.find("\n" + name + "\n"), dxf.size())));
    std::string line, code, value;
    std::getline(in, line);
    std::getline(in, line);
    for (double& v : p)
        if (std::getline(in, code) && std::getline(in, value))
            v = std::stod(value);
    return p;
}

// A plane surveyed on a 5 m grid, bounded 2 m inside its outer rows; points
// far above and below it lie outside the boundary. What the host shows of the
// surface (its report, LIST, the drawing's extents, the picture's frame) and
// what a reader of the reopened drawing gets are the bounded plane's figures.
TEST_F(BoundedSurface, FiguresAreThoseOfTheBoundedSurface)
{
    const auto plane = [](double x, double y) { return 400.0 + 0.05 * x + 0.02 * y; };
    for (const Place& place : {kPlaces[0], kPlaces[4]}) {
        SCOPED_TRACE(place.name);
        const fs::path dir = vantor::test::outputDir() / "bounded_figures" / std::to_string(&place - kPlaces);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream file(dir / "points.txt", std::ios::binary);
        int number = 0;
        const auto point = [&](double x, double y, double z) {
            char text[128];
            std::snprintf(text, sizeof text, "%d %.3f %.3f %.3f\r\n", ++number, place.x + x, place.y + y, z);
            file << text;
        };
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j)
                point(5.0 * i, 5.0 * j, plane(5.0 * i, 5.0 * j));
        point(-15, 20, 520);
        point(55, 20, 310);
        point(20, -15, 395);
        point(20, 55, 450);
        file.close();
        char outline[256];
        std::snprintf(outline, sizeof outline, "PLINE\n%.0f,%.0f\n%.0f,%.0f\n%.0f,%.0f\n%.0f,%.0f\nClose\n",
                      place.x + 2, place.y + 2, place.x + 38, place.y + 2, place.x + 38, place.y + 38, place.x + 2,
                      place.y + 38);
        const fs::path saved = dir / "bounded.dxf";
        const vantor::test::Outcome r = vantor::test::runVantorCommand(
            "--save " + saved.string() + " " +
            vantor::test::currentTestFile(dir, ".scr",
                                          std::string(outline) + "CIVSURFACE\nB\nBoundary #1D\n" +
                                              (dir / "points.txt").string() + "\nLIST\nDISPLAYIMAGE " +
                                              (dir / "drawing.svg").string() + "\nDISPLAYIMAGE " +
                                              (dir / "boundary.svg").string() + " #1D\n")
                .string());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "85 points read, ")) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "elevations 400.140 to 402.660")) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "Elevations = 400.140 to 402.660")) << r.out;
        // The drawing's picture is framed as one on the boundary alone.
        EXPECT_EQ(vantor::test::fileBytes(dir / "drawing.svg"), vantor::test::fileBytes(dir / "boundary.svg"));
        const std::string dxf = vantor::test::fileBytes(saved);
        const std::array<double, 3> low = HeaderPoint(dxf, "$EXTMIN"), high = HeaderPoint(dxf, "$EXTMAX");
        EXPECT_EQ(low[0], place.x + 2);
        EXPECT_EQ(low[1], place.y + 2);
        EXPECT_EQ(low[2], 0.0); // the boundary's polyline
        EXPECT_EQ(high[0], place.x + 38);
        EXPECT_EQ(high[1], place.y + 38);
        EXPECT_NEAR(high[2], 402.66, 1e-9);

        ASSERT_TRUE(vantor::host::openDrawing(saved));
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                                 AcDb::kForRead),
                  Acad::eOk);
        int surfaces = 0;
        for (AcDbObjectId id : space->entityIds()) {
            AeccDbSurfaceTin* surface = nullptr;
            if (acdbOpenObject(surface, id, AcDb::kForRead) != Acad::eOk)
                continue;
            ++surfaces;
            AcDbExtents extents;
            EXPECT_EQ(surface->getGeomExtents(extents), Acad::eOk);
            EXPECT_NEAR(extents.minPoint().x, place.x + 2, 1e-9);
            EXPECT_NEAR(extents.minPoint().y, place.y + 2, 1e-9);
            EXPECT_NEAR(extents.minPoint().z, plane(2, 2), 1e-9);
            EXPECT_NEAR(extents.maxPoint().x, place.x + 38, 1e-9);
            EXPECT_NEAR(extents.maxPoint().y, place.y + 38, 1e-9);
            EXPECT_NEAR(extents.maxPoint().z, plane(38, 38), 1e-9);
            const vantor::civil::SurfaceStatistics s = surface->surface().statistics();
            EXPECT_NEAR(s.area2d, 36.0 * 36.0, 1e-6);
            EXPECT_NEAR(s.area3d, 36.0 * 36.0 * std::sqrt(1.0 + 0.05 * 0.05 + 0.02 * 0.02), 1e-6);
            surface->close();
        }
        space->close();
        EXPECT_EQ(surfaces, 1);
    }
}

}  // namespace
