#include "canvas.h"

#include "acad/cmcolor.h"
#include "acad/text_metrics.h"
#include "win/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vantor::display::detail {

namespace {

void extend(double& lo, double& hi, double v)
{
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

} // namespace

} // namespace vantor::display::detail

namespace vantor::display {

std::optional<Frame> pictureExtents(const gi::Picture& picture)
{
    double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    auto add = [&](const AcGePoint3d& p) {
        detail::extend(x0, x1, p.x);
        detail::extend(y0, y1, p.y);
    };
    for (const auto& p : picture.polylines)
        std::for_each(p.points.begin(), p.points.end(), add);
    for (const auto& f : picture.fills)
        for (const auto& loop : f.loops)
            std::for_each(loop.begin(), loop.end(), add);
    for (const auto& s : picture.shells)
        std::for_each(s.vertices.begin(), s.vertices.end(), add);
    for (const auto& t : picture.texts) {
        const Frame box = detail::drawnTextFrame(t);
        add(AcGePoint3d(box.minX, box.minY, 0));
        add(AcGePoint3d(box.maxX, box.maxY, 0));
    }
    if (x0 > x1)
        return std::nullopt;
    return Frame{x0, y0, x1, y1};
}

} // namespace vantor::display

namespace vantor::display::detail {

namespace {

// Where a frame lands on an image of that width.
struct Placement {
    int width, height;
    double margin, scale;
    Frame shown;
};

Placement placementOf(const Frame& frame, int sidePixels)
{
    const int side = std::max(sidePixels, 16);
    const double dx = std::max(frame.maxX - frame.minX, 1e-9), dy = std::max(frame.maxY - frame.minY, 1e-9);
    // A size that is no number would reach the picture's size in pixels.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        throw std::runtime_error("the window has no finite size");
    Placement p{side, side, side * 0.04, 0, {}};
    // The longer side fills the side given and the picture takes the frame's
    // proportions: a tall window shows no ground beside it.
    p.scale = (side - 2 * p.margin) / std::max(dx, dy);
    if (dy > dx)
        p.width = static_cast<int>(std::ceil(dx * p.scale + 2 * p.margin));
    else
        p.height = static_cast<int>(std::ceil(dy * p.scale + 2 * p.margin));
    const double pad = (p.margin + 2) / p.scale;
    p.shown = Frame{frame.minX - pad, frame.minY - pad, frame.minX + (p.width - p.margin + 2) / p.scale,
                    frame.minY + (p.height - p.margin + 2) / p.scale};
    return p;
}

} // namespace

Canvas::Canvas(const gi::Picture& picture, const std::map<std::wstring, int>& layers, int sidePixels,
               std::optional<Frame> frame)
    : layers_(layers)
{
    if (!frame)
        frame = pictureExtents(picture);
    if (!frame)
        frame = Frame{0, 0, 1, 1};
    const Placement p = placementOf(*frame, sidePixels);
    width_ = p.width;
    height_ = p.height;
    margin_ = p.margin;
    scale_ = p.scale;
    minX_ = frame->minX;
    minY_ = frame->minY;
    shown_ = p.shown;
}

bool overlaps(const Frame& a, const Frame& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

Frame boundsOf(const std::vector<AcGePoint3d>& points)
{
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const AcGePoint3d& p : points) {
        extend(x0, x1, p.x);
        extend(y0, y1, p.y);
    }
    return Frame{x0, y0, x1, y1};
}

namespace {

// A text's lines as its extents count them: how many, and the most
// characters on one (breaks at line feeds, carriage returns take no room).
// What textLines splits, without copying the lines.
std::pair<std::size_t, std::size_t> lineCounts(std::wstring_view t)
{
    std::size_t lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == L'\n') {
            ++lines;
            current = 0;
        } else if (t[i] != L'\r') {
            longest = std::max(longest, ++current);
        }
    }
    return {lines, longest};
}

// The baseline of the first line below the attachment point, and the step
// from one line to the next.
std::pair<double, double> baselines(const gi::Text& text, std::size_t lines)
{
    const double h = text.height;
    const double spacing = vantor::text::kLineSpacing * h * text.lineSpacing;
    const double block = h + spacing * (lines - 1);
    const int row = (std::clamp(text.attachment, 1, 9) - 1) / 3; // 0 top, 1 middle, 2 bottom
    return {row == 0 ? -h : row == 1 ? block / 2 - h : block - h, spacing};
}

