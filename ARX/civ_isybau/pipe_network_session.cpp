/*
 * Keeps the COM connection to a running AutoCAD with Civil 3D and the objects of its active
 * document, and looks up networks, parts lists, styles, pipes and structures in them. The
 * constructor runs Connect and then OpenDocument, which needs the application objects; connected
 * and ready record how far that got, and later calls test them or the pointers. Selecting stores
 * the chosen object in a member, and the find methods move the selected network as they search.
 * StyleTable sorts styles into categories by name, and the free functions at the end work on
 * single pipes and structures.
 */
#include "pipe_network_session.h"

#include "win/combase.h"
#include "win/oleauto.h"
#include "win/ui.h"

#include <cwchar>
#include <type_traits>

namespace isybau {

namespace {

// Each ProgID carries a version number; Connect fails where the host has registered other versions
// only.
constexpr const wchar_t* kAcadProgId = L"AutoCAD.Application.18";
constexpr const wchar_t* kPipeProgId = L"AeccXUiPipe.AeccPipeApplication.8.0";
constexpr const wchar_t* kLandProgId = L"AeccXUiLand.AeccApplication.8.0";

CComVariant IndexOf(int index) { return CComVariant(static_cast<long>(index)); }

// Compares with case. Null counts as empty on both sides, so a null wanted name matches an unnamed
// item.
bool SameName(const CComBSTR& name, const wchar_t* wanted)
{
    return std::wcscmp(name.m_str ? name.m_str : L"", wanted ? wanted : L"") == 0;
}

// The application object by ProgID; false when the interface object is
// missing. noInterface tells whether it came without the interface.
bool ApplicationObject(IAcadApplication* acad, const wchar_t* progId, CComPtr<IAeccApplication>& app,
                       bool& noInterface)
{
    noInterface = false;
    CComPtr<IDispatch> object;
    // Leaves noInterface false: no object came at all. Connect shows its Civil 3D message only for
    // the other failure, where the object lacks the interface.
    if (FAILED(acad->GetInterfaceObject(CComBSTR(progId), &object)) || !object)
        return false;
    if (FAILED(object->QueryInterface(vantor::civil::IID_IAeccApplication, reinterpret_cast<void**>(&app))) ||
        !app) {
        noInterface = true;
        return false;
    }
    return true;
}

// Packs x, y and z into a new array that the caller must destroy or hand to a variant that does.
// Null when the array can't be created.
SAFEARRAY* PointArray(const double point[3])
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    double* data = nullptr;
    if (array && SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)))) {
        data[0] = point[0];
        data[1] = point[1];
        data[2] = point[2];
        SafeArrayUnaccessData(array);
    }
    return array;
}

bool PointOf(const VARIANT& value, double point[3])
{
    if (value.vt != (VT_ARRAY | VT_R8) || !value.parray)
        return false;
    // These starting bounds describe an empty array, so a failed bound query ends in the length
    // test below.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    // The lower bound need not be 0: bounds 1 to 3 give a length of 3 and the loop reads indexes
    // 1, 2 and 3. Bounds 0 to 1 give 2 and are refused.
    if (upper - lower + 1 < 3)
        return false;
    for (LONG i = 0; i < 3; ++i) {
        LONG index = lower + i;
        // A failure here can leave point partly written, so callers use it only when the result is
        // true.
        if (FAILED(SafeArrayGetElement(value.parray, &index, &point[i])))
            return false;
    }
    return true;
}

}  // namespace

CivilSession::CivilSession()
{
    Connect();
    // OpenDocument returns at once while ready is set, so it is cleared first. If Connect failed,
    // OpenDocument sees that from connected.
    ready = 0;
    OpenDocument();
}

CivilSession::~CivilSession()
{
    // Goes from the inside out: the network, then the document's objects, then the applications
    // they were obtained from.
    ReleaseNetwork();
    ReleaseDocumentObjects();
    Disconnect();
    // CComPtr members give back whatever is still held.
}

