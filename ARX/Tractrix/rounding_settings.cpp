#include <cstdlib>

#include "KeluaXrecord.h"
#include "rounding_xdata.h"

CString ReadRoundingSetting(const wchar_t* key, const wchar_t* fallback)
{
    KeluaXrecord record(kSettingsDictionary, key, AcDb::kForRead);
    CString text;
    if (!record.Get(1, &text, 0))
        return CString(fallback);
    return text;
}

double ReadRoundingNumber(const wchar_t* key, const wchar_t* fallback)
{
    const CString text = ReadRoundingSetting(key, fallback);
    return std::wcstod(text.GetString(), nullptr);
}
