/*
 * Reads the part catalogs registered for the current AutoCAD profile, gives each material or shape
 * slot a part family, and picks the size of a family that fits wanted dimensions best.
 * LoadFamilies drives the setup: ReadPipeCatalog fills the id and description lists, then
 * LoadSlots looks for candidate ids in them and in the drawing's parts lists, noting in a mask
 * which slots had to fall back on the candidates of slot 0. PipeFamilySlot and StructureFamilySlot
 * read that mask, so they belong after the loading. The matching functions walk the size lists a
 * search has gathered; ClearFamilies drops those lists.
 */
#include "pipe_catalog.h"

#include "registry_values.h"
#include "xml/xml_node.h"
#include "xml/xml_reading.h"
#include "xml/xml_space.h"

#include "acad/dbdatabase.h"
#include "civil/aecc_pipes.h"
#include "win/codepage.h"
#include "win/stdio.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <utility>

namespace isybau {

namespace {

// A size short of the wanted value by less than this counts as an exact fit.
constexpr double kTolerance = 1e-6;
// Returned when there is no size at all; negated, it is the starting score that each complete size
// beats.
constexpr double kNoScore = 1e15;

// A null BSTR stands for an empty text; wcscmp needs a real pointer.
const wchar_t* TextOf(const CComBSTR& text) { return text.m_str ? text.m_str : L""; }

CComVariant IndexOf(long index) { return CComVariant(index); }

// The value of a size's or part's field; false when any step fails.
bool FieldValue(IAeccPartDataRecord* record, const wchar_t* name, CComVariant& value)
{
    CComPtr<IAeccPartDataField> field;
    CComBSTR context(name);
    if (!record || FAILED(record->GetDataFieldBy(context, &field)) || !field)
        return false;
    return SUCCEEDED(field->get_Value(&value));
}

// Writes number only on success, so the caller's starting value survives a failure. Values of
// another type, such as integers or text, are converted to double first.
bool NumberOf(IAeccPartDataRecord* record, const wchar_t* name, double& number)
{
    CComVariant value;
    if (!FieldValue(record, name, value))
        return false;
    if (value.vt != VT_R8 && FAILED(value.ChangeType(VT_R8)))
        return false;
    number = value.dblVal;
    return true;
}

// Every size of every size list of the family, in order, until visit says stop.
template <class Visit>
void WalkSizes(CatalogFamily& family, Visit visit)
{
    for (size_t entry = 0; entry < family.sizeFilters.size(); ++entry) {
        IAeccSizeFilters* sizes = family.sizeFilters[entry];
        long count = 0;
        // Null entries come from parts lists without the family and are passed over, but entry
        // still counts them, so it stays a valid index into sizeFilters.
        if (!sizes || FAILED(sizes->get_Count(&count)))
            continue;
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccPartSize> size;
            CComPtr<IAeccPartDataRecord> record;
            // An unreadable size is still handed to visit, with a null record. Each visitor has to
            // test for that.
            if (FAILED(sizes->Item(IndexOf(i), &size)) || !size || FAILED(size->get_SizeDataRecord(&record)))
                record = nullptr;
            if (!visit(entry, i, record.p))
                return;
        }
    }
}

// Fetches the size again by the position WalkSizes reported, since the walk releases its own
// pointers. entry must come from such a walk: the list is used without a null test.
void FetchSize(CatalogFamily& family, size_t entry, long index, IAeccPartSize** size)
{
    family.sizeFilters[entry]->Item(IndexOf(index), size);
}

// Parses the catalog in place, its bytes as they are: a catalog runs to
// megabytes, and widening the whole text and building a second tree of it
// cost more than the reading. Only the values kept are widened (ValueText).
bool LoadCatalogDocument(const CString& path, pugi::xml_document& doc)
{
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return false;
    // Stays -1 when the seek fails, which leads to a null buffer and the common failure exit
    // below.
    long bytes = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        bytes = std::ftell(file);
        std::rewind(file);
    }
    // pugixml requires memory from its own allocation function for a buffer that a document takes
    // over, and nothing here frees it after the read. The extra byte means that even an empty file
    // asks for one byte.
    char* buffer = bytes < 0 ? nullptr
                             : static_cast<char*>(pugi::get_memory_allocation_function()(static_cast<size_t>(bytes) + 1));
    if (!buffer) {
        fclose(file);
        return false;
    }
    // The count actually read replaces the file length, so a short read leaves no uninitialised
    // bytes to parse.
    size_t size = std::fread(buffer, 1, static_cast<size_t>(bytes), file);
    fclose(file);
    // Read as text, the file ends at a Ctrl-Z.
    if (const void* stop = std::memchr(buffer, 0x1A, size))
        size = static_cast<size_t>(static_cast<const char*>(stop) - buffer);
    // Escapes, line ends and white space are left to ValueText; the bytes go
    // through unconverted and are widened as Windows-1252 there.
    return static_cast<bool>(vantor::xml::readDocumentInPlace(
        doc, buffer, size, pugi::parse_minimal | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata,
        pugi::encoding_utf8));
}

