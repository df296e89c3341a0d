// Menus and pop-up menus.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "win/ui/driver.h"
#include "win/ui/menu.h"
#include "window_impl.h"

// Keeps menus as plain in-memory lists of items behind the Win32 menu calls, with CMenu as a thin
// object layer over the same handles. A handle is a pointer to a heap block, and a shared set
// records which ones exist, so the functions look a handle up there before reading through it.
// Pop-ups hang off their parent's items as further handles, which makes a menu a tree that is
// destroyed from the top. A second shared map holds the CMenu wrappers handed out for existing
// handles, and destroying a menu also drops its wrapper.
struct HMENU__ {
  struct Item {
    std::wstring text;
    UINT id = 0;
    UINT flags = 0;
    // Set for MF_POPUP items, whose id then stays 0. The sub-menu goes when its parent or this
    // item is destroyed.
    HMENU popup = nullptr;
  };
  std::vector<Item> items;
};

namespace {

std::set<HMENU>& Menus() {
  static auto& menus = *new std::set<HMENU>;  // lives until exit
  return menus;
}

// Compares the pointer value without dereferencing it, so a handle that was already destroyed can
// be tested and comes back as null.
HMENU Live(HMENU menu) { return menu && Menus().count(menu) ? menu : nullptr; }

HMENU New() {
  HMENU m = new HMENU__;
  Menus().insert(m);
  return m;
}

// Position of the item by command (searching pop-ups too) or by position.
HMENU__::Item* Find(HMENU menu, UINT item, UINT flags) {
  // The result points into the items vector, so use it before anything is added to or removed from
  // that menu.
  if (!Live(menu)) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (HMENU__::Item& i : menu->items) {
    if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
    // Depth first: a pop-up's items are tried before the siblings that follow it, so with
    // duplicate ids the one nested earlier wins.
    if (i.popup)
      if (HMENU__::Item* sub = Find(i.popup, item, flags)) return sub;
  }
  return nullptr;
}

HMENU__::Item MakeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  HMENU__::Item i;
  // MF_BYPOSITION tells how to find an item and is no property of it, so it is not stored and
  // GetMenuState won't report it.
  i.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
  if (flags & MF_POPUP) i.popup = reinterpret_cast<HMENU>(idOrPopup);
  else i.id = static_cast<UINT>(idOrPopup);
  // With these flags the text argument may carry something other than a string, so it is not read.
  if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) i.text = text;
  return i;
}

std::map<HMENU, std::unique_ptr<CMenu>>& Temporaries() {
  static std::map<HMENU, std::unique_ptr<CMenu>> temporaries;
  return temporaries;
}

}  // namespace

HMENU CreatePopupMenu() { return New(); }
HMENU CreateMenu() { return New(); }

