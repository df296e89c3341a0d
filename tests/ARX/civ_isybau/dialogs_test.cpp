// The frame and the dialogs: the command table, network groups of the
// export, the text height taken or refused, the surface-name check and the OK
// buttons that wait for a file.

#include "c3d2isy_dlg.h"
#include "civ_isybau_app.h"
#include "dlg_typ_h2c3d.h"
#include "dlg_typ_k2c3d.h"
#include "isy2c3d_dlg.h"
#include "isybau_dialog.h"
#include "plugin_resources.h"

#include "isybau_files.h"

#include "acad/hostsession.h"
#include "civil/surface_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Declared by hand so that the test can send the load and unload messages itself; the C linkage
// has to match the definition or the link fails.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

using namespace isybau_test;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

namespace {

// Just its address is used, as the application id handed to the entry point.
int g_appKey = 0;

class IsybauDialogs : public ExchangeDrawing {
protected:
    AcDbObjectId network(const wchar_t* name)
    {
        AcDbObjectId id;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(vantor::civil::addPipeNetwork(db(), name, id), Acad::eOk);
        return id;
    }
};

TEST(IsybauFrame, GroupNamesAreTheWholeTextBeforeTheBracket)
{
    // The text before the bracket is trimmed and needs a closing bracket after the opening one:
    // "Kanal ) (" has both in the wrong order and gives no group. An empty result stands for no
    // group, also where just blanks precede the bracket.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"AB(1)", L"AB"},          {L"AC(2)", L"AC"},        {L"Kanal (MW)", L"Kanal"},
        {L"(MW) Kanal", L""},       {L"Kanal (MW", L""},      {L"Kanal ) (", L""},
        {L"Strasse", L""},          {L"  (x)", L""},
    };
    for (const auto& [network, group] : cases)
        EXPECT_EQ(isybau::NetworkGroupName(network), CString(group)) << network;
}

// One finite number above 0 and within the field's limit, a decimal comma
// read as the point: a unit, letters or nothing are no height (NaN), never
// 1.0.
TEST(IsybauFrame, TextHeightIsOneNumberWithinItsLimits)
{
    const double no = std::nan("");
    // The limit itself is allowed, so 100 passes and 100.5 does not. "nan", "inf" and "1e400",
    // which is too large for a double, are listed because common number parsers accept them or
    // turn them into infinity.
    const std::pair<const wchar_t*, double> cases[] = {
        {L"2.5", 2.5}, {L" 0.5 ", 0.5}, {L"100", 100.0}, {L"0,5", 0.5}, {L"0", no},    {L"-2", no},
        {L"abc", no},  {L"", no},       {L"2.5 mm", no}, {L"nan", no},  {L"inf", no},  {L"1e400", no},
        {L"100.5", no}};
    for (const auto& [text, height] : cases) {
        const double taken = isybau::TextHeightOf(text);
        // NaN equals nothing, not even itself, so a refused text needs its own check.
        if (std::isnan(height))
            EXPECT_TRUE(std::isnan(taken)) << CString(text).GetLength() << " " << taken;
        else
            EXPECT_DOUBLE_EQ(taken, height);
    }
}

TEST_F(IsybauDialogs, LoadRegistersFiveCommandsAndUnloadRemovesThem)
{
    acrxEntryPoint(AcRx::kInitAppMsg, &g_appKey);
    std::vector<std::wstring> names;
    // The host's list may hold commands of other groups, so it is filtered first; the comparison
    // then also fixes the order of registration.
    for (const auto& command : vantor::host::registeredCommands())
        if (command.group == isybau::kCommandGroup)
            names.push_back(command.globalName + L"/" + command.localName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"_civ_isybau_importk/civ_isybau_importk",
                                                L"_civ_isybau_exportk/civ_isybau_exportk",
                                                L"_civ_isybau_importlk/civ_isybau_importlk",
                                                L"_civ_isybau_exportlk/civ_isybau_exportlk",
                                                L"_civ_isybau_importh/civ_isybau_importh"}));
    acrxEntryPoint(AcRx::kUnloadAppMsg, &g_appKey);
    for (const auto& command : vantor::host::registeredCommands())
        EXPECT_NE(command.group, isybau::kCommandGroup);
}