// A text as the plug-in's own reader gives it with its default settings: read
// as text (CR LF as LF), Windows-1252, the escape character taken out and the
// five references decoded.
CString ValueText(const char* text)
{
    const XmlParseInfo& info = XmlDefaultParseInfo;
    const size_t bytes = std::strlen(text);
    CString value;
    // Each byte yields at most one character, so the byte count is enough capacity for the loop.
    value.Preallocate(static_cast<int>(bytes));
    // A CR is dropped only when an LF follows; a lone CR stays. Looking at p[1] is within bounds,
    // as the last character is followed by the terminator.
    for (const char* p = text; *p; ++p)
        if (*p != '\r' || p[1] != '\n')
            value.AppendChar(vantor::win::AnsiCharToWide(*p));
    if (info.trimValues)
        value.Trim(L" \t\n\v\f\r");
    const wchar_t escape = info.escapeChar;
    if (escape != 0 && value.Find(escape) >= 0) {
        CString kept;
        kept.Preallocate(value.GetLength());
        for (int i = 0; i < value.GetLength(); ++i) {
            // Drops the escape and keeps the character after it, whatever it is: with ^ as the
            // escape, a^^b becomes a^b. An escape at the very end has nothing to protect and is
            // dropped as well.
            if (value[i] == escape && ++i == value.GetLength())
                break;
            kept.AppendChar(value[i]);
        }
        value = std::move(kept);
    }
    // Comes after the escapes are removed, so an & that had an escape before it is decoded like
    // any other.
    if (info.decodeEntities && info.entities && value.Find(L'&') >= 0)
        value = info.entities->DecodeReferences(value);
    return value;
}

// The element's first text run that is not white space only (else the last).
// A run before any child is the element's own value (embedded by the parse).
CString ElementText(pugi::xml_node element)
{
    CString value = ValueText(element.value());
    if (!IsXmlWhiteOnly(value))
        return value;
    // Reached when the embedded value is blank, for instance when the text follows a child
    // element. If every run is blank, the last one read is returned.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_pcdata)
            continue;
        value = ValueText(child.value());
        if (!IsXmlWhiteOnly(value))
            break;
    }
    return value;
}

// "Pipe_Domain", "Structure_Domain" or null for a file that is no usable catalog.
const wchar_t* DomainOf(const pugi::xml_document& doc)
{
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "pXML") != 0)
        return nullptr;
    // Sizes are compared as plain numbers later on, so a catalog in any unit other than mm is
    // refused.
    const pugi::xml_node units = root.child("DefaultLinearUnits");
    if (!units || ElementText(units) != L"mm")
        return nullptr;
    // child() on a null node gives a null node again, so one test after the whole chain covers a
    // gap at any level.
    const pugi::xml_node domain =
        root.child("Extrinsics").child("Extrinsic").child("AeccCIRules").child("DomainHierarchy").child("Domain").child(
            "DomainEnum");
    if (!domain)
        return nullptr;
    const CString value = ElementText(domain);
    // Returns the literal rather than the text of value, whose buffer ends with this function.
    if (value == L"Pipe_Domain")
        return L"Pipe_Domain";
    if (value == L"Structure_Domain")
        return L"Structure_Domain";
    return nullptr;
}

