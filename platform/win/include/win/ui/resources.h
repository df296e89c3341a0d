// Resources per module: dialog templates, string tables, menus and bitmaps,
// kept as resource-script text (.rc) next to each plug-in and parsed when the
// module registers them.
//
// Accepted resource-script subset (a reader can hold it against a template
// table line by line):
//   // and /* */ comments; #define NAME value; other # lines are ignored.
//   LANGUAGE, VERSIONINFO-free files only; numbers decimal or 0x hex.
//   name DIALOG|DIALOGEX x, y, cx, cy
//     STYLE expr, EXSTYLE expr, CAPTION "text", FONT points, "face"[, weight,
//     italic, charset], MENU name, CLASS "name"
//   BEGIN ... END (or { ... }) holding
//     CONTROL "text", id, "class", style, x, y, cx, cy[, exstyle]
//     PUSHBUTTON DEFPUSHBUTTON CHECKBOX AUTOCHECKBOX STATE3 AUTO3STATE
//     RADIOBUTTON AUTORADIOBUTTON GROUPBOX LTEXT RTEXT CTEXT
//                      "text", id, x, y, cx, cy[, style[, exstyle]]
//     EDITTEXT COMBOBOX LISTBOX SCROLLBAR   id, x, y, cx, cy[, style[, exstyle]]
//     ICON text, id, x, y[, cx, cy[, style[, exstyle]]]
//   Styles: names joined by "|", "NOT name" removes a bit; every statement
//   starts from the host's default style of that statement.
//   STRINGTABLE BEGIN id "text" ... END
//   name MENU BEGIN POPUP "text" BEGIN MENUITEM "text", id[, GRAYED|CHECKED
//     |INACTIVE] MENUITEM SEPARATOR ... END END
//   name BITMAP "file.bmp"   a 24/32-bit BMP next to the script; a file that
//                            is missing gives the 16 x 16 placeholder
//   name BITMAP cx, cy       placeholder picture of that size (our extension
//                            for pictures a plug-in leaves to us)
//   name ICON "file"         icons are placeholders of 32 x 32
// A name that is no #define is a resource name (compared ignoring case).
// Strings are "..." with "" for a quote and \n \t \\ \" escapes. Files are
// Windows-1252 unless they start with a UTF-8 byte-order mark.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "win/ui/winuser.h"

namespace vantor::win::ui {

// A resource id: a number, or a name kept in upper case.
struct ResourceId {
  int number = -1;
  std::wstring name;
  static ResourceId FromHost(LPCWSTR idOrName);
  bool operator<(const ResourceId& o) const {
    return number != o.number ? number < o.number : name < o.name;
  }
  bool operator==(const ResourceId& o) const { return number == o.number && name == o.name; }
  std::wstring ToString() const;
};

struct DialogItemTemplate {
  int id = -1;
  std::wstring className;  // canonical: Button, Edit, Static, ComboBox, ...
  std::wstring text;       // for ICON items with a numeric reference: "#n"
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  ResourceId id;
  std::wstring caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::wstring fontFace;             // empty: the system font
  int fontPoints = 8;
  int fontWeight = 400;
  bool fontItalic = false;
  std::wstring menu;
  std::vector<DialogItemTemplate> items;
  const DialogItemTemplate* Item(int id) const;
};

struct MenuTemplateItem {
  std::wstring text;
  UINT id = 0;
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
  std::vector<MenuTemplateItem> children;
};

struct MenuTemplate {
  ResourceId id;
  std::vector<MenuTemplateItem> items;
};

// Pixels as a 32-bit display holds them: rows top-down, 4 bytes per pixel
// in the order blue, green, red, unused.
struct BitmapTemplate {
  ResourceId id;
  int width = 16;
  int height = 16;
  bool placeholder = true;
  std::vector<BYTE> pixels;
};

class ResourceSet {
 public:
  std::wstring moduleName;
  std::map<ResourceId, DialogTemplate> dialogs;
  std::map<UINT, std::wstring> strings;
  std::map<ResourceId, MenuTemplate> menus;
  std::map<ResourceId, BitmapTemplate> bitmaps;
  std::map<ResourceId, BitmapTemplate> icons;

  const DialogTemplate* Dialog(const ResourceId& id) const;
  const std::wstring* String(UINT id) const;
  // Merges a parsed script into this set (later definitions replace earlier).
  void Merge(ResourceSet&& other);
};

struct ResourceScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses script text; baseDir resolves BITMAP file names. Throws
// ResourceScriptError naming the line of the first fault.
ResourceSet ParseResourceScript(std::string_view text, const std::wstring& baseDir = L"");

// Registers a resource module under a name (the file name a plug-in passes to
// LoadLibrary, e.g. "CIV_REB_RES.dll"). Returns its module handle. Registering
// the same name again merges into the same module.
HINSTANCE RegisterResourceModule(const std::wstring& moduleName, std::string_view rcText,
                                 const std::wstring& baseDir = L"");
// Reads the script from a file (its folder resolves bitmap files).
HINSTANCE RegisterResourceModuleFile(const std::wstring& moduleName, const std::string& path);
// Adds resources to a module handle the host gave a plug-in.
void AddResources(HINSTANCE module, std::string_view rcText, const std::wstring& baseDir = L"");
void AddResourcesFile(HINSTANCE module, const std::string& path);
// Module registered under a file name (path and ".dll" are ignored, case too);
// null when none. LoadLibrary consults this for resource-only modules.
HINSTANCE FindResourceModule(LPCWSTR fileName);
const ResourceSet* GetResourceSet(HINSTANCE module);
// Forgets every module and resets the resource handle (tests).
void ResetResources();

}  // namespace vantor::win::ui

typedef vantor::win::ui::DialogTemplate DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADTRANSPARENT 0x0020
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

// The module whose resources the framework searches first; the process's
// first registered module until a plug-in sets its own.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
// Searches the current resource module, then every registered module in
// registration order; the current module when none has it.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// Dialogs lock to a DLGTEMPLATE; string blocks to 16 length-prefixed UTF-16
// strings as the host lays them out; bitmaps to their BGRX pixels.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

// Text of a string-table entry from the resource chain; empty when missing.
std::wstring AfxLoadStringText(UINT id);

inline HRSRC FindResource(HMODULE m, LPCWSTR name, LPCWSTR type) { return FindResourceW(m, name, type); }
inline int LoadString(HINSTANCE m, UINT id, LPWSTR buffer, int max) {
  return LoadStringW(m, id, buffer, max);
}
inline HBITMAP LoadBitmap(HINSTANCE m, LPCWSTR name) { return LoadBitmapW(m, name); }
inline HMENU LoadMenu(HINSTANCE m, LPCWSTR name) { return LoadMenuW(m, name); }
inline HANDLE LoadImage(HINSTANCE m, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return LoadImageW(m, name, type, cx, cy, flags);
}
