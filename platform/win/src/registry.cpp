/*
 * Keeps a registry in memory as a tree of keys with values, served through the Win32 Reg functions
 * and filled from registry text. A call locks the one shared mutex, resolves its HKEY to a Key,
 * walks the backslash path from there, and copies results out under the size rules of DeliverData
 * and DeliverName. The helpers take no lock themselves and rely on the caller holding it. Handles
 * own a share of their key, so a key outlives its removal from the tree while a handle to it is
 * open. Nothing here writes the tree back to a file.
 */
#include "win/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "win/codepage.h"
#include "win/error.h"
#include "win/stdio.h"
#include "win/text.h"

using vantor::win::CompareNoCase;

namespace {

struct Value {
  // The empty name is the key's default value: a null valueName and the "@" of registry text both
  // end up there.
  std::wstring name;
  DWORD type;
  std::vector<BYTE> data;
};

// Subkeys are shared so that the tree and open handles can hold the same key. Neither a key nor a
// value knows its parent, which is why RegDeleteKeyW has to find the parent by path.
struct Key {
  std::wstring name;
  std::vector<std::shared_ptr<Key>> subkeys;  // sorted by name, ignoring case
  std::vector<Value> values;                  // in order of creation

  std::shared_ptr<Key> Child(std::wstring_view n) const {
    for (const auto& k : subkeys)
      if (CompareNoCase(k->name, n) == 0) return k;
    return nullptr;
  }
  // Does not look for an existing child of that name; Walk calls Child first, which is what keeps
  // names unique when case is ignored.
  std::shared_ptr<Key> AddChild(std::wstring_view n) {
    auto k = std::make_shared<Key>();
    k->name = n;
    // Inserting before the first greater name keeps the list sorted: "Beta" goes between "alpha"
    // and "Gamma". RegEnumKeyExW indexes straight into this order.
    const auto at = std::find_if(subkeys.begin(), subkeys.end(),
                                 [&](const auto& s) { return CompareNoCase(s->name, n) > 0; });
    subkeys.insert(at, k);
    return k;
  }
  // The pointer leads into the values vector, so adding or erasing a value may leave it dangling.
  // Use it at once, under the lock.
  Value* Find(std::wstring_view n) {
    for (auto& v : values)
      if (CompareNoCase(v.name, n) == 0) return &v;
    return nullptr;
  }
};

// One is allocated for each opened handle, and its address is the HKEY the caller gets. Two opens
// of the same key give two handles that share one Key.
struct OpenKey {
  std::shared_ptr<Key> key;
};

struct Registry {
  std::mutex mutex;
  std::map<ULONG_PTR, std::shared_ptr<Key>> roots;
  // The handles given out and not yet closed. Membership here decides whether an HKEY may be
  // dereferenced at all.
  std::set<OpenKey*> open;