// Every "Part" with an "id" below node, through "Chapter" elements, in
// document order; nesting is bounded by the reader.
template <class Visit>
void WalkParts(pugi::xml_node node, Visit& visit)
{
    // The children of a Part are not searched. visit is passed by reference, so its state carries
    // through the recursion into chapters.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "Chapter") == 0) {
            WalkParts(child, visit);
        } else if (std::strcmp(child.name(), "Part") == 0) {
            if (const pugi::xml_attribute id = child.attribute("id"))
                visit(child, id);
        }
    }
}

// The ids and descriptions of the parsed file's parts (in chapters at any
// depth), in file order. The lists are sized once: grown
// part by part they would copy tens of thousands of texts on the way.
void CollectCatalogParts(pugi::xml_node root, CStringArray& ids, CStringArray& descriptions)
{
    // Two walks over the same tree: the first counts, the second fills. Both must accept the same
    // parts, or at would run past the new size.
    INT_PTR count = 0;
    auto counting = [&](pugi::xml_node, pugi::xml_attribute) { ++count; };
    WalkParts(root, counting);
    // New parts go after those already present, which needs both lists to be equally long on
    // entry. ReadPipeCatalog empties both beforehand.
    INT_PTR at = ids.GetSize();
    ids.SetSize(at + count);
    descriptions.SetSize(at + count);
    auto filling = [&](pugi::xml_node part, pugi::xml_attribute id) {
        ids[at] = ValueText(id.value());
        // A part without Desc keeps an empty description, so one index still serves both lists.
        if (const pugi::xml_node desc = part.child("Desc"))
            descriptions[at] = ElementText(desc);
        ++at;
    };
    WalkParts(root, filling);
}

// Index of the first equal id, compared with case, or -1. An empty candidate is an unused table
// cell and matches nothing; a null one is not allowed.
int FindPartId(const CStringArray& ids, const wchar_t* candidate)
{
    if (!*candidate)
        return -1;
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == candidate)
            return i;
    return -1;
}

// Tries the slot's candidates table by table; true at the first the
// catalog offers and a parts list holds.
bool TryCandidates(CatalogFamily& family, const wchar_t* const* candidates, int stride, const CStringArray& ids,
                   const CStringArray& descriptions, IAeccPartsLists* lists)
{
    for (int table = 0; table < kCandidateTableCount; ++table) {
        // The tables lie one after another, stride cells each, and candidates points at the slot's
        // column in the first. With a stride of 9, slot 2 reads cells 2, 11 and so on.
        const int found = FindPartId(ids, candidates[table * stride]);
        if (found < 0)
            continue;
        // Must be set before the search, because FindInPartsList compares against familyGuid.
        family.familyGuid = ids[found];
        // Being in the catalog is not enough, as sizes come from the parts lists. A failed try
        // leaves its null entries in sizeFilters, so an entry's position does not tell which parts
        // list it came from.
        if (family.FindInPartsLists(lists) > 0) {
            family.description = descriptions[found];
            return true;
        }
    }
    return false;
}

// Returns a mask with bit k set when slot k's own candidates failed, whether or not the substitute
// was then found. If slot 3 alone fails, the mask is 8.
int LoadSlots(CatalogFamily* families, int slots, const wchar_t* const* table0, const CStringArray& ids,
              const CStringArray& descriptions, IAeccPartsLists* lists)
{
    int mask = 0;
    for (int k = 0; k < slots; ++k) {
        families[k].familyGuid.Empty();
        // Slot 0 is itself the substitute, so it has nothing to fall back on and its bit stays
        // clear.
        if (TryCandidates(families[k], table0 + k, slots, ids, descriptions, lists) || k == 0)
            continue;
        mask |= 1 << k;
        // Passing table0 without the offset k selects the column of slot 0.
        TryCandidates(families[k], table0, slots, ids, descriptions, lists);
    }
    return mask;
}

}  // namespace

