// The host's menu groups: the main menu "ACAD" and the partial menu files
// loaded into it (IAcadApplication::MenuGroups).
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

#include <string>
#include <vector>

struct IAcadMenuGroup : IDispatch {
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT get_MenuFileName(BSTR* fileName) = 0;
  // E_FAIL for a group no longer loaded and for the main menu.
  virtual HRESULT Unload() = 0;
 protected:
  ~IAcadMenuGroup() = default;
};

struct IAcadMenuGroups : IDispatch {
  virtual HRESULT get_Count(long* count) = 0;
  // index: 0-based integer, or a group's name (case ignored).
  virtual HRESULT Item(VARIANT index, IAcadMenuGroup** group) = 0;
  // Loads a menu file as a partial menu (baseMenu false; a base menu is not
  // modelled: E_NOTIMPL). The group takes the name the file declares
  // (<MenuGroup Name="...">), else the file's name without the extension in
  // upper case. E_FAIL for a file that cannot be
  // read or a group of that name already loaded.
  virtual HRESULT Load(BSTR menuFileName, VARIANT baseMenu, IAcadMenuGroup** group) = 0;
 protected:
  ~IAcadMenuGroups() = default;
};

VANTOR_UUID(IAcadMenuGroup, "{6A7E0170-9C41-4B5A-8E2D-5F0C1B7A3D01}");
VANTOR_UUID(IAcadMenuGroups, "{6A7E0171-9C41-4B5A-8E2D-5F0C1B7A3D01}");

namespace vantor::civil {

struct LoadedMenuGroup {
  std::wstring name;
  std::wstring file;
};
// The groups loaded now, in load order (the main menu first).
const std::vector<LoadedMenuGroup>& loadedMenuGroups();
// Back to the main menu only (tests, a new session).
void resetMenuGroups();

namespace detail {
IAcadMenuGroups* newMenuGroups();
}

} // namespace vantor::civil
