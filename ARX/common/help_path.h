#pragma once
// The product help file and its topics.

#include "win/mfc.h"

constexpr const wchar_t* kHelpFileName = L"AutoCAD Vantor.chm";

// Full path of the help file when the host finds it on its support path, else the bare name.
CString GetHelpFilePath();

// "::/project-resources/C3D_ccc_ppp.html" for a chapter and a page.
CString HelpTopicPath(int chapter, int page);

// Opens a topic of the help file for a dialog's Help button; owner is the dialog's window.
void ShowHelpTopic(HWND owner, const wchar_t* topicPath);
