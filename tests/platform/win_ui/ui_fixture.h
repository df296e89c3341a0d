// Shared set-up of the window-layer tests: the test resources registered as
// a module, the driver emptied.
#pragma once

#include <gtest/gtest.h>

#include "win/clipboard.h"
#include "win/ui.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vantor::win::ui::ResetResources();
    vantor::win::ui::DialogDriver::Instance().Reset();
    module_ = vantor::win::ui::RegisterResourceModuleFile(L"test_ui.dll", VANTOR_TEST_DIR "/dialogs.rc");
    AfxSetResourceHandle(module_);
  }
  void TearDown() override {
    vantor::win::ui::DialogDriver::Instance().Reset();
    vantor::win::ResetClipboard();
  }

  vantor::win::ui::DialogDriver& Driver() { return vantor::win::ui::DialogDriver::Instance(); }

  HINSTANCE module_ = nullptr;
};
