// Swiss road types, localities and separations with their speeds and limits.

#include "design_limits.h"
#include "design_parameters.h"

namespace {

// One row of limits keyed by speed. The values are text because they are copied unchanged into the
// text fields of the record.
struct SwissRow {
    const wchar_t* speed;
    const wchar_t* rmin;
    const wchar_t* amin;
    const wchar_t* lrmin;
    const wchar_t* llmin;
    const wchar_t* llmax;
    const wchar_t* rminconv;
    const wchar_t* rminconc;
};

// Rows are found by comparing the speed as text, so each speed offered by SwissSpeeds needs a row
// here with exactly the same spelling.
const SwissRow kRows[] = {
    {L"120", L"650", L"270", L"230", L"250", L"1800", L"20000", L"8000"},
    {L"110", L"525", L"220", L"180", L"190", L"1650", L"20000", L"8000"},
    {L"100", L"420", L"180", L"150", L"150", L"1500", L"12500", L"6000"},
    {L"90", L"320", L"150", L"115", L"115", L"1350", L"8500", L"4500"},
    {L"80", L"240", L"120", L"90", L"90", L"1200", L"6000", L"3500"},
    {L"70", L"175", L"90", L"70", L"65", L"1050", L"4200", L"2500"},
    {L"60", L"120", L"70", L"55", L"50", L"800", L"3000", L"1600"},
    {L"50", L"75", L"50", L"35", L"40", L"750", L"2100", L"1200"},
    {L"40", L"45", L"35", L"25", L"30", L"600", L"1500", L"800"},
};

// Smax by locality (rows) and road type (columns); VS inside built-up areas
// is not allowed.
const wchar_t* const kSmaxByLocality[2][3] = {{L"5", L"6", L"10"}, {L"6", L"8", nullptr}};

// Guards the indexing of both the Smax table and the speed lists, so it must change together with
// their dimensions.
bool Valid(int locality, int roadType)
{
    return locality >= 0 && locality <= 1 && roadType >= 0 && roadType <= 2;
}

}  // namespace

const std::vector<const wchar_t*>& SwissRoadTypeNames()
{
    // The position in this list is the road type number, which also selects the Smax column and
    // the speed list; reordering the names alone would pair them with other limits.
    static const std::vector<const wchar_t*> names = {
        L"Hochleistungsstrassen HLS", L"Hauptverkehrsstrassen HVS", L"Verbindungsstrassen VS"};
    return names;
}

const std::vector<const wchar_t*>& SwissLocalityNames()
{
    static const std::vector<const wchar_t*> names = {L"Ausserorts", L"Innerorts"};
    return names;
}

const std::vector<const wchar_t*>& SwissSeparationNames()
{
    static const std::vector<const wchar_t*> names = {L"Ohne Richtungstrennung", L"Mit Richtungstrennung"};
    return names;
}

const SpeedList& SwissSpeeds(int locality, int roadType)
{
    // At locality x 3 + road type.
    static const SpeedList lists[6] = {
        {L"120", L"110", L"100", L"90", L"80"}, {L"80", L"70", L"60"}, {L"80", L"70", L"60", L"50"},
        {L"100", L"90", L"80", L"70", L"60"},   {L"60", L"50", L"40"}, {}};
    // The function returns a reference, so the empty list for invalid arguments must be static
    // too. Locality 1 with road type 1 gives index 4, the speeds 60, 50 and 40; road type 2 gives
    // index 5, which is empty.
    static const SpeedList none;
    return Valid(locality, roadType) ? lists[locality * 3 + roadType] : none;
}

CString SwissRoadTypeText(int roadType, int locality)
{
    // Only the road type is range-checked; a locality other than kInnerorts is shown as the first
    // locality name. The arguments come in the opposite order to those of SwissSpeeds.
    if (roadType < 0 || roadType > 2)
        return CString();
    return CString(SwissRoadTypeNames()[static_cast<size_t>(roadType)]) + L" - " +
           SwissLocalityNames()[locality == kInnerorts ? 1 : 0];
}

// Overwrites only the fields it has values for. A combination without an Smax keeps the record's
// previous Smax, and a speed without a row keeps all the previous radius, clothoid and length
// limits.
void ApplySwissLimits(int roadType, int locality, int separation, const CString& speed,
                      DesignParameterRecord& record)
{
    record[kRoadCategory].Format(L"%u", static_cast<unsigned>(roadType));
    // Packs two choices into one number: locality 1 with separation 1 gives 1 + 2 * 1 = 3, and
    // locality 0 with separation 1 gives 2.
    record[kRoadType].Format(L"%u", static_cast<unsigned>(locality + 2 * separation));
    record[kDesignSpeed] = speed;
    // Smax depends on locality and road type, not on speed, so it is set even when no speed row
    // matches below.
    if (Valid(locality, roadType) && kSmaxByLocality[locality][roadType] != nullptr)
        record[kSmax] = kSmaxByLocality[locality][roadType];
    for (const SwissRow& row : kRows) {
        if (speed.IsEmpty() || speed != row.speed)
            continue;
        // Speed "80", for example, stores Rmin 240, Amin 120 and Llmax 1200.
        record[kRmin] = row.rmin;
        record[kAmin] = row.amin;
        record[kLrmin] = row.lrmin;
        record[kLlmin] = row.llmin;
        record[kLlmax] = row.llmax;
        record[kRminconv] = row.rminconv;
        record[kRminconc] = row.rminconc;
        return;
    }
}
