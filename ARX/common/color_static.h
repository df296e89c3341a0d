#pragma once
// A static control filled with one solid colour (a colour swatch).

#include "win/ui.h"

class CMyColorStatic : public CStatic {
public:
    CMyColorStatic();
    ~CMyColorStatic() override;
    CMyColorStatic(const CMyColorStatic&) = delete;
    CMyColorStatic& operator=(const CMyColorStatic&) = delete;

    // Shows color (0x00BBGGRR) and repaints at once, even inside a handler.
    void SetColor(COLORREF color);
    COLORREF Color() const { return m_color; }

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

private:
    COLORREF m_color;
    CBrush m_brush;

    DECLARE_MESSAGE_MAP()
};
