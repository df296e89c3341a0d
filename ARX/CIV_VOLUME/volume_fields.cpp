#include "volume_fields.h"

#include <charconv>

namespace {

// "%.nf" in the C locale.
std::wstring Fixed(double value, int decimals)
{
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::wstring(text, result.ptr);
}

}  // namespace

std::wstring FormatFixed3(double value, int width)
{
    std::wstring text = Fixed(value, 3);
    if (static_cast<int>(text.size()) <= width)
        text.insert(0, static_cast<size_t>(width + 1) - text.size(), L' ');
    return text;
}
