#pragma once
// The report commands' frame: the plug-in's resources made current around a
// command, the host's main window as the dialogs' parent, and the dialog
// loop every command runs.

#include <functional>

#include "win/ui.h"

class CReportDialog;

class ReportResourceScope {
public:
    ReportResourceScope();
    ~ReportResourceScope();
    ReportResourceScope(const ReportResourceScope&) = delete;
    ReportResourceScope& operator=(const ReportResourceScope&) = delete;
};

CWnd* ReportMainWindow();

// What a command does with one dialog result: true shows the dialog again.
using ReportResultHandler = std::function<bool(INT_PTR result)>;

// Shows the dialog until Cancel, or until the handler ends the command. A
// dialog that cannot be shown (-1) or ends with IDABORT ends the command
// with a line on the command line instead of being shown again and again.
void RunReportDialog(CReportDialog& dialog, const ReportResultHandler& handle);
