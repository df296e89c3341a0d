#pragma once
// The frame of the cross-section plug-in: application class, command table
// and the command bodies.

#include "acad/arxapp.h"
#include "win/cstring.h"

class CCIV_REB66App : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;

    static void KELUACIV_REB66CIV_REB066EXPORT();
    static void KELUACIV_REB66CIV_REB066IMPORT();

private:
    wchar_t foundPath_[2048] = {};
    CString messageFile_;
};

namespace civreb66 {

constexpr const wchar_t* kCommandGroup = L"KELUACIV_REB66";

// Finds and reads the message file; an unreadable one is shown once and the
// built-in texts are used.
void LoadPluginMessages(wchar_t* foundPath, size_t foundSize, CString& messageFile);

void exportReb66();
void importReb66();

}  // namespace civreb66
