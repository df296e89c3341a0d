/*
 * Turns text typed into a dialog field into a double, with NaN meaning refusal. The text is
 * narrowed to ASCII, its decimal comma made a point, its outer blanks and plus sign skipped, and
 * the rest must parse to its last character. DDX_FieldNumber runs this at validation and assigns
 * the value only on success.
 */
#include "leading_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "win/ui.h"

namespace {

std::string Narrow(const CString& text)
{
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        // A character outside ASCII becomes '?', which no number contains, so the parse stops
        // there and the text is refused.
        narrow += c < 128 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

}  // namespace

double FieldNumber(const CString& text, const FieldLimits& limits)
{
    const double none = std::nan("");
    std::string narrow = Narrow(text);
    // A decimal comma is what German-speaking users type; with a point or a
    // second comma beside it ("1,000.5", "1,5,2") the text is no number.
    const std::size_t comma = narrow.find(',');
    if (comma != std::string::npos) {
        // Without a point find gives npos, the largest value, so the second test holds only for a
        // point before the comma, as in "1.000,5".
        if (narrow.find_first_of(",.", comma + 1) != std::string::npos || narrow.find('.') < comma)
            return none;
        narrow[comma] = '.';
    }
    std::size_t start = narrow.find_first_not_of(" \t");
    const std::size_t last = narrow.find_last_not_of(" \t");
    if (start == std::string::npos)
        return none;
    // from_chars takes no leading plus, so one is skipped; before a minus it stays, so that "+-5"
    // is refused and not read as -5.
    if (narrow[start] == '+' && start < last && narrow[start + 1] != '-')
        ++start;
    double value = 0.0;
    const char* end = narrow.data() + last + 1;
    const auto [stop, error] = std::from_chars(narrow.data() + start, end, value);
    // A subnormal number is no size any drawing holds: the host's prompts
    // refuse it, and so does every field.
    if (error != std::errc() || stop != end || !std::isfinite(value) || std::fabs(value) > limits.most ||
        std::fpclassify(value) == FP_SUBNORMAL)
        return none;
    if ((limits.floor == FieldFloor::Zero && value < 0.0) || (limits.floor == FieldFloor::AboveZero && !(value > 0.0)))
        return none;
    return value;
}

CString FieldRefusal(const CString& label, const CString& typed, const CString& reason)
{
    CString name = label;
    name.TrimRight();
    name.TrimRight(L':');
    return name + L" \"" + typed + L"\": " + reason;
}

void DDX_FieldNumber(CDataExchange* pDX, int id, double& value, const FieldLimits& limits, const CString& name,
                     const CString& reason)
{
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, id, value);
        return;
    }
    pDX->PrepareEditCtrl(id);
    CString typed;
    pDX->m_pDlgWnd->GetDlgItemText(id, typed);
    const double taken = FieldNumber(typed, limits);
    if (std::isfinite(taken)) {
        value = taken;
        return;
    }
    AfxMessageBox(FieldRefusal(name, typed, reason), MB_OK | MB_ICONERROR);
    // pDX is in save mode, so a second exchange in show mode restores the unchanged value; this
    // must precede Fail, which leaves by an exception.
    CDataExchange show(pDX->m_pDlgWnd, FALSE);
    DDX_Text(&show, id, value);
    pDX->Fail();
}
