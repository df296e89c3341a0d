/*
 * Copies the bitmap's bits out, recolours the white pixels and writes the bits back, four bytes to
 * a pixel.
 */
#include "face_bitmap.h"

#include <vector>

void ReplaceWhiteWithButtonFace(CBitmap& bitmap)
{
    if (bitmap.GetSafeHandle() == nullptr)
        return;
    BITMAP info{};
    if (bitmap.GetBitmap(&info) == 0 || info.bmWidthBytes <= 0 || info.bmHeight <= 0)
        return;
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight));
    const DWORD read = bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The bytes of a pixel lie in the order blue, green, red; the fourth is neither tested nor
    // changed.
    for (DWORD i = 0; i + 3 < read; i += 4) {
        if (bits[i] == 255 && bits[i + 1] == 255 && bits[i + 2] == 255) {
            bits[i] = GetBValue(face);
            bits[i + 1] = GetGValue(face);
            bits[i + 2] = GetRValue(face);
        }
    }
    if (read > 0)
        bitmap.SetBitmapBits(read, bits.data());
}
