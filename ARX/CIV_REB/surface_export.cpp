// CIV_REB058EXPORT: a TIN or TIN volume surface written as DA45, DA58 and
// DA49 records, in three files or one combined file.

#include "acad/acdocman.h"
#include "civil_connection.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "point_identifiers.h"
#include "reb/replacing_file.h"
#include "reb/surface_records.h"
#include "reb058w_dlg.h"
#include "reb_app.h"
#include "surface_readers.h"
#include "wide_text.h"
#include "win/files.h"
#include "win/stdio.h"

#include <cerrno>
#include <cstring>

namespace civreb {

namespace {

void ArcsWarning() { AfxMessageBox(GetMessageText(232), MB_OK | MB_ICONWARNING); }

// The combined file's first or last line; the system's reason when it fails.
bool WriteMarker(const CString& path, const wchar_t* mode, const wchar_t* line, CString& reason)
{
    FILE* file = _wfopen(path, mode);
    if (!file) {
        reason = CString(std::strerror(errno));
        return false;
    }
    WriteWideText(file, line);
    int error = ferror(file) ? (errno ? errno : EIO) : 0;
    if (fclose(file) != 0 && !error)
        error = errno ? errno : EIO;
    if (error)
        reason = CString(std::strerror(error));
    return error == 0;
}

// The combined file is put together beside its target and takes its place
// only when every part was written, so a refused record leaves the old file.
bool WriteCombined(const CString& path, const reb::SurfaceSource& surface, CString& reason)
{
    reb::ReplacingFileSet file;
    const CString part = file.Stage(path).c_str();
    if (part.IsEmpty()) {
        reason = file.Reason().c_str();
        return false;
    }
    const bool written = WriteMarker(part, L"wb", L"00\r\n", reason) &&
                         reb::WriteDA45(part, surface, 1, &reason) >= 0 &&
                         reb::WriteDA58(part, surface, 1, &reason) >= 0 &&
                         reb::WriteDA49(part, surface, 1, &reason) >= 0 &&
                         WriteMarker(part, L"ab", L"99\r\n", reason);
    if (written && !file.Commit()) {
        reason = file.Reason().c_str();
        return false;
    }
    return written;
}

// The path a writer writes target's new content to; empty, with the target
// named and the reason shown, when the target cannot be written.
CString Staged(reb::ReplacingFileSet& files, const CString& target)
{
    const CString staged = files.Stage(target).c_str();
    if (staged.IsEmpty())
        ShowWriteError(target, files.Reason().c_str());
    return staged;
}

// Three files of one surface are one export: all are written before any
// takes its target's place, so a failure at any of them leaves the old set.
void Write(const reb058wDlg& dialog, const reb::SurfaceSource& surface, bool arcs)
{
    CString reason;
    if (dialog.m_fileREB.IsEmpty()) {
        const bool breaklines = !dialog.m_fileDA49.IsEmpty() && !surface.Breaklines().IsEmpty();
        reb::ReplacingFileSet files;
        const CString da45 = Staged(files, dialog.m_fileDA45);
        if (da45.IsEmpty())
            return;
        if (reb::WriteDA45(da45, surface, 0, &reason) < 0)
            return ShowWriteError(dialog.m_fileDA45, reason);
        const CString da58 = Staged(files, dialog.m_fileDA58);
        if (da58.IsEmpty())
            return;
        if (reb::WriteDA58(da58, surface, 0, &reason) < 0)
            return ShowWriteError(dialog.m_fileDA58, reason);
        if (breaklines) {
            const CString da49 = Staged(files, dialog.m_fileDA49);
            if (da49.IsEmpty())
                return;
            if (reb::WriteDA49(da49, surface, 0, &reason) < 0)
                return ShowWriteError(dialog.m_fileDA49, reason);
        }
        if (!files.Commit())
            return ShowWriteError(files.Failed().c_str(), files.Reason().c_str());
        if (dialog.m_fileDA49.IsEmpty())
            return;
        if (!breaklines) {
            AfxMessageBox(GetMessageText(226), MB_OK);
            return;
        }
        if (arcs)
            ArcsWarning();
        return;
    }
    if (!WriteCombined(dialog.m_fileREB, surface, reason))
        return ShowWriteError(dialog.m_fileREB, reason);
    if (!surface.Breaklines().IsEmpty() && arcs)
        ArcsWarning();
}

// The records are written straight from the surface's triangles: a copy of
// them as records cost three times the surface's memory.
void Export(const reb058wDlg& dialog)
{
    SurfaceForExport surface;
    int arcs = 0;
    if (!surface.Read(dialog.m_surfaceName, &arcs) || surface.TriangleCount() == 0) {
        AfxMessageBox(GetMessageText(122), MB_OK | MB_ICONERROR);
        return;
    }
    int nameMode = dialog.m_nameMode;
    if (nameMode == kUseNames && surface.NamesConflict()) {
        AfxMessageBox(GetMessageText(224), MB_OK | MB_ICONWARNING);
        nameMode = kUseNumbers;
    }
    surface.AssignIdentifiers(nameMode);
    Write(dialog, surface, arcs != 0);
}

// A picked TIN volume surface is taken too: the list and the reader handle
// it, and the message names it.
void TakePick(reb058wDlg& dialog, const SurfaceArray& surfaces)
{
    CString className;
    INT64 id = 0;
    if (!PickCivilEntity(155, 156, {L"AECC_TIN_SURFACE", L"AECC_TIN_VOLUME_SURFACE"}, className,
                         id))
        return;
    for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
        if (surfaces[i]->id == id)
            dialog.m_surfaceName = surfaces[i]->name;
}

}  // namespace

void ExportRebSurface()
{
    if (!ConnectCivil())
        return;
    SurfaceArray surfaces;
    CollectSurfaces(surfaces);
    {
        PluginResourceScope resources;
        reb058wDlg dialog(&surfaces, L"", MainWindow());
        while (dialog.m_action != 1) {
            if (dialog.DoModal() != IDOK) {
                dialog.m_action = 1;
            } else if (dialog.m_action == 2) {
                AcApDocument* document = acDocManager->curDocument();
                if (document)
                    acDocManager->lockDocument(document, AcAp::kWrite);
                TakePick(dialog, surfaces);
                if (document)
                    acDocManager->unlockDocument(document);
            } else if (dialog.m_action == 1) {
                Export(dialog);
            }
        }
        ReleaseCivil();
    }
    reb::DeleteRecords(surfaces);
}

}  // namespace civreb
