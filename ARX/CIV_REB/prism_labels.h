#pragma once
// Names and numbers of the prism horizons' points and triangles, their edge
// lists, and the point, triangle and side-length label texts. A label carries
// extended data naming its surface (and its point or triangle), which is how
// a later run finds it, replaces it and numbers on above it.

#include <utility>
#include <vector>

#include "reb/records.h"

namespace civreb {

constexpr const wchar_t* kSurfaceNameApp = L"SURFACE_NAME";
constexpr const wchar_t* kPointNameApp = L"POINT_NAME";
constexpr const wchar_t* kTriangleNameApp = L"TRIANGLE_NAME";

// Sides of a horizon's triangles as point-index pairs (i < j), sorted by i
// then j, each once.
using EdgeList = std::vector<std::pair<int, int>>;

struct PrismNaming {
    bool byNumbers = false;  // switches from names to numbers, never back
    int nextPoint = 1;
    int nextTriangle = 1;
};

enum LabelKind { kPointLabels = 0, kTriangleLabels = 1, kSideLabels = 2 };

// Per horizon: a switch, a layer and a height text per kind.
struct LabelSettings {
    int on[3] = {0, 0, 0};
    CString layer[3] = {L"0", L"0", L"0"};
    CString height[3] = {L"1.0", L"1.0", L"1.0"};
};

// Erases every entity whose "SURFACE_NAME" string equals name (with case).
void EraseSurfaceLabels(const CString& name);
// 1 + the largest integer value of the first string of that application over
// the drawing (negative values count as 0); 1 without any.
int NextLabelNumber(const wchar_t* app);

// The integer value of a text as the C run time reads it (0 without digits).
int TextNumber(const CString& text);

// NP above every point name's and number's value of the horizons given.
void RaisePointNumber(PrismNaming& naming, const std::vector<const reb::RebSurfaceData*>& horizons);
// In names mode: an unnamed point whose number another point has as its name
// shows message 224 and switches to numbers. True when it switched.
bool CheckPointNames(PrismNaming& naming, const reb::RebSurfaceData& data);
// Names every point; a point that got a generated number is flagged 1.
void NamePoints(PrismNaming& naming, reb::RebSurfaceData& data);
// Each triangle's code becomes its number, running on across horizons.
void NumberTriangles(PrismNaming& naming, reb::RebSurfaceData& data);

// The sides of the triangles (all of them, or those of one code).
void BuildEdgeList(const reb::RebSurfaceData& data, EdgeList& edges, const CString* code = nullptr);

// Rotation of a side's text from A to B such that it never reads upside down.
double SideRotation(double dx, double dy);
// The height of a kind's labels: a text that is no height above 0 and at
// most 1000 (empty, unreadable, "0", "-1", "1e309") becomes "1.0" and the
// height 1.0.
double LabelHeight(CString& text);

// Registers the application and creates a middle-centred text with its
// extended data (app, value pairs); null id when it could not be made.
void RegisterLabelApps(bool surface, bool point, bool triangle);
void CreateLabel(const reb::tpoint& at, double rotation, double height, const CString& text,
                 const CString& layer, const CString& surfaceName, const wchar_t* secondApp,
                 const CString& secondValue);
void CreateLabelAt(double x, double y, double z, double rotation, double height,
                   const CString& text, const CString& layer, const CString& surfaceName,
                   const wchar_t* secondApp, const CString& secondValue);

// The side-length labels of an edge list.
void DrawSideLabels(const reb::RebSurfaceData& data, const EdgeList& edges, double height,
                    const CString& layer, const CString& surfaceName);

// One horizon of the surface command's labels.
struct LabelledHorizon {
    bool isSurface = false;
    CString name;
    reb::RebSurfaceData* data = nullptr;
    const EdgeList* edges = nullptr;
    LabelSettings* settings = nullptr;
};
// Points of both, triangles of both, then side lengths of both.
void DrawPrismLabels(LabelledHorizon& upper, LabelledHorizon& lower);

}  // namespace civreb
