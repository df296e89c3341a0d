// Pictures of bitmap resources: BMP files and the placeholder picture.
#pragma once

#include <string>

#include "win/ui/resources.h"

namespace vantor::win::ui {

// Reads a BMP file (1, 4, 8, 24 or 32 bits per pixel, uncompressed) into
// 32-bit pixels. Leaves the bitmap untouched when the file cannot be read.
bool LoadBitmapFile(const std::wstring& path, BitmapTemplate& bitmap);

// The placeholder picture: white with a one-pixel black frame, so both the
// white-to-button-face recolouring and the frame can be seen in tests.
void FillPlaceholder(BitmapTemplate& bitmap);

}  // namespace vantor::win::ui
