#include "bitmap_file.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "win/codepage.h"
#include "win/stdio.h"

namespace vantor::win::ui {
namespace {

// BMP numbers are little-endian. The top byte is widened to unsigned before the shift, since
// shifting it as an int could run into the sign bit. The caller must make sure that four bytes
// exist at the position.
std::uint32_t Read32(const std::vector<unsigned char>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::uint16_t Read16(const std::vector<unsigned char>& d, size_t at) {
  return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

}  // namespace

bool LoadBitmapFile(const std::wstring& path, BitmapTemplate& bitmap) {
  std::string bytes;
  if (!ReadRegularFile(WideToUtf8(path).c_str(), bytes)) return false;
  const std::vector<unsigned char> d(bytes.begin(), bytes.end());
  // 54 bytes are the 14-byte file header and the 40-byte info header, which covers the fixed
  // positions read below.
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
  const std::uint32_t offset = Read32(d, 10);
  const std::uint32_t headerSize = Read32(d, 14);
  const int width = static_cast<std::int32_t>(Read32(d, 18));
  int height = static_cast<std::int32_t>(Read32(d, 22));
  const int bpp = Read16(d, 28);
  const std::uint32_t compression = Read32(d, 30);
  if (width <= 0 || height == 0 || compression != 0) return false;
  // A negative height marks a file whose first row is the top one; otherwise rows are stored from
  // the bottom up.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  std::uint32_t colours = Read32(d, 46);
  // Zero stands for a full palette, so 4 bits per pixel give 16 entries.
  if (bpp <= 8 && colours == 0) colours = 1u << bpp;
  const size_t paletteAt = 14 + headerSize;
  // Rows are padded to a multiple of four bytes: three pixels at 24 bits are 72 bits, and (72 +
  // 31) / 32 * 4 gives 12 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  if (offset + stride * height > d.size() || paletteAt + colours * 4 > d.size()) return false;

  bitmap.width = width;
  bitmap.height = height;
  bitmap.placeholder = false;
  // The fourth byte of each pixel stays 0, because the loops copy only three bytes even from
  // 32-bit files.
  bitmap.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      unsigned char* px = &bitmap.pixels[(static_cast<size_t>(y) * width + x) * 4];
      if (bpp >= 24) {
        const size_t at = row + static_cast<size_t>(x) * (bpp / 8);
        px[0] = d[at], px[1] = d[at + 1], px[2] = d[at + 2];
      } else {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const unsigned byte = d[row + bit / 8];
        // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 0 shifts by 4 and
        // x = 1 by 0.
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index beyond the palette falls back to its first entry.
        const size_t at = paletteAt + 4 * (index < colours ? index : 0);
        px[0] = d[at], px[1] = d[at + 1], px[2] = d[at + 2];
      }
    }
  }
  return true;
}

// The caller must have set width and height; they decide the buffer's size and where the frame
// runs.
void FillPlaceholder(BitmapTemplate& bitmap) {
  bitmap.placeholder = true;
  bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 255);
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      unsigned char* px = &bitmap.pixels[(static_cast<size_t>(y) * bitmap.width + x) * 4];
      px[3] = 0;
      if (x == 0 || y == 0 || x == bitmap.width - 1 || y == bitmap.height - 1)
        px[0] = px[1] = px[2] = 0;
    }
}

}  // namespace vantor::win::ui
