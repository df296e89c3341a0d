/*
 * Builds the corner and triangle texts of a TIN surface and hands them to a custom draw context.
 * DrawTriangleAnnotation gathers the input in turn: display style, stored settings, elevation
 * ranges, triangle corners and layout. TriangleAnnotationTexts then turns these into plain text
 * records without touching the drawing, and a last loop passes them to the context. Corners travel
 * as one flat array of x, y, z with three corners per triangle, so corner i starts at value 3 * i
 * and triangle k at corner 3 * k.
 */
#include "triangle_annotation.h"

#include "acad/acedsysvar.h"
#include "acad/acutads.h"
#include "acad/gecontext.h"
#include "civil/aecc_surfaces.h"
#include "display/AeccCustomDraw.h"
#include "land_application.h"
#include "win/atlcom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <numeric>
#include <unordered_map>

namespace {

double Coord(const double* xyz, std::size_t corner, int axis) { return xyz[corner * 3 + axis]; }

bool SamePoint(const double* xyz, std::size_t a, std::size_t b, double tolerance)
{
    const double dx = Coord(xyz, a, 0) - Coord(xyz, b, 0);
    const double dy = Coord(xyz, a, 1) - Coord(xyz, b, 1);
    const double dz = Coord(xyz, a, 2) - Coord(xyz, b, 2);
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= tolerance;
}

// First appearance through a hash of tolerance-sized cells (neighbour cells
// included), so large surfaces are not searched corner by corner.
std::vector<std::size_t> FirstAppearance(const double* xyz, std::size_t count, double tolerance)
{
    // With cells twice the tolerance wide, two points within tolerance lie at most one cell apart
    // on each axis, so the 27 cells around a corner cover its possible matches. A tolerance of 0
    // would divide by zero, hence the tiny fallback cell.
    const double cell = tolerance > 0 ? 2 * tolerance : 1e-12;
    struct Key {
        double x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const
        {
            const std::hash<double> h;
            return h(k.x) * 1000003u ^ h(k.y) * 10007u ^ h(k.z);
        }
    };
    // Each cell holds the head of a chain of the distinct corners in it.
    constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    // Maps a cell to its newest distinct corner; next links on to the older ones until kEnd.
    std::unordered_map<Key, std::size_t, Hash> heads;
    heads.reserve(count / 4 + 1);
    std::vector<std::size_t> next(count, kEnd);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        const Key key{std::floor(Coord(xyz, i, 0) / cell), std::floor(Coord(xyz, i, 1) / cell),
                      std::floor(Coord(xyz, i, 2) / cell)};
        // The corner's own cell first: repeats are almost always found there.
        bool seen = false;
        for (int n = 0; n < 27 && !seen; ++n) {
            // Splits a number into three base-3 digits, each less 1. The shift by 13 makes n = 0
            // give digits 1 1 1 and offset 0 0 0, the own cell; n = 1 gives offset 0 0 1.
            const int dx = (n + 13) % 27 / 9 - 1, dy = (n + 13) % 9 / 3 - 1, dz = (n + 13) % 3 - 1;
            const auto found = heads.find(Key{key.x + dx, key.y + dy, key.z + dz});
            if (found == heads.end())
                continue;
            for (std::size_t j = found->second; j != kEnd && !seen; j = next[j])
                seen = SamePoint(xyz, i, j, tolerance);
        }
        if (!seen) {
            // Only kept corners enter the chains, so a dropped corner never hides another: at
            // tolerance 1, x = 0, 0.8 and 1.6 keep 0 and 1.6.
            auto [slot, added] = heads.try_emplace(key, i);
            if (!added) {
                next[i] = slot->second;
                slot->second = i;
            }
            order.push_back(i);
        }
    }
    return order;
}

}  // namespace

// Returns corner indices with repeated points removed; the position in the result becomes the
// corner's number. With okstra the numbers follow the first appearance in the triangles, otherwise
// x and then y.
std::vector<std::size_t> CornerOrder(const double* xyz, std::size_t count, bool okstra, double tolerance)
{
    if (okstra)
        return FirstAppearance(xyz, count, tolerance);
    std::vector<std::size_t> sorted(count);
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::sort(sorted.begin(), sorted.end(), [xyz](std::size_t a, std::size_t b) {
        if (Coord(xyz, a, 0) != Coord(xyz, b, 0))
            return Coord(xyz, a, 0) < Coord(xyz, b, 0);
        return Coord(xyz, a, 1) < Coord(xyz, b, 1);
    });
    std::vector<std::size_t> order;
    // A corner is compared with its predecessor in sorted order, kept or not: at tolerance 1, x =
    // 0, 0.8 and 1.6 keep only 0.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (i == 0 || !SamePoint(xyz, sorted[i], sorted[i - 1], tolerance))
            order.push_back(sorted[i]);
    return order;
}

