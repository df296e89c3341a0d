// Resource modules and the host's resource functions over them.
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include <strings.h>

#include "win/codepage.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "win/cstring.h"
#include "win/text.h"
#include "win/ui/gdi.h"
#include "win/ui/menu.h"
#include "win/ui/resources.h"

namespace vantor::win::ui {
namespace {

// Keeps parsed resource scripts in a process-wide registry of modules and answers the host's
// resource calls from it. Script text enters through RegisterResourceModule or AddResources, is
// parsed into a ResourceSet and merged into a Module. Lookups turn the host's type and name into a
// number and a ResourceId, choose a module and read its set. A null module handle means the
// current module or, for strings and menus, a search across modules. Handles and data pointers
// given out by FindResourceW and LoadResource point into the registry, so ResetResources ends
// their life.
enum : int { kBitmap = 2, kIcon = 3, kMenu = 4, kDialog = 5, kString = 6, kGroupIcon = 14 };

struct Entry {
  int type;
  ResourceId id;
  const void* data = nullptr;
  DWORD size = 0;
};

struct Module {
  HINSTANCE handle = nullptr;
  std::wstring name;  // upper case, no folder, no ".DLL"
  ResourceSet set;
  std::map<UINT, std::vector<WCHAR>> stringBlocks;
  // A deque because push_back leaves existing elements where they are, and their addresses are out
  // with callers as HRSRC values; a vector would move them when it grows.
  std::deque<Entry> entries;
  std::unique_ptr<char> key;  // keeps a handle value of our own alive
};

struct Registry {
  // Held by pointer so that a Module keeps its address when the vector grows. The order is that of
  // registration, and the first module is the default for AfxGetResourceHandle.
  std::vector<std::unique_ptr<Module>> modules;
  HINSTANCE current = nullptr;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

// C:\res\Lang.dll becomes "LANG". The size test leaves a bare ".DLL" alone rather than making an
// empty key, and other extensions stay in the key.
std::wstring ModuleKey(std::wstring name) {
  size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  MakeUpper(name);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, L".DLL") == 0) name.resize(name.size() - 4);
  return name;
}

Module* FindModule(HINSTANCE handle) {
  for (auto& m : Reg().modules)
    if (m->handle == handle) return m.get();
  return nullptr;
}

int TypeNumber(LPCWSTR type) {
  if (IS_INTRESOURCE(type)) return static_cast<int>(reinterpret_cast<ULONG_PTR>(type));
  std::wstring t = type;
  MakeUpper(t);
  if (t == L"BITMAP") return kBitmap;
  if (t == L"DIALOG") return kDialog;
  if (t == L"MENU") return kMenu;
  if (t == L"STRING") return kString;
  if (t == L"ICON") return kIcon;
  return -1;
}

// Packs sixteen strings as a host string table does: each slot is a length followed by that many
// characters without a terminator, and a missing id is a length of 0. Block 7 covers ids 96 to
// 111, so id 100 sits in slot 4. Block numbers start at 1; Has turns 0 away before it gets here. A
// block with no strings at all gives null and is not cached.
const std::vector<WCHAR>* StringBlock(Module& m, UINT block) {
  auto it = m.stringBlocks.find(block);
  if (it != m.stringBlocks.end()) return &it->second;
  bool any = false;
  std::vector<WCHAR> data;
  for (UINT i = 0; i < 16; ++i) {
    const std::wstring* s = m.set.String((block - 1) * 16 + i);
    data.push_back(static_cast<WCHAR>(s ? s->size() : 0));
    if (s) {
      any = true;
      data.insert(data.end(), s->begin(), s->end());
    }
  }
  if (!any) return nullptr;
  return &(m.stringBlocks[block] = std::move(data));
}

bool Has(Module& m, int type, const ResourceId& id) {
  switch (type) {
    case kDialog: return m.set.dialogs.count(id) > 0;
    case kBitmap: return m.set.bitmaps.count(id) > 0;
    case kMenu: return m.set.menus.count(id) > 0;
    case kIcon: case kGroupIcon: return m.set.icons.count(id) > 0;
    case kString: return id.number > 0 && StringBlock(m, static_cast<UINT>(id.number)) != nullptr;
    default: return false;
  }
}

HMODULE FindOrLoadResourceLibrary(LPCWSTR fileName);

// Hooks into the rest of the layer: CString::LoadString and LoadLibrary of
// resource-only modules.
void InstallStringLoader() {
  // Both the static initializer below and AddModule come here; whichever runs first installs the
  // hooks, and later calls do nothing.
  static bool installed = false;
  if (installed) return;
  installed = true;
  vantor::win::AddLibraryResolver(FindOrLoadResourceLibrary);
  vantor::win::SetStringResourceLoader([](HINSTANCE module, UINT id, std::wstring& text) {
    // Without a module, the search asks for the block that holds the id, because string resources
    // are found by block: id 100 asks for block 7. Only the module it returns is then asked for
    // the string itself.
    HINSTANCE found = module ? module
                             : AfxFindResourceHandle(MAKEINTRESOURCE(id / 16 + 1), RT_STRING);
    Module* m = FindModule(found);
    const std::wstring* s = m ? m->set.String(id) : nullptr;
    if (!s) return false;
    text = *s;
    return true;
  });
}

Module& AddModule(HINSTANCE handle, const std::wstring& name) {
  InstallStringLoader();
  auto m = std::make_unique<Module>();
  // The address of a private one-byte allocation becomes the handle. It stays reserved while the
  // Module exists, so no other generated handle can equal it in that time.
  if (!handle) {
    m->key = std::make_unique<char>();
    handle = reinterpret_cast<HINSTANCE>(m->key.get());
  }
  m->handle = handle;
  m->name = name;
  m->set.moduleName = name;
  Reg().modules.push_back(std::move(m));
  return *Reg().modules.back();
}

// A resource-only library the process has not registered yet is looked for
// as its resource script ("Name.dll" as "Name.rc") in the library folders, or
// in the folder the name gives.
HMODULE FindOrLoadResourceLibrary(LPCWSTR fileName) {
  // Registered modules are matched first, so a second load returns the same handle and does not
  // parse the script again.
  if (HINSTANCE known = FindResourceModule(fileName)) return known;
  if (!fileName || !*fileName) return nullptr;
  std::string native = vantor::win::NativePath(fileName);
  std::vector<std::string> folders;
  const std::size_t slash = native.rfind('/');
  // A name with a folder is tried in that folder only; a bare name goes through the library search
  // path in order.
  if (slash != std::string::npos) {
    folders.push_back(native.substr(0, slash));
    native.erase(0, slash + 1);
  } else {
    folders = vantor::win::LibrarySearchPath();
  }
  const std::size_t dot = native.rfind('.');
  if (dot == std::string::npos || strcasecmp(native.c_str() + dot, ".dll") != 0) return nullptr;
  const std::string script = native.substr(0, dot) + ".rc";
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + script;
    // Opening the file only tests that it is there. A missing script moves on to the next folder,
    // while one that fails to read or parse ends the search.
    FILE* probe = vantor::win::OpenRegularFile(path.c_str());
    if (!probe) continue;
    std::fclose(probe);
    try {
      return RegisterResourceModuleFile(fileName, path);
    } catch (const ResourceScriptError&) {
      return nullptr;  // a broken script does not load, as a broken library would not
    }
  }
  return nullptr;
}

