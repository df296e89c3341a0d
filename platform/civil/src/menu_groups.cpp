/*
 * Keeps one process-wide list of loaded menu groups and serves it through COM objects. The
 * collection and group objects hold no list data of their own: a group object stores just a name
 * and looks it up again on each call, so loads and unloads show at once. The main menu is the
 * first entry and stays there, since Unload refuses it and a reset cuts the list back to it.
 */
#include "civil/aecc_menu_groups.h"

#include "civil/com_object.h"

#include "acad/acutads.h"
#include "win/cstring.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/stdio.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <iterator>
#include <string>

namespace vantor::civil {

namespace {

constexpr const wchar_t* kMainMenu = L"ACAD";

std::vector<LoadedMenuGroup>& groups()
{
    static std::vector<LoadedMenuGroup> list{{kMainMenu, L"acad.cuix"}};
    return list;
}

// Ignores case, so "acad" finds the main menu. The iterator is good only until the list next grows
// or shrinks.
auto findGroup(const std::wstring& name)
{
    return std::find_if(groups().begin(), groups().end(), [&](const LoadedMenuGroup& g) {
        return CString(g.name.c_str()).CompareNoCase(name.c_str()) == 0;
    });
}

// The group name a customization file declares (<MenuGroup Name="...">),
// empty when it declares none.
std::wstring declaredGroupName(const std::filesystem::path& path)
{
    std::string content;
    vantor::win::ReadRegularFile(path.c_str(), content);
    const std::size_t element = content.find("<MenuGroup");
    if (element == std::string::npos)
        return {};
    // Bounds the search to this tag, so a Name attribute of a later element is not taken. A name
    // that itself contains '>' counts as none.
    const std::size_t end = content.find('>', element);
    const std::size_t attribute = content.find("Name=\"", element);
    if (attribute == std::string::npos || attribute > end)
        return {};
    // 6 is the length of Name=" with its quote. In <MenuGroup Name="CIVIL"> the attribute is at
    // 11, so the name runs from 17 up to 22.
    const std::size_t from = attribute + 6, to = content.find('"', from);
    if (to == std::string::npos || to > end)
        return {};
    return vantor::win::AnsiToWide(content.substr(from, to - from));
}

// Hands out a fresh BSTR that the caller must free.
HRESULT text(const std::wstring& value, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocString(value.c_str());
    return S_OK;
}

// A view on a group by its name: it stays valid when the group is unloaded
// and then fails.
class MenuGroup final : public ComObject<IAcadMenuGroup> {
public:
    explicit MenuGroup(std::wstring name) : name_(std::move(name)) {}
    HRESULT get_Name(BSTR* name) override
    {
        const auto g = findGroup(name_);
        return g == groups().end() ? E_FAIL : text(g->name, name);
    }
    HRESULT get_MenuFileName(BSTR* fileName) override
    {
        const auto g = findGroup(name_);
        return g == groups().end() ? E_FAIL : text(g->file, fileName);
    }
    HRESULT Unload() override
    {
        const auto g = findGroup(name_);
        if (g == groups().end() || g == groups().begin())
            return E_FAIL;
        groups().erase(g);
        return S_OK;
    }

private:
    std::wstring name_;
};

class MenuGroups final : public ComObject<IAcadMenuGroups> {
public:
    HRESULT get_Count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(groups().size());
        return S_OK;
    }
    HRESULT Item(VARIANT index, IAcadMenuGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (index.vt == VT_BSTR) {
            const auto g = findGroup(index.bstrVal ? index.bstrVal : L"");
            // The view takes the list's spelling of the name, not the caller's.
            return g == groups().end() ? E_INVALIDARG : handOut(new MenuGroup(g->name), group);
        }
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
            return E_INVALIDARG;
        // Indexes count from zero: with two groups loaded, 0 and 1 are valid and 2 is refused.
        if (number.lVal < 0 || static_cast<std::size_t>(number.lVal) >= groups().size())
            return E_INVALIDARG;
        return handOut(new MenuGroup(groups()[number.lVal].name), group);
    }
    HRESULT Load(BSTR menuFileName, VARIANT baseMenu, IAcadMenuGroup** group) override
    {
        if (group)
            *group = nullptr;
        VARIANT base;
        VariantInit(&base);
        // An omitted optional argument arrives as VT_ERROR and counts as false, as does a value
        // that does not convert to a boolean.
        if (baseMenu.vt != VT_EMPTY && baseMenu.vt != VT_ERROR &&
            SUCCEEDED(VariantChangeType(&base, &baseMenu, 0, VT_BOOL)) && base.boolVal)
            return E_NOTIMPL;
        const std::wstring file = menuFileName ? menuFileName : L"";
        const std::filesystem::path path = vantor::win::NativePath(file);
        // Opened just to prove the file can be read; its content is read separately for the name.
        std::FILE* probe = file.empty() ? nullptr : vantor::win::OpenRegularFile(path.c_str());
        if (!probe)
            return E_FAIL;
        std::fclose(probe);
        std::wstring name = declaredGroupName(path);
        // Without a declared name the file's stem in capitals serves: tools.cuix becomes TOOLS.
        if (name.empty()) {
            CString upper(vantor::win::PathToWide(path.stem()).c_str());
            upper.MakeUpper();
            name = static_cast<const wchar_t*>(upper);
        }
        // Keeps names unique regardless of case, which lookup by name relies on.
        if (findGroup(name) != groups().end())
            return E_FAIL;
        groups().push_back({name, file});
        acutPrintf(L"\nCustomization file loaded successfully. Customization Group: %s", name.c_str());
        // A caller may pass no group pointer; the group is loaded all the same.
        return group ? handOut(new MenuGroup(name), group) : S_OK;
    }
};

} // namespace

// A live reference, not a snapshot: later loads and unloads change what it shows and invalidate
// iterators into it.
const std::vector<LoadedMenuGroup>& loadedMenuGroups()
{
    return groups();
}

void resetMenuGroups()
{
    groups().resize(1);
}

IAcadMenuGroups* detail::newMenuGroups()
{
    return new MenuGroups();
}

} // namespace vantor::civil
