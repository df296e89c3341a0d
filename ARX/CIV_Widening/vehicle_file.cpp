/*
 * Reads, edits and writes the XML file of vehicle types through MSXML. Each operation builds its
 * own document: Load finds and parses the file, the edits change only the tree in memory, and Save
 * writes the tree back to the path it was read from. Load must succeed before the tree is
 * searched, changed or saved, since those methods use the document unchecked. Callers save only
 * after an edit reports success. A type travels as nine texts, and places 1 to 8 are matched to a
 * Bus element's children by position, not by tag name.
 */
#include "vehicle_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "acad/acutads.h"
#include "leading_number.h"
#include "support_xml_file.h"
#include "office/msxml6.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "win/system.h"

namespace {

// The order is that of places 1 to 8 in VehicleType: values[k] is written under kChildNames[k -
// 1], so values[5] becomes R1. Reading goes by position, so changing the order here would make
// files already written read wrongly.
constexpr const wchar_t* kChildNames[8] = {L"A", L"L", L"B", L"T", L"R1", L"R2", L"R3", L"R4"};

// A type takes about 120 bytes: 20,000 types fit many times over, and a
// file larger than this is no vehicle-type file.
const SupportXmlKind kVehicleKind{kVehicleFileName, 8ull << 20, L"a vehicle-type file"};


// One line of at most 1024 characters to the debugger and standard output.
void Trace(CString line)
{
    if (line.GetLength() > 1023)
        line = line.Left(1023);
    OutputDebugStringW(line);
    vantor::win::fputws(line, stdout);
    std::fflush(stdout);
}

// The result code is printed as eight hexadecimal digits, so E_FAIL appears as 0x80004005.
void TraceCall(int line, const wchar_t* description, HRESULT hr, const wchar_t* call)
{
    CString text;
    text.Format(L"%s:%d  HRCALL Failed: %s\n  0x%.8x = %s\n", L"XMLUtilities", line, description,
                static_cast<unsigned int>(hr), call);
    Trace(text);
}

// Two levels, so that the argument is fully expanded before the L prefix is pasted onto it.
#define XML_WIDE2(s) L##s
#define XML_WIDE(s) XML_WIDE2(s)
// Evaluates the call once and, when it fails, traces it and leaves the enclosing function with an
// empty value. It therefore fits only functions whose return type can be made from {}, such as the
// null CComPtr of NewElement.
#define HRCALL(call, description)                          \
    do {                                                   \
        const HRESULT hrCall = (call);                     \
        if (FAILED(hrCall)) {                              \
            TraceCall(__LINE__, description, hrCall, XML_WIDE(#call)); \
            return {};                                     \
        }                                                  \
    } while (0)

// By COM convention a null BSTR means the empty string.
CString FromBstr(BSTR text) { return text != nullptr ? CString(text) : CString(); }

// The caller owns the string in the result and must release it with VariantClear.
VARIANT StringVariant(const wchar_t* text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// The document of one operation, loaded from the vehicle file.
class XMLUtilities {
public:
    XMLUtilities() { CoInitialize(nullptr); }
    ~XMLUtilities()
    {
        // Released by hand because members are destroyed only after this body, and the document
        // must be gone before COM is shut down on the thread.
        m_document.Release();
        CoUninitialize();
    }
    XMLUtilities(const XMLUtilities&) = delete;
    XMLUtilities& operator=(const XMLUtilities&) = delete;

    // Fills m_document and m_file, which Save relies on later. On failure m_problem holds the text
    // for the user, or stays empty when no document could be created or the parser gave no reason.
    bool Load()
    {
        m_problem.Empty();
        if (!CreateXmlDocument())
            return false;
        // Looked at as every support file written back is, the text then
        // left to the document to parse.
        m_file = ReadSupportXmlFile(kVehicleKind);
        m_file.text.text = std::wstring();
        if (!m_file.Found()) {
            m_problem = GetWideningMsg(kBusStopContext, 42266) + L" " + GetVehicleFilePath();
            return false;
        }
        if (!m_file.Read()) {
            m_problem = GetWideningMsg(kBusStopContext, 42272) + L" " + m_file.path + L" (" + m_file.reason + L")";
            return false;
        }
        VARIANT source = StringVariant(m_file.path);
        VARIANT_BOOL done = VARIANT_FALSE;
        const HRESULT hr = m_document->load(source, &done);
        VariantClear(&source);
        // For a file that does not parse, load returns S_FALSE, which FAILED does not catch, so
        // the success flag has to be tested as well.
        if (FAILED(hr) || done != VARIANT_TRUE) {
            ReportParseError(L"Failed to load DOM from param.xml");
            return false;
        }
        return true;
    }

    // What kept the last Load from giving a document, for the user.
    const CString& Problem() const { return m_problem; }

    bool Save()
    {
        // A file not read as it is (an encoding read as another) would lose
        // what it holds.
        if (!m_file.Writable()) {
            acutPrintf(L"\n%s holds %s; the vehicle file is not written back.\n", m_file.path.GetString(),
                       m_file.reason.GetString());
            return false;
        }
        // Written where it was read; a link there (a received folder may
        // bring one) is not written through, nor is the file further along
        // the support path it hides.
        const CString& target = m_file.path;
        // symlink_status looks at the link itself where status would follow it, and the error_code
        // overloads report a failed lookup without throwing.
        std::error_code ec;
        const std::filesystem::path native = vantor::win::NativePath(target.GetString());
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(native, ec))) {
            acutPrintf(L"\n%s is a link to %s; the vehicle file is not written through it.\n", target.GetString(),
                       vantor::win::PathToWide(std::filesystem::read_symlink(native, ec)).c_str());
            return false;
        }
        VARIANT destination = StringVariant(target);
        const HRESULT hr = m_document->save(destination);
        VariantClear(&destination);
        if (FAILED(hr)) {
            TraceCall(__LINE__, L"Failed to save DOM", hr, L"pXMLDom->save(destination)");
            return false;
        }
        return true;
    }

    // Collects the elements matching an XPath query in document order. The result is a separate
    // vector, so callers can remove or append elements while they walk it. A failed query gives an
    // empty vector, the same as no match.
    std::vector<CComPtr<IXMLDOMElement>> Select(const wchar_t* path)
    {
        std::vector<CComPtr<IXMLDOMElement>> found;
        CComPtr<IXMLDOMNodeList> nodes;
        CComBSTR query(path);
        if (FAILED(m_document->selectNodes(query, &nodes)) || !nodes)
            return found;
        long length = 0;
        nodes->get_length(&length);
        for (long i = 0; i < length; ++i) {
            CComPtr<IXMLDOMNode> node;
            CComPtr<IXMLDOMElement> element;
            if (SUCCEEDED(nodes->get_item(i, &node)) && node &&
                SUCCEEDED(node->QueryInterface(__uuidof(IXMLDOMElement), reinterpret_cast<void**>(&element))) &&
                element)
                found.push_back(element);
        }
        return found;
    }

    // The element's "category"; false when it has none.
    static bool Category(IXMLDOMElement* vehicle, CString& category)
    {
        VARIANT value;
        VariantInit(&value);
        CComBSTR name(L"category");
        // A missing attribute is no failure to MSXML: getAttribute succeeds and leaves a VT_NULL
        // variant, so the type decides whether there is a category.
        if (FAILED(vehicle->getAttribute(name, &value)) || value.vt != VT_BSTR) {
            VariantClear(&value);
            return false;
        }
        category = FromBstr(value.bstrVal);
        VariantClear(&value);
        return true;
    }

    // Copies the child list for the same reason as Select, but keeps nodes of every kind, not just
    // elements.
    static std::vector<CComPtr<IXMLDOMNode>> Children(IXMLDOMNode* node)
    {
        std::vector<CComPtr<IXMLDOMNode>> children;
        CComPtr<IXMLDOMNodeList> list;
        if (FAILED(node->get_childNodes(&list)) || !list)
            return children;
        long length = 0;
        list->get_length(&length);
        for (long i = 0; i < length; ++i) {
            CComPtr<IXMLDOMNode> child;
            if (SUCCEEDED(list->get_item(i, &child)) && child)
                children.push_back(child);
        }
        return children;
    }

    // The text includes that of all nested nodes; a node without text gives an empty string.
    static CString TextOf(IXMLDOMNode* node)
    {
        CComBSTR text;
        node->get_text(&text);
        return FromBstr(text);
    }

    // Appends an empty Vehicle to the first BusStop found at any depth and returns it for
    // AddBusElement to fill. Null when the file has no BusStop or a step fails.
    CComPtr<IXMLDOMElement> AddVehicleCategory(const CString& category)
    {
        std::vector<CComPtr<IXMLDOMElement>> roots = Select(L"//BusStop");
        if (roots.empty())
            return {};
        CComPtr<IXMLDOMElement> vehicle = NewElement(L"Vehicle");
        if (!vehicle)
            return {};
        VARIANT value = StringVariant(category);
        const HRESULT hr = vehicle->setAttribute(CComBSTR(L"category"), value);
        VariantClear(&value);
        HRCALL(hr, L"setAttribute category");
        CComPtr<IXMLDOMNode> appended;
        HRCALL(roots.front()->appendChild(vehicle, &appended), L"append Vehicle");
        return vehicle;
    }

    // Builds the complete Bus first and then hangs it into the Vehicle. The new type is marked
    // erasable="1", without which RemoveBusElement would refuse to take it out again.
    bool AddBusElement(IXMLDOMElement* vehicle, const VehicleType& values)
    {
        CComPtr<IXMLDOMElement> bus = NewElement(L"Bus");
        if (!bus)
            return false;
        bool ok = true;
        VARIANT one = StringVariant(L"1");
        ok = SUCCEEDED(bus->setAttribute(CComBSTR(L"erasable"), one)) && ok;
        VariantClear(&one);
        for (int k = 1; k <= 8; ++k) {
            CComPtr<IXMLDOMElement> child = NewElement(kChildNames[k - 1]);
            CComPtr<IXMLDOMNode> appended;
            // The former ok stands last, so the remaining children are still written after one has
            // failed, while the result stays false.
            ok = child && SUCCEEDED(child->put_text(CComBSTR(values[k]))) &&
                 SUCCEEDED(bus->appendChild(child, &appended)) && ok;
        }
        CComPtr<IXMLDOMNode> appended;
        ok = SUCCEEDED(vehicle->appendChild(bus, &appended)) && ok;
        return ok;
    }

    // 1 removed, 0 the first match is not the user's, -1 no match.
    static int RemoveBusElement(IXMLDOMElement* vehicle, const VehicleType& values)
    {
        // The category is not compared here, since the caller has already chosen the Vehicle by
        // it. The first Bus with equal texts decides the result; later ones are not looked at.
        for (const CComPtr<IXMLDOMNode>& bus : Children(vehicle)) {
            const std::vector<CComPtr<IXMLDOMNode>> fields = Children(bus);
            // Keeps values[k + 1] inside the nine places: with eight children the last one
            // compared is values[8], while a ninth would read past the end.
            if (fields.empty() || fields.size() > 8)
                continue;
            bool equal = true;
            // Texts are compared exactly, so "3.5" does not match "3.50".
            for (size_t k = 0; k < fields.size() && equal; ++k)
                equal = TextOf(fields[k]) == values[k + 1];
            if (!equal)
                continue;
            CComPtr<IXMLDOMElement> element;
            bus->QueryInterface(__uuidof(IXMLDOMElement), reinterpret_cast<void**>(&element));
            VARIANT erasable;
            VariantInit(&erasable);
            const bool userType = element && SUCCEEDED(element->getAttribute(CComBSTR(L"erasable"), &erasable)) &&
                                  erasable.vt == VT_BSTR && FromBstr(erasable.bstrVal) == L"1";
            VariantClear(&erasable);
            if (!userType)
                return 0;
            CComPtr<IXMLDOMNode> removed;
            return SUCCEEDED(vehicle->removeChild(bus, &removed)) ? 1 : 0;
        }
        return -1;
    }

    // Removes a Vehicle that has lost its last Bus, so that its category is no longer listed. An
    // element that still has children, or cannot be asked, stays.
    static bool RemoveEmptyElement(IXMLDOMElement* element)
    {
        VARIANT_BOOL has = VARIANT_TRUE;
        if (FAILED(element->hasChildNodes(&has)) || has == VARIANT_TRUE)
            return false;
        CComPtr<IXMLDOMNode> parent;
        CComPtr<IXMLDOMNode> removed;
        return SUCCEEDED(element->get_parentNode(&parent)) && parent &&
               SUCCEEDED(parent->removeChild(element, &removed));
    }

    // Vehicles of the category, those without a category left out.
    std::vector<CComPtr<IXMLDOMElement>> VehiclesOf(const CString& category)
    {
        std::vector<CComPtr<IXMLDOMElement>> found;
        for (const CComPtr<IXMLDOMElement>& vehicle : Select(L"//Vehicle")) {
            CString name;
            if (Category(vehicle, name) && name == category)
                found.push_back(vehicle);
        }
        return found;
    }

    // Takes at most one matching Bus out of each Vehicle of the category. This mirrors Add, which
    // puts the type into each of them.
    bool Remove(const VehicleType& values)
    {
        bool removed = false;
        for (const CComPtr<IXMLDOMElement>& vehicle : VehiclesOf(values[0])) {
            if (RemoveBusElement(vehicle, values) == 1) {
                removed = true;
                RemoveEmptyElement(vehicle);
            }
        }
        return removed;
    }

    // With two Vehicles of the category, both receive the type. A new Vehicle is made only when
    // none took it, which includes the case of an unknown category.
    bool Add(const VehicleType& values)
    {
        bool added = false;
        // The call stands before the "or", because the other way round the first success would
        // skip the remaining Vehicles.
        for (const CComPtr<IXMLDOMElement>& vehicle : VehiclesOf(values[0]))
            added = AddBusElement(vehicle, values) || added;
        if (added)
            return true;
        CComPtr<IXMLDOMElement> vehicle = AddVehicleCategory(values[0]);
        return vehicle && AddBusElement(vehicle, values);
    }

private:
    // Leaves m_document either ready to load or null.
    bool CreateXmlDocument()
    {
        HRESULT hr = CoCreateInstance(__uuidof(DOMDocument60), nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof(IXMLDOMDocument), reinterpret_cast<void**>(&m_document));
        if (FAILED(hr) || !m_document) {
            TraceCall(__LINE__, L"Create a new DOMDocument", hr,
                      L"CoCreateInstance(__uuidof(DOMDocument60), NULL, CLSCTX_INPROC_SERVER, "
                      L"__uuidof(IXMLDOMDocument), (void**)&pxmldoc)");
            m_document.Release();
            return false;
        }
        struct Setting {
            HRESULT (IXMLDOMDocument::*put)(VARIANT_BOOL);
            const wchar_t* text;
        };
        // With async off, load returns only when parsing is finished, so its result can be tested
        // at once. The other two keep the parser from validating against a DTD and from fetching
        // external definitions.
        const Setting settings[] = {
            {&IXMLDOMDocument::put_async, L"pxmldoc->put_async(VARIANT_FALSE)"},
            {&IXMLDOMDocument::put_validateOnParse, L"pxmldoc->put_validateOnParse(VARIANT_FALSE)"},
            {&IXMLDOMDocument::put_resolveExternals, L"pxmldoc->put_resolveExternals(VARIANT_FALSE)"},
        };
        for (const Setting& setting : settings) {
            // The member pointer is applied to the raw pointer p, as CComPtr offers no ->* of its
            // own.
            hr = (m_document.p->*setting.put)(VARIANT_FALSE);
            if (FAILED(hr)) {
                TraceCall(__LINE__, L"should never fail", hr, setting.text);
                m_document.Release();
                return false;
            }
        }
        return true;
    }

    // Turns the parser's reason into a trace line and into m_problem. If the reason cannot be had,
    // m_problem stays empty and ReadVehicleTypes falls back to a general message.
    void ReportParseError(const wchar_t* description)
    {
        CComPtr<IXMLDOMParseError> error;
        HRESULT hr = m_document->get_parseError(&error);
        if (FAILED(hr) || !error) {
            TraceCall(__LINE__, L"dom->get_parseError: ", hr, L"pDom->get_parseError(&pXMLErr)");
            return;
        }
        CComBSTR reason;
        hr = error->get_reason(&reason);
        if (FAILED(hr) || !reason) {
            TraceCall(__LINE__, L"parseError->get_reason: ", hr, L"pXMLErr->get_reason(&bstrReason)");
            return;
        }
        CString text;
        text.Format(L"%s %s\n", description, static_cast<const wchar_t*>(reason));
        Trace(text);
        long line = 0;
        error->get_line(&line);
        CString where;
        where.Format(L" (%ld): ", line);
        m_problem = GetWideningMsg(kBusStopContext, 42267) + L" " + GetVehicleFilePath() + where +
                    static_cast<const wchar_t*>(reason);
    }


    // The element belongs to the document but has no place in the tree until it is appended. It is
    // created without a namespace; null means failure.
    CComPtr<IXMLDOMElement> NewElement(const wchar_t* name)
    {
        VARIANT type;
        VariantInit(&type);
        type.vt = VT_I4;
        type.lVal = NODE_ELEMENT;
        CComPtr<IXMLDOMNode> node;
        HRCALL(m_document->createNode(type, CComBSTR(name), nullptr, &node), L"Create an element");
        CComPtr<IXMLDOMElement> element;
        node->QueryInterface(__uuidof(IXMLDOMElement), reinterpret_cast<void**>(&element));
        return element;
    }

    CComPtr<IXMLDOMDocument> m_document;
    // Kept after Load because Save needs the path and whether the file may be written back; its
    // text is emptied early.
    SupportXmlFile m_file;
    CString m_problem;
};

}  // namespace

std::vector<VehicleType> ReadVehicleTypes(CString* problem)
{
    std::vector<VehicleType> types;
    XMLUtilities xml;
    if (!xml.Load()) {
        // The caller's text is set only on failure or when no type is found; otherwise it keeps
        // what it held.
        if (problem != nullptr)
            *problem = xml.Problem().IsEmpty() ? GetWideningMsg(kBusStopContext, 42267) + L" " + GetVehicleFilePath()
                                               : xml.Problem();
        return types;
    }
    for (const CComPtr<IXMLDOMElement>& vehicle : xml.Select(L"//Vehicle")) {
        CString category;
        if (!XMLUtilities::Category(vehicle, category))
            continue;
        CString line;
        line.Format(L"Node (%d), <%s>:\n", 1, category.GetString());
        Trace(line);
        for (const CComPtr<IXMLDOMNode>& bus : XMLUtilities::Children(vehicle)) {
            VehicleType type;
            type[0] = category;
            const std::vector<CComPtr<IXMLDOMNode>> fields = XMLUtilities::Children(bus);
            // Missing children leave their places empty and children after the eighth are dropped:
            // a Bus with three children fills places 1 to 3 and leaves 4 to 8 empty.
            for (size_t k = 0; k < fields.size() && k < 8; ++k)
                type[k + 1] = XMLUtilities::TextOf(fields[k]);
            types.push_back(std::move(type));
        }
    }
    if (types.empty() && problem != nullptr)
        *problem = GetWideningMsg(kBusStopContext, 42268) + L" " + GetVehicleFilePath();
    return types;
}

// Rows already in the list stay: with three present, the first type goes into row 3. The list must
// already have its nine columns.
void LoadVehicleTypes(CListCtrl& list, CString* problem)
{
    int row = list.GetItemCount();
    for (const VehicleType& type : ReadVehicleTypes(problem)) {
        list.InsertItem(row, type[0]);
        for (int k = 1; k <= 8; ++k)
            list.SetItemText(row, k, type[k]);
        ++row;
    }
}

// When the file cannot be loaded, the array is left as it was and no reason is given.
void ListVehicleCategories(CStringArray& categories)
{
    XMLUtilities xml;
    if (!xml.Load())
        return;
    for (const CComPtr<IXMLDOMElement>& vehicle : xml.Select(L"//Vehicle")) {
        CString category;
        if (XMLUtilities::Category(vehicle, category))
            categories.Add(category);
    }
}

// Any mode other than 0 and 1 changes nothing and returns false. Because "and" stops at the first
// false, Save runs only after a successful edit.
bool SaveVehicleType(const VehicleType& values, int mode)
{
    XMLUtilities xml;
    if (!xml.Load())
        return false;
    const bool changed = mode == 0 ? xml.Add(values) : mode == 1 ? xml.Remove(values) : false;
    return changed && xml.Save();
}

// The order matters. If old was the only type of its Vehicle, Remove takes the Vehicle out too,
// and Add then makes a new one at the end of the first BusStop. A failure in either step ends the
// chain before Save, so the removal is never written alone.
bool ReplaceVehicleType(const VehicleType& old, const VehicleType& values)
{
    XMLUtilities xml;
    if (!xml.Load())
        return false;
    return xml.Remove(old) && xml.Add(values) && xml.Save();
}

// The category in values[0] is not checked.
int BadVehicleDimension(const VehicleType& values)
{
    // The longest length or radius a type may give, and the shortest width,
    // approach length or radius that still gives an outline, in metres.
    constexpr double kMost = 1000.0;
    constexpr double kLeast = 0.001;
    for (int k = 1; k <= 8; ++k) {
        const double value = FieldNumber(values[k], {FieldFloor::Zero, kMost});
        // Only place 2, the length L, may be zero. A zero in place 3 returns 3, and a radius R1 of
        // 0.0005 returns 5, being below 0.001.
        if (!std::isfinite(value) || value < (k == 2 ? 0.0 : kLeast))
            return k;
    }
    return 0;
}
