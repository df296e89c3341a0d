// C3D_COUNTRY: the national standard of the settings file, chosen by country.

#include "checked_format.h"
#include "country_dlg.h"
#include "lanes_commands.h"
#include "lanes_frame.h"
#include "lanes_msg.h"
#include "lanes_settings.h"
#include "support_file.h"

namespace {

struct Country {
    // Serves as both the list text and the key that finds the code again, so names must be unique.
    const wchar_t* name;
    const wchar_t* code;
};

// The number of %s must match the arguments passed in CountryCommand: one here, two in the next
// text.
const wchar_t* const kNoSettingsDefault = L"The setting could not be saved: %s is missing or read-only.";
const wchar_t* const kNotSettingsDefault = L"The settings file %s is left unchanged: %s.";

// The codes are those MakeCategoryDialog compares with; a new row needs a dialog there, or the
// check command shows none.
const Country kCountries[] = {{L"Deutschland", L"DEU"}, {L"\u00D6sterreich", L"A"}, {L"Schweiz", L"CH"}};

}  // namespace

void CountryCommand()
{
    CStringArray names;
    for (const Country& country : kCountries)
        names.Add(country.name);
    LanesResourceScope resources;
    const CString setting = StandardInForce();
    // Stays the choice when the stored setting matches none of the codes.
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
        bool notSettings = false;
        CString failure;
        // A result below 1 means the setting was not saved. notSettings selects the message that
        // gives file and reason; otherwise failure, or the plain file name if it is empty, fills
        // the single place.
        if (SetStandardSetting(country.code, &notSettings, &failure) < 1) {
            CString text;
            if (notSettings)
                text.Format(CheckedFormat(GetMsg('D', 10125), kNotSettingsDefault),
                            static_cast<const wchar_t*>(StandingSupportFile(kSettingsFileName)), failure.GetString());
            else
                text.Format(CheckedFormat(GetMsg('D', 10126), kNoSettingsDefault),
                            failure.IsEmpty() ? kSettingsFileName : failure.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        }
    }
}