// LoadLibrary finds resource-only libraries before anything registers one.
const bool kResolverInstalled = (InstallStringLoader(), true);

std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (!vantor::win::ReadRegularFile(path.c_str(), bytes)) throw ResourceScriptError("cannot read resource script " + path);
  return bytes;
}

std::wstring Folder(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? L"" : Utf8ToWide(path.substr(0, slash));
}

}  // namespace

// A null pointer counts as an integer resource and gives number 0. "#102" gives number 102, the
// host's text form of a numeric id, and "Main" gives the name "MAIN".
ResourceId ResourceId::FromHost(LPCWSTR idOrName) {
  ResourceId id;
  if (IS_INTRESOURCE(idOrName)) {
    id.number = static_cast<int>(reinterpret_cast<ULONG_PTR>(idOrName));
  } else if (idOrName[0] == L'#') {
    id.number = static_cast<int>(std::wcstol(idOrName + 1, nullptr, 10));
  } else {
    id.name = idOrName;
    MakeUpper(id.name);
  }
  return id;
}

std::wstring ResourceId::ToString() const { return name.empty() ? std::to_wstring(number) : name; }

const DialogItemTemplate* DialogTemplate::Item(int itemId) const {
  for (const DialogItemTemplate& i : items)
    if (i.id == itemId) return &i;
  return nullptr;
}