int CivilSession::Connect()
{
    // A second call keeps the existing connection and shows no message.
    if (connected == 1)
        return 1;
    CLSID clsid{};
    CComPtr<IUnknown> running;
    // Attaches to an instance that is already running and does not start one. The order matters:
    // running is used only after GetActiveObject has filled it.
    if (FAILED(CLSIDFromProgID(kAcadProgId, &clsid)) || FAILED(GetActiveObject(clsid, nullptr, &running)) ||
        FAILED(running->QueryInterface(&acadApp)) || !acadApp) {
        acadApp.Release();
        AfxMessageBox(L"No AutoCAD!", MB_OK | MB_ICONERROR);
        return 0;
    }
    acadApp->put_Visible(VARIANT_TRUE);
    bool noInterface = false;
    if (ApplicationObject(acadApp, kPipeProgId, pipeApp, noInterface)) {
        // connected is set only once both application objects are there. This call resets
        // noInterface, so the message below speaks for the land object alone.
        if (ApplicationObject(acadApp, kLandProgId, landApp, noInterface))
            connected = 1;
        else if (noInterface)
            AfxMessageBox(L"No Civil 3D!", MB_OK | MB_ICONERROR);
    } else if (noInterface) {
        AfxMessageBox(L"No Civil 3D!", MB_OK | MB_ICONERROR);
    }
    // All or nothing: a partial connection is given back, so a later Connect starts with empty
    // pointers instead of overwriting held ones.
    if (!connected) {
        pipeApp.Release();
        landApp.Release();
        acadApp.Release();
        return 0;
    }
    return 1;
}

int CivilSession::OpenDocument()
{
    // Nothing to do without a connection or when the document is already bound; the current state
    // is the answer.
    if (!connected || ready)
        return ready;
    // The active document comes as the general interface and is then asked for the pipe interface,
    // the one the networks and settings are reached through.
    CComPtr<IAeccDocument> document;
    if (FAILED(pipeApp->get_ActiveDocument(&document)) || !document ||
        FAILED(document->QueryInterface(__uuidof(IAeccPipeDocument),
                                        reinterpret_cast<void**>(&pipeDocument))))
        pipeDocument.Release();
    if (FAILED(landApp->get_ActiveDocument(&landDocument)))
        landDocument.Release();
    if (landDocument && FAILED(landDocument->get_Database(&landDatabase)))
        landDatabase.Release();
    // These three are required, and ready stays 0 without them. The test also guards
    // BindPipeCollections and the calls on landDatabase below.
    if (!pipeDocument || !landDocument || !landDatabase)
        return 0;
    if (!BindPipeCollections()) {
        pipeDocument.Release();
        return 0;
    }
    // Surfaces, styles and label styles are optional. A failure leaves a null pointer, which
    // ListNames and SelectStyle treat as a collection with nothing in it, and the document still
    // becomes ready.
    if (FAILED(landDatabase->get_Surfaces(&surfaces)))
        surfaces.Release();
    if (FAILED(pipeDocument->get_PipeStyles(&pipeStyles)))
        pipeStyles.Release();
    if (FAILED(pipeDocument->get_StructureStyles(&structureStyles)))
        structureStyles.Release();
    CComPtr<IAeccPipeLabelStyleRoot> labelStyles;
    if (SUCCEEDED(pipeDocument->get_LabelStyles(&labelStyles)) && labelStyles) {
        if (FAILED(labelStyles->get_PipeLabelStyles(&pipeLabelStyles)))
            pipeLabelStyles.Release();
        if (FAILED(labelStyles->get_StructureLabelStyles(&structureLabelStyles)))
            structureLabelStyles.Release();
    }
    ready = 1;
    return 1;
}

