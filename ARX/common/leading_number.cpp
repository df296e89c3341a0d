#include "leading_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

double Leading(const CString& text, double none)
{
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        narrow += c < 128 ? static_cast<char>(c) : '?';
    }
    std::size_t start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos)
        return none;
    if (narrow[start] == '+')
        ++start;
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL;
    return error == std::errc() ? value : none;
}

}  // namespace

double LeadingNumber(const CString& text) { return Leading(text, 0.0); }

double RequiredNumber(const CString& text) { return Leading(text, std::nan("")); }
