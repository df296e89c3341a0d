/*
 * Reads pipe and structure catalogs from XML and keeps track in the registry of where such files
 * are. readPipeCatalog converts the bytes to UTF-8 and lets CatalogReader check the header and
 * gather the part families; a file that breaks a rule raises CatalogFileError with its path, and
 * no partial result is returned. The registry functions work under the current user's current
 * profile, so registerOwnPipeCatalog makes sure a profile is named before it looks for or writes
 * catalog paths.
 */
#include "civil/pipe_catalog.h"

#include "acad/dbdatabase.h"
#include "win/codepage.h"
#include "win/error.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "win/registry.h"

#include "xml/xml_reading.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cerrno>
#include <sstream>

namespace vantor::civil {

const PartDataField* PartSize::field(const std::wstring& context) const
{
    for (const PartDataField& f : fields)
        if (f.context == context)
            return &f;
    return nullptr;
}

namespace {

std::size_t lineOf(const std::string& text, std::ptrdiff_t offset)
{
    std::size_t line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

// Serves for one run, which moves the families out. The text is kept as a member because fail
// counts lines in it to place an error.
class CatalogReader {
public:
    CatalogReader(const std::filesystem::path& path, std::string text) : path_(path), text_(std::move(text)) {}

    std::vector<PartFamily> run()
    {
        const vantor::xml::ReadResult parsed =
            vantor::xml::readDocument(doc_, text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (parsed.error == vantor::xml::ReadError::Syntax)
            fail(parsed.offset, "not well-formed XML: " + parsed.description);
        if (!parsed)
            fail(parsed.offset, parsed.description);
        const pugi::xml_node root = doc_.document_element();
        if (std::strcmp(root.name(), "pXML") != 0)
            fail(root, "the root element is not \"pXML\"");
        const pugi::xml_node units = root.child("DefaultLinearUnits");
        // When the element is missing there is no node to take a position from, so the error
        // points at the root instead.
        if (text(units) != "mm")
            fail(units ? units : root, "the linear units are not \"mm\"");
        pugi::xml_node step = root;
        // Each name is looked up inside the element found before it, so the error names the first
        // missing level and points at its parent.
        for (const char* name : {"Extrinsics", "Extrinsic", "AeccCIRules", "DomainHierarchy", "Domain", "DomainEnum"}) {
            const pugi::xml_node next = step.child(name);
            if (!next)
                fail(step, std::string("no \"") + name + "\" element");
            step = next;
        }
        // The domain must be known before collect runs, since part copies it into each family.
        const std::string domain(text(step));
        if (domain == "Pipe_Domain")
            domain_ = PartDomain::Pipe;
        else if (domain == "Structure_Domain")
            domain_ = PartDomain::Structure;
        else
            fail(step, "unknown domain \"" + domain + "\"");
        collect(root);
        return std::move(families_);
    }

private:
    [[noreturn]] void fail(std::ptrdiff_t offset, const std::string& reason) const
    {
        throw CatalogFileError(path_.string() + ":" + std::to_string(lineOf(text_, offset)) + ": " + reason);
    }
    [[noreturn]] void fail(pugi::xml_node node, const std::string& reason) const { fail(node.offset_debug(), reason); }

    static std::wstring wide(const std::string& utf8) { return vantor::win::Utf8ToWide(utf8); }
    // An element's text as the XML gives it (CDATA and references included).
    static std::string text(pugi::xml_node node)
    {
        std::string joined;
        return std::string(vantor::xml::elementText(node, joined));
    }

    // The whole text has to be a number: "12.5" passes, while "12.5 mm" stops at the space and
    // fails, as does an empty text. from_chars ignores the locale, so the decimal sign is always a
    // point. It also accepts "inf" and "nan", which isfinite turns away.
    double number(pugi::xml_node node, const char* text) const
    {
        double value = 0.0;
        const char* end = text + std::strlen(text);
        const auto [ptr, ec] = std::from_chars(text, end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value))
            fail(node, std::string("\"") + text + "\" is not a number");
        return value;
    }

    // Chapters may be nested to any depth and are flattened into one list in document order. Parts
    // without an id and other elements are skipped without an error.
    void collect(pugi::xml_node node)
    {
        for (pugi::xml_node child : node.children()) {
            if (std::strcmp(child.name(), "Chapter") == 0)
                collect(child);
            else if (std::strcmp(child.name(), "Part") == 0 && child.attribute("id"))
                part(child);
        }
    }

    void part(pugi::xml_node node)
    {
        PartFamily family;
        family.id = wide(node.attribute("id").value());
        family.description = wide(text(node.child("Desc")));
        family.domain = domain_;
        family.material = wide(text(node.child("Material")));
        if (const pugi::xml_node shape = node.child("Shape"))
            family.shape = static_cast<long>(number(shape, text(shape).c_str()));
        // Compares with the families of all chapters read so far, so an id must be unique in the
        // whole file.
        for (const PartFamily& other : families_)
            if (other.id == family.id)
                fail(node, "part \"" + std::string(node.attribute("id").value()) + "\" is listed twice");
        for (pugi::xml_node s : node.children("Size")) {
            PartSize size;
            size.name = wide(s.attribute("name").value());
            if (size.name.empty())
                fail(s, "a size without a name");
            // Attributes other than the name become numeric fields in file order: D="100" t="5"
            // gives D = 100 and t = 5, and one that is not a number fails the file.
            for (pugi::xml_attribute a : s.attributes()) {
                if (std::strcmp(a.name(), "name") == 0)
                    continue;
                size.fields.push_back({wide(a.name()), number(s, a.value()), {}, false});
            }
            // Has to be tested before PrtID is added, after which the list is never empty. PrtID
            // goes last so that the numbers stay ahead of the text.
            if (size.fields.empty())
                fail(s, "size \"" + std::string(s.attribute("name").value()) + "\" has no dimensions");
            size.fields.push_back({L"PrtID", 0.0, family.id, true});
            family.sizes.push_back(std::move(size));
        }
        families_.push_back(std::move(family));
    }

    std::filesystem::path path_;
    std::string text_;
    pugi::xml_document doc_;
    PartDomain domain_ = PartDomain::Pipe;
    std::vector<PartFamily> families_;
};

// A null value name reads the key's default value. A missing key, a missing value and a type other
// than REG_SZ all give an empty string, so callers cannot tell these from a value that is empty.
std::wstring readString(const std::wstring& key, const wchar_t* value)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return {};
    DWORD type = 0, bytes = 0;
    std::wstring text;
    // The first query asks only for the type and size, the second fetches the data into a buffer
    // of that size.
    if (RegQueryValueExW(handle, value, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ && bytes) {
        std::wstring buffer(bytes / sizeof(wchar_t), L'\0');
        if (RegQueryValueExW(handle, value, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
            ERROR_SUCCESS)
            text.assign(buffer.c_str());
    }
    RegCloseKey(handle);
    return text;
}

void writeString(const std::wstring& key, const wchar_t* value, const std::wstring& data)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminating null, as REG_SZ requires: "abc" is written
    // as 4 characters.
    RegSetValueExW(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

std::wstring profilesKey()
{
    return std::wstring(acdbHostApplicationServices()->getRegistryProductRootKey()) + L"\\Profiles";
}

} // namespace

std::vector<PartFamily> readPipeCatalog(const std::filesystem::path& path)
{
    std::string bytes;
    if (!vantor::win::ReadRegularFile(path.c_str(), bytes))
        throw CatalogFileError(path.string() + ": cannot be read (" +
                               vantor::win::WideToUtf8(vantor::win::OpenErrorText(errno)) + ")");
    // The files are Windows-1252; the parser reads UTF-8, and the lines stay.
    return CatalogReader(path, vantor::win::WideToUtf8(vantor::win::AnsiToWide(bytes))).run();
}

// The default value of the Profiles key names the current profile, which becomes one level of the
// path. Without a profile the result is empty, and callers must not use it as a key.
std::wstring pipeCatalogRegistryKey()
{
    const std::wstring profile = readString(profilesKey(), nullptr);
    if (profile.empty())
        return {};
    return profilesKey() + L"\\" + profile + L"\\Preferences\\AeccUiNetwork80";
}

std::vector<std::filesystem::path> registeredCatalogFiles()
{
    std::vector<std::filesystem::path> files;
    const std::wstring key = pipeCatalogRegistryKey();
    HKEY handle = nullptr;
    if (key.empty() || RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return files;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameChars = 16384, type = 0, bytes = 0;
        if (RegEnumValueW(handle, i, name, &nameChars, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            break;
        if (type != REG_SZ)
            continue;
        // One character more than the stored size, so that the text ends in a null even if it was
        // stored without one.
        std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
        // The call before replaced the buffer size in nameChars with the length of the name, so it
        // is set again for the second call on the same index.
        nameChars = 16384;
        bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegEnumValueW(handle, i, name, &nameChars, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()),
                          &bytes) != ERROR_SUCCESS)
            continue;
        const std::wstring path = data.c_str();
        // The value's data decides, not its name: any string whose path contains this folder name,
        // in this exact case, counts as a catalog.
        if (path.find(L"Pipes Catalog") != std::wstring::npos)
            files.emplace_back(vantor::win::NativePath(path));
    }
    RegCloseKey(handle);
    return files;
}

void registerOwnPipeCatalog()
{
    if (readString(profilesKey(), nullptr).empty())
        writeString(profilesKey(), nullptr, L"<<Unnamed Profile>>");
    // Catalogs already registered are left alone. The paths written below contain "Pipes Catalog"
    // themselves, so the next call finds them and stops here.
    if (!registeredCatalogFiles().empty())
        return;
    const std::wstring folder = vantor::win::PathToWide(std::filesystem::path(VANTOR_PIPE_CATALOG_DIR)) + L"/Pipes Catalog/";
    const std::wstring key = pipeCatalogRegistryKey();
    writeString(key, L"PipeCatalog", folder + L"Vantor Pipes.xml");
    writeString(key, L"StructureCatalog", folder + L"Vantor Structures.xml");
}

} // namespace vantor::civil