int CivilSession::BindPipeCollections()
{
    if (!pipeDocument || FAILED(pipeDocument->get_PipeNetworks(&networks)) || !networks) {
        networks.Release();
        return 0;
    }
    // Each step needs the pointer from the one before: settings root, pipe settings, parts lists.
    // The root is kept as a member because DrawingScale reads from it too.
    if (SUCCEEDED(pipeDocument->get_Settings(&settingsRoot)) && settingsRoot &&
        SUCCEEDED(settingsRoot->QueryInterface(__uuidof(IAeccPipeSettingsRoot),
                                               reinterpret_cast<void**>(&pipeSettings))) &&
        pipeSettings && SUCCEEDED(pipeSettings->get_PartsLists(&partsLists)) && partsLists)
        return 1;
    // The three settings pointers are kept together or not at all.
    partsLists.Release();
    pipeSettings.Release();
    settingsRoot.Release();
    return 0;
}

// The network and its two collections form one selection and are dropped together, so pipes and
// structures can't belong to a different network.
void CivilSession::ReleaseNetwork()
{
    network.Release();
    pipes.Release();
    structures.Release();
}

// Leaves ready as it is. A caller that goes on using the session must clear ready before
// OpenDocument will bind again.
void CivilSession::ReleaseDocumentObjects()
{
    pipeStyle.Release();
    structureStyle.Release();
    partsList.Release();
    partsLists.Release();
    pipeLabelStyles.Release();
    structureLabelStyles.Release();
    pipeStyles.Release();
    structureStyles.Release();
    networks.Release();
    settingsRoot.Release();
    pipeSettings.Release();
    surfaces.Release();
    landDatabase.Release();
    pipeDocument.Release();
    landDocument.Release();
}

// Returns the state afterwards, so 0 means disconnected. The document's objects are not touched
// here and should be released first.
int CivilSession::Disconnect()
{
    if (connected == 1) {
        pipeApp.Release();
        landApp.Release();
        acadApp.Release();
        connected = 0;
    }
    return connected;
}

template <class Item, class Collection>
int CivilSession::ListNames(Collection* collection, CStringArray& names)
{
    // 0 stands both for an empty collection and for one that can't be counted.
    long count = 0;
    if (!connected || !collection || FAILED(collection->get_Count(&count)))
        return 0;
    bool unreadable = false;
    for (long i = 0; i < count; ++i) {
        CComPtr<Item> item;
        CComBSTR name;
        if (FAILED(collection->Item(IndexOf(i), &item)) || !item || FAILED(item->get_Name(&name))) {
            // Goes on with the rest, but the result becomes -1: of three items with one
            // unreadable, two names are added. Positions in names then no longer match collection
            // indexes.
            unreadable = true;
            continue;
        }
        // Names are added to what the array already holds; it is not emptied here.
        names.Add(name.m_str ? name.m_str : L"");
    }
    return unreadable ? -1 : static_cast<int>(count);
}

int CivilSession::ListNetworkNames(CStringArray& names)
{
    return ListNames<IAeccPipeNetwork>(networks.p, names);
}

int CivilSession::ListPipeStyleNames(CStringArray& names)
{
    return ListNames<IAeccPartStyle>(pipeStyles.p, names);
}

// Gives 0 while no document is ready, so loops over the count don't run and need no test of
// networks themselves.
int CivilSession::NetworkCount()
{
    long count = 0;
    if (!ready || !networks || FAILED(networks->get_Count(&count)))
        return 0;
    return static_cast<int>(count);
}

int CivilSession::SelectNetworkAt(int index)
{
    // The old selection goes first, so after any failure nothing is selected.
    ReleaseNetwork();
    if (!ready || !networks)
        return 0;
    // A network counts as selected only with both its collections, which lets FindInNetworks use
    // pipes and structures without testing them.
    if (FAILED(networks->Item(IndexOf(index), &network)) || !network || FAILED(network->get_Pipes(&pipes)) ||
        !pipes || FAILED(network->get_Structures(&structures)) || !structures) {
        ReleaseNetwork();
        return 0;
    }
    return 1;
}

