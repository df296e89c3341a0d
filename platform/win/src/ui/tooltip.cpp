// Tool tips: tools, their texts and the tip a relayed mouse move shows.
#include "controls_impl.h"
#include "win/ui/controls.h"
#include "win/ui/resources.h"

namespace vantor::win::ui::detail {
namespace {

// Keeps a list of tools, each tied to a window or to a rectangle inside one, and remembers which
// of them the last relayed mouse move hit. CToolTipCtrl packs its arguments into a TOOLINFOW and
// sends TTM_ messages, which ToolTip::Handle answers. A tool is identified by its owner and id
// together, so AddTool and Identify have to build that pair in the same way. Nothing is drawn
// here; ToolTipShownText reports the text of the current tip.
struct Tool {
  HWND owner = nullptr;
  UINT_PTR id = 0;
  UINT flags = 0;
  RECT rect{};
  std::wstring text;
};

class ToolTip : public Behaviour {
 public:
  std::vector<Tool> tools;
  bool active = true;
  // Index into tools, or -1 for no tip. Deleting a tool has to keep it in step.
  int shown = -1;

  int Find(const TOOLINFOW* info) const {
    for (size_t k = 0; k < tools.size(); ++k)
      if (tools[k].owner == info->hwnd && tools[k].id == info->uId) return static_cast<int>(k);
    return -1;
  }

  // A null text or the callback marker gives an empty string. A resource id in place of a pointer
  // is loaded as a string here, so the tool stores the finished text.
  static std::wstring TextOf(const TOOLINFOW* info) {
    if (!info->lpszText || info->lpszText == LPSTR_TEXTCALLBACKW) return L"";
    if (IS_INTRESOURCE(info->lpszText))
      return AfxLoadStringText(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info->lpszText)));
    return info->lpszText;
  }

  bool Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
      case TTM_ACTIVATE:
        active = wParam != 0;
        return true;
      case TTM_ADDTOOLW: {
        if (!info) return true;
        Tool t{info->hwnd, info->uId, info->uFlags, info->rect, TextOf(info)};
        int k = Find(info);
        // Adding the same owner and id again replaces the tool in place, so the list holds no
        // duplicates and shown still points at the right entry.
        if (k >= 0) tools[static_cast<size_t>(k)] = t;
        else tools.push_back(t);
        result = TRUE;
        return true;
      }
      case TTM_DELTOOLW: {
        int k = info ? Find(info) : -1;
        if (k >= 0) {
          tools.erase(tools.begin() + k);
          // The tools after k move down one place: with tool 3 shown, deleting tool 1 makes it 2.
          // Deleting the shown tool itself clears the tip.
          if (shown == k) shown = -1;
          else if (shown > k) --shown;
        }
        return true;
      }
      case TTM_UPDATETIPTEXTW: {
        int k = info ? Find(info) : -1;
        if (k >= 0) tools[static_cast<size_t>(k)].text = TextOf(info);
        return true;
      }
      case TTM_GETTEXTW: {
        int k = info ? Find(info) : -1;
        if (k < 0 || !info->lpszText) return true;
        const std::wstring& t = tools[static_cast<size_t>(k)].text;
        // wParam is the buffer size including the terminator; 0 falls back to 80, which allows 79
        // characters.
        size_t max = wParam ? static_cast<size_t>(wParam) : 80;
        size_t n = std::min(t.size(), max - 1);
        std::copy_n(t.begin(), n, info->lpszText);
        info->lpszText[n] = L'\0';
        result = static_cast<LRESULT>(n);
        return true;
      }
      case TTM_GETTOOLCOUNT:
        result = static_cast<LRESULT>(tools.size());
        return true;
      case TTM_RELAYEVENT: {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        // lParam is a MSG in this case, so info must not be used. Messages other than mouse moves
        // leave the current tip as it is.
        if (!msg || msg->message != WM_MOUSEMOVE) return true;
        shown = -1;
        for (size_t k = 0; k < tools.size(); ++k) {
          const Tool& t = tools[k];
          // A whole-window tool has the window handle as its id; a rectangle tool needs the move
          // to be in its owner with the point inside. The loop doesn't stop at a hit, so among
          // overlapping tools the last in the list wins.
          bool hit = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == msg->hwnd
                                              : t.owner == msg->hwnd &&
                                                    CRect(t.rect).PtInRect(CPoint(msg->lParam));
          if (hit) shown = static_cast<int>(k);
        }
        return true;
      }
      case TTM_SETDELAYTIME:
      case TTM_SETMAXTIPWIDTH:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

std::unique_ptr<Behaviour> MakeToolTip(DWORD) { return std::make_unique<ToolTip>(); }

// Activation is checked here and not while tracking, so a control switched on again reports the
// tool that was hit in the meantime.
std::wstring ToolTipShownText(HWND w) {
  auto* t = StateOf<ToolTip>(w);
  if (!t || !t->active || t->shown < 0) return L"";
  return t->tools[static_cast<size_t>(t->shown)].text;
}

}  // namespace vantor::win::ui::detail


IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // As long as style has no WS_CHILD, the parent becomes the tip's owner and the tip is destroyed
  // along with it.
  return CWnd::CreateEx(0, TOOLTIPS_CLASSW, L"", WS_POPUP | style, RECT{0, 0, 0, 0}, parent, 0);
}

// Without a rect the tool is the whole window: its handle serves as the id and its parent, if it
// has one, as the owner. With a rect the tool belongs to wnd itself under toolId.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR toolId) {
  if (!wnd) return FALSE;
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = wnd->m_hWnd;
  info.uFlags = rect ? 0 : TTF_IDISHWND;
  info.uId = rect ? toolId : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  if (rect) info.rect = *rect;
  info.lpszText = const_cast<LPWSTR>(text);
  if (!rect && wnd->GetParent()) info.hwnd = wnd->GetParent()->m_hWnd;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  // The id travels in the text pointer, and TextOf tells it from a real pointer when the message
  // arrives.
  return AddTool(wnd, MAKEINTRESOURCE(textId), rect, toolId);
}

namespace {
// Rebuilds the owner and id that AddTool stored; toolId 0 stands for the whole-window tool. With a
// null wnd both stay zero.
TOOLINFOW Identify(CWnd* wnd, UINT_PTR toolId) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  if (!wnd) return info;
  if (toolId == 0) {
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    info.hwnd = wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd;
  } else {
    info.uId = toolId;
    info.hwnd = wnd->m_hWnd;
  }
  return info;
}
}  // namespace

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  TOOLINFOW info = Identify(wnd, toolId);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR toolId) {
  TOOLINFOW info = Identify(wnd, toolId);
  info.lpszText = const_cast<LPWSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR toolId) {
  UpdateTipText(MAKEINTRESOURCE(textId), wnd, toolId);
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) const {
  TOOLINFOW info = Identify(wnd, toolId);
  std::wstring buffer(1024, L'\0');
  info.lpszText = buffer.data();
  // info only points into buffer, so buffer has to outlive the call. An unknown tool answers 0,
  // which makes text empty.
  LRESULT n = SendMessage(TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
  text = CString(buffer.c_str(), static_cast<int>(n));
}

CString CToolTipCtrl::ShownText() const {
  return CString(vantor::win::ui::detail::ToolTipShownText(m_hWnd).c_str());
}