const DialogTemplate* ResourceSet::Dialog(const ResourceId& id) const {
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

const std::wstring* ResourceSet::String(UINT id) const {
  auto it = strings.find(id);
  return it == strings.end() ? nullptr : &it->second;
}

void ResourceSet::Merge(ResourceSet&& other) {
  for (auto& [k, v] : other.dialogs) dialogs[k] = std::move(v);
  for (auto& [k, v] : other.strings) strings[k] = std::move(v);
  for (auto& [k, v] : other.menus) menus[k] = std::move(v);
  for (auto& [k, v] : other.bitmaps) bitmaps[k] = std::move(v);
  for (auto& [k, v] : other.icons) icons[k] = std::move(v);
}

HINSTANCE RegisterResourceModule(const std::wstring& moduleName, std::string_view rcText,
                                 const std::wstring& baseDir) {
  // Parsing comes before the registry is touched, so a script error that throws leaves the modules
  // as they were.
  ResourceSet parsed = ParseResourceScript(rcText, baseDir);
  std::wstring key = ModuleKey(moduleName);
  for (auto& m : Reg().modules)
    if (m->name == key) {
      m->set.Merge(std::move(parsed));
      // Blocks packed before the merge may lack new strings or hold replaced ones; the next lookup
      // packs them again.
      m->stringBlocks.clear();
      return m->handle;
    }
  Module& m = AddModule(nullptr, key);
  m.set.Merge(std::move(parsed));
  return m.handle;
}

HINSTANCE RegisterResourceModuleFile(const std::wstring& moduleName, const std::string& path) {
  return RegisterResourceModule(moduleName, ReadFile(path), Folder(path));
}

void AddResources(HINSTANCE module, std::string_view rcText, const std::wstring& baseDir) {
  ResourceSet parsed = ParseResourceScript(rcText, baseDir);
  Module* m = FindModule(module);
  // An unknown non-null handle is registered under the caller's value with an empty name, so
  // FindModule finds it but FindResourceModule does not.
  if (!m) m = &AddModule(module, L"");
  m->set.Merge(std::move(parsed));
  m->stringBlocks.clear();
}

void AddResourcesFile(HINSTANCE module, const std::string& path) {
  AddResources(module, ReadFile(path), Folder(path));
}

HINSTANCE FindResourceModule(LPCWSTR fileName) {
  if (!fileName) return nullptr;
  std::wstring key = ModuleKey(fileName);
  for (auto& m : Reg().modules)
    if (!m->name.empty() && m->name == key) return m->handle;
  return nullptr;
}

const ResourceSet* GetResourceSet(HINSTANCE module) {
  Module* m = FindModule(module);
  return m ? &m->set : nullptr;
}

void ResetResources() {
  Reg().modules.clear();
  Reg().current = nullptr;
}

}  // namespace vantor::win::ui

using namespace vantor::win::ui;

HINSTANCE AfxGetResourceHandle() {
  Registry& r = Reg();
  // Unless a handle was set, the first registered module is the default, so registration order
  // matters. A set handle is returned without a check that it is registered.
  if (r.current) return r.current;
  return r.modules.empty() ? nullptr : r.modules.front()->handle;
}

void AfxSetResourceHandle(HINSTANCE module) { Reg().current = module; }

