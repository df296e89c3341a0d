#pragma once
// Dialog 103: the TIN surfaces of the drawing by name, for a choice without
// a pick. Rows are sorted by name, so each row carries its surface's index
// in the surfaces collection.

#include <memory>
#include <vector>

#include "win/ui/acui.h"
#include "win/ui/listctrl.h"

struct SurfaceListEntry {
    long index = 0;
    CString name;
    CString description;
};

class CDTMChooseDlg : public CAcUiDialog {
public:
    enum { IDD = 103 };
    explicit CDTMChooseDlg(CWnd* parent = nullptr);

    std::vector<std::unique_ptr<SurfaceListEntry>> entries;
    long selectedIndex = 0;  // -1: no surface

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

private:
    long FirstSelected() const;

    CListCtrl m_list;
    CImageList m_images;
    CBitmap m_picture;

    DECLARE_MESSAGE_MAP()
};