TEST_F(IsybauDialogs, ExportListsNetworksThenGroupsAndExportsAGroupIntoOneFile)
{
    // Three names share the group "Kanal" although one is written in lower case. AB, AC and Netz
    // have one member each and must get no group entry of their own.
    for (const wchar_t* name : {L"Kanal (MW)", L"Kanal (RW)", L"kanal (SW)", L"Strasse", L"AB(1)", L"AC(2)",
                                L"Netz (alt)"})
        network(name);
    // The networks are picked by position, in the order they were added above: 0 is "Kanal (MW)"
    // and 2 is "kanal (SW)", two members of the one group.
    const AcDbObjectId mw = vantor::civil::pipeNetworksOf(db())[0], sw = vantor::civil::pipeNetworksOf(db())[2];
    AcDbObjectId pipe;
    ASSERT_EQ(vantor::civil::addPipe(mw, kConcretePipes, L"DN 200", {0, 0, 100}, {10, 0, 99}, pipe), Acad::eOk);
    named(pipe, L"HA01AB01");
    ASSERT_EQ(vantor::civil::addPipe(sw, kConcretePipes, L"DN 200", {0, 5, 100}, {10, 5, 99}, pipe), Acad::eOk);
    named(pipe, L"HA02AB01");
    const fs::path out = folder_ / "kanal.LK";
    // The file and the dialog's answers are queued before DoModal, which uses them while it runs;
    // out must outlive the lambda, which holds it by reference.
    DialogDriver::Instance().QueueFile(out.wstring());
    DialogDriver::Instance().QueueDialog(200, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"ISYBAU-Export Typ LK");
        EXPECT_EQ(user.Text(2), L"Abbrechen");
        auto* list = static_cast<CComboBox*>(user.Item(204));
        std::vector<std::wstring> items;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            items.push_back(text.GetString());
        }
        // The networks come first in drawing order, then the group, spelled as in its first
        // member.
        EXPECT_EQ(items, (std::vector<std::wstring>{L"Kanal (MW)", L"Kanal (RW)", L"kanal (SW)", L"Strasse",
                                                    L"AB(1)", L"AC(2)", L"Netz (alt)", L"Kanal (Alle)"}));
        user.Select(204, L"Kanal (Alle)");
        user.Click(202);
        EXPECT_EQ(user.Text(201), CString(out.wstring().c_str()));
        user.Ok();
    });
    {
        isybau::PluginResourceScope resources;
        // The 2 selects type LK, seen in the caption and in the default extension; the test below
        // passes 1 for a K export.
        isybau::C3d2IsyDlg dialog(2, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    ASSERT_EQ(DialogDriver::Instance().FileDialogs().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().FileDialogs()[0].proposedName, L"Kanal (Alle)");
    EXPECT_EQ(DialogDriver::Instance().FileDialogs()[0].defaultExtension, L"LK");
    EXPECT_FALSE(DialogDriver::Instance().FileDialogs()[0].open);
    const std::vector<std::string> lines = Lines(ReadBytes(out));
    ASSERT_EQ(lines.size(), 4u * 2 + 2 * 2);
    EXPECT_EQ(lines[8].substr(0, 12), "AL 1HA01AB01");
    EXPECT_EQ(lines[10].substr(0, 12), "AL 1HA02AB01");
    EXPECT_TRUE(fs::exists(folder_ / "kanal.LK.log"));
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
}

TEST_F(IsybauDialogs, ExportWithoutNetworksSaysSoAndCloses)
{
    // Just a box is answered and no dialog, because the dialog closes by itself with IDCANCEL when
    // there is nothing to export.
    DialogDriver::Instance().QueueMessage(IDOK);
    isybau::PluginResourceScope resources;
    isybau::C3d2IsyDlg dialog(1, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, L"Die Zeichnung enth\xe4lt kein Kanalnetz.");
}

// A text height that is no number within its limits is refused by a box
// naming the field and what was typed; the dialog stays open, and what the
// user cancels then imports nothing. Both dialogs with a text height.
TEST_F(IsybauDialogs, TextHeightsAreTakenOrRefusedByName)
{
    network(L"Kanal");
    const fs::path path = file("pipes.H", "");
    const struct {
        const wchar_t* typed;
        // 0 can serve as the mark for a refusal because it is no valid height itself.
        double taken;  // 0: refused
    } cases[] = {{L"2.5", 2.5}, {L"0.5", 0.5},  {L"0,5", 0.5},   {L"0.5 mm", 0.0},
                 {L"0", 0.0},   {L"-2", 0.0},   {L"abc", 0.0},   {L"nan", 0.0}};
    for (const int dialogId : {202, 222}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << dialogId << " " << CString(c.typed).GetLength() << " " << c.taken);
            // Clears the boxes of the previous case, so the count of one below refers to this case
            // alone.
            DialogDriver::Instance().Reset();
            // Dialog 222 enables OK after a file was chosen, so it has to browse first; dialog 202
            // can be confirmed without a file and gets a network name in its place.
            if (dialogId == 222)
                DialogDriver::Instance().QueueFile(path.wstring());
            if (c.taken == 0.0)
                DialogDriver::Instance().QueueMessage(IDOK);
            DialogDriver::Instance().QueueDialog(dialogId, [&](DialogUser& user) {
                EXPECT_EQ(user.Text(219), L"1");
                if (dialogId == 202)
                    user.Set(208, L"Kanal");
                else
                    user.Click(202);
                user.Set(219, c.typed);
                user.Ok();
                // A refused height leaves the dialog open and it must be cancelled to end DoModal;
                // an accepted one has closed it already.
                if (c.taken == 0.0)
                    user.Cancel();
            });
            isybau::PluginResourceScope resources;
            INT_PTR ended = 0;
            int imported = 0;
            if (dialogId == 202) {
                isybau::Isy2C3dDlg dialog(2, nullptr);
                ended = dialog.DoModal();
                imported = dialog.imported;
                // After a refusal the height is still the initial 1.0 and the network name is
                // still empty: one bad field keeps the valid ones from being taken over as well.
                EXPECT_DOUBLE_EQ(dialog.typeObject.textHeight, c.taken == 0.0 ? 1.0 : c.taken);
                EXPECT_EQ(dialog.typeObject.networkName, c.taken == 0.0 ? L"" : L"Kanal");
            } else {
                isybau::DlgTypH2C3D dialog(nullptr);
                ended = dialog.DoModal();
                imported = dialog.imported;
                EXPECT_DOUBLE_EQ(dialog.typeObject.textHeight, c.taken == 0.0 ? 1.0 : c.taken);
                EXPECT_EQ(dialog.typeObject.layer3, c.taken == 0.0 ? L"" : L"pipes.H");
            }
            EXPECT_EQ(ended, c.taken == 0.0 ? IDCANCEL : IDOK);
            // Zero for the accepted heights too, since dialog 202 was given no file and the file
            // of dialog 222 is empty.
            EXPECT_EQ(imported, 0);
            const auto& boxes = DialogDriver::Instance().Messages();
            if (c.taken == 0.0) {
                ASSERT_EQ(boxes.size(), 1u);
                // The literal after \xfc is split because b and e are hexadecimal digits and would
                // be read as part of the escape.
                EXPECT_EQ(boxes[0].text, L"Texth\xf6he \"" + std::wstring(c.typed) +
                                             L"\": Bitte eine Zahl \xfc" L"ber 0 bis 100 (mm) mit Dezimalpunkt eingeben.");
            } else {
                EXPECT_TRUE(boxes.empty());
            }
            EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
            // Confirmed without a readable file: no bare ".log" written.
            EXPECT_FALSE(fs::exists(".log"));
        }
    }
}

