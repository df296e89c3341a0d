// Curves that give no path, or none with length seen from above, picked in
// vantor: spline-fit 2D and 3D POLYLINEs that hold only their frame vertices
// (as a damaged or hand-made file leaves them), polylines of one vertex or
// of one point, lines of zero length and vertical ones, an arc in a slanted
// plane, and 3D POLYLINEs where a command takes none. Every command that
// takes a user's curve refuses it at the pick, naming the curve and the true
// reason, and builds nothing.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acad/dbcircle.h"
#include "acad/world_curve.h"
#include "civil_session.h"
#include "command_results.h"
#include "mirrored_curves.h"
#include "placed_curves.h"
#include "run_vantor.h"
#include "test_output.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::mirrored_detail::group;
using vantor::test::otherEntityDxf;

// A POLYLINE of the given subclass and flags with one vertex of the given
// subclass and flag at each point, level at 0.
std::string PolylineOfVertices(const std::string& h, const char* subclass, const char* flags,
                               const char* vertexSubclass, const char* vertexFlag,
                               const std::vector<std::array<double, 2>>& points,
                               const char* surfaceKind = nullptr)
{
    // Writes the groups in the order a DXF reader takes them: the POLYLINE header, one VERTEX
    // record for each point, then SEQEND to end the sequence. The points are taken as given, so a
    // caller can leave out whatever a sound file would hold beside them.
    std::ostringstream out;
    // The head that the POLYLINE, its vertices and its SEQEND have in common: type, handle, base
    // subclass, layer 0. The type must come first, because group 0 begins a new record.
    auto entity = [&](const char* type, const std::string& handle) {
        group(out, 0, type);
        group(out, 5, handle);
        group(out, 100, "AcDbEntity");
        group(out, 8, "0");
    };
    entity("POLYLINE", h);
    group(out, 100, subclass);
    group(out, 66, "1");
    group(out, 10, 0.0);
    group(out, 20, 0.0);
    group(out, 30, 0.0);
    group(out, 70, flags);
    // Only a spline-fit polyline needs the kind of smoothing. Square3d leaves the argument out,
    // and its header then holds no group 75 at all.
    if (surfaceKind)
        group(out, 75, surfaceKind);
    // Vertex handles are the polyline's own handle with a running decimal number behind it: for
    // "A0" they are A016, A017 and so on. SEQEND takes "FF", which no decimal number can spell, so
    // the handles stay unique within the polyline.
    int k = 0x10;
    for (const auto& p : points) {
        entity("VERTEX", h + std::to_string(k++));
        group(out, 100, "AcDbVertex");
        group(out, 100, vertexSubclass);
        group(out, 10, p[0]);
        group(out, 20, p[1]);
        group(out, 30, 0.0);
        group(out, 70, vertexFlag);
    }
    entity("SEQEND", h + "FF");
    return out.str();
}

// A closed spline-fit POLYLINE of frame vertices (flag 16) only.
std::string FrameOnly(const std::string& h)
{
    // The flags 5 are 1 (closed) + 4 (spline-fit). Such a polyline should also hold fit vertices,
    // flag 8. With none of them here there is nothing for its curve to run through, and the four
    // frame points must not be taken in their place.
    return PolylineOfVertices(h, "AcDb2dPolyline", "5", "AcDb2dVertex", "16",
                              {{0, 0}, {60, 40}, {120, 0}, {180, 40}}, "6");
}

