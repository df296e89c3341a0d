// C3D_COUNTRY: the national standard of the settings file, chosen by country.

#include "country_dlg.h"
#include "lanes_commands.h"
#include "lanes_frame.h"
#include "lanes_msg.h"
#include "lanes_settings.h"

namespace {

struct Country {
    const wchar_t* name;
    const wchar_t* code;
};

const Country kCountries[] = {{L"Deutschland", L"DEU"}, {L"\u00D6sterreich", L"A"}, {L"Schweiz", L"CH"}};

}  // namespace

void CountryCommand()
{
    CStringArray names;
    for (const Country& country : kCountries)
        names.Add(country.name);
    LanesResourceScope resources;
    const CString setting = GetStandardSetting();
    CString preselected = kCountries[0].name;
    for (const Country& country : kCountries)
        if (setting == country.code)
            preselected = country.name;
    countryDlg dialog(names, preselected, LanesMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    for (const Country& country : kCountries) {
        if (dialog.selectedName != country.name)
            continue;
        // Without a settings file the choice would be lost without a word.
        if (SetStandardSetting(country.code) < 1) {
            CString text;
            text.Format(GetMsg('D', 10126), kSettingsFileName);
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        }
    }
}