HINSTANCE AfxGetInstanceHandle() {
  return Reg().modules.empty() ? nullptr : Reg().modules.front()->handle;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
  const int t = TypeNumber(type);
  const ResourceId id = ResourceId::FromHost(name);
  HINSTANCE current = AfxGetResourceHandle();
  // The current module gets the first chance, so its version of a resource hides those in other
  // modules; after that the order of registration decides.
  if (Module* m = FindModule(current); m && Has(*m, t, id)) return current;
  for (auto& m : Reg().modules)
    if (Has(*m, t, id)) return m->handle;
  return current;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  Module* m = FindModule(module ? module : AfxGetResourceHandle());
  if (!m || !name || !type) return nullptr;
  const int t = TypeNumber(type);
  const ResourceId id = ResourceId::FromHost(name);
  // The switch below relies on this check: it guarantees that at() finds its key and that
  // StringBlock does not return null.
  if (!Has(*m, t, id)) return nullptr;
  for (Entry& e : m->entries)
    if (e.type == t && e.id == id) return reinterpret_cast<HRSRC>(&e);
  Entry e{t, id};
  switch (t) {
    case kDialog:
      e.data = m->set.Dialog(id);
      // This is the size of the in-memory structure the data pointer refers to, not of a packed
      // host dialog template; menus and icons are handled the same way.
      e.size = sizeof(DialogTemplate);
      break;
    case kString: {
      const std::vector<WCHAR>* block = StringBlock(*m, static_cast<UINT>(id.number));
      e.data = block->data();
      e.size = static_cast<DWORD>(block->size() * sizeof(WCHAR));
      break;
    }
    case kBitmap: {
      const BitmapTemplate& b = m->set.bitmaps.at(id);
      e.data = b.pixels.data();
      e.size = static_cast<DWORD>(b.pixels.size());
      break;
    }
    case kMenu:
      e.data = &m->set.menus.at(id);
      e.size = sizeof(MenuTemplate);
      break;
    default:
      e.data = &m->set.icons.at(id);
      e.size = sizeof(BitmapTemplate);
      break;
  }
  m->entries.push_back(e);
  return reinterpret_cast<HRSRC>(&m->entries.back());
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD) {
  return FindResourceW(module, name, type);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  return const_cast<void*>(reinterpret_cast<Entry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? reinterpret_cast<Entry*>(resource)->size : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax) {
  if (!buffer) return 0;
  std::wstring text;
  if (!vantor::win::LoadStringResource(module, id, text)) {
    if (bufferMax > 0) buffer[0] = L'\0';
    return 0;
  }
  if (bufferMax == 0) {
    // The host hands out a pointer to the resource's own text instead.
    Module* m = FindModule(module ? module : AfxFindResourceHandle(MAKEINTRESOURCE(id / 16 + 1), RT_STRING));
    // Looked up again because text is a local copy, and the pointer handed out must refer to the
    // module's own string.
    const std::wstring* s = m ? m->set.String(id) : nullptr;
    *reinterpret_cast<LPCWSTR*>(buffer) = s ? s->c_str() : L"";
    return s ? static_cast<int>(s->size()) : 0;
  }
  // One place is kept for the terminator: ten characters into a buffer of five copy four, put the
  // zero at index 4 and return 4.
  int n = std::min<int>(static_cast<int>(text.size()), bufferMax - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = L'\0';
  return n;
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  Module* m = FindModule(module ? module : AfxGetResourceHandle());
  if (!m || !name) return nullptr;
  auto it = m->set.bitmaps.find(ResourceId::FromHost(name));
  if (it == m->set.bitmaps.end()) return nullptr;
  return CreateBitmap(it->second.width, it->second.height, 1, 32, it->second.pixels.data());
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 32, 32, 0));
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT) {
  if (type == IMAGE_BITMAP) return LoadBitmapW(module, name);
  if (type != IMAGE_ICON) return nullptr;
  Module* m = FindModule(module ? module : AfxGetResourceHandle());
  if (!m || !name || !m->set.icons.count(ResourceId::FromHost(name))) return nullptr;
  BitmapTemplate picture;
  picture.width = cx > 0 ? cx : 32;
  picture.height = cy > 0 ? cy : 32;
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height * 4, 255);
  ICONINFO info{TRUE, 0, 0, CreateBitmap(picture.width, picture.height, 1, 32, nullptr),
                CreateBitmap(picture.width, picture.height, 1, 32, picture.pixels.data())};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so the originals have to be deleted here or they would
  // leak.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  return icon;
}

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
  Module* m = FindModule(module ? module : AfxFindResourceHandle(name, RT_MENU));
  if (!m || !name) return nullptr;
  auto it = m->set.menus.find(ResourceId::FromHost(name));
  if (it == m->set.menus.end()) return nullptr;
  HMENU menu = CreateMenu();
  struct Builder {
    static void Add(HMENU into, const std::vector<MenuTemplateItem>& items) {
      for (const MenuTemplateItem& item : items) {
        if (item.flags & MF_POPUP) {
          HMENU sub = CreatePopupMenu();
          // The submenu is filled by recursion before it is attached. Its handle then takes the
          // place of the command id, and destroying the parent menu destroys it too.
          Add(sub, item.children);
          AppendMenuW(into, MF_POPUP | (item.flags & ~MF_POPUP), reinterpret_cast<UINT_PTR>(sub),
                      item.text.c_str());
        } else {
          AppendMenuW(into, item.flags, item.id, item.text.c_str());
        }
      }
    }
  };
  Builder::Add(menu, it->second.items);
  return menu;
}

std::wstring AfxLoadStringText(UINT id) {
  std::wstring text;
  vantor::win::LoadStringResource(nullptr, id, text);
  return text;
}
