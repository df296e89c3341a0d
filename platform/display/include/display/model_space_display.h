// The host's display of a drawing: what model space shows, and its pictures
// as SVG and PNG files (the host command DISPLAYIMAGE).
#pragma once

#include "gi/picture.h"

#include <filesystem>
#include <map>
#include <string>

class AcDbDatabase;

namespace vantor::display {

// Registers the drawers of the host's entities, the command DISPLAYIMAGE and,
// while the civil layer runs, the host module "AeccCustomDraw50".
void startDisplay();
void stopDisplay();

// Draws every entity of model space in drawing order, each with its colour
// and layer; for each TIN surface the registered custom-draw callbacks are
// called and their texts drawn after it.
gi::Picture drawModelSpace(AcDbDatabase* db);

// Colour index of each layer of the drawing (by name).
std::map<std::wstring, int> layerColors(AcDbDatabase* db);

// widthPixels: the picture's width; the drawing's extents fill it with a
// margin, the height follows. Both throw std::runtime_error when the file
// cannot be written.
void writeSvg(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int widthPixels = 1600);
void writePng(const gi::Picture& picture, const std::map<std::wstring, int>& layers,
              const std::filesystem::path& file, int widthPixels = 1600);

} // namespace vantor::display
