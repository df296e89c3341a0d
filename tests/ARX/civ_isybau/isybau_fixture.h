// A drawing with the civil layer running, the pipe document as the session
// reaches it, and the current profile's catalog files set per test.
#pragma once

#include "civil_session.h"

#include "civil/aecc_interfaces.h"
#include "civil/aecc_pipes.h"
#include "civil/pipe_catalog.h"

#include "acad/acdocman.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/paths.h"
#include "win/registry.h"

#include <filesystem>
#include <string>
#include <vector>

// Gives each test a civil session whose pipe catalogs are just the files it names. The setters
// replace the registry values under the current profile's catalog key, so they have to run before
// code that reads the catalogs. The lookups go from the running application through COM to the
// pipe document, and from there to its parts lists. A lookup that fails at some step returns a
// null pointer, so callers check the result before using it.
class IsybauDrawing : public vantor::test::CivilSessionTest {
protected:
    AcDbDatabase* db() const { return acDocManager->curDocument()->database(); }

    static std::wstring fixture(const char* name)
    {
        return vantor::win::PathToWide(std::filesystem::path(VANTOR_TEST_DIR) / "Pipes Catalog" / name);
    }

    // Makes the files (fixture names) the only catalog values of the profile,
    // in this order.
    void setCatalogFiles(const std::vector<const char*>& names)
    {
        std::vector<std::wstring> paths;
        for (const char* file : names)
            paths.push_back(fixture(file));
        setCatalogPaths(paths);
    }

    // The same with whole paths.
    void setCatalogPaths(const std::vector<std::wstring>& paths)
    {
        const std::wstring key = vantor::civil::pipeCatalogRegistryKey();
        ASSERT_FALSE(key.empty());
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        // Deleting a value moves the later ones down, so index 0 is read again until the
        // enumeration fails; a rising index would skip values.
        for (;;) {
            wchar_t name[256];
            DWORD chars = 256;
            if (RegEnumValueW(handle, 0, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            RegDeleteValue(handle, name);
        }
        int n = 0;
        for (const std::wstring& data : paths) {
            // Numbering starts at 1 and follows the vector, so two paths become Catalog1 and
            // Catalog2.
            const std::wstring value = L"Catalog" + std::to_wstring(++n);
            // REG_SZ data is sized in bytes and includes the terminating null, hence the extra
            // character.
            RegSetValueEx(handle, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(handle);
    }

    CComPtr<IAeccPipeDocument> pipeDocument()
    {
        CLSID clsid;
        CComPtr<IUnknown> running;
        CComPtr<IAcadApplication> acad;
        CComPtr<IDispatch> object;
        CComPtr<IAeccDocument> doc;
        // Each call needs the result of the one before, and the short-circuit stops at the first
        // failure, so running and acad are not null when they are used.
        if (FAILED(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid)) ||
            FAILED(GetActiveObject(clsid, nullptr, &running)) || FAILED(running->QueryInterface(&acad)) ||
            FAILED(acad->GetInterfaceObject(CComBSTR(L"AeccXUiPipe.AeccPipeApplication.8.0"), &object)))
            return nullptr;
        CComQIPtr<IAeccApplication> app(object);
        if (!app || FAILED(app->get_ActiveDocument(&doc)))
            return nullptr;
        // The raw pointer is handed to the returned CComPtr, which adds its own reference before
        // the temporary releases its one.
        return CComQIPtr<IAeccPipeDocument>(doc).p;
    }

    CComPtr<IAeccPartsLists> partsLists()
    {
        CComPtr<IAeccPipeDocument> doc = pipeDocument();
        CComPtr<IAeccSettingsRoot> root;
        CComPtr<IAeccPartsLists> lists;
        if (!doc || FAILED(doc->get_Settings(&root)))
            return nullptr;
        CComQIPtr<IAeccPipeSettingsRoot> pipeSettings(root);
        if (!pipeSettings || FAILED(pipeSettings->get_PartsLists(&lists)))
            return nullptr;
        return lists;
    }
};
