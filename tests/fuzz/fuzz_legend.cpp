// The legend definition reader: any file gives rows whose four columns line
// up, and every spacing it keeps is measured as a finite number.
#include "fuzz_input.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "acad/hostsession.h"
#include "cb_list_dlg.h"
#include "legend_geometry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = vantor::fuzz::inputFile(data, size, ".xml");
    vantor::host::setSupportPath({file.parent_path()});
    CCbListDlg dialog;
    if (!dialog.LoadLegendXml(vantor::fuzz::wide(file.filename().string()).c_str()))
        return 0;
    const INT_PTR rows = dialog.blockNames.GetSize();
    vantor::fuzz::require(dialog.layers.GetSize() == rows && dialog.descriptions.GetSize() == rows &&
            dialog.spacings.GetSize() == rows);
    for (INT_PTR i = 0; i < rows; ++i)
        vantor::fuzz::require(std::isfinite(LeadingNumber(dialog.spacings[i])));
    return 0;
}