// What holds a text's lines in its own axes from the attachment point:
// along the baseline from left to right, across it from low to high.
struct TextBox {
    double left, right, low, high;
};

TextBox textBox(const gi::Text& text, std::wstring_view lines)
{
    // No glyph of the sans-serif face is wider than the font's height, and
    // none reaches further from its baseline than that height and a quarter.
    const double h = std::fabs(text.height);
    const auto [count, longest] = lineCounts(lines);
    const auto [top, spacing] = baselines(text, count);
    const double width = h * static_cast<double>(longest);
    double low = 0, high = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double baseline = top - spacing * i;
        low = std::min(low, baseline - 0.25 * h);
        high = std::max(high, baseline + 1.25 * h);
    }
    const double left = -width * textAlignment(text) / 2;
    return {left, left + width, low, high};
}

} // namespace

Frame textBounds(const gi::Text& text)
{
    const TextBox box = textBox(text, text.text);
    const double c = std::cos(text.rotation), s = std::sin(text.rotation);
    std::vector<AcGePoint3d> corners;
    for (const double u : {box.left, box.right})
        for (const double v : {box.low, box.high})
            corners.emplace_back(text.position.x + u * c - v * s, text.position.y + u * s + v * c, 0);
    return boundsOf(corners);
}

double drawnWidth(const gi::Text& text, std::wstring_view line)
{
    return vantor::text::kCharWidth * std::fabs(text.height) * static_cast<double>(line.size());
}

Frame drawnTextFrame(const gi::Text& text)
{
    const double c = std::cos(text.rotation), s = std::sin(text.rotation);
    const int align = textAlignment(text);
    std::vector<AcGePoint3d> corners;
    for (const TextLine& line : textLines(text)) {
        const double width = drawnWidth(text, line.text);
        const double left = -width * align / 2;
        for (const double u : {left, left + width})
            for (const double v : {line.baseline, line.baseline + std::fabs(text.height)})
                corners.emplace_back(text.position.x + u * c - v * s, text.position.y + u * s + v * c, 0);
    }
    return boundsOf(corners);
}

double textReach(const gi::Text& text, std::wstring_view lines)
{
    const TextBox box = textBox(text, lines);
    return std::hypot(std::max(std::fabs(box.left), std::fabs(box.right)),
                      std::max(std::fabs(box.low), std::fabs(box.high)));
}

Rgb Canvas::color(const gi::Traits& traits) const
{
    int index = traits.color;
    if (index == gi::kByLayer) {
        const auto found = layers_.find(traits.layer);
        index = found != layers_.end() ? found->second : 7;
    }
    // White on the host's dark screen is black on paper.
    if (index <= 0 || index >= 256 || index == 7)
        return {0, 0, 0};
    const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

// Lines break at line feeds (a multi-line text's drawer has laid its lines
// out); carriage returns take no room.
std::vector<TextLine> textLines(const gi::Text& text)
{
    std::vector<std::wstring> lines(1);
    const std::wstring& t = text.text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == L'\n') {
            lines.emplace_back();
        } else if (t[i] != L'\r') {
            lines.back() += t[i];
        }
    }
    const auto [top, spacing] = baselines(text, lines.size());
    std::vector<TextLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({lines[i], top - spacing * i});
    return out;
}

int textAlignment(const gi::Text& text)
{
    return (std::clamp(text.attachment, 1, 9) - 1) % 3;
}

std::vector<std::pair<int, int>> shellEdges(const gi::Shell& shell)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(shell.faces.size());
    const int n = static_cast<int>(shell.vertices.size());
    for (std::size_t f = 0; f + 2 < shell.faces.size(); f += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = shell.faces[f + k], b = shell.faces[f + (k + 1) % 3];
            if (a < 0 || b < 0 || a >= n || b >= n)
                continue;
            keys.push_back((static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b)));
        }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<std::pair<int, int>> edges;
    edges.reserve(keys.size());
    for (std::uint64_t k : keys)
        edges.emplace_back(static_cast<int>(k >> 32), static_cast<int>(k & 0xFFFFFFFFu));
    return edges;
}

std::string utf8(const std::wstring& text)
{
    return vantor::win::WideToUtf8(text);
}

} // namespace vantor::display::detail

namespace vantor::display {

Frame shownArea(const Frame& frame, int sidePixels)
{
    return detail::placementOf(frame, sidePixels).shown;
}

} // namespace vantor::display