int CatalogFamily::FindInPartsList(IAeccPartsList* list)
{
    // Appended before any test, so a missing or unreadable list gets its null entry too.
    sizeFilters.emplace_back();
    long count = 0;
    if (!list || FAILED(list->get_PartFamilyCount(&count)))
        return 0;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccPartFamily> family;
        CComBSTR id;
        if (FAILED(list->PartFamily(IndexOf(i), &family)) || !family || FAILED(family->get_GUID(&id)))
            continue;
        if (std::wcscmp(TextOf(id), TextOf(familyGuid)) != 0)
            continue;
        CComPtr<IAeccSizeFilters> sizes;
        // The family counts as found even if its size filters can't be read; the entry then stays
        // null and WalkSizes skips it.
        if (SUCCEEDED(family->get_SizeFilters(&sizes)))
            sizeFilters.back() = sizes;
        return 1;
    }
    return 0;
}

int CatalogFamily::FindInPartsLists(IAeccPartsLists* lists)
{
    long count = 0;
    if (!lists || FAILED(lists->get_Count(&count)))
        return 0;
    int holding = 0;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccPartsList> list;
        // The list is passed on as null so that it still gets an entry in sizeFilters.
        if (FAILED(lists->Item(IndexOf(i), &list)))
            list = nullptr;
        holding += FindInPartsList(list);
    }
    return holding;
}

// Maps a record to a slot and notes which profile and material that slot's family stands for. Slot
// 0 is never returned, so the sign is free to mark a substitute.
int PipeCatalog::PipeFamilySlot(int profileKind, int materialIndex)
{
    int slot = 4;
    int material = 20;
    int profile = 0;
    // Profile kind 1 has one slot for all materials. Any other kind goes by material alone, with
    // profile 0 noted.
    if (profileKind == 1) {
        slot = 8;
        material = 1;
        profile = 1;
    } else {
        switch (materialIndex) {
        case 1: slot = 1; material = 1; break;
        case 2: case 5: case 6: case 7: slot = 2; material = 6; break;
        case 17: case 18: slot = 3; material = 18; break;
        case 0: case 3: case 21: slot = 5; material = 21; break;
        case 4: case 13: case 14: case 15: case 22: slot = 6; material = 13; break;
        case 16: slot = 7; material = 16; break;
        default: slot = 4; material = 20; break;
        }
    }
    slotProfileOrShape = profile;
    slotMaterial = material;
    // Positive only for an exact match on a slot that found its own family. Profile 0 with
    // material 6 gives 2, but material 5 shares that slot and gives -2; with bit 2 of the mask
    // set, material 6 gives -2 as well.
    const bool own = materialIndex == material && profileKind == profile && !(pipeFallbackMask & (1 << slot));
    return own ? slot : -slot;
}

int PipeCatalog::StructureFamilySlot(int shapeIndex, int materialIndex)
{
    slotMaterial = materialIndex;
    // Shapes 1 and 3 share slot 2, whose family stands for shape 3, so shape 1 gives -2. All
    // others use slot 1, where only shape 2 can come out positive. The material is merely noted.
    const bool rectangular = shapeIndex == 1 || shapeIndex == 3;
    const int slot = rectangular ? 2 : 1;
    slotProfileOrShape = rectangular ? 3 : 2;
    const bool own = shapeIndex == slotProfileOrShape && !(structureFallbackMask & (1 << slot));
    return own ? slot : -slot;
}

