/*
 * Holds the fixed tables of codes and names and the lookups that turn texts, letters or styles
 * into indexes and categories back into codes. The index is what links the tables: a category
 * found by a pipe style's name selects the matching entry in the other style tables, and a pipe
 * slot selects a column of kPipeCandidates and its material in kPipeSlotMaterials. Reordering one
 * table therefore means reordering its partners and the numbers written out in the functions
 * below.
 */
#include "code_tables.h"

#include "civil/aecc_pipes.h"
#include "win/atlcom.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace isybau {

// kDefaultMaterial counts on "SB" standing at index 20; a code inserted before it would shift the
// default to another material.
const wchar_t* const kMaterialCodes[kMaterialCount] = {
    L"AZ", L"B",    L"CNS", L"FZ", L"GFK", L"GG",  L"GGG", L"ST", L"MA",  L"OB", L"P",  L"PC",
    L"PCC", L"PEHD", L"PH", L"PHB", L"PP",  L"PVC", L"PVCU", L"SPB", L"SB", L"STZ", L"MIX"};

const wchar_t* const kProfileNames[kProfileCount] = {L"Kreis", L"Ei", L"Maul", L"Rechteck",
                                                     L"KreisDoppelWandig"};

const wchar_t* ProfileName(int kind)
{
    return kind >= 0 && kind < kProfileCount ? kProfileNames[kind] : L"???";
}

const wchar_t* const kStructureShapeNames[kStructureShapeCount] = {L"Rund schacht", L"Eckig schacht", L"Rund",
                                                                   L"Eckig"};

const wchar_t* const kPipeInnerDiameter = L"PID";
const wchar_t* const kPipeInnerWidth = L"PIW";
const wchar_t* const kPipeInnerHeight = L"PIH";
const wchar_t* const kStructureInnerDiameter = L"SID";
const wchar_t* const kStructureInnerWidth = L"SIW";
const wchar_t* const kStructureInnerLength = L"SIL";
const wchar_t* const kPartIdField = L"PrtID";

// One row per candidate table, one column per slot, in the column order of kPipeSlotMaterials. An
// id may stand in several columns, as the first one does in slots 0 and 4, so an id alone does not
// tell its slot.
const wchar_t* const kPipeCandidates[kCandidateTableCount][kPipeSlotCount] = {
    {L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D", L"28833978-786F-4A99-96AC-3DCB32CFF27C",
     L"EC878F4B-8E39-4D2A-89BF-1031C2B135B9", L"73A512E2-3B1E-4008-ABDA-1A3C6B130C3E",
     L"04B93C16-3DBB-40F9-9E33-AD2AC71B562D", L"6917E901-1206-4743-8FA7-1B1A7A9B554D",
     L"BE29BA4B-AE69-4A5B-91C1-5B841C01DAC4", L"FCABBB81-95BE-4B2B-A0E2-782D690F7F92",
     L"D50E539E-B32B-4A30-81A5-B90E6AD260C4"},
    {L"270E54BC-924C-44B9-8F63-CD818D0A8D5A", L"5B820F0D-BEC8-47CB-85A5-95F0AC2A98FC",
     L"5191154A-9555-4469-904B-DE974F49D432", L"ABED3D82-6BCD-4E19-9835-EA93D09EA7E4",
     L"270E54BC-924C-44B9-8F63-CD818D0A8D5A", L"6A30121E-00D7-45EA-80C8-1829A9412D73",
     L"91D98E8F-90FF-4C8E-A73D-B7D370D6E426", L"", L"44E31DA5-9A93-4995-AD9C-5A638DFF8B2E"},
    {L"C71BCD45-9DB0-468E-8A26-D364D8AF42BD", L"C71BCD45-9DB0-468E-8A26-D364D8AF42BD",
     L"8712CB88-0FA2-4785-99CF-B96A262FEF2A", L"94680C6E-30DB-4DBB-9F1B-48CC0DBF0368", L"", L"", L"", L"",
     L"9414AE68-4DA3-4513-A04A-252EAFC191DE"},
};

