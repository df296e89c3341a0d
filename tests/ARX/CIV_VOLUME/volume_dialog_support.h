#pragma once
// The plug-in's dialogs in tests: a fresh drawing, the plug-in's resources
// current and the dialog driver emptied.

#include <gtest/gtest.h>

#include <string>

#include "acad/hostsession.h"
#include "volume_frame.h"
#include "win/ui.h"

namespace volume_test {

inline vantor::win::ui::DialogDriver& Driver()
{
    return vantor::win::ui::DialogDriver::Instance();
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        AfxSetResourceHandle(VolumeResourceHandle());
    }
    void TearDown() override
    {
        Driver().Reset();
        vantor::host::resetSession();
    }
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }
};

}  // namespace volume_test
