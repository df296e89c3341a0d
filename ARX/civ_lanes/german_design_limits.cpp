// German road categories, their design speeds and limits.

#include "design_limits.h"
#include "design_parameters.h"

namespace {

// Limits of one speed; nullptr leaves the field empty.
struct GermanRow {
    // Key of the row, compared as text: it must be spelled exactly as in GermanSpeeds, so "70.0"
    // would find nothing.
    const wchar_t* speed;
    const wchar_t* rmin;
    const wchar_t* amin;
    const wchar_t* lrmin;
    const wchar_t* rminconv;
    const wchar_t* rminconc;
    const wchar_t* smax;
    const wchar_t* llmax;
    const wchar_t* smin;
};

// Categories 0 to 4. The rows cover every speed GermanSpeeds offers for them; a speed added there
// needs a row here, or its limits stay empty.
const GermanRow kGroupA[] = {
    {L"120", L"720", L"240", L"65", L"16000", L"8800", L"4", L"2400", L"1"},
    {L"100", L"450", L"150", L"55", L"8300", L"3800", L"4.5", L"2000", L"1"},
    {L"90", L"340", L"110", L"50", L"5700", L"2400", L"5", L"1800", L"1"},
    {L"80", L"250", L"80", L"45", L"4400", L"1300", L"6", L"1600", L"1"},
    {L"70", L"180", L"60", L"40", L"3150", L"1000", L"7", L"1400", L"1"},
    {L"60", L"120", L"40", L"35", L"2400", L"750", L"8", L"1200", L"1"},
    {L"50", L"80", L"30", L"30", L"1400", L"500", L"9", nullptr, L"1"},
};

// Categories 5 and 6. Where the speeds overlap, the values equal those of kGroupA except for the
// steeper smax and the absent llmax.
const GermanRow kGroupB12[] = {
    {L"100", L"450", L"150", L"55", L"8300", L"3800", L"5", nullptr, L"1"},
    {L"90", L"340", L"110", L"50", L"5700", L"2400", L"6", nullptr, L"1"},
    {L"80", L"250", L"80", L"45", L"4400", L"1300", L"7", nullptr, L"1"},
    {L"70", L"180", L"60", L"40", L"3150", L"1000", L"8", nullptr, L"1"},
    {L"60", L"120", L"40", L"35", L"2400", L"750", L"10", nullptr, L"1"},
};

// Categories 7 and 8; neither lrmin nor llmax is given.
const GermanRow kGroupB34[] = {
    {L"70", L"190", L"90", nullptr, L"2200", L"1200", L"6", nullptr, L"1"},
    {L"60", L"125", L"70", nullptr, L"1800", L"900", L"7", nullptr, L"1"},
    {L"50", L"80", L"50", nullptr, L"900", L"500", L"8", nullptr, L"1"},
};

// Categories 9 to 11, the only table here with a row for 40.
const GermanRow kGroupC[] = {
    {L"70", L"200", L"90", nullptr, L"2200", L"1200", L"5", nullptr, L"1"},
    {L"60", L"130", L"70", nullptr, L"1800", L"900", L"6", nullptr, L"1"},
    {L"50", L"80", L"50", nullptr, L"900", L"500", L"7", nullptr, L"1"},
    {L"40", L"45", L"30", nullptr, L"450", L"250", L"8", nullptr, L"1"},
};

template <size_t N>
const GermanRow* FindRow(const GermanRow (&rows)[N], const CString& speed)
{
    // The result points into the static table, so it stays valid after the call; null means the
    // speed has no row.
    for (const GermanRow& row : rows)
        if (speed == row.speed)
            return &row;
    return nullptr;
}

void Put(DesignParameterRecord& record, int field, const wchar_t* value)
{
    // A skipped field keeps what it held before, so without the prior emptying a limit of the
    // previous category would survive in the record.
    if (value != nullptr)
        record[field] = value;
}

}  // namespace

const std::vector<const wchar_t*>& GermanCategoryNames()
{
    // The position in this list is the category index. The speed lists and the index borders 4, 6,
    // 8 and 11 used below depend on the order, so a name inserted here shifts them all.
    static const std::vector<const wchar_t*> names = {
        L"A I",   L"A II", L"A III", L"A IV",  L"A V",  L"B I",  L"B II", L"B III", L"B IV",
        L"C II",  L"C III", L"C IV", L"D III", L"D IV", L"D V",  L"E IV", L"E V",   L"E VI"};
    return names;
}

const SpeedList& GermanSpeeds(int category)
{
    // One list per category in the order of GermanCategoryNames: index 11, "C IV", offers 50 and
    // 40.
    static const SpeedList lists[kGermanCategoryCount] = {
        {L"120", L"100", L"90", L"80"}, {L"100", L"90", L"80", L"70"}, {L"90", L"80", L"70", L"60"},
        {L"70", L"60", L"50"},          {L"50"},                       {L"100", L"90", L"80", L"70"},
        {L"80", L"70", L"60"},          {L"70", L"60", L"50"},         {L"60", L"50"},
        {L"70", L"60", L"50", L"40"},   {L"70", L"60", L"50", L"40"},  {L"50", L"40"},
        {L"70", L"60", L"50", L"40"},   {L"70", L"60", L"50", L"40"},  {L"70", L"60", L"50", L"40"},
        {L"70", L"60", L"50", L"40"},   {L"70", L"60", L"50", L"40"},  {L"70", L"60", L"50", L"40"}};
    static const SpeedList none;
    return category >= 0 && category < kGermanCategoryCount ? lists[category] : none;
}

int GermanGroupMessage(int category)
{
    if (category >= 0 && category <= 6)
        return 65004;
    if (category >= 7 && category <= 11)
        return 65012;
    if (category >= kGermanCategoryCount)
        return 19440;
    return 65013;
}

void ApplyGermanLimits(int category, const CString& speed, DesignParameterRecord& record)
{
    // The choice is stored before the lookup, so category and speed are in the record even when no
    // limits are found. Category 5 at "80" then gets Rmin 250 and Smax 7, while Llmax stays empty.
    record[kRoadCategory].Format(L"%u", static_cast<unsigned>(category));
    record[kDesignSpeed] = speed;
    const GermanRow* row = nullptr;
    if (category >= 0 && category <= 4)
        row = FindRow(kGroupA, speed);
    else if (category <= 6)
        row = FindRow(kGroupB12, speed);
    else if (category <= 8)
        row = FindRow(kGroupB34, speed);
    else if (category <= 11)
        row = FindRow(kGroupC, speed);
    else if (category < kGermanCategoryCount) {
        // Groups D and E: the same four limits at every speed.
        record[kRmin] = L"10";
        record[kSmax] = L"8";
        record[kRminconv] = L"250";
        record[kRminconc] = L"150";
        // Returns here because these groups have no row; the remaining limits are left untouched.
        return;
    }
    // Reached with null for a speed that is not in the table and for an index of 18 or more.
    if (row == nullptr)
        return;
    Put(record, kRmin, row->rmin);
    Put(record, kAmin, row->amin);
    Put(record, kLrmin, row->lrmin);
    Put(record, kRminconv, row->rminconv);
    Put(record, kRminconc, row->rminconc);
    Put(record, kSmax, row->smax);
    Put(record, kLlmax, row->llmax);
    Put(record, kSmin, row->smin);
}
