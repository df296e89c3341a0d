/*
 * Paints a static control in one colour: SetColor changes m_color and the brush together, and
 * CtlColor gives both to the control's parent-reflected paint request.
 */
#include "color_static.h"

CMyColorStatic::CMyColorStatic() : m_color(RGB(0, 0, 0))
{
    m_brush.CreateSolidBrush(m_color);
}

CMyColorStatic::~CMyColorStatic()
{
    m_brush.DeleteObject();
}

BEGIN_MESSAGE_MAP(CMyColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void CMyColorStatic::SetColor(COLORREF color)
{
    m_color = color;
    // The brush must drop its old GDI handle before CreateSolidBrush can attach a new one.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CMyColorStatic::CtlColor(CDC* dc, UINT /*ctlColor*/)
{
    dc->SetBkColor(m_color);
    return m_brush;
}
