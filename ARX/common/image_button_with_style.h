#pragma once
// A push button showing a bitmap or an icon (BS_BITMAP or BS_ICON, image set
// with BM_SETIMAGE) that paints itself as a themed push button with the image
// on top when visual styles are on; otherwise the system paints it.

#include "win/ui.h"

class CImageButtonWithStyle : public CButton {
    DECLARE_DYNAMIC(CImageButtonWithStyle)
public:
    CImageButtonWithStyle() = default;
    ~CImageButtonWithStyle() override = default;

protected:
    void OnCustomDraw(NMHDR* header, LRESULT* result);

private:
    void DrawBitmapImage(CDC* dc, const CRect& content, DWORD style);
    void DrawIconImage(CDC* dc, const CRect& content, DWORD style);

    DECLARE_MESSAGE_MAP()
};
