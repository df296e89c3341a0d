#include "report_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "report_dialog.h"
#include "report_helpers.h"
#include "report_msg.h"
#include "win/files.h"
#include "win/stdio.h"

namespace {

CString NotWrittenText(const CString& file, const wchar_t* reason)
{
    CString text = GetMsg(kReportContext, ReportMsg::kNotWritten) + L" " + file;
    if (reason && *reason)
        text += CString(L" (") + reason + L")";
    return text;
}

// A file the user gave up on is noted on the command line.
void NameOutputNotWritten(const CString& file, const wchar_t* reason = nullptr)
{
    acutPrintf(L"\n%s\n", static_cast<const wchar_t*>(NotWrittenText(file, reason)));
}

int AskAbout(const CString& file, int message, UINT type)
{
    return AfxMessageBox(file + L" " + GetMsg(kReportContext, message), type);
}

// The workbook application cannot replace a file it cannot open for
// writing: the file must open so first, or the question names the system's
// reason. It is neither cut nor removed: the workbook is built beside it and
// takes its place only when complete, so a failed write leaves the older one.
bool WorkbookTargetFree(const CString& file, std::wstring& reason)
{
    for (;;) {
        errno = 0;
        if (FILE* probe = _wfopen(file, L"r+")) {
            std::fclose(probe);
            return true;
        }
        reason = CString(std::strerror(errno ? errno : EACCES)).GetString();
        if (AfxMessageBox(file + L" " + GetMsg(kReportContext, ReportMsg::kCannotWrite) + L" (" +
                              reason.c_str() + L").",
                          MB_RETRYCANCEL | MB_ICONQUESTION) != IDRETRY)
            return false;
    }
}

void WriteOne(const CString& file, bool workbook, const ReportWriterSet::Writer& write)
{
    std::wstring reason;
    if (FileExists(file, 0)) {
        if (AskAbout(file, ReportMsg::kOverwrite, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (workbook && !WorkbookTargetFree(file, reason)) {
            NameOutputNotWritten(file, reason.c_str());
            return;
        }
    }
    bool written = false;
    try {
        written = write(file, &reason);
    } catch (const std::bad_alloc&) {
        written = false;
        reason = L"memory ran out";
    } catch (const std::exception&) {
        written = false;
    } catch (...) {
        written = false;
    }
    // The file's older version, if any, is still there. A failed write is
    // an error the user acknowledges, never a line that a run passes over.
    if (!written)
        AfxMessageBox(NotWrittenText(file, reason.c_str()), MB_OK | MB_ICONERROR);
}

}  // namespace

OutputFolder CheckOutputFolder(CString& path)
{
    // Either separator, as the host takes both.
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (slash < 0) {
        // A bare name goes beside the drawing, as the other plug-ins' files do.
        const AcApDocument* document = acDocManager->curDocument();
        const CString drawing = document != nullptr ? document->fileName() : L"";
        const int drawingSlash = std::max(drawing.ReverseFind(L'\\'), drawing.ReverseFind(L'/'));
        if (drawingSlash < 0) {
            AfxMessageBox(GetMsg(kReportContext, ReportMsg::kNoFolder), MB_OK | MB_ICONWARNING);
            return OutputFolder::kNoFolder;
        }
        path = drawing.Left(drawingSlash + 1) + path;
        slash = drawingSlash;
    }
    const CString folder = path.Left(slash);
    if (!FolderExists(folder)) {
        acutPrintf(L"\n%s %s\n", static_cast<const wchar_t*>(GetMsg(kReportContext, ReportMsg::kFolderMissing)),
                   static_cast<const wchar_t*>(folder));
        return OutputFolder::kMissing;
    }
    return OutputFolder::kReady;
}

void WriteReportOutputs(const CReportDialog& dialog, const ReportWriterSet& writers)
{
    const CString& path = dialog.outputPath;
    if (dialog.outputText == 1)
        WriteOne(path + L".txt", false, writers.text);
    if (dialog.outputWorkbook == 1)
        WriteOne(path + L".xlsx", true, writers.workbook);
    if (dialog.outputHtml == 1)
        WriteOne(path + L".html", false, writers.html);
}