const wchar_t* const kStructureCandidates[kCandidateTableCount][kStructureSlotCount] = {
    {L"C18997B0-4A39-434B-A393-D7DC6A433456", L"C18997B0-4A39-434B-A393-D7DC6A433456",
     L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E"},
    {L"F3AC45EA-D9E5-48B4-8E08-B2C84A64E8E0", L"F3AC45EA-D9E5-48B4-8E08-B2C84A64E8E0", L""},
    {L"A160595E-3B24-4B41-AA42-5183FB59E938", L"A160595E-3B24-4B41-AA42-5183FB59E938",
     L"4432305F-A745-445A-9CD9-2FB8E1EDD048"},
};

// "B" stands for both slot 1 and slot 8, so a search by material that stops at the first match
// never reaches slot 8.
const wchar_t* const kPipeSlotMaterials[kPipeSlotCount] = {L"",    L"B",    L"GGG", L"PVCU", L"SB",
                                                           L"STZ", L"PEHD", L"PP",  L"B"};

// CategoryOfName compares these names exactly, case included; changing one letter makes the styles
// of existing drawings count as unknown.
const wchar_t* const kPipeStyleNames[kCategoryCount] = {
    L"_ISYBAU Fehler", L"MW geplant DL", L"MW vorhanden DL", L"RW geplant DL",
    L"RW vorhanden DL", L"SW geplant DL", L"SW vorhanden DL"};
const wchar_t* const kStructureStyleNames[kCategoryCount] = {
    L"_ISYBAU Fehler", L"MW geplant", L"MW vorhanden", L"RW geplant", L"RW vorhanden", L"SW geplant",
    L"SW vorhanden"};
const wchar_t* const kPipeLabelStyleNames[kCategoryCount] = {
    L"_ISYBAU Fehler",          L"Beschriftung MW geplant", L"Beschriftung MW vorhanden",
    L"Beschriftung RW geplant", L"Beschriftung RW vorhanden", L"Beschriftung SW geplant",
    L"Beschriftung SW vorhanden"};
const wchar_t* const kStructureLabelStyleNames[kCategoryCount] = {
    L"_ISYBAU Fehler",          L"Beschriftung MW geplant", L"Beschriftung MW vorhanden",
    L"Beschriftung RW geplant", L"Beschriftung RW vorhanden", L"Beschriftung SW geplant",
    L"Beschriftung SW vorhanden"};

const wchar_t* const kConnectionTags[kConnectionTagCount] = {L"APNAME", L"PUNKTHOEHE", L"SOHLHOEHE",
                                                             L"LKAPP_ID", L"LKAPP_AP"};

const wchar_t* const kFormatTypeNames[kFormatTypeCount] = {L"*", L"K", L"LK", L"H"};

// GroupNetworks in the export dialog appends the same text from a literal of its own, so a change
// here does not reach the group entries.
const wchar_t* const kAllNetworksEntry = L" (Alle)";

int MaterialIndex(const wchar_t* text)
{
    if (!text)
        return -1;
    CString code(text);
    code.Trim();
    code.MakeUpper();
    for (int i = 0; i < kMaterialCount; ++i)
        if (code.CompareNoCase(kMaterialCodes[i]) == 0)
            return i;
    return -1;
}

// The second letter wins over the first: E and R there give 3 and 2 whatever letter1 says, so 'E'
// with 'R' is 2. Only when letter2 is neither does letter1 choose between 1 and 0, and unknown
// letters end at 0.
int StructureShapeIndex(wchar_t letter1, wchar_t letter2)
{
    if (letter2 == L'E' || letter2 == L'e')
        return 3;
    if (letter2 == L'R' || letter2 == L'r')
        return 2;
    if (letter1 == L'E' || letter1 == L'e')
        return 1;
    return 0;
}

int CategoryFromStatusAndKind(int status, wchar_t kind)
{
    int category = 0;
    switch (kind) {
    case L'M': case L'm': category = 1; break;
    case L'R': case L'r': category = 3; break;
    case L'S': case L's': category = 5; break;
    // An unknown kind gives 1 whatever the status is, so this function never returns the error
    // category 0.
    default: return 1;
    }
    // Status 1 and 2 keep the odd number, any other status takes the even one after it: 'R' with
    // status 2 gives 3, with status 0 it gives 4.
    return status == 1 || status == 2 ? category : category + 1;
}

// Reverses CategoryFromStatusAndKind, though not fully: status comes back as 1 or 0 only, so a 2
// returns as 1. Category 4 gives status 0 and 'R'.
void StatusAndKindFromCategory(int category, int& status, wchar_t& kind)
{
    static const wchar_t kinds[] = {L'M', L'M', L'R', L'R', L'S', L'S'};
    // The error category 0 lands here too. Its blank kind turned back into a category gives 1, not
    // 0.
    if (category < 1 || category > 6) {
        status = 1;
        kind = L' ';
        return;
    }
    status = category % 2 == 1 ? 1 : 0;
    kind = kinds[category - 1];
}

// Taking the table by reference fixes its length at kCategoryCount, so a table of another size
// does not compile.
int CategoryOfName(const wchar_t* const (&names)[kCategoryCount], const wchar_t* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kCategoryCount; ++i)
        if (std::wcscmp(names[i], name) == 0)
            return i;
    return -1;
}

namespace {

int StyleIndex(const wchar_t* const (&names)[kCategoryCount], IAeccPartStyle* style, bool useDefault)
{
    CComBSTR name;
    int category = -1;
    // A null BSTR is a valid empty string in COM, hence the "". A null style or a failed get_Name
    // leaves category at -1, the same as an unknown name.
    if (style && SUCCEEDED(style->get_Name(&name)))
        category = CategoryOfName(names, name.m_str ? name.m_str : L"");
    // With useDefault an unknown style cannot be told from the error style itself, since both give
    // 0; pass false where that matters.
    if (category < 0 && useDefault)
        return 0;
    return category;
}

}  // namespace

int PipeStyleIndex(IAeccPartStyle* style, bool useDefault)
{
    return StyleIndex(kPipeStyleNames, style, useDefault);
}

int StructureStyleIndex(IAeccPartStyle* style, bool useDefault)
{
    return StyleIndex(kStructureStyleNames, style, useDefault);
}

}  // namespace isybau
