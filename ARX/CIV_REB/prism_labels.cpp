/*
 * Names prism points, numbers triangles, lists their sides and draws all of these as texts in the
 * drawing. PrismNaming carries the next free numbers from call to call: RaisePointNumber and
 * CheckPointNames belong before NamePoints, which marks freshly numbered points for
 * DrawPrismLabels. Each label holds the surface name in its extended data, by which
 * EraseSurfaceLabels finds it again, and may hold a point name or triangle number under a second
 * application.
 */
#include "prism_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "acad/acedads.h"
#include "acad/dbopen.h"
#include "acad/dbentity.h"
#include "acad/resbuf.h"
#include "drawing_entities.h"
#include "entity_access.h"
#include "leading_number.h"
#include "message_table.h"
#include "prism_report.h"
#include "win/ui.h"

namespace civreb {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<AcDbObjectId> SelectWithApp(const wchar_t* app)
{
    // Code -3 with a 1001 entry selects entities that carry extended data of this application; the
    // final 0 ends the argument list.
    resbuf* filter = acutBuildList(-3, 1001, app, 0);
    std::vector<AcDbObjectId> ids = SelectAllMatching(filter);
    acutRelRb(filter);
    return ids;
}

// The first item after the application name when it is a string.
bool FirstString(const AcDbObject* object, const wchar_t* app, CString& text)
{
    // The chain starts with the application name, so the value is the second node. The chain
    // belongs to the caller and is released after the text has been copied.
    resbuf* data = object->xData(app);
    bool found = false;
    if (data && data->rbnext && data->rbnext->restype == 1000) {
        text = data->rbnext->resval.rstring;
        found = true;
    }
    acutRelRb(data);
    return found;
}

// Names and numbers of hundreds of thousands of points and triangles: formatted
// on the stack and copied once instead of through a formatted temporary.
void SetNumberText(CString& text, int value)
{
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 suffice.
    char narrow[16];
    const int n = std::snprintf(narrow, sizeof narrow, "%d", value);
    wchar_t digits[16];
    // Running to n inclusive copies the terminator as well.
    for (int i = 0; i <= n; ++i)
        digits[i] = narrow[i];
    text = digits;
}

}  // namespace

// Reads leading digits only: "12a" gives 12, and "A7" gives 0.
int TextNumber(const CString& text) { return static_cast<int>(wcstol(text, nullptr, 10)); }

void EraseSurfaceLabels(const CString& name)
{
    for (const AcDbObjectId& id : SelectWithApp(kSurfaceNameApp)) {
        AcDbObject* object = nullptr;
        // A label that cannot be opened for writing is passed over and stays in the drawing.
        if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        CString text;
        if (FirstString(object, kSurfaceNameApp, text) && text == name)
            object->erase();
        // An opened object has to be closed even after it was erased.
        object->close();
    }
}

// Labels holding 4 and 9 give 10; a drawing without such labels gives 1.
int NextLabelNumber(const wchar_t* app)
{
    int largest = 0;
    for (const AcDbObjectId& id : SelectWithApp(app)) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        CString text;
        if (FirstString(object, app, text))
            largest = std::max(largest, TextNumber(text));
        object->close();
    }
    return largest + 1;
}

void RaisePointNumber(PrismNaming& naming, const std::vector<const reb::RebSurfaceData*>& horizons)
{
    for (const reb::RebSurfaceData* data : horizons) {
        if (!data || data->triangles.GetSize() == 0)
            continue;
        for (INT_PTR i = 0; i < data->points.GetSize(); ++i) {
            const reb::tpoint& p = *data->points[i];
            // Both the name and the number count as used: name "25" with number 7 moves nextPoint
            // to 26, and "B4" with number 7 moves it to 8 at least.
            const int v = std::max(TextNumber(p.name), p.number);
            if (naming.nextPoint <= v)
                naming.nextPoint = v + 1;
        }
    }
}

// True just on the call that switches to numbers. Later calls with the same naming return false at
// once, so the warning appears a single time.
bool CheckPointNames(PrismNaming& naming, const reb::RebSurfaceData& data)
{
    if (naming.byNumbers)
        return false;
    std::vector<int> nameValues;
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i)
        if (!data.points[i]->name.IsEmpty())
            nameValues.push_back(TextNumber(data.points[i]->name));
    // binary_search below needs the values in order.
    std::sort(nameValues.begin(), nameValues.end());
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i) {
        const reb::tpoint& p = *data.points[i];
        if (p.name.IsEmpty() && p.number >= 0 &&
            std::binary_search(nameValues.begin(), nameValues.end(), p.number)) {
            AfxMessageBox(GetMessageText(224), MB_OK | MB_ICONWARNING);
            naming.byNumbers = true;
            return true;
        }
    }
    return false;
}