void ReadPipeCatalog(PipeCatalog& catalog)
{
    const CString profiles = CString(acdbHostApplicationServices()->getRegistryProductRootKey()) + L"\\Profiles";
    CString profile;
    // The text read here names the profile and becomes part of the key below.
    if (ReadRegistryString(HKEY_CURRENT_USER, profiles, nullptr, profile) != 1)
        return;
    const CString key = profiles + L"\\" + profile + L"\\Preferences\\AeccUiNetwork80";
    CStringArray names, data;
    if (EnumRegistryValues(HKEY_CURRENT_USER, key, names, data) <= 0)
        return;
    for (int v = 0; v < data.GetSize(); ++v) {
        const CString path = data[v];
        // The test on the path comes first because parsing a catalog is the costly step.
        if (path.Find(L"Pipes Catalog") < 0)
            continue;
        pugi::xml_document doc;
        if (!LoadCatalogDocument(path, doc))
            continue;
        const wchar_t* domain = DomainOf(doc);
        if (!domain)
            continue;
        if (std::wcscmp(domain, L"Pipe_Domain") == 0) {
            // Path and lists are replaced together, so with several usable catalogs of one domain
            // the last one stands. Without any, the earlier contents remain.
            catalog.pipeCatalogPath = path;
            catalog.pipePartIds.RemoveAll();
            catalog.pipePartDescriptions.RemoveAll();
            CollectCatalogParts(doc.document_element(), catalog.pipePartIds, catalog.pipePartDescriptions);
        } else {
            catalog.structureCatalogPath = path;
            catalog.structurePartIds.RemoveAll();
            catalog.structurePartDescriptions.RemoveAll();
            CollectCatalogParts(doc.document_element(), catalog.structurePartIds, catalog.structurePartDescriptions);
        }
    }
}

void LoadFamilies(PipeCatalog& catalog, IAeccPartsLists* lists)
{
    // Has to come first: LoadSlots searches the id lists filled here.
    ReadPipeCatalog(catalog);
    catalog.pipeFallbackMask = LoadSlots(catalog.pipeFamilies, kPipeSlotCount, &kPipeCandidates[0][0],
                                         catalog.pipePartIds, catalog.pipePartDescriptions, lists);
    catalog.structureFallbackMask =
        LoadSlots(catalog.structureFamilies, kStructureSlotCount, &kStructureCandidates[0][0],
                  catalog.structurePartIds, catalog.structurePartDescriptions, lists);
}

// Drops the size lists but keeps the ids and descriptions, so FindFamiliesInPartsLists can gather
// the sizes again without reading the catalogs.
void ClearFamilies(PipeCatalog& catalog)
{
    for (CatalogFamily& family : catalog.pipeFamilies)
        family.sizeFilters.clear();
    for (CatalogFamily& family : catalog.structureFamilies)
        family.sizeFilters.clear();
}

// Counts each family once per parts list that holds it: three families in two lists each give 6.
// Size lists are appended to those already there.
int FindFamiliesInPartsLists(PipeCatalog& catalog, IAeccPartsLists* lists)
{
    int found = 0;
    for (CatalogFamily& family : catalog.pipeFamilies)
        found += family.FindInPartsLists(lists);
    for (CatalogFamily& family : catalog.structureFamilies)
        found += family.FindInPartsLists(lists);
    return found;
}

double MatchPartSize(CatalogFamily& family, IAeccPartSize** size, const wchar_t* name, double wanted)
{
    // size must point to null or to a reference the caller owns, which is given up here.
    if (*size)
        (*size)->Release();
    *size = nullptr;
    bool chosen = false;
    double best = 0.0;
    size_t bestEntry = 0;
    long bestIndex = 0;
    WalkSizes(family, [&](size_t entry, long index, IAeccPartDataRecord* record) {
        double value = 0.0;
        if (!record || !NumberOf(record, name, value))
            return true;
        // A wanted 0.0 makes each readable size an exact fit, so the first ends the walk. The
        // result is then 0.0 as well, and *size tells whether a size was found.
        double d = wanted == 0.0 ? 0.0 : value - wanted;
        if (d > -kTolerance && d < 0)
            d = 0.0;
        // While the best is too small, anything nearer or larger wins; after that, only a smaller
        // excess does. Wanted 300 with sizes 200, 250, 400, 350 goes through -100, -50, 100 and
        // 50, and returns 350.
        const bool better = !chosen || (best < 0 ? d > best : d >= 0 && d < best);
        if (better) {
            chosen = true;
            best = d;
            bestEntry = entry;
            bestIndex = index;
        }
        return best != 0.0;
    });
    if (!chosen)
        return 0.0;
    FetchSize(family, bestEntry, bestIndex, size);
    return wanted + best;
}