TEST_F(IsybauDialogs, InspectionDialogWaitsForAFile)
{
    const fs::path path = file("pipes.H", "");
    DialogDriver::Instance().QueueFile(path.wstring());
    DialogDriver::Instance().QueueDialog(222, [&](DialogUser& user) {
        EXPECT_FALSE(user.Enabled(IDOK));
        // Puts text into the path field without going through Browse, which must not enable OK.
        user.Set(201, path.wstring());
        EXPECT_FALSE(user.Enabled(IDOK)) << "typing a path is not choosing a file";
        user.Click(202);
        EXPECT_TRUE(user.Enabled(IDOK));
        // Choosing the file also proposes its name for this field, and OK stores it in layer3.
        EXPECT_EQ(user.Text(218), L"pipes.H");
        user.Check(220, true);
        user.Ok();
    });
    isybau::PluginResourceScope resources;
    isybau::DlgTypH2C3D dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.typeObject.displayStations);
    EXPECT_FALSE(dialog.typeObject.reverseStationing);
    EXPECT_EQ(dialog.typeObject.layer3, L"pipes.H");
    EXPECT_DOUBLE_EQ(dialog.typeObject.textHeight, 1.0);
}

TEST_F(IsybauDialogs, SewerDialogProposesNetworksAndRefusesATakenSurfaceName)
{
    AcDbObjectId surface;
    vantor::civil::NewSurface spec;
    spec.name = L"Gel\xe4nde";
    // The surface has to be in the drawing before the dialog checks the typed name against it.
    ASSERT_EQ(vantor::civil::addTinSurface(db(), spec, vantor::civil::TinSurface(), surface), Acad::eOk);
    const fs::path path = file("kanal.K", "");
    DialogDriver::Instance().QueueFile(path.wstring());
    DialogDriver::Instance().QueueMessage(IDOK);
    DialogDriver::Instance().QueueDialog(221, [&](DialogUser& user) {
        EXPECT_FALSE(user.Enabled(IDOK));
        // The surface name can be edited only while box 220 is checked.
        EXPECT_FALSE(user.Enabled(211));
        user.Click(202);
        EXPECT_EQ(user.Text(204), L"kanal.K MW");
        EXPECT_EQ(user.Text(206), L"kanal.K RW");
        EXPECT_EQ(user.Text(208), L"kanal.K SW");
        user.Select(210, L"Nur ersetzen");
        user.Check(220, true);
        EXPECT_TRUE(user.Enabled(211));
        user.Set(211, L"Gel\xe4nde");
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        // Differs from the existing surface in the case of one letter and is accepted, so the
        // comparison is case-sensitive. This is why a single box is queued and counted.
        user.Set(211, L"gel\xe4nde");
        user.Ok();
    });
    isybau::PluginResourceScope resources;
    isybau::DlgTypK2C3d dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_NE(DialogDriver::Instance().Messages()[0].text.find(L"Gel\xe4nde"), std::wstring::npos);
    EXPECT_EQ(dialog.typeObject.surfaceName, L"gel\xe4nde");
    // 2 comes from "Nur ersetzen"; without a selection the mode is 1, as the next test shows.
    EXPECT_EQ(dialog.typeObject.importMode, 2);
    EXPECT_EQ(dialog.typeObject.mixedWaterNetwork, L"kanal.K MW");
    EXPECT_EQ(dialog.typeObject.networkName, L"kanal.K");
}

