#pragma once
// The output files of a report: the path test, then per checked kind (text,
// workbook, HTML) the overwrite question, the workbook's write probe and
// the writer; an output that was not written is named on the command line.

#include <functional>

#include "win/mfc.h"

class CReportDialog;

enum class OutputFolder { kReady, kNoFolder, kMissing };

// kNoFolder (no backslash in the path) shows message 229; kMissing names the
// folder on the command line.
OutputFolder CheckOutputFolder(const CString& path);

struct ReportWriterSet {
    std::function<bool(const CString&)> text;
    std::function<bool(const CString&)> workbook;
    std::function<bool(const CString&)> html;
};

// The kinds checked in the dialog, in the order txt, xlsx, html.
void WriteReportOutputs(const CReportDialog& dialog, const ReportWriterSet& writers);
