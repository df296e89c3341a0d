#pragma once
// A dialog base with a size grip that keeps registered controls anchored to
// the right and lower edges as the dialog grows; it never gets smaller than
// it opened and, by default, grows in width only.

#include <vector>

#include "exchange_dialog.h"

namespace civreb {

struct ResizeAnchor {
    int id = 0;
    // Codes in bits 0-3 left, 4-7 right, 8-11 top, 12-15 bottom; bit 16 clip,
    // bit 17 redraw.
    unsigned codes = 0;
    RECT rect{};
    double ratio[4] = {-1.0, -1.0, -1.0, -1.0};

    int Left() const { return codes & 15; }
    int Right() const { return (codes >> 4) & 15; }
    int Top() const { return (codes >> 8) & 15; }
    int Bottom() const { return (codes >> 12) & 15; }
    bool Clip() const { return (codes >> 16) & 1; }
    bool Redraw() const { return (codes >> 17) & 1; }
};

class CResizeDlg : public ExchangeDialog {
    DECLARE_DYNAMIC(CResizeDlg)
public:
    static constexpr int kGripId = 50;

    CResizeDlg() = default;

    void AddAnchor(int id, int left, int right, int top, int bottom, int flags = 0,
                   double r1 = -1.0, double r2 = -1.0, double r3 = -1.0, double r4 = -1.0);
    const std::vector<ResizeAnchor>& Anchors() const { return m_anchors; }

    int m_allowWidth = 1;
    int m_allowHeight = 0;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSizing(UINT side, LPRECT rect) { CWnd::OnSizing(side, rect); }
    DECLARE_MESSAGE_MAP()

private:
    void Layout(ResizeAnchor& anchor, HDWP& positions);
    RECT CurrentRect(int id);

    std::vector<ResizeAnchor> m_anchors;
    RECT m_previousClient{};
    RECT m_initialClient{};
    int m_minWidth = 0, m_minHeight = 0;
    CStatic m_grip;
    CBitmap m_gripBitmap;
};

}  // namespace civreb