// Fresh numbers are unique only if nextPoint was first raised above the names and numbers of every
// horizon involved. With nextPoint 26 and names in use, "P1" stays, an unnamed point numbered 7
// becomes "7", and an unnamed one numbered -1 becomes "26".
void NamePoints(PrismNaming& naming, reb::RebSurfaceData& data)
{
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i) {
        reb::tpoint& p = *data.points[i];
        // Cleared for every point, so that a 1 left from earlier use does not cause a label; 1
        // then marks the points that got a fresh number.
        p.index = 0;
        if (!naming.byNumbers && !p.name.IsEmpty())
            continue;
        if (p.number < 0) {
            SetNumberText(p.name, naming.nextPoint++);
            p.index = 1;
        } else {
            SetNumberText(p.name, p.number);
        }
    }
}

// Overwrites the code that until now named the horizon. Whatever selects triangles by horizon,
// such as BuildEdgeList with a code or ComputeTrianglePrisms, has to run before this.
void NumberTriangles(PrismNaming& naming, reb::RebSurfaceData& data)
{
    for (INT_PTR i = 0; i < data.triangles.GetSize(); ++i)
        SetNumberText(data.triangles[i]->code, naming.nextTriangle++);
}

void BuildEdgeList(const reb::RebSurfaceData& data, EdgeList& edges, const CString* code)
{
    edges.clear();
    edges.reserve(static_cast<size_t>(data.triangles.GetSize()) * 3);
    for (INT_PTR i = 0; i < data.triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *data.triangles[i];
        if (code && t.code != *code)
            continue;
        int v[3] = {t.point1, t.point2, t.point3};
        // With the corners in rising order a side gives the same pair from both triangles that
        // share it. Corners 7, 3, 5 give (3,5), (3,7) and (5,7), and the duplicates fall out
        // below.
        std::sort(v, v + 3);
        edges.emplace_back(v[0], v[1]);
        edges.emplace_back(v[0], v[2]);
        edges.emplace_back(v[1], v[2]);
    }
    // Sorting once gives the same list as inserting each pair in order.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

// The angle in radians at which text runs along the side without standing on its head. For dx =
// -1, dy = 1 the arctangent is -45 degrees, the half turn makes it 135, and the last step turns it
// back to -45.
double SideRotation(double dx, double dy)
{
    double a = 0.0;
    // A vertical side is handled apart to avoid dividing by zero; a side with almost no plan
    // length starts from 0.
    if (std::fabs(dx) >= 1e-9 || std::fabs(dy) >= 1e-9)
        a = dx == 0.0 ? (dy > 0.0 ? kPi / 2.0 : -kPi / 2.0) : std::atan(dy / dx);
    if (dx < 0.0)
        a += kPi;
    if (a < 0.0)
        a += 2.0 * kPi;
    if (kPi / 2.0 <= a && a < 3.0 * kPi / 2.0)
        a -= kPi;
    return a;
}

// Falls back to 1.0 for an entry that gives no usable height, and rewrites the text too, so that
// the settings show the height actually drawn.
double LabelHeight(CString& text)
{
    const double height = FieldNumber(text, {FieldFloor::AboveZero, 1000.0});
    if (!std::isfinite(height) || height < 1e-9) {
        text = L"1.0";
        return 1.0;
    }
    return height;
}

void RegisterLabelApps(bool surface, bool point, bool triangle)
{
    if (surface)
        acdbRegApp(kSurfaceNameApp);
    if (point)
        acdbRegApp(kPointNameApp);
    if (triangle)
        acdbRegApp(kTriangleNameApp);
}

namespace {

// The extended data of a run of labels of one surface: the chain is built once and only
// the second application's value changes from label to label. The value is lent to the
// chain for the call (the text copies what it is given) and taken back before release.
class LabelData {
public:
    LabelData(const CString& surfaceName, const wchar_t* secondApp)
    {
        m_chain = secondApp ? acutBuildList(1001, kSurfaceNameApp, 1000, static_cast<const wchar_t*>(surfaceName),
                                            1001, secondApp, 1000, L"", 0)
                            : acutBuildList(1001, kSurfaceNameApp, 1000,
                                            static_cast<const wchar_t*>(surfaceName), 0);
        if (secondApp && m_chain)
            m_value = m_chain->rbnext->rbnext->rbnext;
        if (m_value) {
            // The empty string belongs to the chain and is freed here, because the pointer will be
            // overwritten with borrowed text.
            acutDelString(m_value->resval.rstring);
            m_value->resval.rstring = nullptr;
        }
    }
    ~LabelData()
    {
        // Without this acutRelRb would free a buffer that belongs to a CString.
        if (m_value)
            m_value->resval.rstring = nullptr;
        acutRelRb(m_chain);
    }
    LabelData(const LabelData&) = delete;
    LabelData& operator=(const LabelData&) = delete;

    // The chain points into value's buffer, so it must be used before value changes or is
    // destroyed. Without a second application value is ignored.
    const resbuf* With(const CString& value)
    {
        if (m_value)
            m_value->resval.rstring = const_cast<wchar_t*>(static_cast<const wchar_t*>(value));
        return m_chain;
    }
    const resbuf* Chain() const { return m_chain; }

private:
    resbuf* m_chain = nullptr;
    resbuf* m_value = nullptr;
};

void CreateLabelText(double x, double y, double z, double rotation, double height, const CString& text,
                     const CString& layer, const resbuf* data)
{
    TextParameters style;
    style.height = height;
    // The data go with the new text, so a text that cannot be made has none.
    CreateText(AcGePoint3d(x, y, z), rotation, style, text, layer, data);
}

}  // namespace

void CreateLabelAt(double x, double y, double z, double rotation, double height,
                   const CString& text, const CString& layer, const CString& surfaceName,
                   const wchar_t* secondApp, const CString& secondValue)
{
    // Builds a whole chain for a single label; the loops below keep one LabelData for the entire
    // run instead.
    LabelData data(surfaceName, secondApp);
    CreateLabelText(x, y, z, rotation, height, text, layer, data.With(secondValue));
}

void CreateLabel(const reb::tpoint& at, double rotation, double height, const CString& text,
                 const CString& layer, const CString& surfaceName, const wchar_t* secondApp,
                 const CString& secondValue)
{
    CreateLabelAt(at.x, at.y, at.z, rotation, height, text, layer, surfaceName, secondApp, secondValue);
}

void DrawSideLabels(const reb::RebSurfaceData& data, const EdgeList& edges, double height,
                    const CString& layer, const CString& surfaceName)
{
    LabelData xdata(surfaceName, nullptr);
    CString text;
    for (const auto& [i, j] : edges) {
        const reb::tpoint& a = *data.points[i];
        const reb::tpoint& b = *data.points[j];
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        // The length is measured in space, not in plan: from (0,0,0) to (3,4,12) it is 13, and the
        // label sits at (1.5, 2, 6).
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        wchar_t digits[64];
        // A negative result means that digits holds no usable text, and the slower formatting
        // takes over.
        if (FixedText(length, false, digits) < 0)
            text.Format(L"%.3f", length);
        else
            text = digits;
        CreateLabelText((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0, SideRotation(dx, dy), height,
                        text, layer, xdata.Chain());
    }
}

// Draws kind by kind, the upper horizon before the lower within each. Both need their settings
// even if they draw nothing, as these are read before the test for a surface and data.
void DrawPrismLabels(LabelledHorizon& upper, LabelledHorizon& lower)
{
    LabelledHorizon* both[2] = {&upper, &lower};
    bool any = false, points = false, triangles = false;
    for (LabelledHorizon* h : both) {
        any = any || h->settings->on[0] || h->settings->on[1] || h->settings->on[2];
        points = points || h->settings->on[kPointLabels];
        triangles = triangles || h->settings->on[kTriangleLabels];
    }
    RegisterLabelApps(any, points, triangles);
    for (int kind = kPointLabels; kind <= kSideLabels; ++kind) {
        for (LabelledHorizon* h : both) {
            if (!h->isSurface || !h->data || !h->settings->on[kind])
                continue;
            const double height = LabelHeight(h->settings->height[kind]);
            const CString& layer = h->settings->layer[kind];
            reb::RebSurfaceData& data = *h->data;
            if (kind == kPointLabels) {
                LabelData xdata(h->name, kPointNameApp);
                for (INT_PTR i = 0; i < data.points.GetSize(); ++i) {
                    const reb::tpoint& p = *data.points[i];
                    // Points that kept a name or number of their own get no label here; NamePoints
                    // set 1 for the freshly numbered ones.
                    if (p.index == 1)
                        CreateLabelText(p.x, p.y, p.z, 0.0, height, p.name, layer, xdata.With(p.name));
                }
            } else if (kind == kTriangleLabels) {
                LabelData xdata(h->name, kTriangleNameApp);
                for (INT_PTR i = 0; i < data.triangles.GetSize(); ++i) {
                    // Centroid and code must be filled by now: ComputeTrianglePrisms sets the
                    // first, NumberTriangles puts the number into the second.
                    const reb::ttriangle& t = *data.triangles[i];
                    CreateLabelText(t.centroidX, t.centroidY, t.centroidZ, 0.0, height, t.code, layer,
                                    xdata.With(t.code));
                }
            } else if (h->edges) {
                DrawSideLabels(data, *h->edges, height, layer, h->name);
            }
        }
    }
}

}  // namespace civreb