int CivilSession::SelectNetwork(const wchar_t* name)
{
    const int count = NetworkCount();
    for (int i = 0; i < count; ++i) {
        CComPtr<IAeccPipeNetwork> item;
        CComBSTR itemName;
        if (FAILED(networks->Item(IndexOf(i), &item)) || !item || FAILED(item->get_Name(&itemName)))
            continue;
        // The first network of that name wins. SelectNetworkAt fetches it again by index, together
        // with its pipes and structures.
        if (SameName(itemName, name))
            return SelectNetworkAt(i);
    }
    // An unknown name also clears the earlier selection.
    ReleaseNetwork();
    return 0;
}

int CivilSession::CreateNetwork(const wchar_t* name)
{
    if (!ready || !networks)
        return 0;
    CComPtr<IAeccPipeNetwork> added;
    // Added before the old selection is released, so a failed Add leaves that selection in place.
    if (FAILED(networks->Add(CComBSTR(name), &added)) || !added)
        return 0;
    ReleaseNetwork();
    network = added;
    if (FAILED(network->get_Pipes(&pipes)) || !pipes || FAILED(network->get_Structures(&structures)) ||
        !structures) {
        // A result of 0 from here means that the network was added but is not selected.
        ReleaseNetwork();
        return 0;
    }
    return 1;
}

int CivilSession::SelectPartsListAt(int index)
{
    // As with networks, the previous choice is dropped before the tests, so 0 means that none is
    // selected.
    partsList.Release();
    if (!ready || !partsLists)
        return 0;
    if (FAILED(partsLists->Item(IndexOf(index), &partsList)) || !partsList) {
        partsList.Release();
        return 0;
    }
    return 1;
}

int CivilSession::SelectPartsList(const wchar_t* name)
{
    long count = 0;
    if (ready && partsLists && SUCCEEDED(partsLists->get_Count(&count)))
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPartsList> item;
            CComBSTR itemName;
            if (FAILED(partsLists->Item(IndexOf(i), &item)) || !item)
                continue;
            // Unlike in SelectNetwork, a list whose name can't be read is treated as unnamed, so
            // it matches an empty wanted name.
            if (FAILED(item->get_Name(&itemName)))
                itemName.Empty();
            if (SameName(itemName, name))
                return SelectPartsListAt(i);
        }
    // Reached for an unknown name and also when no document is ready; either way no parts list
    // stays selected.
    partsList.Release();
    return 0;
}

// Returns the number of styles, not whether the name was found: with 12 styles and no match the
// result is 12 and current is empty. On a result of 0, current keeps what it held.
int CivilSession::SelectStyle(IAeccPartStyles* styles, CComPtr<IAeccPartStyle>& current, const wchar_t* name)
{
    long count = 0;
    if (!ready || !styles || FAILED(styles->get_Count(&count)))
        return 0;
    if (count == 0)
        return 0;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccPartStyle> item;
        CComBSTR itemName;
        if (FAILED(styles->Item(IndexOf(i), &item)) || !item || FAILED(item->get_Name(&itemName)))
            continue;
        if (SameName(itemName, name)) {
            current = item;
            return static_cast<int>(count);
        }
    }
    // No style has the name: none current, so objects keep the host's default.
    current.Release();
    return static_cast<int>(count);
}

int CivilSession::SelectPipeStyle(const wchar_t* name)
{
    return SelectStyle(pipeStyles, pipeStyle, name);
}

int CivilSession::SelectStructureStyle(const wchar_t* name)
{
    return SelectStyle(structureStyles, structureStyle, name);
}

template <class Item, class Match>
int CivilSession::FindInNetworks(Match match, Item** found)
{
    *found = nullptr;
    // Visits the items network by network and stops at the first match. This moves the session's
    // selection: after a hit, the network holding the item stays selected; without one, the
    // earlier selection is lost.
    const int count = NetworkCount();
    for (int n = 0; n < count; ++n) {
        if (!SelectNetworkAt(n))
            continue;
        long items = 0;
        // Picks the collection by item type at compile time.
        if constexpr (std::is_same_v<Item, IAeccPipe>) {
            if (FAILED(pipes->get_Count(&items)))
                continue;
        } else {
            if (FAILED(structures->get_Count(&items)))
                continue;
        }
        for (long i = 0; i < items; ++i) {
            CComPtr<Item> item;
            HRESULT hr;
            // Has to be decided at compile time: the two Item calls take different pointer types,
            // so an ordinary if would not compile for either type.
            if constexpr (std::is_same_v<Item, IAeccPipe>)
                hr = pipes->Item(IndexOf(i), &item);
            else
                hr = structures->Item(IndexOf(i), &item);
            if (FAILED(hr) || !item || !match(item.p))
                continue;
            *found = item.Detach();
            // The detached reference now belongs to the caller, who must release it.
            return 1;
        }
    }
    return 0;
}