  Registry() { Reset(); }
  // Puts four fresh empty roots in place. Open handles are not closed: they keep their old keys,
  // which are no longer reachable from the new roots.
  void Reset() {
    roots.clear();
    for (ULONG_PTR r = 0x80000000; r <= 0x80000003; ++r) roots[r] = std::make_shared<Key>();
  }
  // Returns null for an unknown handle. The predefined roots are matched by number first, since
  // they are not pointers to an OpenKey.
  std::shared_ptr<Key> Resolve(HKEY h) {
    const auto raw = reinterpret_cast<ULONG_PTR>(h);
    if (const auto it = roots.find(raw); it != roots.end()) return it->second;
    auto* o = reinterpret_cast<OpenKey*>(h);
    // The set is searched by address before the pointer is followed, so a closed or made-up
    // handle, or null, is rejected without reading its memory.
    return open.count(o) ? o->key : nullptr;
  }
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter: "\A\\B\"
// gives "A" and "B".
std::vector<std::wstring> SplitPath(std::wstring_view path) {
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (wchar_t c : path) {
    if (c == L'\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// An empty path returns the starting key itself. Without create a missing part ends the walk with
// null and the tree unchanged; with create every missing part on the way is added.
std::shared_ptr<Key> Walk(std::shared_ptr<Key> from, std::wstring_view path, bool create,
                          bool* created = nullptr) {
  for (const auto& part : SplitPath(path)) {
    auto next = from->Child(part);
    if (!next) {
      if (!create) return nullptr;
      next = from->AddChild(part);
      // A new key has no children, so once one part is created all later ones are too. The flag
      // therefore also tells whether the last key is new.
      if (created) *created = true;
    }
    from = next;
  }
  return from;
}

// The OpenKey belongs to the open set until RegCloseKey erases and deletes it. The caller must
// hold the registry mutex.
HKEY NewHandle(std::shared_ptr<Key> key) {
  auto* o = new OpenKey{std::move(key)};
  Reg().open.insert(o);
  return reinterpret_cast<HKEY>(o);
}

// String data includes its terminating zero, as the extra character shows: "ab" takes 3 *
// sizeof(wchar_t) bytes.
std::vector<BYTE> TextBytes(const std::wstring& text) {
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// Copies data with the host's size rules; *dataBytes gets the size needed.
LONG DeliverData(const std::vector<BYTE>& bytes, LPBYTE data, LPDWORD dataBytes) {
  // Without a size pointer there is no telling how much fits, so a buffer alone is an error. With
  // both null the call just confirms that the value exists.
  if (!dataBytes) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const DWORD size = static_cast<DWORD>(bytes.size());
  // Nothing is copied in part. With 4 bytes offered for 12, the caller gets ERROR_MORE_DATA and
  // 12, and can retry with a larger buffer.
  if (data && *dataBytes < size) {
    *dataBytes = size;
    return ERROR_MORE_DATA;
  }
  if (data && size) std::memcpy(data, bytes.data(), size);
  *dataBytes = size;
  return ERROR_SUCCESS;
}

// Unlike DeliverData, it leaves *nameChars unchanged when the buffer is too small.
LONG DeliverName(const std::wstring& n, LPWSTR name, LPDWORD nameChars) {
  if (!name || !nameChars) return ERROR_INVALID_PARAMETER;
  // The count passed in must leave room for the zero, the count passed back leaves it out: "Run"
  // needs at least 4 and returns 3.
  if (*nameChars <= n.size()) return ERROR_MORE_DATA;
  std::wmemcpy(name, n.c_str(), n.size() + 1);
  *nameChars = static_cast<DWORD>(n.size());
  return ERROR_SUCCESS;
}

// ---- registry text ----

std::wstring Trim(std::wstring s) {
  // The carriage return is in the set because getline splits at the line feed only, which leaves
  // one at the end of each CR LF line.
  const auto b = s.find_first_not_of(L" \t\r");
  if (b == std::wstring::npos) return L"";
  const auto e = s.find_last_not_of(L" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads a quoted string starting at s[pos] == '"'; pos ends after the quote.
bool ReadQuoted(const std::wstring& s, std::size_t& pos, std::wstring& out) {
  if (pos >= s.size() || s[pos] != L'"') return false;
  out.clear();
  for (++pos; pos < s.size(); ++pos) {
    if (s[pos] == L'\\' && pos + 1 < s.size()) {
      out += s[++pos];
    } else if (s[pos] == L'"') {
      ++pos;
      return true;
    } else {
      out += s[pos];
    }
  }
  // The closing quote is missing; out may already hold part of the text.
  return false;
}

bool ParseHex(const std::wstring& digits, unsigned long long max, unsigned long long& out) {
  // Sixteen hex digits fill 64 bits exactly, so the limit keeps the sum below from overflowing.
  // "1F" gives 1 * 16 + 15 = 31.
  if (digits.empty() || digits.size() > 16) return false;
  out = 0;
  for (wchar_t c : digits) {
    int v = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
            : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
    if (v < 0) return false;
    out = out * 16 + static_cast<unsigned>(v);
  }
  return out <= max;
}

std::shared_ptr<Key> RootByName(std::wstring_view n) {
  static const std::pair<const wchar_t*, ULONG_PTR> names[] = {
      {L"HKEY_CLASSES_ROOT", 0x80000000}, {L"HKCR", 0x80000000}, {L"HKEY_CURRENT_USER", 0x80000001},
      {L"HKCU", 0x80000001},              {L"HKEY_LOCAL_MACHINE", 0x80000002},
      {L"HKLM", 0x80000002},              {L"HKEY_USERS", 0x80000003}, {L"HKU", 0x80000003}};
  // Each id in the table is a root that Reset creates, so the subscript finds an entry and never
  // adds an empty one.
  for (const auto& [name, id] : names)
    if (CompareNoCase(name, n) == 0) return Reg().roots[id];
  return nullptr;
}

// An existing value keeps its place and the spelling of its name; just type and data change. A new
// one goes to the end, so earlier enumeration indexes stay valid.
void SetValue(Key& key, const std::wstring& name, DWORD type, std::vector<BYTE> data) {
  if (Value* v = key.Find(name)) {
    v->type = type;
    v->data = std::move(data);
  } else {
    key.values.push_back({name, type, std::move(data)});
  }
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(Reg().mutex);
  auto from = Reg().Resolve(key);
  if (!from) return ERROR_INVALID_HANDLE;
  auto found = Walk(from, subKey ? subKey : L"", false);
  if (!found) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(found);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, PHKEY result,
                     LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(Reg().mutex);
  auto from = Reg().Resolve(key);
  if (!from) return ERROR_INVALID_HANDLE;
  bool created = false;
  auto k = Walk(from, subKey ? subKey : L"", true, &created);
  *result = NewHandle(k);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard lock(Reg().mutex);
  const auto raw = reinterpret_cast<ULONG_PTR>(key);
  // Predefined roots are not allocated, so closing one succeeds and changes nothing.
  if (Reg().roots.count(raw)) return ERROR_SUCCESS;
  auto* o = reinterpret_cast<OpenKey*>(key);
  // Erasing before the delete makes a second close of the same handle fail with
  // ERROR_INVALID_HANDLE instead of freeing it twice.
  if (!Reg().open.erase(o)) return ERROR_INVALID_HANDLE;
  delete o;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataBytes) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  const Value* v = k->Find(valueName ? valueName : L"");
  if (!v) return ERROR_FILE_NOT_FOUND;
  // Set before the data is delivered, so the caller learns the type even when the buffer is too
  // small.
  if (type) *type = v->type;
  return DeliverData(v->data, data, dataBytes);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataBytes) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!data && dataBytes) return ERROR_INVALID_PARAMETER;
  // The bytes are stored as given, with no terminator added to strings. Null data with a count of
  // zero stores an empty value.
  std::vector<BYTE> bytes(data, data + dataBytes);
  SetValue(*k, valueName ? valueName : L"", type, std::move(bytes));
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  const std::wstring n = valueName ? valueName : L"";
  const auto it = std::find_if(k->values.begin(), k->values.end(),
                               [&](const Value& v) { return CompareNoCase(v.name, n) == 0; });
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  k->values.erase(it);
  return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  std::lock_guard lock(Reg().mutex);
  auto from = Reg().Resolve(key);
  if (!from) return ERROR_INVALID_HANDLE;
  auto parts = SplitPath(subKey ? subKey : L"");
  // An empty path would name the handle's own key, whose parent is not known here.
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  const std::wstring last = parts.back();
  parts.pop_back();
  std::wstring parentPath;
  // For "A\B\C" this gives "A\B\", and Walk ignores the last backslash. For a single part it stays
  // empty, so the parent is the handle's own key.
  for (const auto& p : parts) parentPath += p + L"\\";
  auto parent = Walk(from, parentPath, false);
  auto victim = parent ? parent->Child(last) : nullptr;
  if (!victim) return ERROR_FILE_NOT_FOUND;
  if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;  // the host deletes leaves only
  // Found by pointer, not by name. Later siblings move down one index, which matters to a caller
  // that deletes while enumerating.
  parent->subkeys.erase(std::find(parent->subkeys.begin(), parent->subkeys.end(), victim));
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR keyClass,
                   LPDWORD classChars, FILETIME* lastWrite) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  // Keys carry no class, so an empty one is reported, and the zero is written only if the caller's
  // buffer has room for it.
  if (keyClass && classChars && *classChars) keyClass[0] = L'\0';
  if (classChars) *classChars = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return DeliverName(k->subkeys[index]->name, name, nameChars);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataBytes) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  // The name goes first: if it does not fit, type and data are left untouched. If only the data
  // does not fit, name and type have already been delivered.
  const LONG r = DeliverName(v.name, name, nameChars);
  if (r != ERROR_SUCCESS) return r;
  if (type) *type = v.type;
  return DeliverData(v.data, data, dataBytes);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classChars, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyChars, LPDWORD maxClassChars, LPDWORD values,
                      LPDWORD maxValueNameChars, LPDWORD maxValueBytes, LPDWORD securityBytes,
                      FILETIME* lastWrite) {
  std::lock_guard lock(Reg().mutex);
  auto k = Reg().Resolve(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (keyClass && classChars && *classChars) keyClass[0] = L'\0';
  if (classChars) *classChars = 0;
  // The longest names are counted in characters without the terminating zero, so a buffer for
  // RegEnumKeyExW or RegEnumValueW needs one more. Data is counted in bytes. An empty key reports
  // zeros.
  DWORD maxKey = 0, maxName = 0, maxData = 0;
  for (const auto& s : k->subkeys) maxKey = std::max(maxKey, static_cast<DWORD>(s->name.size()));
  for (const auto& v : k->values) {
    maxName = std::max(maxName, static_cast<DWORD>(v.name.size()));
    maxData = std::max(maxData, static_cast<DWORD>(v.data.size()));
  }
  if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
  if (maxSubKeyChars) *maxSubKeyChars = maxKey;
  if (maxClassChars) *maxClassChars = 0;
  if (values) *values = static_cast<DWORD>(k->values.size());
  if (maxValueNameChars) *maxValueNameChars = maxName;
  if (maxValueBytes) *maxValueBytes = maxData;
  if (securityBytes) *securityBytes = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

namespace vantor::win {

// Stops at the first bad line, with its number counted from 1 in *error. What earlier lines added
// stays in the tree. The mutex is held throughout, so other callers never see a half-loaded text.
bool LoadRegistryText(std::string_view text, std::string* error) {
  std::lock_guard lock(Reg().mutex);
  std::shared_ptr<Key> current;
  std::wistringstream lines(AnsiToWide(text));
  std::wstring line;
  int lineNo = 0;
  auto fail = [&](const char* what) {
    if (error) *error = "registry line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    line = Trim(line);
    if (line.empty() || line[0] == L';' || line[0] == L'#' || line.rfind(L"REGEDIT", 0) == 0 ||
        line.rfind(L"Windows Registry Editor", 0) == 0)
      continue;
    if (line[0] == L'[') {
      // A lone "[" fails here too, so the line has at least two characters when the brackets are
      // cut off.
      if (line.back() != L']') return fail("section without ']'");
      const std::wstring path = line.substr(1, line.size() - 2);
      const std::size_t slash = path.find(L'\\');
      // For "[HKCU\Software\X]" the root is "HKCU" and the rest "Software\X". Without a backslash
      // the whole text is the root's name and the root itself becomes current.
      auto root = RootByName(path.substr(0, slash));
      if (!root) return fail("unknown root key");
      current = Walk(root, slash == std::wstring::npos ? L"" : path.substr(slash + 1), true);
      continue;
    }
    if (!current) return fail("value outside a key");
    std::wstring name;
    std::size_t pos = 0;
    if (line[0] == L'@') {
      pos = 1;
    } else if (!ReadQuoted(line, pos, name)) {
      return fail("bad value name");
    }
    while (pos < line.size() && (line[pos] == L' ' || line[pos] == L'\t')) ++pos;
    if (pos >= line.size() || line[pos] != L'=') return fail("'=' expected");
    const std::wstring rest = Trim(line.substr(pos + 1));
    unsigned long long number = 0;
    if (!rest.empty() && rest[0] == L'"') {
      std::wstring value;
      std::size_t p = 0;
      // Anything left behind the closing quote makes the line invalid.
      if (!ReadQuoted(rest, p, value) || p != rest.size()) return fail("bad string value");
      SetValue(*current, name, REG_SZ, TextBytes(value));
    } else if (rest.rfind(L"dword:", 0) == 0) {
      // The digit limit alone would let larger numbers through: "100000000" has nine digits and is
      // refused for exceeding 0xFFFFFFFF.
      if (!ParseHex(rest.substr(6), 0xFFFFFFFFull, number)) return fail("bad dword");
      const DWORD d = static_cast<DWORD>(number);
      SetValue(*current, name, REG_DWORD,
               std::vector<BYTE>(reinterpret_cast<const BYTE*>(&d), reinterpret_cast<const BYTE*>(&d) + 4));
    } else if (rest.rfind(L"qword:", 0) == 0) {
      if (!ParseHex(rest.substr(6), ~0ull, number)) return fail("bad qword");
      SetValue(*current, name, REG_QWORD,
               std::vector<BYTE>(reinterpret_cast<const BYTE*>(&number),
                                 reinterpret_cast<const BYTE*>(&number) + 8));
    } else {
      return fail("unsupported value type");
    }
  }
  return true;
}

bool LoadRegistryFile(const std::string& nativePath, std::string* error) {
  std::string bytes;
  if (!vantor::win::ReadRegularFile(nativePath.c_str(), bytes)) {
    if (error) *error = "cannot read " + nativePath;
    return false;
  }
  // The mutex is not recursive and LoadRegistryText locks it, so it must not be held here.
  return LoadRegistryText(bytes, error);
}

void ResetRegistry() {
  std::lock_guard lock(Reg().mutex);
  Reg().Reset();
}

}  // namespace vantor::win
