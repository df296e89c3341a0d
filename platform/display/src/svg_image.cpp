/*
 * Turns a picture into SVG text, sized and coloured through the same Canvas as the PNG writer.
 * Fills, shell edges, polylines and texts are appended in that order, so later ones cover earlier
 * ones, and what lies outside the shown frame is left out. The output file is opened first, but
 * the text is gathered in memory and handed over in one write, followed by the commit.
 */
#include "canvas.h"
#include "display/model_space_display.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/replacing_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vantor::display {

namespace {

using detail::Canvas;

// Pixel numbers, two decimals, '.' whatever the locale.
std::string num(double v)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2).ptr;
    return std::string(buffer, end);
}

std::string rgb(const detail::Rgb& c)
{
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Going byte by byte is sound for UTF-8, since the bytes of a multi-byte character never equal
// these four ASCII ones. Each input byte is handled once, so the & of a new entity is not escaped
// again.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

void writeSvg(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int sidePixels, std::optional<Frame> frame)
{
    const Canvas canvas(picture, layers, sidePixels, frame);
    win::ReplacingFile replacing;
    // Opened before any text is built, so a path that cannot be opened fails early.
    if (!replacing.OpenNative(file, false))
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << canvas.width() << "\" height=\""
        << canvas.height() << "\" viewBox=\"0 0 " << canvas.width() << ' ' << canvas.height() << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    auto point = [&](const AcGePoint3d& p) { return num(canvas.x(p.x)) + ',' + num(canvas.y(p.y)); };
    // Only what the window shows goes into the file, as into a PNG: a small
    // window of a large drawing stays a small file.
    const Frame& shown = canvas.shown();
    // Tests the segment's bounding box, not the segment. A diagonal from (0,0) to (10,10) counts
    // as shown in a window of x 6 to 9, y 1 to 3, though it misses it; the error is only ever to
    // keep too much.
    auto segmentShown = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
        return detail::overlaps(shown, Frame{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                             std::max(a.y, b.y)});
    };
    for (const auto& fill : picture.fills) {
        // One loop in view keeps the whole fill. Dropping the others could lose a hole, or an
        // outline around one, and change what even-odd fills.
        bool seen = false;
        for (const auto& loop : fill.loops)
            seen = seen || detail::overlaps(shown, detail::boundsOf(loop));
        if (!seen)
            continue;
        out << "<path fill-rule=\"evenodd\" fill=\"" << rgb(canvas.color(fill.traits)) << "\" fill-opacity=\"0.35\" d=\"";
        for (const auto& loop : fill.loops) {
            for (std::size_t i = 0; i < loop.size(); ++i)
                out << (i ? " L" : "M") << point(loop[i]);
            out << " Z ";
        }
        out << "\"/>\n";
    }
    for (const auto& shell : picture.shells) {
        // Spares building the edge list of a shell wholly out of view; the edges of the rest are
        // then tested one by one.
        if (!detail::overlaps(shown, detail::boundsOf(shell.vertices)))
            continue;
        out << "<path fill=\"none\" stroke=\"" << rgb(canvas.color(shell.traits)) << "\" stroke-width=\"0.5\" d=\"";
        for (const auto& [a, b] : detail::shellEdges(shell))
            if (segmentShown(shell.vertices[a], shell.vertices[b]))
                out << 'M' << point(shell.vertices[a]) << 'L' << point(shell.vertices[b]);
        out << "\"/>\n";
    }
    auto writeLine = [&](const gi::Traits& traits, auto first, auto last, bool closed) {
        out << (closed ? "<polygon" : "<polyline") << " fill=\"none\" stroke=\"" << rgb(canvas.color(traits))
            << "\" stroke-width=\"1\" points=\"";
        for (auto p = first; p != last; ++p)
            out << (p != first ? " " : "") << point(*p);
        out << "\"/>\n";
    };
    for (const auto& line : picture.polylines) {
        const auto& p = line.points;
        const std::size_t n = p.size();
        // Handled apart because n is unsigned: n - 1 for an empty line would wrap to a huge
        // segment count below.
        if (n < 2) {
            if (n == 1 && detail::overlaps(shown, detail::boundsOf(p)))
                writeLine(line.traits, p.begin(), p.end(), false);
            continue;
        }
        // The runs of segments the window shows, each as a line of its own; a
        // line shown whole stays as it was drawn.
        const std::size_t segments = line.closed ? n : n - 1;
        // Segment i joins point i to the next, wrapping at the end: in a closed line of 4 points,
        // segment 3 runs from p[3] back to p[0].
        std::vector<bool> seen(segments);
        std::size_t count = 0;
        for (std::size_t i = 0; i < segments; ++i)
            count += (seen[i] = segmentShown(p[i], p[(i + 1) % n])) ? 1 : 0;
        if (count == segments) {
            writeLine(line.traits, p.begin(), p.end(), line.closed);
            continue;
        }
        std::vector<AcGePoint3d> run;
        // The extra pass at i == segments writes out a run that reaches the end. With 5 points in
        // an open line and segments seen 1, 0, 1, 1, it writes p0 p1, then p2 p3 p4.
        for (std::size_t i = 0; i <= segments; ++i) {
            if (i < segments && seen[i]) {
                if (run.empty())
                    run.push_back(p[i]);
                run.push_back(p[(i + 1) % n]);
            } else if (!run.empty()) {
                // Written open even when the line is closed, or the polygon would add a side from
                // the run's end to its start.
                writeLine(line.traits, run.begin(), run.end(), false);
                run.clear();
            }
        }
    }
    // Indexed by the text alignment, 0 to 2. The viewer shifts the line by its anchor, where the
    // PNG writer moves it by hand.
    static const char* anchors[] = {"start", "middle", "end"};
    for (const auto& text : picture.texts) {
        if (!detail::overlaps(shown, detail::textBounds(text)))
            continue;
        // SVG takes degrees and turns clockwise for positive angles, so a quarter turn of pi / 2
        // becomes -90.
        const double degrees = -text.rotation * 180 / std::numbers::pi;
        out << "<g transform=\"translate(" << point(text.position) << ") rotate(" << num(degrees) << ")\" fill=\""
            << rgb(canvas.color(text.traits)) << "\" font-family=\"sans-serif\" font-size=\""
            << num(text.height * canvas.scale()) << "\" text-anchor=\"" << anchors[detail::textAlignment(text)]
            << "\">";
        // Each line as wide as the drawing measures it.
        for (const auto& line : detail::textLines(text)) {
            // Relative to the group's origin, which is the text's position; a positive baseline
            // lies above it, so its sign is turned.
            out << "<text x=\"0\" y=\"" << num(-line.baseline * canvas.scale()) << '"';
            if (!line.text.empty())
                out << " textLength=\"" << num(detail::drawnWidth(text, line.text) * canvas.scale())
                    << "\" lengthAdjust=\"spacingAndGlyphs\"";
            out << '>' << escaped(detail::utf8(line.text)) << "</text>";
        }
        out << "</g>\n";
    }
    out << "</svg>\n";
    const std::string bytes = out.str();
    // Commit runs only if the write succeeded, and either failure leaves its reason for the one
    // throw.
    if (!replacing.Write(bytes.data(), bytes.size()) || !replacing.Commit())
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
}

} // namespace vantor::display
