#pragma once
// What the widening and bus-stop dialogs share as windows: the tooltips of
// their output lists, and enabling and showing controls by id.

#include <initializer_list>

#include "win/ui.h"

class OutputDialog : public CDialog {
public:
    using CDialog::CDialog;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The tooltip control, with an empty tip for each of the lists.
    void CreateListTips(std::initializer_list<int> lists);
    // The list's tip shows its chosen entry, else the text typed into it.
    void ListTip(int id);
    // The list's tip shows the text typed into it.
    void TypedTip(int id);
    // A control the template lacks is passed over.
    void Enable(int id, bool on);
    void Show(int id, bool on);

    CToolTipCtrl m_toolTip;
};