std::wstring FormatFixed(double value, int precision)
{
    // Room for the longest double: 309 digits before the point, 16 after it, the point and a sign.
    // to_chars ignores the locale, so the decimal sign is a point.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(precision, 0, 16));
    return std::wstring(buffer, result.ptr);
}

std::vector<AnnotationText> TriangleAnnotationTexts(const double* xyz, std::size_t count,
                                                    const TriangleAnnotationSettings& settings,
                                                    const AnnotationLayout& layout,
                                                    const std::function<long(double)>& color)
{
    std::vector<AnnotationText> texts;
    const DisplayTransform& t = layout.transform;
    if (settings.cornerNumbers || settings.cornerElevations) {
        const std::vector<std::size_t> order = CornerOrder(xyz, count, settings.okstraNumbering != 0, layout.tolerance);
        texts.reserve(order.size());
        long n = 0;
        for (std::size_t corner : order) {
            ++n;
            // The text shows this true z, while text.z carries the display transform: with factor
            // 0 and offset 100, a corner at 57.3 reads 57.3 but sits at 100.
            const double z = Coord(xyz, corner, 2);
            AnnotationText text;
            // With both switched on, the MText paragraph break puts the number above the
            // elevation, such as 7 over 57.3.
            if (!settings.cornerNumbers)
                text.text = FormatFixed(z, layout.precision);
            else if (settings.cornerElevations)
                text.text = std::to_wstring(n) + L"\\P" + FormatFixed(z, layout.precision);
            else
                text.text = std::to_wstring(n);
            if (settings.coloured && settings.cornerElevations && color)
                text.color = color(z);
            text.x = Coord(xyz, corner, 0);
            text.y = Coord(xyz, corner, 1);
            text.z = t.factor * z + t.offset;
            text.height = settings.cornerHeight / layout.scale;
            texts.push_back(std::move(text));
        }
    }
    // Triangles are numbered from 1 in input order, with the text at the mean of the three
    // corners. Corners beyond the last full triangle are left out: 7 corners give 2 texts.
    if (settings.triangleNumbers)
        for (std::size_t k = 0; (k + 1) * 3 <= count; ++k) {
            AnnotationText text;
            text.corner = false;
            text.x = (Coord(xyz, 3 * k, 0) + Coord(xyz, 3 * k + 1, 0) + Coord(xyz, 3 * k + 2, 0)) / 3;
            text.y = (Coord(xyz, 3 * k, 1) + Coord(xyz, 3 * k + 1, 1) + Coord(xyz, 3 * k + 2, 1)) / 3;
            const double z = (Coord(xyz, 3 * k, 2) + Coord(xyz, 3 * k + 1, 2) + Coord(xyz, 3 * k + 2, 2)) / 3;
            text.z = t.factor * z + t.offset;
            text.text = std::to_wstring(k + 1);
            text.height = settings.triangleHeight / layout.scale;
            text.attachment = 5;
            texts.push_back(std::move(text));
        }
    return texts;
}

namespace {

bool RunningObjectViewer()
{
    resbuf rb{};
    if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring)
        return false;
    std::wstring names(rb.resval.rstring);
    // acedGetVar allocated the string, so it is freed here once names holds a copy.
    acutDelString(rb.resval.rstring);
    for (wchar_t& c : names)
        c = static_cast<wchar_t>(std::towupper(c));
    // CMDNAMES joins nested commands, so the viewer matches only while it is the sole active one.
    return names == L"AECOBJECTVIEWER";
}

double RealVar(const wchar_t* name, double fallback)
{
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM)
        return fallback;
    if (rb.restype == RTSHORT)
        return rb.resval.rint;
    return rb.restype == RTREAL ? rb.resval.rreal : fallback;
}

struct StyleView {
    DisplayTransform transform;
    bool visible = true;
    CComBSTR layer;
};

// A failed read leaves the defaults in place, so a surface whose style can't be had counts as
// visible and keeps the default transform.
StyleView ReadStyle(IAeccTinSurface* surface, std::int32_t kind)
{
    StyleView view;
    CComPtr<IAeccSurfaceStyle> style;
    CComPtr<IAeccSurfaceTriangleStyle> triangles;
    if (FAILED(surface->get_StyleObject(&style)) || !style || FAILED(style->get_TriangleStyle(&triangles)) ||
        !triangles)
        return view;
    long mode = 0;
    triangles->get_DisplayMode(&mode);
    // Mode 2 drops z and puts the texts at the flatten elevation, as 0 * z + offset; mode 4 only
    // changes the factor; other modes leave the default transform.
    if (mode == 2) {
        view.transform.factor = 0;
        triangles->get_FlattenElevation(&view.transform.offset);
    } else if (mode == 4) {
        triangles->get_ExaggerationFactor(&view.transform.factor);
    }
    CComPtr<IAeccDisplayStyle> display;
    const HRESULT hr =
        kind == 2 ? triangles->get_DisplayStyleModel(&display) : triangles->get_DisplayStylePlan(&display);
    if (FAILED(hr) || !display)
        return view;
    VARIANT_BOOL visible = VARIANT_TRUE;
    display->get_Visible(&visible);
    view.visible = visible != VARIANT_FALSE;
    display->get_Layer(&view.layer);
    return view;
}