// Searches all networks, so with the same name in two of them the pipe in the earlier network is
// found. A pipe whose name can't be read does not match.
int CivilSession::FindPipe(const wchar_t* name, IAeccPipe** pipe)
{
    return FindInNetworks<IAeccPipe>(
        [&](IAeccPipe* item) {
            CComBSTR itemName;
            return SUCCEEDED(item->get_Name(&itemName)) && SameName(itemName, name);
        },
        pipe);
}

int CivilSession::FindStructure(const wchar_t* name, IAeccStructure** structure)
{
    return FindInNetworks<IAeccStructure>(
        [&](IAeccStructure* item) {
            CComBSTR itemName;
            return SUCCEEDED(item->get_Name(&itemName)) && SameName(itemName, name);
        },
        structure);
}

int CivilSession::FindPipeAtPoint(const double point[3], IAeccPipe** pipe)
{
    return FindInNetworks<IAeccPipe>(
        [&](IAeccPipe* item) {
            CComVariant from;
            from.vt = VT_ARRAY | VT_R8;
            // from takes over the array and frees it when the lambda returns.
            from.parray = PointArray(point);
            CComVariant closest;
            double at[3];
            double width = 0.0;
            // A pipe that fails any of these calls is no match, and the search goes on.
            if (FAILED(item->GetClosestPointTo(from, &closest)) || !PointOf(closest, at) ||
                FAILED(item->get_OuterDiameterOrWidth(&width)))
                return false;
            const double dx = at[0] - point[0], dy = at[1] - point[1], dz = at[2] - point[2];
            // Compares squares to avoid a root: the distance must be below half the outer width.
            // For a width of 400 the limit is 0.25 * 160000 = 40000, a distance of 200. A point
            // exactly at the limit is no hit, and the first pipe that fits is taken, not the
            // nearest.
            return dx * dx + dy * dy + dz * dz < 0.25 * width * width;
        },
        pipe);
}

HRESULT CivilSession::ObjectFromId(LONG_PTR id, IDispatch** object)
{
    *object = nullptr;
    if (!pipeApp)
        return E_FAIL;
    // Asks for the document active now instead of using pipeDocument, so this works without ready,
    // but the id must belong to that document.
    CComPtr<IAeccDocument> document;
    const HRESULT hr = pipeApp->get_ActiveDocument(&document);
    // A success code without a document becomes E_FAIL, so it can't be taken for success.
    if (FAILED(hr) || !document)
        return FAILED(hr) ? hr : E_FAIL;
    return document->ObjectIdToObject(id, object);
}

double CivilSession::DrawingScale()
{
    CComPtr<IAeccPipeDrawingSettings> drawing;
    CComPtr<IAeccUnitZoneSettings> units;
    // 0.0 is also the answer when any step fails, so test the result before dividing by it.
    double scale = 0.0;
    if (!settingsRoot || FAILED(settingsRoot->get_DrawingSettings(&drawing)) || !drawing ||
        FAILED(drawing->get_UnitZoneSettings(&units)) || !units || FAILED(units->get_DrawingScale(&scale)))
        return 0.0;
    return scale;
}