// A closed 3D POLYLINE square, level.
std::string Square3d(const std::string& h)
{
    // The flags 9 are 8 (3D polyline) + 1 (closed), and 32 marks each vertex as one of a 3D
    // polyline. The curve is sound, so a command that refuses it can do so only for its kind.
    return PolylineOfVertices(h, "AcDb3dPolyline", "9", "AcDb3dPolylineVertex", "32",
                              {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}

// A LWPOLYLINE through the points, level at 0.
std::string LwPolyline(const std::string& h, const std::vector<std::array<double, 2>>& points)
{
    // An open polyline (flag 0) without bulges. The count in group 90 is taken from the points, so
    // a list of one point gives a well-formed entity of one vertex and not a broken record.
    std::ostringstream out;
    group(out, 0, "LWPOLYLINE");
    group(out, 5, h);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbPolyline");
    group(out, 90, std::to_string(points.size()));
    group(out, 70, "0");
    for (const auto& p : points) {
        group(out, 10, p[0]);
        group(out, 20, p[1]);
    }
    return out.str();
}

// A LINE with a height at each end, which the pathless cases need: equal ends give zero length,
// and ends that differ in z only give a line that is a single point seen from above.
std::string Line3d(const std::string& h, double x0, double y0, double z0, double x1, double y1, double z1)
{
    std::ostringstream out;
    group(out, 0, "LINE");
    group(out, 5, h);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbLine");
    for (const auto& [code, value] : std::vector<std::pair<int, double>>{
             {10, x0}, {20, y0}, {30, z0}, {11, x1}, {21, y1}, {31, z1}})
        group(out, code, value);
    return out.str();
}

// An arc of R 30 about (50,50) in a plane tilted 37 degrees about x.
std::string SlantedArc(const std::string& h)
{
    // The normal (0, 0.6, 0.8) has length 1, as 0.36 + 0.64 = 1. Its z is neither 1 nor -1, so the
    // plane is neither level nor merely mirrored, and the arc seen from above is part of an
    // ellipse, which no bulge can hold.
    std::ostringstream out;
    group(out, 0, "ARC");
    group(out, 5, h);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbCircle");
    for (const auto& [code, value] : std::vector<std::pair<int, double>>{
             {10, 50.0}, {20, 40.0}, {30, 0.0}, {40, 30.0}, {210, 0.0}, {220, 0.6}, {230, 0.8}})
        group(out, code, value);
    // Radius and normal belong to the AcDbCircle part and the two angles to the AcDbArc part, so
    // this marker has to stand between them.
    group(out, 100, "AcDbArc");
    group(out, 50, 10.0);
    group(out, 51, 170.0);
    return out.str();
}

// A spline-fit 3D POLYLINE: frame vertices (flag 48), then fit vertices
// (flag 40) through which its curve runs, when given.
std::string SplineFit3d(const std::string& h, const std::vector<std::array<double, 2>>& frame,
                        const std::vector<std::array<double, 2>>& fit)
{
    // Same record layout as PolylineOfVertices, but with two groups of vertices under different
    // flags in one sequence, which that function cannot write.
    std::ostringstream out;
    auto entity = [&](const char* type, const std::string& handle) {
        group(out, 0, type);
        group(out, 5, handle);
        group(out, 100, "AcDbEntity");
        group(out, 8, "0");
    };
    entity("POLYLINE", h);
    group(out, 100, "AcDb3dPolyline");
    group(out, 66, "1");
    group(out, 10, 0.0);
    group(out, 20, 0.0);
    group(out, 30, 0.0);
    // The flags 12 are 8 (3D polyline) + 4 (spline-fit), without the 1 that would close it.
    group(out, 70, "12");
    group(out, 75, "6");
    // Counted on through both calls of the lambda below, so the fit vertices take up the numbering
    // where the frame ends and no handle comes twice.
    int k = 0x10;
    auto vertices = [&](const std::vector<std::array<double, 2>>& points, const char* flag) {
        for (const auto& p : points) {
            entity("VERTEX", h + std::to_string(k++));
            group(out, 100, "AcDbVertex");
            group(out, 100, "AcDb3dPolylineVertex");
            group(out, 10, p[0]);
            group(out, 20, p[1]);
            group(out, 30, 0.0);
            group(out, 70, flag);
        }
    };
    // The frame goes first, flagged 48 = 32 (3D vertex) + 16 (frame). The fit vertices follow,
    // flagged 40 = 32 + 8 (made by the fit). An empty fit list writes nothing and leaves a
    // polyline of frame vertices only.
    vertices(frame, "48");
    vertices(fit, "40");
    entity("SEQEND", h + "FF");
    return out.str();
}

class PathlessCurves : public vantor::test::CivilSessionTest {};

// Every command that takes a user's curve against every entity it cannot
// take: a kind it takes none of (SPLINE, ELLIPSE, CIRCLE, INSERT, TEXT, a 3D
// polyline where none is taken), a curve that gives no path or none with
// length, one not in plan. Each is refused at the pick, named by kind and
// handle with the true reason, nothing is built, and the command's status
// is that of any refused pick. The rounding's OK after the refused pick
// names the edge still missing.
TEST_F(PathlessCurves, EveryCommandRefusesEveryUnusableCurveAtThePickNamingIt)
{
    // The tests of this suite share the directory, so each gives its drawings names of its own.
    // Only points.txt is written by two of them, with the same content.
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "every_pathless.dxf";
    using vantor::test::Kind;
    using vantor::test::PlacedCurve;
    // The temporary stream is closed at the end of the statement, so the drawing is complete on
    // disk before vantor opens it.
    std::ofstream(drawing, std::ios::binary)
        << vantor::test::markBlockDxf()
        << vantor::test::drawingDxf(
               {FrameOnly("A0"), SplineFit3d("D0", {{0, 0}, {60, 40}, {120, 0}, {180, 40}}, {}),
                LwPolyline("E0", {{5, 5}}), LwPolyline("E1", {{5, 5}, {5, 5}}), Line3d("E2", 7, 7, 0, 7, 7, 0),
                Line3d("E3", 7, 7, 0, 7, 7, 30), SlantedArc("E4"), Square3d("B0"),
                PlacedCurve(Kind::kSpline, vantor::test::kPlacements[0], 0, 500, 0).dxf("F0"),
                PlacedCurve(Kind::kEllipse, vantor::test::kPlacements[0], 0, 0, 0).dxf("F1"),
                otherEntityDxf("CIRCLE", "F2"), otherEntityDxf("INSERT", "F3"), otherEntityDxf("TEXT", "F4")});
    // The count to compare with comes from a copy that vantor itself has opened and saved, so that
    // later runs are measured against the same reading and writing and not against the text
    // written above.
    const int before = [&] {
        const fs::path copy = dir / "every_pathless_read.dxf";
        vantor::test::runVantorWithScript("--open " + drawing.string() + " --save " + copy.string(), "", dir);
        return vantor::test::savedEntityCount(copy);
    }();
    // One for each entity in the list above; a polyline counts once, without its vertices. If
    // reading lost one, the picks below would miss their curve, so the test stops here.
    ASSERT_EQ(before, 13);
    const fs::path points = dir / "points.txt";
    // Points for the surface command: number, x, y, height. All five lie inside the square B0,
    // from 0 to 100 each way.
    std::ofstream(points) << "1 10 10 100\n2 90 10 101\n3 90 90 102\n4 10 90 103\n5 50 50 104\n";

    const std::string frameOnly =
        "a spline-fit polyline that holds only its frame vertices, not the fit vertices its curve runs through";
    // What stands against a curve, which decides the sentence a command says. k3d is set apart
    // from kKind because some commands take 3D polylines and others refuse them as a kind.
    enum Fault { kNoPath, kNotInPlan, kKind, k3d };
    struct Curve {
        // The reason is read only where a command tells why a curve gives no path; the other
        // sentences need kind and handle alone.
        std::string handle, kind, reason;
        Fault fault;
    };
    // One row for each entity of the drawing, by its handle there. An entity added to the drawing
    // needs a row here and a new count above.
    const Curve curves[] = {
        {"A0", "POLYLINE", frameOnly, kNoPath},
        {"D0", "3D POLYLINE", frameOnly, kNoPath},
        {"E0", "LWPOLYLINE", "a polyline of one vertex", kNoPath},
        {"E1", "LWPOLYLINE", "a curve without length seen from above: its vertices lie on one point", kNoPath},
        {"E2", "LINE", "a line of zero length", kNoPath},
        {"E3", "LINE", "a vertical line, a point seen from above", kNoPath},
        {"E4", "ARC", "", kNotInPlan},
        {"B0", "3D POLYLINE", "", k3d},  // a closed 3D polyline: taken where 3D polylines are
        {"F0", "SPLINE", "", kKind},
        {"F1", "ELLIPSE", "", kKind},
        {"F2", "CIRCLE", "", kKind},
        {"F3", "INSERT", "", kKind},
        {"F4", "TEXT", "", kKind},
    };
    // Each command: its script picking #H, and what it says of a curve.
    struct Command {
        const char* name;
        // Must hold "#H" exactly once: the loop replaces the first one it finds, and a script
        // without it would make replace throw.
        std::string script;
        // Decides more than the exit code checked: with 0 a saved drawing is expected and counted,
        // otherwise none may exist.
        int status;
        std::function<std::string(const Curve&)> said;  // empty: the curve is taken (or not picked) here
        std::string then;                                // what the command says after the refusal too
    };
    // The two forms in which messages name a curve: "LINE E2" by kind and handle, and "LINE E2: a
    // line of zero length" with the reason added.
    const auto named = [](const Curve& c) { return c.kind + " " + c.handle; };
    const auto why = [&](const Curve& c) { return named(c) + ": " + c.reason; };
    // The umlauts are written as their UTF-8 bytes. A hex escape runs on as long as hex digits
    // follow, and here the "h" ends it. Before a letter from a to f the literal would have to be
    // split.
    const std::string kante = "Die gew\xc3\xa4hlte Kante ", kurve = "Die gew\xc3\xa4hlte Kurve ";
    // Ends in an open bracket; the commands that use it add the curve's name and close it.
    const std::string ellipses = "liegt nicht im Grundriss: ihre B\xc3\xb6gen liegen in einer geneigten Ebene und "
                                 "w\xc3\xa4ren von oben gesehen Ellipsen (";
    const std::string slanted = ": it is not in plan (its arcs lie in a slanted plane and would be ellipses seen from "
                                "above).";
    // Common to widening and bus bay, each of which puts its own subject in front and the curve's
    // name behind.
    const std::string widenable =
        "can be drawn on an alignment, a feature line, a line, an arc or a lightweight or 2D polyline only, not on ";
    const Command commands[] = {
        {"rounding",
         "ARXLOAD Tractrix\nC3D_TRACTRIX\n[dialog *]\ntab 0\nselect 273 Polylinie\nclick 201\n#H 60,40\n[dialog *]\nok\n",
         0,
         [&](const Curve& c) {
             // A 3D polyline is taken as an edge here, so B0 gives an empty text and is passed
             // over. D0 is of the same kind but carries kNoPath, and so has to be refused for its
             // missing fit vertices.
             return c.fault == k3d       ? std::string()
                    : c.fault == kKind    ? kante + "ist keine Linie, kein Bogen, keine Polylinie und keine Achse (" +
                                                named(c) + ")."
                    : c.fault == kNotInPlan ? kante + ellipses + named(c) + ")."
                                            : kante + "ergibt keinen Linienzug (" + why(c) + ").";
         },
         "Die Eingangskante ist nicht gew\xc3\xa4hlt.\nDie Ausgangskante ist nicht gew\xc3\xa4hlt."},
        {"island axis", "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\nclick 208\n#H 60,40\n[dialog 101]\ncancel\n", 0,
         [&](const Curve& c) {
             return c.fault == k3d ? std::string()
                    : c.fault == kKind
                        ? kurve + "ist keine Linie, kein Bogen, keine Polylinie, keine Achse und keine Feature-Linie (" +
                              named(c) + ")."
                    : c.fault == kNotInPlan ? kurve + ellipses + named(c) + ")."
                                            : kurve + "ergibt keinen Linienzug (" + why(c) + ").\n";
         },
         ""},
        {"widening",
         "ARXLOAD CIV_Widening\nCIV_Widening\n[dialog 102]\nclick 181\n#H\n[message ok]\n[dialog 102]\ncancel\n", 0,
         [&](const Curve& c) {
             // D0 is asked for by handle: its fault is kNoPath, yet these commands take no 3D
             // polyline, so the kind is refused before its path matters. The 2D polyline A0, with
             // the same missing vertices, gets the sentence about the path.
             return c.fault == kKind || c.fault == k3d || c.handle == "D0" ? "The widening " + widenable + named(c) + "."
                    : c.fault == kNotInPlan ? "The widening cannot be drawn on " + named(c) + slanted
                                            : "The widening cannot be drawn on this curve: it gives no path (" + why(c) +
                                                  ").";
         },
         ""},
        {"bus bay",
         "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 119]\nclick 121\n#H\n[message ok]\n[dialog 119]\ncancel\n", 0,
         [&](const Curve& c) {
             return c.fault == kKind || c.fault == k3d || c.handle == "D0" ? "The bus bay " + widenable + named(c) + "."
                    : c.fault == kNotInPlan ? "The bus bay cannot be drawn on " + named(c) + slanted
                                            : "The bus bay cannot be drawn on this curve: it gives no path (" + why(c) +
                                                  ").";
         },
         ""},
        {"slope hatching", "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#H\n[dialog 200]\ncancel\n", 0,
         [&](const Curve& c) {
             // The trailing underscore is needed because "not" is a reserved word in C++, another
             // spelling of "!".
             const std::string not_ = named(c) + " wird nicht als Kante genommen: ";
             return c.fault == k3d    ? std::string()
                    : c.fault == kKind ? not_ + "Kanten sind Linien, B\xc3\xb6gen, Polylinien, Achsen und Featurelines."
                    : c.fault == kNotInPlan ? not_ + "nicht im Grundriss"
                                            : not_ + "sie ergibt keinen Linienzug (" + c.reason + ").";
         },
         ""},
        {"feature line", "CIVFEATURELINE\nRampe\n#H\nRand\n", 1,
         [&](const Curve& c) {
             // Only a LWPOLYLINE gets as far as having its path looked at, so E0 and E1 are told
             // their reason. Each other entity, the slanted arc and the 3D polylines included, is
             // refused for its kind.
             return c.kind == "LWPOLYLINE" ? "The polyline #" + c.handle + " gives no path: " + c.reason +
                                                 "; no feature line made."
                                           : "#" + c.handle + " (" + c.kind + ") is no lightweight polyline.";
         },
         ""},
        {"surface boundary", "CIVSURFACE\nS\nBoundary #H\n" + points.string() + "\n", 1,
         [&](const Curve& c) {
             // Kind comes before path. A0, E0 and E1 are of a kind that can bound a surface and
             // hear why they give no path. The lines E2 and E3 and the 3D polyline D0 carry
             // kNoPath too, but are refused for their kind. The arc E4 is left out for this
             // command.
             return c.fault == kNoPath && c.kind != "LINE" && c.handle != "D0"
                        ? "The outer boundary #" + c.handle + " gives no path: " + c.reason + "."
                    : c.fault == kNotInPlan ? std::string()
                                            : "The outer boundary #" + c.handle + " is a " + c.kind +
                                                  ": a boundary is a lightweight or 2D polyline, closed.";
         },
         ""},
    };
    // Each pair is a run of vantor of its own, so no refusal can hide or colour the next: 7
    // commands by 13 curves, less the four pairs without a text, make 87 runs.
    for (const Command& command : commands)
        for (const Curve& c : curves) {
            const std::string said = command.said(c);
            if (said.empty())
                continue;
            SCOPED_TRACE(std::string(command.name) + " on " + c.handle);
            std::string script = command.script;
            script.replace(script.find("#H"), 2, "#" + c.handle);
            const fs::path saved = dir / "every_pathless_saved.dxf";
            // All runs save to the same name. A drawing left by the run before would otherwise
            // pass the count, or fail the check that none was saved.
            fs::remove(saved);
            // The folders of all four plug-ins are given each time, so one command line serves
            // every row; the script loads the one it needs.
            const vantor::test::Outcome r = vantor::test::runVantorWithScript(
                "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_Widening --support " +
                    VANTOR_SOURCE_DIR + "/ARX/CIV_Islands --support " + VANTOR_SOURCE_DIR + "/ARX/Tractrix --support " +
                    VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly --save " + saved.string(),
                script, dir);
            EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(command.then), std::string::npos) << r.out;
            EXPECT_EQ(r.status, command.status) << r.out;
            // After a status of 0 the saved drawing must hold as many entities as before. A run
            // that fails saves nothing, so there the missing file shows that no half-made result
            // was kept.
            if (command.status == 0)
                EXPECT_EQ(vantor::test::savedEntityCount(saved), before) << r.out;
            else
                EXPECT_FALSE(fs::exists(saved));
        }
}

// The edit and delete commands pick an object of their own by any of its
// entities: an entity of none is named by kind and handle, the prompt comes
// again, and nothing changes.
TEST_F(PathlessCurves, PicksOfACommandsOwnObjectsNameAnEntityOfNone)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "own_objects.dxf", saved = dir / "own_objects_saved.dxf";
    std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf({otherEntityDxf("TEXT", "F4")});
    // Each row holds the script up to the prompt for the object; the pick "#F4" is the same for
    // all and is added at the run. The commands of the rounding word their answer differently from
    // the other four.
    const struct {
        const char* command;
        std::string said;
    } cases[] = {
        {"ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY_EDIT", "TEXT F4 geh\xc3\xb6rt zu keiner B\xc3\xb6schungsschraffur."},
        {"ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY_DELETE", "TEXT F4 geh\xc3\xb6rt zu keiner B\xc3\xb6schungsschraffur."},
        {"ARXLOAD CIV_Islands\nc3d_Islands_Edit", "TEXT F4 geh\xc3\xb6rt zu keiner Insel."},
        {"ARXLOAD CIV_Islands\nc3d_Islands_Delete", "TEXT F4 geh\xc3\xb6rt zu keiner Insel."},
        {"ARXLOAD Tractrix\nC3D_TRACTRIXEDIT", "Das Element TEXT F4 geh\xc3\xb6rt zu keiner Ausrundung."},
        {"ARXLOAD Tractrix\nC3D_TRACTRIXDELETE", "Das Element TEXT F4 geh\xc3\xb6rt zu keiner Ausrundung."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Needed before each run, as a drawing from the run before also holds one entity and would
        // pass the count.
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_Islands --support " +
                VANTOR_SOURCE_DIR + "/ARX/Tractrix --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly --save " +
                saved.string(),
            std::string(c.command) + "\n#F4\n", dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // The TEXT alone, neither deleted nor joined by anything new.
        EXPECT_EQ(vantor::test::savedEntityCount(saved), 1) << r.out;
    }
}

// A spline-fit 3D POLYLINE whose fit vertices are filed is rounded exactly
// as a LWPOLYLINE through them: the rounding runs along its curve, not its
// frame.
TEST_F(PathlessCurves, RoundingOnASplineFit3dPolylineFollowsItsFitVertices)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    // Frame and fit share only their last point, so a rounding along the wrong one cannot come out
    // the same. At x = 100, where the line B0 crosses, the fit runs at y = 15 + 40 * 15 / 80 =
    // 22.5 and the frame at y = -20 + 20 * 50 / 60 = -3.33.
    const std::vector<std::array<double, 2>> frame = {{0, -40}, {40, 60}, {80, -20}, {140, 30}};
    const std::vector<std::array<double, 2>> fit = {{0, 0}, {30, 5}, {60, 15}, {140, 30}};
    const std::string line = vantor::test::lineDxf(100, -50, 100, 100, "B0");
    std::vector<std::vector<double>> made;
    // Both edges carry the handle A0, so the same script picks either one and the same test below
    // leaves it out of the results.
    for (const std::string& edge : {SplineFit3d("A0", frame, fit), LwPolyline("A0", fit)}) {
        const fs::path drawing = dir / "fit_rounding.dxf", saved = dir / "fit_rounding_saved.dxf";
        std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf({edge, line});
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/Tractrix --save " +
                saved.string(),
            "ARXLOAD Tractrix\nC3D_TRACTRIX\n[dialog *]\ntab 0\nset 205 12\nselect 273 Polylinie\nclick 201\n"
            "#A0 90,27\n[dialog *]\nclick 261\n#B0 100,0\n[dialog *]\nok\n",
            dir);
        ASSERT_EQ(r.status, 0) << r.out;
        // Makes the saved drawing the one that ModelSpaceOf walks in this process; without it the
        // loop below would not read the result of this run.
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        // What the rounding drew: its paths and its marks' centres.
        std::vector<double> numbers;
        for (AcDbEntity* e : user_curves_results::ModelSpaceOf<AcDbEntity>()) {
            const AcDbHandle h = e->objectId().handle();
            // The picked edge and the line are input. The edge is of another kind in each round,
            // so its own vertices must not enter the comparison.
            if (h != AcDbHandle(L"A0") && h != AcDbHandle(L"B0")) {
                // A circle is told by centre and radius, anything else by the world vertices and
                // bulges of its path. An entity that gives no path adds no numbers.
                if (const auto* circle = AcDbCircle::cast(e))
                    numbers.insert(numbers.end(), {circle->center().x, circle->center().y, circle->radius()});
                else if (const auto path = vantor::curves::worldPathOf(e))
                    for (const vantor::curves::WorldVertex& v : path->vertices)
                        numbers.insert(numbers.end(), {v.point.x, v.point.y, v.bulge});
            }
            // Reached on each way through the loop, for the two input curves as well, so no entity
            // stays open when the next drawing is opened.
            e->close();
        }
        // Two runs that both drew nothing would agree with each other, so each must have given
        // numbers.
        ASSERT_FALSE(numbers.empty()) << r.out;
        made.push_back(numbers);
    }
    // Stops the test when the lengths differ, since the loop reads both lists by one index. The
    // numbers are compared in model space order, so both runs must also draw their parts in the
    // same order.
    ASSERT_EQ(made[0].size(), made[1].size());
    for (size_t i = 0; i < made[0].size(); ++i)
        EXPECT_NEAR(made[0][i], made[1][i], 1e-9) << i;
}

