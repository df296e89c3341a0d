/*
 * Builds extended-data cells in front of an existing chain: NewCell makes and links the cell, and
 * each builder fills the resval member that belongs to its group code.
 */
#include "result_buffers.h"

#include <cstdlib>

namespace {

resbuf* NewCell(int type, resbuf* next)
{
    resbuf* cell = acutNewRb(type);
    if (cell != nullptr)
        cell->rbnext = next;
    return cell;
}

}  // namespace

resbuf* NewStringRb(const wchar_t* text, resbuf* next)
{
    resbuf* cell = NewCell(1000, next);
    if (cell != nullptr)
        cell->resval.rstring = acutNewString(text != nullptr ? text : L"");
    return cell;
}

resbuf* NewIntRb(int value, resbuf* next)
{
    resbuf* cell = NewCell(1071, next);
    if (cell != nullptr)
        cell->resval.rlong = value;
    return cell;
}

resbuf* NewRealRb(double value, resbuf* next)
{
    resbuf* cell = NewCell(1040, next);
    if (cell != nullptr)
        cell->resval.rreal = value;
    return cell;
}

resbuf* NewHandleRb(const AcDbHandle& handle, resbuf* next)
{
    // A 64-bit handle takes at most 16 hexadecimal digits, and the closing zero one more.
    constexpr size_t kChars = 17;
    // acutRelRb frees text values with free().
    auto* text = static_cast<ACHAR*>(std::calloc(kChars, sizeof(ACHAR)));
    if (text == nullptr)
        return nullptr;
    handle.getIntoAsciiBuffer(text, kChars);
    resbuf* cell = NewCell(1005, next);
    // No cell owns the text yet, so it is freed here; next is untouched and stays with the caller.
    if (cell == nullptr) {
        std::free(text);
        return nullptr;
    }
    cell->resval.rstring = text;
    return cell;
}