// The caller owns the array and must release it with VariantClear.
VARIANT PositionVariant(double x, double y, double z)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, 0, 3);
    double* data = nullptr;
    if (v.parray && SUCCEEDED(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data)))) {
        data[0] = x;
        data[1] = y;
        data[2] = z;
        SafeArrayUnaccessData(v.parray);
    }
    return v;
}

bool TriangleCorners(IAeccTinSurface* surface, std::vector<double>& corners)
{
    VARIANT v;
    VariantInit(&v);
    if (FAILED(surface->GetTriangles(&v)))
        return false;
    bool ok = false;
    if (v.vt == (VT_ARRAY | VT_R8) && v.parray) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(v.parray, 1, &lower);
        SafeArrayGetUBound(v.parray, 1, &upper);
        double* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data)))) {
            const std::size_t n = upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0;
            // Copied before the array is released; n / 3 * 3 drops an incomplete last corner, so
            // 11 values give 9.
            corners.assign(data, data + n / 3 * 3);
            SafeArrayUnaccessData(v.parray);
            ok = true;
        }
    }
    VariantClear(&v);
    return ok;
}

}  // namespace

// Returns false only while the object viewer runs or the style is hidden; the other exits return
// true, even when no text is drawn.
bool DrawTriangleAnnotation(std::int32_t* drawKind, IDispatch* drawnObject, IDispatch* drawContext)
{
    if (RunningObjectViewer())
        return false;
    acutPrintf(L"\nDGM-Beschriftung wird neu erstellt");
    CComPtr<IAeccTinSurface> surface;
    if (!drawnObject ||
        FAILED(drawnObject->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&surface))) ||
        !surface)
        return true;
    const StyleView style = ReadStyle(surface, drawKind ? *drawKind : 0);
    if (!style.visible)
        return false;

    LONG_PTR oldId = 0;
    surface->get_ObjectID(&oldId);
    AcDbObjectId id;
    id.setFromOldId(oldId);
    TriangleAnnotationSettings settings;
    if (ReadAnnotationSettings(settings, id, kAnnotationSettingsKey) == -1) {
        // Whatever the read left in the struct is discarded; this fallback numbers corners by
        // first appearance.
        settings = TriangleAnnotationSettings{};
        settings.okstraNumbering = 1;
    }

    CComPtr<IAeccSurfaceElevationRanges> ranges;
    if (settings.coloured && settings.cornerElevations &&
        (FAILED(surface->get_ElevationRanges(&ranges)) || !ranges))
        settings.coloured = 0;

    std::vector<double> corners;
    if (!TriangleCorners(surface, corners))
        return true;

    AnnotationLayout layout;
    layout.transform = style.transform;
    layout.scale = RealVar(L"CANNOSCALEVALUE", 1.0);
    if (!(layout.scale > 0))
        layout.scale = 1.0;
    layout.precision = static_cast<int>(RealVar(L"LUPREC", 4));
    layout.tolerance = AcGeContext::gTol.equalPoint();
    // The lambda borrows this pointer; ranges keeps the object alive past the call.
    IAeccSurfaceElevationRanges* rangeList = ranges;
    const std::vector<AnnotationText> texts = TriangleAnnotationTexts(
        corners.data(), corners.size() / 3, settings, layout,
        [rangeList](double z) { return RangeColorForElevation(z, rangeList); });

    CComPtr<IAeccCustomDrawContext> context;
    if (!drawContext ||
        FAILED(drawContext->QueryInterface(__uuidof(IAeccCustomDrawContext), reinterpret_cast<void**>(&context))) ||
        !context)
        return true;
    for (const AnnotationText& text : texts) {
        VARIANT position = PositionVariant(text.x, text.y, text.z);
        CComPtr<IAeccCustomDrawText> made;
        const HRESULT hr = context->AddMText(position, text.height, CComBSTR(text.text.c_str()), &made);
        // Cleared before the result is checked, so the skip below doesn't leak the array.
        VariantClear(&position);
        if (FAILED(hr) || !made)
            continue;
        // Only corner texts are given a colour; triangle numbers keep the one they were made with.
        if (text.corner)
            made->put_Color(text.color);
        made->put_Layer(style.layer);
        made->put_Height(text.height);
        made->put_AttachmentPoint(text.attachment);
    }
    return true;
}
