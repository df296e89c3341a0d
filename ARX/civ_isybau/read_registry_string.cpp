/*
 * Reads one REG_SZ value in two queries, first for type and byte count, then for the data, and
 * closes the key on each path once it is open.
 */
#include "read_registry_string.h"

#include <vector>

int ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, CString& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return 0;
    }
    if (type == REG_SZ) {
        std::vector<BYTE> data(bytes + sizeof(wchar_t));
        if (RegQueryValueEx(key, valueName, nullptr, &type, data.data(), &bytes) == ERROR_SUCCESS) {
            // Stored text need not end with a zero: it ends where the data does.
            const wchar_t* chars = reinterpret_cast<const wchar_t*>(data.data());
            // The second query has set bytes to the size really read. An odd count is rounded
            // down, so 7 bytes give at most 3 characters.
            size_t length = 0;
            while (length < bytes / sizeof(wchar_t) && chars[length] != 0)
                ++length;
            text = CString(chars, static_cast<int>(length));
        }
    }
    RegCloseKey(key);
    return 1;
}
