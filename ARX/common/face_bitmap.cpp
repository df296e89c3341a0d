#include "face_bitmap.h"

void ReplaceWhiteWithButtonFace(CBitmap& bitmap)
{
    if (bitmap.GetSafeHandle() == nullptr)
        return;
    BYTE bits[2048];
    const DWORD read = bitmap.GetBitmapBits(sizeof bits, bits);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (DWORD i = 0; i + 3 < read; i += 4) {
        if (bits[i] == 255 && bits[i + 1] == 255 && bits[i + 2] == 255) {
            bits[i] = GetBValue(face);
            bits[i + 1] = GetGValue(face);
            bits[i + 2] = GetRValue(face);
        }
    }
    if (read > 0)
        bitmap.SetBitmapBits(read, bits);
}
