// Where a picture lands on an image: the drawing's extents fitted into the
// longer side with a margin (y up in the drawing, down in the image), the colours
// of its primitives, and how texts stand at their attachment points.
#pragma once

#include "display/model_space_display.h"
#include "gi/picture.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::display::detail {

struct Rgb {
    int r, g, b;
};

class Canvas {
public:
    Canvas(const gi::Picture& picture, const std::map<std::wstring, int>& layers, int sidePixels,
           std::optional<Frame> frame = {});
    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    double x(double drawingX) const { return margin_ + (drawingX - minX_) * scale_; }
    double y(double drawingY) const { return height_ - margin_ - (drawingY - minY_) * scale_; }
    Rgb color(const gi::Traits& traits) const;
    // The part of the drawing the image shows, margins included, widened by
    // a few pixels so that a stroke on its edge counts as shown.
    const Frame& shown() const { return shown_; }

private:
    const std::map<std::wstring, int>& layers_;
    int width_;
    int height_;
    double margin_;
    double scale_;
    double minX_, minY_;
    Frame shown_;
};

// Whether two frames share a point; what the image shows is written, what
// lies wholly outside it is left out.
bool overlaps(const Frame& a, const Frame& b);
// What the points cover; an empty list covers nothing any frame meets.
Frame boundsOf(const std::vector<AcGePoint3d>& points);
// A frame sure to hold a text's lines, whatever their alignment and rotation.
Frame textBounds(const gi::Text& text);
// How wide a picture draws a line of a text: the width the host measures
// texts with (acad/text_metrics.h), so that a frame a plug-in drew around a
// text holds it in the picture too.
double drawnWidth(const gi::Text& text, std::wstring_view line);
// What a text's lines cover as a picture draws them, from each baseline to
// the cap height above it: the part of a picture's extents a text takes.
Frame drawnTextFrame(const gi::Text& text);
// How far from its attachment point the text's lines may reach, in any
// direction and at any rotation, were they its text.
double textReach(const gi::Text& text, std::wstring_view lines);

// A text's lines, each with its baseline offset from the attachment point
// (drawing units, up positive) and its horizontal alignment (0 left,
// 1 centre, 2 right).
struct TextLine {
    std::wstring text;
    double baseline;
};
std::vector<TextLine> textLines(const gi::Text& text);
int textAlignment(const gi::Text& text);

std::string utf8(const std::wstring& text);

// The edges of a shell's faces, each once (an edge two faces share is
// drawn once).
std::vector<std::pair<int, int>> shellEdges(const gi::Shell& shell);

} // namespace vantor::display::detail