// Picks of the frame-only polyline A0, and of the closed 3D square B0 as a boundary, run with
// --lenient. Beside the message, the saved drawing is searched for the names that a widening, a
// bus bay or a surface would leave in it.
TEST_F(PathlessCurves, EachCommandRefusesTheCurveNamingWhy)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "pathless.dxf";
    std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf({FrameOnly("A0"), Square3d("B0")});
    const fs::path points = dir / "points.txt";
    std::ofstream(points) << "1 10 10 100\n2 90 10 101\n3 90 90 102\n4 10 90 103\n5 50 50 104\n";
    const std::string frameOnly =
        "a spline-fit polyline that holds only its frame vertices, not the fit vertices its curve runs through";

    struct Case {
        const char* name;
        std::string script;
        std::string said;
    };
    // B0 is closed, level and lies around all the points, so its kind is the only thing that can
    // stand against it as a boundary.
    const Case cases[] = {
        {"bus bay", "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 119]\nclick 121\n#A0\n[message ok]\n[dialog 119]\ncancel\n",
         "The bus bay cannot be drawn on this curve: it gives no path (POLYLINE A0: " + frameOnly + ")."},
        {"widening", "ARXLOAD CIV_Widening\nCIV_Widening\n[dialog 102]\nclick 181\n#A0\n[message ok]\n[dialog 102]\ncancel\n",
         "The widening cannot be drawn on this curve: it gives no path (POLYLINE A0: " + frameOnly + ")."},
        {"island axis", "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\nclick 208\n#A0 60,40\n[dialog 101]\ncancel\n",
         "Die gew\xc3\xa4hlte Kurve ergibt keinen Linienzug (POLYLINE A0: " + frameOnly + ")."},
        {"surface boundary", "CIVSURFACE\nS\nBoundary #A0\n" + points.string() + "\n",
         "The outer boundary #A0 gives no path: " + frameOnly + "."},
        {"surface boundary of a 3D polyline", "CIVSURFACE\nS\nBoundary #B0\n" + points.string() + "\n",
         "The outer boundary #B0 is a 3D POLYLINE: a boundary is a lightweight or 2D polyline, closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path saved = dir / "saved.dxf";
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--lenient --open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_Widening --support " +
                VANTOR_SOURCE_DIR + "/ARX/CIV_Islands --save " + saved.string(),
            c.script, dir);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // Nothing built: the drawing holds the two curves only.
        const std::string text = vantor::test::fileBytes(saved);
        EXPECT_EQ(text.find("CIV_WIDENING"), std::string::npos);
        EXPECT_EQ(text.find("C3D_BUSSTOP"), std::string::npos);
        EXPECT_EQ(text.find("AECC_TIN_SURFACE"), std::string::npos) << r.out;
    }
}

