// CMenu: pop-up menus, built by hand or loaded from a MENU resource. A
// tracked pop-up is answered by the dialog driver (the command it picks).
#pragma once

#include <string>
#include <vector>

#include "win/ui/wnd.h"

// Builds, changes and shows menus through flat functions on HMENU handles and through CMenu, which
// holds one such handle. A menu is created or loaded, filled with items, and then tracked, which
// yields the chosen command. Calls that look up an item take a number plus a flag that says
// whether it is a command id or a zero-based position. MenuItems reads a menu's content back as
// plain values, so tests can check it without showing anything.
#define MF_STRING 0x00000000
#define MF_ENABLED 0x00000000
#define MF_UNCHECKED 0x00000000
// Zero, and thus the default: without MF_BYPOSITION a number is taken as a command id. Passing
// position 2 without that flag looks for the command with id 2.
#define MF_BYCOMMAND 0x00000000
#define MF_GRAYED 0x00000001
#define MF_DISABLED 0x00000002
#define MF_BITMAP 0x00000004
#define MF_CHECKED 0x00000008
// With this flag the id argument carries the handle of the submenu, which is why that parameter is
// a UINT_PTR and not a UINT.
#define MF_POPUP 0x00000010
#define MF_MENUBARBREAK 0x00000020
#define MF_MENUBREAK 0x00000040
#define MF_OWNERDRAW 0x00000100
#define MF_BYPOSITION 0x00000400
#define MF_SEPARATOR 0x00000800
// Equals MF_GRAYED | MF_DISABLED, so comparing a state with MF_GRAYED by == misses it; test with &
// instead.
#define MFS_GRAYED 0x00000003
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCWSTR t) { return AppendMenuW(m, f, id, t); }
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// By position, later items move up by one, so delete several from the highest position down.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// In Win32 the result is the item's previous state, or 0xFFFFFFFF when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// Win32 returns 0xFFFFFFFF for an item that opens a submenu, whereas MenuItems lists it with id 0.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Without TPM_RETURNCMD the chosen command is posted to the owner as
// WM_COMMAND; with it the command is returned. 0 when nothing is chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)
 public:
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu() override;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU menu);
  BOOL Attach(HMENU menu);
  HMENU Detach();
  // Hides the global function of the same name within the class, so a member must write
  // ::CreatePopupMenu to reach the flat one.
  BOOL CreatePopupMenu();
  BOOL CreateMenu();
  BOOL LoadMenu(LPCWSTR name);
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  int GetMenuString(UINT item, LPWSTR text, int max, UINT flags) const;
  // The submenu belongs to its parent menu. Do not destroy it through the result or keep the
  // pointer.
  CMenu* GetSubMenu(int position) const;
  // With TPM_RETURNCMD the BOOL holds a command id, such as 1005, so compare it with 0 and never
  // with TRUE.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

namespace vantor::win::ui {

struct MenuItemInfo {
  std::wstring text;
  UINT id;
  UINT flags;
};
// Items of a menu (pop-ups appear with MF_POPUP and id 0).
std::vector<MenuItemInfo> MenuItems(HMENU menu);

}  // namespace vantor::win::ui
