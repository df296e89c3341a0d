/*
 * Keeps a fixed table of texts by number, filled from the string table of a resource library or
 * from built-in defaults. LoadResourceLibrary must run before LoadMessageTable, which reads the
 * library's handle; GetMessageText then reads the table alone. As the texts are copied out, they
 * outlast FreeResourceLibrary.
 */
#include "message_table.h"

#include <cstring>

#include "win/modules.h"
#include "win/ui.h"

namespace civreb {

namespace {

constexpr WORD kUserDefaultLanguage = 0x0400;
constexpr int kStringsPerBlock = 16;
// 1024 entries at 16 to a block make 64 blocks, numbered from 1 as Windows numbers them.
constexpr int kBlockCount = kMessageCount / kStringsPerBlock;

HINSTANCE g_resourceLibrary = nullptr;
wchar_t g_messages[kMessageCount][kMessageUnits];

// The block's 16 length-prefixed strings, or null when the library lacks it.
const WCHAR* LoadStringBlock(int block, DWORD& units)
{
    HRSRC found = FindResourceExW(g_resourceLibrary, RT_STRING, MAKEINTRESOURCE(block),
                                  kUserDefaultLanguage);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(g_resourceLibrary, found);
    const auto* data = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    units = data ? SizeofResource(g_resourceLibrary, found) / sizeof(WCHAR) : 0;
    return data;
}

// Entries hold at most 255 units: longer library texts are cut there, and a
// length running past the block ends the walk rather than the read.
void CopyBlock(int block, const WCHAR* data, DWORD units)
{
    DWORD at = 0;
    for (int j = 0; j < kStringsPerBlock && at < units; ++j) {
        const DWORD length = data[at++];
        // at never exceeds units here, so the unsigned subtraction cannot wrap.
        if (length > units - at)
            return;
        const DWORD kept = length < kMessageUnits - 1 ? length : kMessageUnits - 1;
        // Block 3, string 2 becomes entry (3 - 1) * 16 + 2 = 34.
        wchar_t* entry = g_messages[(block - 1) * kStringsPerBlock + j];
        for (DWORD k = 0; k < kept; ++k)
            entry[k] = data[at + k];
        entry[kept] = L'\0';
        // Advances by the full length, not the kept one: of a 300-unit text 255 are stored, yet
        // the next length prefix lies 300 units on.
        at += length;
    }
}

void CopyDefaults()
{
    for (int id = 0; id < kDefaultMessageCount; ++id) {
        const wchar_t* text = DefaultMessageText(id);
        std::wcsncpy(g_messages[id], text, kMessageUnits - 1);
        // wcsncpy writes no terminator when the text fills all 255 units.
        g_messages[id][kMessageUnits - 1] = L'\0';
    }
}

}  // namespace

HINSTANCE ResourceLibrary() { return g_resourceLibrary; }

void LoadResourceLibrary()
{
    const wchar_t* name = L"CIV_REBdeuRes.dll";
    g_resourceLibrary = LoadLibraryW(name);
    if (!g_resourceLibrary) {
        name = L"CIV_REBRes.dll";
        g_resourceLibrary = LoadLibraryW(name);
    }
    if (!g_resourceLibrary) {
        CString text = L"Could not load resource dll file: ";
        text += name;
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
}

void FreeResourceLibrary()
{
    if (g_resourceLibrary)
        FreeLibrary(g_resourceLibrary);
    g_resourceLibrary = nullptr;
}

void LoadMessageTable()
{
    // Entries of blocks the library lacks, and those past the defaults, stay empty instead of
    // keeping an earlier load's text.
    std::memset(g_messages, 0, sizeof g_messages);
    DWORD units = 0;
    // A null handle would make Windows search the program's own module, hence the test first.
    const WCHAR* first = g_resourceLibrary ? LoadStringBlock(1, units) : nullptr;
    if (!first) {
        CopyDefaults();
        return;
    }
    CopyBlock(1, first, units);
    for (int block = 2; block <= kBlockCount; ++block)
        if (const WCHAR* data = LoadStringBlock(block, units))
            CopyBlock(block, data, units);
}

CString GetMessageText(int n)
{
    if (n < 0 || n >= kMessageCount)
        return CString();
    return CString(g_messages[n]);
}

}  // namespace civreb
