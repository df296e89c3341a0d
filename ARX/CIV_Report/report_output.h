#pragma once
// The output files of a report: the path test, then per checked kind (text,
// workbook, HTML) the overwrite question, the workbook's write probe and
// the writer; an output that was not written is named on the command line
// with the system's reason.

#include <functional>
#include <string>

#include "win/mfc.h"

class CReportDialog;

enum class OutputFolder { kReady, kNoFolder, kMissing };

// A path without a folder is given the drawing's folder; kNoFolder (neither
// has one: the drawing was never saved) shows message 229; kMissing names
// the folder on the command line.
OutputFolder CheckOutputFolder(CString& path);

// Each writes its file, or gives the system's reason in its second argument.
struct ReportWriterSet {
    using Writer = std::function<bool(const CString&, std::wstring*)>;
    Writer text;
    Writer workbook;
    Writer html;
};

// The kinds checked in the dialog, in the order txt, xlsx, html.
void WriteReportOutputs(const CReportDialog& dialog, const ReportWriterSet& writers);