void StyleTable::CollectStyles(IAeccPartStyles* pipeStyles, IAeccPartStyles* structureStyles)
{
    // Emptied first, so a category without a matching style ends up null instead of keeping one
    // from an earlier call.
    for (int c = 0; c < kCategoryCount; ++c) {
        pipeStyleOf[c].Release();
        structureStyleOf[c].Release();
    }
    // The arrays are passed by reference with their size, so one of any other length would not
    // compile.
    const auto collect = [](IAeccPartStyles* styles, const wchar_t* const (&names)[kCategoryCount],
                            CComPtr<IAeccPartStyle>(&into)[kCategoryCount]) {
        long count = 0;
        if (!styles || FAILED(styles->get_Count(&count)))
            return;
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPartStyle> style;
            CComBSTR name;
            if (FAILED(styles->Item(IndexOf(i), &style)) || !style || FAILED(style->get_Name(&name)))
                continue;
            const int category = CategoryOfName(names, name.m_str ? name.m_str : L"");
            // When several styles fall into one category, the last in the collection stays.
            if (category >= 0)
                into[category] = style;
        }
    };
    collect(pipeStyles, kPipeStyleNames, pipeStyleOf);
    collect(structureStyles, kStructureStyleNames, structureStyleOf);
}

void StyleTable::CollectLabelStyles(IAeccPartStyles* pipeLabelStyles, IAeccPartStyles* structureLabelStyles)
{
    // Label styles are kept as object ids rather than pointers, with 0 for a category that has
    // none.
    for (int c = 0; c < kCategoryCount; ++c) {
        pipeLabelStyleIdOf[c] = 0;
        structureLabelStyleIdOf[c] = 0;
    }
    const auto collect = [](IAeccPartStyles* styles, const wchar_t* const (&names)[kCategoryCount],
                            LONG_PTR(&into)[kCategoryCount]) {
        long count = 0;
        if (!styles || FAILED(styles->get_Count(&count)))
            return;
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPartStyle> style;
            CComBSTR name;
            LONG_PTR id = 0;
            if (FAILED(styles->Item(IndexOf(i), &style)) || !style || FAILED(style->get_Name(&name)))
                continue;
            const int category = CategoryOfName(names, name.m_str ? name.m_str : L"");
            // If the id can't be read, the category keeps what it had, be it 0 or the id of an
            // earlier style.
            if (category >= 0 && SUCCEEDED(style->get_ObjectID(&id)))
                into[category] = id;
        }
    };
    collect(pipeLabelStyles, kPipeLabelStyleNames, pipeLabelStyleIdOf);
    collect(structureLabelStyles, kStructureLabelStyleNames, structureLabelStyleIdOf);
}

HRESULT ConnectPipeEnd(IAeccPipe* pipe, IAeccStructure* structure, long end)
{
    // Rim and sump are read before connecting and written back afterwards, so the structure keeps
    // its elevations whatever connecting does to them. Both pointers must be valid.
    double rim = 0.0, sump = 0.0;
    HRESULT hr = structure->get_RimElevation(&rim);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = structure->get_SumpElevation(&sump)))
        return hr;
    // The part id is needed for writing the elevations back. It is fetched before the pipe is
    // touched, so a failure up to here leaves the pipe unconnected.
    CComPtr<IAeccPartDataRecord> record;
    if (FAILED(hr = structure->get_PartDataRecord(&record)))
        return hr;
    CComPtr<IAeccPartDataField> field;
    if (FAILED(hr = record->GetDataFieldBy(CComBSTR(kPartIdField), &field)))
        return hr;
    CComVariant id;
    if (FAILED(hr = field->get_Value(&id)))
        return hr;
    if (id.vt != VT_BSTR && FAILED(hr = id.ChangeType(VT_BSTR)))
        return hr;
    pipe->ConnectToStructure(end, structure);
    hr = structure->SetRimAndSumpElevations(id.bstrVal, rim, sump);
    // Any success code is returned as plain 0, so callers may compare with 0.
    return SUCCEEDED(hr) ? 0 : hr;
}

int PipeStyleCategory(IAeccPipe* pipe)
{
    CComPtr<IAeccPartStyle> style;
    // A null pipe or one without a readable style is reported as category 0.
    if (!pipe || FAILED(pipe->get_Style(&style)) || !style)
        return 0;
    return PipeStyleIndex(style, true);
}

}  // namespace isybau
