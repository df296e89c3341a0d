/*
 * Reads values from registry keys opened with read access. The data of a value is fetched in two
 * calls: the first asks only for the size, the second fills a buffer of that size. Both readers
 * turn the bytes into text through TextOfData, and only for REG_SZ data.
 */
#include "registry_values.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kMaxValueNameChars = 16383;

// Stored text need not end with a zero: the text ends where the data does.
CString TextOfData(const BYTE* data, DWORD bytes)
{
    // An odd last byte is dropped: 7 bytes give 3 characters.
    const size_t chars = bytes / sizeof(wchar_t);
    std::vector<wchar_t> text(chars);
    std::memcpy(text.data(), data, chars * sizeof(wchar_t));
    size_t length = 0;
    while (length < chars && text[length] != 0)
        ++length;
    return CString(text.data(), static_cast<int>(length));
}

}  // namespace

int EnumRegistryValues(HKEY root, const wchar_t* subKey, CStringArray& names, CStringArray& data)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    std::vector<wchar_t> name(kMaxValueNameChars + 1);
    int count = 0;
    for (DWORD index = 0;; ++index) {
        DWORD nameChars = kMaxValueNameChars;
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegEnumValue(key, index, name.data(), &nameChars, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            break;
        // Counted before the data is read, so a value of another type, or one whose second read
        // fails, still counts; the result can be larger than the number of entries appended.
        ++count;
        std::vector<BYTE> value(bytes);
        // The first call left the length of the name here, without its closing zero; the capacity
        // must be set again or the second call would find the buffer too small for the same name.
        nameChars = kMaxValueNameChars;
        if (RegEnumValue(key, index, name.data(), &nameChars, nullptr, &type, value.data(), &bytes) != ERROR_SUCCESS)
            continue;
        if (type != REG_SZ)
            continue;
        names.Add(CString(name.data(), static_cast<int>(nameChars)));
        data.Add(TextOfData(value.data(), bytes));
    }
    RegCloseKey(key);
    return count;
}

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
    std::vector<BYTE> data(bytes);
    // The second read may return less than the first announced; only that counts.
    DWORD read = bytes;
    if (RegQueryValueEx(key, valueName, nullptr, &type, data.data(), &read) == ERROR_SUCCESS && type == REG_SZ)
        text = TextOfData(data.data(), read < bytes ? read : bytes);
    RegCloseKey(key);
    return 1;
}
