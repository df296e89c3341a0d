#pragma once
// The vehicle-type dialog (template 205): category and the eight
// dimensions of one vehicle type, added to the vehicle file or replacing
// the type it was opened with.

#include "vehicle_file.h"
#include "win/ui.h"

class addDialog : public CAdUiBaseDialog {
public:
    enum { IDD = 205 };
    enum Mode { kAdd = 0, kEdit = 2 };

    addDialog(const VehicleType& values, int mode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // After OK: the values entered.
    VehicleType values;
    int mode;

protected:
    void OnOK() override;

private:
    // The type the dialog was opened with: the one an edit replaces.
    VehicleType m_opened;
};
