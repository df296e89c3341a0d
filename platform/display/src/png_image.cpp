// The only source that sees cairo.
#include "canvas.h"
#include "display/model_space_display.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/replacing_file.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vantor::display {

namespace {

using detail::Canvas;

// Cairo takes channels from 0 to 1, so 128 becomes about 0.502. Only fills pass an alpha.
void setColor(cairo_t* cr, const detail::Rgb& c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

} // namespace

// Later drawing covers earlier: fills go first, then shell edges, polylines and text. The output
// file is opened only once the drawing is done, so a failure to make the surface leaves it
// untouched. Failures are thrown as std::runtime_error.
void writePng(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int sidePixels, std::optional<Frame> frame)
{
    const Canvas canvas(picture, layers, sidePixels, frame);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvas.width(), canvas.height()), &cairo_surface_destroy);
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of that size");
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), &cairo_destroy);
    cairo_t* cr = context.get();
    // A new image surface starts out black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    for (const auto& fill : picture.fills) {
        cairo_new_path(cr);
        for (const auto& loop : fill.loops) {
            for (std::size_t i = 0; i < loop.size(); ++i)
                (i ? cairo_line_to : cairo_move_to)(cr, canvas.x(loop[i].x), canvas.y(loop[i].y));
            cairo_close_path(cr);
        }
        // All loops of a fill form one path, and a point inside two of them stays empty, so an
        // inner loop cuts a hole whichever way it runs.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColor(cr, canvas.color(fill.traits), 0.35);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.5);
    for (const auto& shell : picture.shells) {
        setColor(cr, canvas.color(shell.traits));
        // Stroked in batches: one path of every edge costs far more.
        const auto edges = detail::shellEdges(shell);
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const AcGePoint3d& a = shell.vertices[edges[i].first];
            const AcGePoint3d& b = shell.vertices[edges[i].second];
            cairo_move_to(cr, canvas.x(a.x), canvas.y(a.y));
            cairo_line_to(cr, canvas.x(b.x), canvas.y(b.y));
            // Stroking also clears the path: 5000 edges go out as 2048, 2048 and 904. The test for
            // the last edge keeps a remainder from being stroked in the next shell's colour.
            if (i % 2048 == 2047 || i + 1 == edges.size())
                cairo_stroke(cr);
        }
    }
    cairo_set_line_width(cr, 1);
    for (const auto& line : picture.polylines) {
        cairo_new_path(cr);
        for (std::size_t i = 0; i < line.points.size(); ++i)
            (i ? cairo_line_to : cairo_move_to)(cr, canvas.x(line.points[i].x), canvas.y(line.points[i].y));
        if (line.closed)
            cairo_close_path(cr);
        setColor(cr, canvas.color(line.traits));
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const auto& text : picture.texts) {
        // Drawing units to pixels: height 4 at scale 0.2 gives 0.8, which is skipped.
        const double size = text.height * canvas.scale();
        if (size < 1)
            continue; // too small to read
        cairo_save(cr);
        // Moving before turning makes the text turn about its own position. The y axis points down
        // here, so the angle is negated to turn counter-clockwise.
        cairo_translate(cr, canvas.x(text.position.x), canvas.y(text.position.y));
        cairo_rotate(cr, -text.rotation);
        cairo_set_font_size(cr, size);
        setColor(cr, canvas.color(text.traits));
        const int align = detail::textAlignment(text);
        for (const auto& line : detail::textLines(text)) {
            const std::string utf8 = detail::utf8(line.text);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, utf8.c_str(), &extents);
            // The glyphs fill the width the drawing measures the line with.
            const double width = detail::drawnWidth(text, line.text) * canvas.scale();
            // The advance is a divisor below. Written as negated tests, these skip NaN as well as
            // zero.
            if (!(extents.x_advance > 0) || !(width > 0))
                continue;
            cairo_save(cr);
            // Alignment 0, 1 or 2 shifts the line left by none, half or all of its width: 80
            // pixels at 1 moves 40. The shift comes before the stretch, so it is in unstretched
            // pixels.
            cairo_translate(cr, -width * align / 2, -line.baseline * canvas.scale());
            cairo_scale(cr, width / extents.x_advance, 1);
            cairo_move_to(cr, 0, 0);
            cairo_show_text(cr, utf8.c_str());
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    cairo_surface_flush(surface.get());
    win::ReplacingFile replacing;
    if (!replacing.OpenNative(file, false))
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
    // Cairo wants a plain function pointer, so the lambda captures nothing and gets the file
    // through the void pointer.
    const auto put = [](void* target, const unsigned char* data, unsigned int length) {
        return static_cast<win::ReplacingFile*>(target)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_WRITE_ERROR;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), put, &replacing);
    if (status != CAIRO_STATUS_SUCCESS) {
        // With no reason from the file, the message comes from cairo's own status.
        replacing.Discard();
        throw std::runtime_error(replacing.Reason().empty() ? cairo_status_to_string(status)
                                                            : win::WideToUtf8(replacing.Reason()));
    }
    if (!replacing.Commit())
        throw std::runtime_error(win::WideToUtf8(replacing.Reason()));
}

} // namespace vantor::display