TEST_F(IsybauDialogs, SewerDialogWithTheSurfaceBoxClearedImportsNoSurface)
{
    const fs::path path = file("kanal.K", "");
    DialogDriver::Instance().QueueFile(path.wstring());
    DialogDriver::Instance().QueueDialog(221, [&](DialogUser& user) {
        user.Click(202);
        user.Check(220, true);
        user.Set(211, L"Deckel");
        // The name was typed while the field was enabled. Clearing the box has to win over that
        // text, so OK must hand on an empty surface name.
        user.Check(220, false);
        EXPECT_FALSE(user.Enabled(211));
        user.Ok();
    });
    isybau::PluginResourceScope resources;
    isybau::DlgTypK2C3d dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.typeObject.surfaceName.IsEmpty());
    EXPECT_EQ(dialog.typeObject.importMode, 1);
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
}

// The four file dialogs, each run modally in the plug-in's resources.
struct FileDialogCase {
    const char* name;
    int templateId;
    std::function<INT_PTR()> run;
};

std::vector<FileDialogCase> FileDialogCases()
{
    // Takes a function that makes a dialog and returns one that runs it. The dialog is made inside
    // the call, after the resource scope is opened, and is destroyed before that scope ends; each
    // run gets a fresh dialog.
    auto run = [](auto make) {
        return [make]() {
            isybau::PluginResourceScope resources;
            auto dialog = make();
            return dialog->DoModal();
        };
    };
    return {
        {"export K", 200, run([] { return std::make_unique<isybau::C3d2IsyDlg>(1, nullptr); })},
        {"import LK", 202, run([] { return std::make_unique<isybau::Isy2C3dDlg>(2, nullptr); })},
        {"import K", 221, run([] { return std::make_unique<isybau::DlgTypK2C3d>(nullptr); })},
        {"import H", 222, run([] { return std::make_unique<isybau::DlgTypH2C3D>(nullptr); })},
    };
}

