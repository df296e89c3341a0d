#pragma once
// Whether a dialog's button is the themed image button and paints its face
// through the visual-styles library (the stand-in library of the common
// tests, loaded by UseThemedButtons).

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "image_button_with_style.h"
#include "theme_test_support.h"
#include "win/ui/driver.h"

namespace widening_test {

inline void UseThemedButtons(bool on)
{
    theme_test::UseThemeLibrary(on ? UXTHEME_FULL : "");
    if (on)
        theme_test::ResetStandIn({TRUE, TRUE, true, 3});
}

inline ::testing::AssertionResult PaintsThemed(vantor::win::ui::DialogUser& user, int id)
{
    CWnd* item = user.Item(id);
    if (item == nullptr)
        return ::testing::AssertionFailure() << id << " is missing";
    if (dynamic_cast<CImageButtonWithStyle*>(CWnd::FromHandlePermanent(item->m_hWnd)) == nullptr)
        return ::testing::AssertionFailure() << id << " is a plain button";
    // Reset directly before the notification, so that a face drawn by an earlier paint is not
    // taken for this one.
    theme_test::ResetStandIn({TRUE, TRUE, true, 3});
    NMCUSTOMDRAW draw{};
    draw.hdr.hwndFrom = item->m_hWnd;
    draw.hdr.idFrom = static_cast<UINT_PTR>(id);
    draw.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = ::GetDC(item->m_hWnd);
    item->GetClientRect(&draw.rc);
    const LRESULT result = user.Window().SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
    ::ReleaseDC(item->m_hWnd, draw.hdc);
    const std::vector<StandInThemeCall> calls = theme_test::StandInCalls();
    const bool face = std::any_of(calls.begin(), calls.end(), [](const StandInThemeCall& call) {
        return std::strcmp(call.function, "DrawThemeBackground") == 0;
    });
    // Both signs are needed: the button must tell the system to skip its own drawing and must have
    // drawn a background itself.
    if (result != CDRF_SKIPDEFAULT || !face)
        return ::testing::AssertionFailure() << id << " left its face to the system";
    return ::testing::AssertionSuccess();
}

}  // namespace widening_test
