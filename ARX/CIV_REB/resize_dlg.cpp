/*
 * Keeps the controls of a dialog in place while it is resized. OnInitDialog records the opening
 * client size, then creates and registers the size grip; AddAnchor stores a control's rectangle,
 * codes and ratios. When the size changes, OnSize passes the anchors one by one to Layout, which
 * has Place work out each axis and adds the move to one deferred batch. Codes 1 and 2 work from
 * m_previousClient, codes 4 and 5 from m_initialClient. Register a control while it stands where
 * it belongs for the current client size, since later moves start from that rectangle.
 */
#include "resize_dlg.h"

namespace civreb {

namespace {

// Loaded with a null module, so it names a picture of Windows and not a resource of the plug-in.
constexpr int kOemSizeGrip = 32766;
constexpr int kFallbackGripSize = 13;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// One axis of the placement; near/far are left/right or top/bottom.
// Returns false when the placement is not incremental.
bool Place(int code, LONG& nearEdge, LONG& farEdge, int size, int previous, int initial,
           double ratioA, double ratioB)
{
    const int change = size - previous;
    const int sinceOpen = size - initial;
    // With an opening size of 200, a last size of 250 and 260 now, code 1 widens the control by 10
    // and code 2 shifts it by 10, while code 4 scales both edges by 260/200 and code 5 works from
    // the growth of 60. Code 0 and unknown codes leave the edges alone.
    switch (code) {
    case 1:
        farEdge += change;
        return true;
    case 2:
        nearEdge += change;
        farEdge += change;
        return true;
    case 3: {
        const LONG w = farEdge - nearEdge;
        // Puts the centre at ratioA of the size: ratio 0.5, size 300 and width 50 give 125 to 175.
        nearEdge = static_cast<LONG>(ratioA * size - w / 2.0);
        farEdge = nearEdge + w;
        return true;
    }
    case 4:
        nearEdge = static_cast<LONG>(static_cast<double>(nearEdge) * size / initial);
        farEdge = static_cast<LONG>(static_cast<double>(farEdge) * size / initial);
        return false;
    case 5: {
        const LONG w = farEdge - nearEdge;
        // The far edge comes first because it starts from the old near edge. Near 10, far 60, a
        // growth of 100 and ratios 0.5 and 0.25 give far 135 and near 60, so the width goes from
        // 50 to 75.
        farEdge = static_cast<LONG>(nearEdge + sinceOpen * ratioA + w + sinceOpen * ratioB);
        nearEdge = nearEdge + static_cast<LONG>(sinceOpen * ratioA);
        return false;
    }
    default:
        return true;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CResizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CResizeDlg, ExchangeDialog)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CResizeDlg::OnInitDialog()
{
    const BOOL result = ExchangeDialog::OnInitDialog();
    // Both sizes must be set before a resize is laid out; the opening size is not changed
    // afterwards.
    GetClientRect(&m_previousClient);
    m_initialClient = m_previousClient;
    m_gripBitmap.DeleteObject();
    // The host has the grip picture; without it a plain square of its size.
    if (HBITMAP oem = ::LoadBitmap(nullptr, MAKEINTRESOURCE(kOemSizeGrip)))
        m_gripBitmap.Attach(oem);
    else
        m_gripBitmap.CreateBitmap(kFallbackGripSize, kFallbackGripSize, 1, 32, nullptr);
    BITMAP info{};
    m_gripBitmap.GetBitmap(&info);
    const RECT gripRect{0, 0, info.bmWidth, info.bmHeight};
    if (m_grip.m_hWnd)
        m_grip.DestroyWindow();
    m_grip.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, gripRect, this, kGripId);
    m_grip.SetBitmap(static_cast<HBITMAP>(m_gripBitmap));
    ::SetWindowPos(m_grip.m_hWnd, nullptr, m_previousClient.right - info.bmWidth,
                   m_previousClient.bottom - info.bmHeight, 0, 0, SWP_NOSIZE);
    AddAnchor(kGripId, 2, 2, 2, 2);
    RECT window{};
    GetWindowRect(&window);
    m_minWidth = Width(window);
    m_minHeight = Height(window);
    return result;
}

RECT CResizeDlg::CurrentRect(int id)
{
    RECT r{};
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

void CResizeDlg::AddAnchor(int id, int left, int right, int top, int bottom, int flags,
                           double r1, double r2, double r3, double r4)
{
    ResizeAnchor anchor;
    anchor.id = id;
    // Each code takes four bits. Codes 0, 1, 0, 2 with flags 2 pack to 0x22010: right 1, bottom 2
    // and the redraw bit.
    anchor.codes = (left & 15) | (right & 15) << 4 | (top & 15) << 8 | (bottom & 15) << 12 |
                   (flags & 1) << 16 | ((flags >> 1) & 1) << 17;
    anchor.rect = CurrentRect(id);
    anchor.ratio[0] = r1;
    anchor.ratio[1] = r2;
    anchor.ratio[2] = r3;
    anchor.ratio[3] = r4;
    RECT client{};
    GetClientRect(&client);
    const auto& r = anchor.rect;
    // Codes 3 and 4 replace the caller's ratio with the control's present centre: 100 to 200 in a
    // client 600 wide gives 0.25. Code 5 keeps the ratios passed in.
    if ((anchor.Left() == 3 || anchor.Left() == 4 || anchor.Right() == 3 || anchor.Right() == 4) &&
        Width(client) > 0)
        anchor.ratio[0] = ((r.left + r.right) / 2.0) / Width(client);
    if ((anchor.Top() == 3 || anchor.Top() == 4 || anchor.Bottom() == 3 || anchor.Bottom() == 4) &&
        Height(client) > 0)
        anchor.ratio[2] = ((r.top + r.bottom) / 2.0) / Height(client);
    // One anchor per id: registering again replaces the old entry, as happens to the grip when
    // OnInitDialog runs once more.
    for (auto& existing : m_anchors)
        if (existing.id == id) {
            existing = anchor;
            return;
        }
    m_anchors.push_back(anchor);
}

void CResizeDlg::Layout(ResizeAnchor& anchor, HDWP& positions)
{
    CWnd* control = GetDlgItem(anchor.id);
    if (!control)
        return;
    RECT client{};
    GetClientRect(&client);
    RECT r = anchor.rect;
    // Codes 4 and 5 compute from the registered rectangle and the opening
    // size; code 0 beside them takes the control where it stands.
    const bool absoluteX = (anchor.Left() >= 4 && anchor.Left() <= 5) ||
                           (anchor.Right() >= 4 && anchor.Right() <= 5);
    const bool absoluteY = (anchor.Top() >= 4 && anchor.Top() <= 5) ||
                           (anchor.Bottom() >= 4 && anchor.Bottom() <= 5);
    const RECT current = CurrentRect(anchor.id);
    if (absoluteX && anchor.Right() == 0) {
        r.left = current.left;
        r.right = current.right;
    }
    if (absoluteY && anchor.Bottom() == 0) {
        r.top = current.top;
        r.bottom = current.bottom;
    }
    // Only the right and bottom codes select a formula; the left and top codes merely help to
    // decide whether an axis is absolute.
    bool incremental = Place(anchor.Right(), r.left, r.right, Width(client),
                             Width(m_previousClient), Width(m_initialClient), anchor.ratio[0],
                             anchor.ratio[1]);
    // Place stands before the && so that the vertical edges are computed even when the horizontal
    // result was not incremental.
    incremental = Place(anchor.Bottom(), r.top, r.bottom, Height(client),
                        Height(m_previousClient), Height(m_initialClient), anchor.ratio[2],
                        anchor.ratio[3]) &&
                  incremental;
    incremental = incremental && !absoluteX && !absoluteY;
    // An incremental anchor is compared with the rectangle it was last given, the others with
    // where the control really stands; an unchanged control is not moved.
    const RECT reference = incremental ? anchor.rect : current;
    if (r.left == reference.left && r.top == reference.top && r.right == reference.right &&
        r.bottom == reference.bottom)
        return;
    if (anchor.Redraw())
        control->Invalidate(TRUE);
    // DeferWindowPos may return a different handle, so it is stored through the reference for the
    // next anchor and for EndDeferWindowPos.
    positions = ::DeferWindowPos(positions, control->m_hWnd, nullptr, r.left, r.top, Width(r),
                                 Height(r), SWP_NOZORDER);
    if (anchor.Redraw()) {
        InvalidateRect(&reference, TRUE);
        UpdateWindow();
    }
    // Incremental results become the base for the next change; otherwise the registered rectangle
    // stays, so that rounding does not add up.
    if (incremental)
        anchor.rect = r;
}

void CResizeDlg::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_anchors.empty())
        return;
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) {
        HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_anchors.size()));
        for (auto& anchor : m_anchors)
            Layout(anchor, positions);
        ::EndDeferWindowPos(positions);
    }
    // Updated only after the loop, because each Layout call measures its change against the old
    // size.
    GetClientRect(&m_previousClient);
}

void CResizeDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Windows sends this message already during creation, before OnInitDialog has measured the
    // minimum size.
    if (!m_grip.m_hWnd)
        return;
    info->ptMinTrackSize = POINT{m_minWidth, m_minHeight};
    if (!m_allowWidth)
        info->ptMaxSize.x = info->ptMaxTrackSize.x = m_minWidth;
    if (!m_allowHeight)
        info->ptMaxSize.y = info->ptMaxTrackSize.y = m_minHeight;
}

BOOL CResizeDlg::OnEraseBkgnd(CDC* dc)
{
    if (!(GetStyle() & WS_CLIPCHILDREN))
        for (const auto& anchor : m_anchors) {
            CWnd* control = GetDlgItem(anchor.id);
            if (anchor.Clip() && control && control->IsWindowVisible())
                dc->ExcludeClipRect(&anchor.rect);
        }
    CWnd::OnEraseBkgnd(dc);
    return FALSE;
}

}  // namespace civreb