TEST_F(IsybauDialogs, WithoutTheCivilApplicationsEveryFileDialogSaysSoAndCloses)
{
    // Affects the whole session and not just this dialog, so the test has to start the layer again
    // at its end.
    vantor::civil::stopCivilLayer();
    for (const FileDialogCase& c : FileDialogCases()) {
        SCOPED_TRACE(c.name);
        DialogDriver::Instance().Reset();
        // Each session of the dialog and its type object reports the missing host first.
        for (int box = 0; box < 3; ++box)
            DialogDriver::Instance().QueueMessage(IDOK);
        EXPECT_EQ(c.run(), IDCANCEL);
        const auto& boxes = DialogDriver::Instance().Messages();
        // Recorded as a failure and skipped with continue: a fatal assertion would leave the test
        // here, before the layer is started again.
        if (boxes.empty()) {
            ADD_FAILURE() << "no message";
            continue;
        }
        EXPECT_EQ(boxes.back().text, L"Keine Verbindung zur Kanalanwendung.");
        // The last box is the dialog's own message; those before it come from the sessions.
        // Written as i + 1 because size() - 1 would wrap round on an empty list.
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            EXPECT_EQ(boxes[i].text, L"No AutoCAD!");
        EXPECT_TRUE(DialogDriver::Instance().FileDialogs().empty());
        EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
    }
    DialogDriver::Instance().Reset();
    vantor::civil::startCivilLayer();
    // Counted anew, as the layer has been stopped and started since the earlier count.
    live_ = vantor::civil::liveAutomationObjects();
}

TEST_F(IsybauDialogs, CancelledBrowseLeavesTheFileFieldsAsTheyWere)
{
    // Without a network the export dialog would close before the user could browse.
    network(L"Kanal");
    for (const FileDialogCase& c : FileDialogCases()) {
        SCOPED_TRACE(c.name);
        DialogDriver::Instance().Reset();
        DialogDriver::Instance().QueueFileCancel();
        DialogDriver::Instance().QueueDialog(c.templateId, [&](DialogUser& user) {
            EXPECT_EQ(user.Text(2), L"Abbrechen");
            user.Set(201, L"typed");
            // The state is compared and not fixed, because the dialogs differ: some keep OK
            // disabled until a file is chosen, the LK import does not.
            const bool okBefore = user.Enabled(IDOK);
            user.Click(202);
            EXPECT_EQ(user.Text(201), L"typed");
            EXPECT_EQ(user.Enabled(IDOK), okBefore) << "no file was chosen";
            user.Cancel();
        });
        EXPECT_EQ(c.run(), IDCANCEL);
        // Proves that Browse did open the file dialog; otherwise the unchanged fields would show
        // nothing.
        ASSERT_EQ(DialogDriver::Instance().FileDialogs().size(), 1u);
        EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
    }
}

}  // namespace