// Slope hatching's edge pick names each pick it cannot take: an ELLIPSE and
// a SPLINE (no edge's run), a polyline that gives no path (why); the OK of
// the dialog stays disabled, and nothing is built.
TEST_F(PathlessCurves, SlopeHatchingNamesEllipseSplineAndPathlessPicks)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "hatch_picks.dxf";
    using vantor::test::Kind;
    using vantor::test::PlacedCurve;
    // The handles hold for this drawing only: E0 is an ellipse here, while in the test of every
    // command it is a polyline of one vertex.
    std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf(
        {PlacedCurve(Kind::kEllipse, vantor::test::kPlacements[0], 0, 0, 0).dxf("E0"),
         PlacedCurve(Kind::kSpline, vantor::test::kPlacements[0], 0, 500, 0).dxf("F0"), FrameOnly("A0")});
    // All three picks are given in one answer, so the run also shows that a refused pick does not
    // keep the next ones from being looked at. No drawing is saved; the messages and the status
    // are what is checked.
    const vantor::test::Outcome r = vantor::test::runVantorWithScript(
        "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly",
        "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#E0 #F0 #A0\n[dialog 200]\ncancel\n", dir);
    EXPECT_EQ(r.status, 0) << r.out;
    // Ellipse and spline are refused for their kind and share this text. The polyline is of a kind
    // that is taken, so its message gives the reason for the missing path instead.
    const std::string edges = " wird nicht als Kante genommen: Kanten sind Linien, B\xc3\xb6gen, Polylinien, Achsen und Featurelines.";
    EXPECT_NE(r.out.find("ELLIPSE E0" + edges), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SPLINE F0" + edges), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("POLYLINE A0 wird nicht als Kante genommen: sie ergibt keinen Linienzug (a spline-fit polyline "
                         "that holds only its frame vertices, not the fit vertices its curve runs through)."),
              std::string::npos)
        << r.out;
}

}  // namespace
