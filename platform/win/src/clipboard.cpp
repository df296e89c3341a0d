/*
 * Keeps a clipboard inside the process, together with the global memory blocks it holds. A handle
 * is the address of its block, and a separate table records size and lock count. Writers open the
 * board, empty it, hand over blocks and close it; readers get the stored handle, or text converted
 * from the other text format on demand. Clipboard functions hold the board's mutex while calling
 * the memory functions, which take memoryMutex, so code holding memoryMutex must never take the
 * board's mutex.
 */
#include "win/clipboard.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "win/codepage.h"
#include "win/error.h"
#include "win/text.h"

namespace {

struct Block {
  SIZE_T size;
  int locks;
};

std::mutex memoryMutex;
// A function-local static is built on first use, so allocations made during another file's static
// initialisation still find a valid table.
std::map<void*, Block>& Blocks() {
  static std::map<void*, Block> blocks;
  return blocks;
}

struct Clipboard {
  // Not recursive: Synthesize and FreeAll run with it already held and must not call the public
  // clipboard functions.
  std::mutex mutex;
  bool open = false;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> data;
  // The position of a name determines its format id, so entries must not be removed or reordered.
  std::vector<std::wstring> formatNames;
};

Clipboard& Board() {
  static Clipboard c;
  return c;
}

HGLOBAL CopyToGlobal(const void* bytes, SIZE_T size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (h) std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

std::string BlockBytes(HGLOBAL h) {
  const SIZE_T n = GlobalSize(h);
  // The size is the one requested at allocation, so a text block includes its terminator and any
  // bytes after it.
  return std::string(static_cast<const char*>(h), n);
}

// Converts between the two text formats when only the other one is there.
HGLOBAL Synthesize(Clipboard& c, UINT format) {
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    const auto it = c.data.find(CF_UNICODETEXT);
    if (it == c.data.end() || !it->second) return nullptr;
    const auto* w = static_cast<const wchar_t*>(it->second);
    // The search for the terminator is bounded by the block size, since a caller may have stored
    // text without one.
    const std::wstring text(w, wcsnlen(w, GlobalSize(it->second) / sizeof(wchar_t)));
    const std::string ansi = vantor::win::WideToAnsi(text);
    // The result is stored on the board, which then owns it, and later reads return the same
    // handle. The extra byte is the terminator: "Hi" takes 3 bytes.
    return c.data[format] = CopyToGlobal(ansi.c_str(), ansi.size() + 1);
  }
  if (format == CF_UNICODETEXT) {
    auto it = c.data.find(CF_TEXT);
    if (it == c.data.end()) it = c.data.find(CF_OEMTEXT);
    if (it == c.data.end() || !it->second) return nullptr;
    const auto* a = static_cast<const char*>(it->second);
    const std::wstring text = vantor::win::AnsiToWide(std::string(a, strnlen(a, GlobalSize(it->second))));
    return c.data[format] = CopyToGlobal(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  return nullptr;
}

void FreeAll(Clipboard& c) {
  for (auto& [format, h] : c.data)
    if (h) GlobalFree(h);
  c.data.clear();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // A request for 0 bytes still allocates one, so success gives a distinct non-null handle, while
  // the recorded size stays 0.
  void* p = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(memoryMutex);
  Blocks()[p] = {bytes, 0};
  return p;
}

LPVOID GlobalLock(HGLOBAL memory) {
  std::lock_guard lock(memoryMutex);
  const auto it = Blocks().find(memory);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return memory;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard lock(memoryMutex);
  const auto it = Blocks().find(memory);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  SetLastError(ERROR_SUCCESS);
  // FALSE has two meanings, told apart by the last error. After two locks, the first unlock
  // returns TRUE with one lock left; the second returns FALSE with ERROR_SUCCESS. An unknown
  // handle returns FALSE with ERROR_INVALID_HANDLE.
  return it->second.locks > 0;
}

// Returns null on success and the handle itself on failure. The lock count is not consulted, so
// pointers from GlobalLock become invalid even if still locked.
HGLOBAL GlobalFree(HGLOBAL memory) {
  std::lock_guard lock(memoryMutex);
  const auto it = Blocks().find(memory);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  Blocks().erase(it);
  std::free(memory);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard lock(memoryMutex);
  const auto it = Blocks().find(memory);
  return it == Blocks().end() ? 0 : it->second.size;
}

BOOL OpenClipboard(HWND owner) {
  std::lock_guard lock(Board().mutex);
  // There is no nesting: a second open fails until the board is closed, even for the same owner.
  if (Board().open) return FALSE;
  Board().open = true;
  Board().owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard lock(Board().mutex);
  if (!Board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  Board().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  std::lock_guard lock(Board().mutex);
  if (!Board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  FreeAll(Board());
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  std::lock_guard lock(Board().mutex);
  if (!Board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto& slot = Board().data[format];
  // The board owns the block from here on, and the caller must not free it. Storing the same
  // handle again must not release it, hence the comparison.
  if (slot && slot != memory) GlobalFree(slot);
  slot = memory;
  // A text format replaces the other one that was derived from older text.
  const UINT other = format == CF_TEXT ? CF_UNICODETEXT : format == CF_UNICODETEXT ? CF_TEXT : 0;
  if (other) {
    const auto it = Board().data.find(other);
    // One handle may be stored under both text formats; freeing it here would destroy the block
    // just set.
    if (it != Board().data.end() && it->second != memory) {
      if (it->second) GlobalFree(it->second);
      Board().data.erase(it);
    }
  }
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  std::lock_guard lock(Board().mutex);
  if (!Board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const auto it = Board().data.find(format);
  if (it != Board().data.end()) return it->second;
  return Synthesize(Board(), format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard lock(Board().mutex);
  const auto& d = Board().data;
  // Answers from the formats present, without converting anything.
  if (d.count(format)) return TRUE;
  if (format == CF_TEXT || format == CF_OEMTEXT) return d.count(CF_UNICODETEXT) > 0;
  if (format == CF_UNICODETEXT) return d.count(CF_TEXT) > 0 || d.count(CF_OEMTEXT) > 0;
  return FALSE;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(Board().mutex);
  auto& names = Board().formatNames;
  // Names match regardless of case and share one id. Ids count up from 0xC000 by position, so the
  // third distinct name gets 0xC002.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (vantor::win::CompareNoCase(names[i], name) == 0) return static_cast<UINT>(0xC000 + i);
  names.push_back(name);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

int CountClipboardFormats() {
  std::lock_guard lock(Board().mutex);
  return static_cast<int>(Board().data.size());
}

namespace vantor::win {

// Works whether or not the board is open, and returns an empty string when there is no text in any
// format.
std::wstring ClipboardText() {
  std::lock_guard lock(Board().mutex);
  HGLOBAL h = nullptr;
  if (const auto it = Board().data.find(CF_UNICODETEXT); it != Board().data.end()) h = it->second;
  if (!h) h = Synthesize(Board(), CF_UNICODETEXT);
  if (!h) return {};
  const auto* w = static_cast<const wchar_t*>(h);
  return std::wstring(w, wcsnlen(w, GlobalSize(h) / sizeof(wchar_t)));
}

std::string ClipboardBytes(UINT format) {
  std::lock_guard lock(Board().mutex);
  const auto it = Board().data.find(format);
  return it == Board().data.end() || !it->second ? std::string() : BlockBytes(it->second);
}

// Closes the board and frees its blocks without needing it to be open. Registered format names
// stay, so ids already handed out remain valid.
void ResetClipboard() {
  std::lock_guard lock(Board().mutex);
  FreeAll(Board());
  Board().open = false;
  Board().owner = nullptr;
}

}  // namespace vantor::win
