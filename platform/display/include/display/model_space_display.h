// The host's display of a drawing: what model space shows, and its pictures
// as SVG and PNG files (the host command DISPLAYIMAGE).
#pragma once

#include "gi/picture.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "acad/dbid.h"

#include <vector>

class AcDbDatabase;

namespace vantor::display {

// Registers the drawers of the host's entities, the command DISPLAYIMAGE and,
// while the civil layer runs, the host module "AeccCustomDraw50".
void startDisplay();
void stopDisplay();

// Colour index of each layer of the drawing (by name).
std::map<std::wstring, int> layerColors(AcDbDatabase* db);

// The part of the drawing a picture shows (drawing units).
struct Frame {
    double minX, minY, maxX, maxY;
};
// Draws every entity of model space in drawing order, each with its colour
// and layer; for each TIN surface the registered custom-draw callbacks are
// called and their texts drawn after it. Block references are drawn with
// what their blocks insert, to any depth; a block that inserts itself, or
// references that draw more than 2,000,000 entities in one picture, throw
// std::runtime_error with the reason. Given what the picture shows
// (shownArea), entities known to draw wholly outside it are passed over:
// the picture's file is the same, its cost follows what it shows.
gi::Picture drawModelSpace(AcDbDatabase* db, const std::optional<Frame>& shown = {});

// What a picture of that longer side framed on frame shows, its margin included.
Frame shownArea(const Frame& frame, int sidePixels);

// What the primitives of a picture cover; none for an empty picture.
std::optional<Frame> pictureExtents(const gi::Picture& picture);
// What the given entities show, together; none when they show nothing. Throws
// as drawModelSpace does.
std::optional<Frame> entitiesExtents(const std::vector<AcDbObjectId>& ids);

// sidePixels: the picture's longer side; the frame (by default the drawing's
// extents) fills it with a margin, the other side follows the frame's
// proportions; what lies outside the frame is cut off. Both throw std::runtime_error when the file cannot be
// written; its text is the reason alone, as the caller names the file.
void writeSvg(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int sidePixels = 1600, std::optional<Frame> frame = {});
void writePng(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int sidePixels = 1600, std::optional<Frame> frame = {});

} // namespace vantor::display