BOOL DestroyMenu(HMENU menu) {
  if (!Live(menu)) return FALSE;
  // Sub-menus go first, while the items that hold their handles still exist.
  for (HMENU__::Item& i : menu->items)
    if (i.popup) DestroyMenu(i.popup);
  Menus().erase(menu);
  auto t = Temporaries().find(menu);
  if (t != Temporaries().end()) {
    // Clearing the handle makes the wrapper's destructor return early; otherwise it would walk
    // Temporaries in the middle of the erase below.
    t->second->m_hMenu = nullptr;
    Temporaries().erase(t);
  }
  delete menu;
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  if (!Live(menu)) return FALSE;
  menu->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  if (!Live(menu)) return FALSE;
  size_t at = menu->items.size();
  if (flags & MF_BYPOSITION) {
    // A position past the end appends: 9 in a menu of three items becomes 3.
    at = std::min<size_t>(position, menu->items.size());
  } else {
    // A command id that matches nothing leaves the insertion point at the end.
    for (size_t k = 0; k < menu->items.size(); ++k)
      if (menu->items[k].id == position) at = k;
  }
  menu->items.insert(menu->items.begin() + static_cast<long>(at), MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  if (!Live(menu)) return FALSE;
  for (size_t k = 0; k < menu->items.size(); ++k) {
    bool match = (flags & MF_BYPOSITION) ? k == position : menu->items[k].id == position;
    if (match) {
      // Must come before the erase, which discards the only handle the item holds to its sub-menu.
      if (menu->items[k].popup) DestroyMenu(menu->items[k].popup);
      menu->items.erase(menu->items.begin() + static_cast<long>(k));
      return TRUE;
    }
  }
  return FALSE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  HMENU__::Item* i = Find(menu, position, flags);
  if (!i) return FALSE;
  *i = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* i = Find(menu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
  // Replaces just the two state bits. On an item with MF_GRAYED and MF_CHECKED, passing MF_ENABLED
  // (0) returns MF_GRAYED and leaves MF_CHECKED set.
  i->flags = (i->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* i = Find(menu, item, flags);
  if (!i) return static_cast<DWORD>(-1);
  DWORD old = i->flags & MF_CHECKED;
  i->flags = (i->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  return old;
}

int GetMenuItemCount(HMENU menu) { return Live(menu) ? static_cast<int>(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
  if (!Live(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return static_cast<UINT>(-1);
  const HMENU__::Item& i = menu->items[static_cast<size_t>(position)];
  // A pop-up has no command id, so it gives the same -1 as a bad position.
  return i.popup ? static_cast<UINT>(-1) : i.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (!Live(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return nullptr;
  return menu->items[static_cast<size_t>(position)].popup;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags) {
  HMENU__::Item* i = Find(menu, item, flags);
  if (!i) return 0;
  // Without a buffer the result is the full length, excluding the terminator, so callers can size
  // one.
  if (!text || max <= 0) return static_cast<int>(i->text.size());
  // One place is kept for the terminator: "Open" with max 3 stores "Op" and returns 2.
  int n = std::min<int>(static_cast<int>(i->text.size()), max - 1);
  std::copy_n(i->text.begin(), n, text);
  text[n] = L'\0';
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  HMENU__::Item* i = Find(menu, item, flags);
  return i ? i->flags : static_cast<UINT>(-1);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
  if (!Live(menu)) return FALSE;
  // The driver supplies the chosen command and the coordinates are ignored; 0 counts as no choice.
  UINT command = vantor::win::ui::DialogDriver::Instance().AnswerMenu(menu);
  // The command itself is the result here, and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return command ? TRUE : FALSE;
}

namespace vantor::win::ui {

std::vector<MenuItemInfo> MenuItems(HMENU menu) {
  std::vector<MenuItemInfo> out;
  if (!Live(menu)) return out;
  // Lists one level only; a pop-up appears with id 0 and without its handle.
  for (const HMENU__::Item& i : menu->items) out.push_back({i.text, i.id, i.flags});
  return out;
}

}  // namespace vantor::win::ui

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

// Repeated calls for a live menu return the same wrapper. Temporaries owns it, so callers must not
// delete it or keep it after the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!Live(menu)) return nullptr;
  auto& t = Temporaries()[menu];
  if (!t) t = std::make_unique<CMenu>();
  t->m_hMenu = menu;
  return t.get();
}

// Refuses to replace a handle already held, and a null handle fails the live check, so the create
// and load methods can pass their result straight in.
BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !Live(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

// Ownership passes to the caller; the destructor then has nothing to destroy.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::LoadMenu(LPCWSTR name) { return Attach(::LoadMenuW(nullptr, name)); }
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // A temporary wrapper of a sub-menu must not destroy what its owner holds.
  for (auto& [h, w] : Temporaries())
    if (w.get() == this) return FALSE;
  // Detach clears m_hMenu before the menu is freed, so this object never holds the dead handle.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) { return ::AppendMenuW(m_hMenu, flags, id, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ::InsertMenuW(m_hMenu, position, flags, id, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ::ModifyMenuW(m_hMenu, position, flags, id, text);
}
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
// The -1 for a menu that is not live turns into the largest UINT.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The first call measures and the second copies, with n + 1 leaving room for the terminator. A
  // missing item gives 0 and an empty string.
  int n = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  n = ::GetMenuStringW(m_hMenu, item, buffer.data(), n + 1, flags);
  text = CString(buffer.c_str(), n);
  return n;
}
int CMenu::GetMenuString(UINT item, LPWSTR text, int max, UINT flags) const {
  return ::GetMenuStringW(m_hMenu, item, text, max, flags);
}
// A plain item or a bad position yields a null handle, which FromHandle turns into a null pointer.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  // The owner matters only when a command is posted; with TPM_RETURNCMD or TPM_NONOTIFY it goes
  // unused.
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
