// CIV_REB045EXPORT: the points of a point group written as DA45 records.

#include "civil_connection.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "point_identifiers.h"
#include "reb/surface_records.h"
#include "reb045w_dlg.h"
#include "reb_app.h"
#include "surface_readers.h"

namespace civreb {

namespace {

// Runs one export from the dialog's current choices: reads the group's points, settles their
// identifiers, writes the file and frees the records.
void Export(const reb045wDlg& dialog)
{
    reb::RebSurfaceData data;
    if (GetPointGroupPoints(dialog.m_pointGroupName, data.points) == 0) {
        AfxMessageBox(GetMessageText(122), MB_OK | MB_ICONERROR);
        return;
    }
    int nameMode = dialog.m_nameMode;
    // The fallback to numbers changes a local copy, so the dialog keeps the user's choice for the
    // next export.
    if (nameMode == kUseNames && NamesConflict(data.points)) {
        AfxMessageBox(GetMessageText(224), MB_OK | MB_ICONWARNING);
        nameMode = kUseNumbers;
    }
    AssignPointIdentifiers(data.points, nameMode);
    CString reason;
    if (reb::WriteDA45(dialog.m_fileDA45, &data.points, 0, &reason) < 0)
        ShowWriteError(dialog.m_fileDA45, reason);
    reb::DeleteRecords(data.points);
}

}  // namespace

}  // namespace civreb

using namespace civreb;

void kelua_civ_reb045export()
{
    if (!ConnectCivil())
        return;
    reb::PointGroupArray groups;
    CollectPointGroups(groups);
    {
        PluginResourceScope resources;
        reb045wDlg dialog(&groups, L"", MainWindow());
        // OK with m_action 1 exports and ends the loop, OK with another value shows the dialog
        // again, and Cancel sets 1 to leave without exporting.
        while (dialog.m_action != 1)
            if (dialog.DoModal() != IDOK)
                dialog.m_action = 1;
            else if (dialog.m_action == 1)
                Export(dialog);
        ReleaseCivil();
    }
    // The dialog holds the address of groups, so the records go after its block has ended.
    reb::DeleteRecords(groups);
}
