#include "canvas.h"
#include "display/model_space_display.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/replacing_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>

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
              const std::filesystem::path& file, int widthPixels, std::optional<Frame> frame)
{
    const Canvas canvas(picture, layers, widthPixels, frame);
    win::ReplacingFile replacing;
    if (!replacing.OpenNative(file, false))
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << canvas.width() << "\" height=\""
        << canvas.height() << "\" viewBox=\"0 0 " << canvas.width() << ' ' << canvas.height() << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    auto point = [&](const AcGePoint3d& p) { return num(canvas.x(p.x)) + ',' + num(canvas.y(p.y)); };
    for (const auto& fill : picture.fills) {
        out << "<path fill-rule=\"evenodd\" fill=\"" << rgb(canvas.color(fill.traits)) << "\" fill-opacity=\"0.35\" d=\"";
        for (const auto& loop : fill.loops) {
            for (std::size_t i = 0; i < loop.size(); ++i)
                out << (i ? " L" : "M") << point(loop[i]);
            out << " Z ";
        }
        out << "\"/>\n";
    }
    for (const auto& shell : picture.shells) {
        out << "<path fill=\"none\" stroke=\"" << rgb(canvas.color(shell.traits)) << "\" stroke-width=\"0.5\" d=\"";
        for (const auto& [a, b] : detail::shellEdges(shell))
            out << 'M' << point(shell.vertices[a]) << 'L' << point(shell.vertices[b]);
        out << "\"/>\n";
    }
    for (const auto& line : picture.polylines) {
        out << (line.closed ? "<polygon" : "<polyline") << " fill=\"none\" stroke=\""
            << rgb(canvas.color(line.traits)) << "\" stroke-width=\"1\" points=\"";
        for (std::size_t i = 0; i < line.points.size(); ++i)
            out << (i ? " " : "") << point(line.points[i]);
        out << "\"/>\n";
    }
    static const char* anchors[] = {"start", "middle", "end"};
    for (const auto& text : picture.texts) {
        const double degrees = -text.rotation * 180 / std::numbers::pi;
        out << "<g transform=\"translate(" << point(text.position) << ") rotate(" << num(degrees) << ")\" fill=\""
            << rgb(canvas.color(text.traits)) << "\" font-family=\"sans-serif\" font-size=\""
            << num(text.height * canvas.scale()) << "\" text-anchor=\"" << anchors[detail::textAlignment(text)]
            << "\">";
        for (const auto& line : detail::textLines(text))
            out << "<text x=\"0\" y=\"" << num(-line.baseline * canvas.scale()) << "\">"
                << escaped(detail::utf8(line.text)) << "</text>";
        out << "</g>\n";
    }
    out << "</svg>\n";
    const std::string bytes = out.str();
    if (!replacing.Write(bytes.data(), bytes.size()) || !replacing.Commit())
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
}

} // namespace vantor::display