double MatchPartSizeMulti(CatalogFamily& family, IAeccPartSize** size, int count, const wchar_t* const* names,
                          double* values)
{
    if (*size)
        (*size)->Release();
    *size = nullptr;
    bool chosen = false;
    double bestScore = -kNoScore;
    size_t bestEntry = 0;
    long bestIndex = 0;
    WalkSizes(family, [&](size_t entry, long index, IAeccPartDataRecord* record) {
        if (!record)
            return true;
        double under = 0.0, over = 0.0;
        bool complete = true;
        for (int n = 0; n < count; ++n) {
            double value = 0.0;
            if (!NumberOf(record, names[n], value)) {
                complete = false;
                continue;
            }
            // A shortfall within the tolerance adds to neither sum and so counts as a fit.
            const double d = value - values[n];
            if (d < -kTolerance)
                under += d;
            else if (d > 0)
                over += d;
        }
        const auto take = [&](double score) {
            chosen = true;
            bestScore = score;
            bestEntry = entry;
            bestIndex = index;
        };
        // A size lacking a field is taken only as a stopgap, at -1e15, so the first complete size
        // replaces it.
        if (!complete) {
            if (!chosen)
                take(bestScore);
        } else if (!chosen) {
            // A first wanted value of 0.0 accepts the first size outright. Otherwise, with 300 and
            // 400 wanted, 250 by 450 scores -50 - 50 = -100, while 350 by 450 scores 50 + 50 = 100
            // and replaces it, because any size nowhere too small beats a negative score.
            take(count > 0 && values[0] == 0.0 ? 0.0 : under < 0 ? under - over : over);
        } else if (under < 0) {
            if (under - over > bestScore)
                take(under - over);
        } else if (bestScore < 0 || bestScore > over) {
            take(over);
        }
        return !(chosen && bestScore == 0.0);
    });
    // Cleared only now, since the walk reads the wanted values from the same array. A field that
    // can't be read from the chosen size stays 0.0.
    for (int n = 0; n < count; ++n)
        values[n] = 0.0;
    if (!chosen)
        return kNoScore;
    FetchSize(family, bestEntry, bestIndex, size);
    CComPtr<IAeccPartDataRecord> record;
    if (*size && SUCCEEDED((*size)->get_SizeDataRecord(&record)))
        for (int n = 0; n < count; ++n)
            NumberOf(record, names[n], values[n]);
    return bestScore;
}

bool PartIdOf(CString& id, IUnknown* part)
{
    id.Empty();
    CComPtr<IAeccPartDataRecord> record;
    CComQIPtr<IAeccPipe> pipe(part);
    CComQIPtr<IAeccStructure> structure(part);
    if (pipe)
        pipe->get_PartDataRecord(&record);
    else if (structure)
        structure->get_PartDataRecord(&record);
    CComVariant value;
    // The id may be stored as another type, so it is turned into text before bstrVal is read.
    if (record && FieldValue(record, kPartIdField, value) && (value.vt == VT_BSTR || SUCCEEDED(value.ChangeType(VT_BSTR))))
        id = value.bstrVal ? value.bstrVal : L"";
    return !id.IsEmpty();
}

CString MaterialCodeForFamily(const wchar_t* id)
{
    if (!id || !*id)
        return CString();
    // Starts at 1, so ids listed only under the substitute slot 0 give an empty code. An id listed
    // under several slots takes the material of the lowest.
    for (int k = 1; k < kPipeSlotCount; ++k)
        for (int table = 0; table < kCandidateTableCount; ++table)
            if (std::wcscmp(id, kPipeCandidates[table][k]) == 0)
                return kPipeSlotMaterials[k];
    return CString();
}

}  // namespace isybau
