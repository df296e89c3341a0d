// The hatchings' records: keys and group codes, numbering, defaults from the
// last-used record and the older software, the search by handle.

#include <cwchar>
#include <string>

#include "acad/dbxrecord.h"
#include "acad/hostsession.h"
#include "plugin_fixture.h"

using namespace hatch_plugin_test;

namespace {

// Both helpers reach a record by its dictionary name and key, beside the plug-in's own functions.
// A test can thus plant texts that no build would write, and can see the raw group code under
// which a value is filed.
class HatchRecords : public PluginTest {
protected:
    // The text goes in under group code 1. ASSERT_TRUE in a void helper leaves just the helper, so
    // after a failed write the calling test is marked as failed but still runs on.
    static void SetText(const CString& dict, const wchar_t* key, const wchar_t* text)
    {
        KeluaXrecord record(dict, AcDb::kForWrite);
        ASSERT_TRUE(record.Set(key, 1, CString(text)));
    }
    // Gives the group code of the first buffer in the key's chain, or -1 if Get hands back no
    // chain. The code is copied out before acutRelRb, since the chain must not be read once it is
    // released.
    static int GroupCode(const CString& dict, const wchar_t* key)
    {
        KeluaXrecord record(dict, AcDb::kForRead);
        resbuf* chain = record.Get(key);
        const int code = chain ? chain->restype : -1;
        acutRelRb(chain);
        return code;
    }
};

TEST_F(HatchRecords, KeysAndGroupCodesOfBothKinds)
{
    // The last argument 1 makes this a cut, which the record must show as the text "CUT".
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), Line({0, 0}, {20, 0}), 1), 0);
    // Edge hatchings have no points: the points key is written only for some.
    EXPECT_EQ(KeyCount(RecordName(kHatchName, 1)), 16);
    // One key fewer than in the numbered record: the last-used record describes settings and has
    // no list of drawn entities.
    EXPECT_EQ(KeyCount(LastUsedName(kHatchName)), 15);
    EXPECT_EQ(Text(1, hatch_key::kHatchType), L"CUT");
    EXPECT_EQ(Text(1, hatch_key::kBoundaryType), L"EDGES");
    EXPECT_EQ(GroupCode(RecordName(kHatchName, 1), hatch_key::kSolidColor), 90);
    EXPECT_EQ(GroupCode(RecordName(kHatchName, 1), hatch_key::kHandles), 1);
    EXPECT_EQ(Text(1, hatch_key::kPatternSolid), L"0");
    EXPECT_EQ(Text(1, hatch_key::kPatternLines), L"1");

    ASSERT_EQ(BuildFourPoints({{0, 10}, {20, 10}, {20, 0}, {0, 0}}), 0);
    EXPECT_EQ(KeyCount(RecordName(kHatchName, 2)), 17);
    EXPECT_EQ(KeyCount(LastUsedName(kHatchName)), 16);
    // Points are filed under group code 10, so GroupCode sees the code of the first of the four.
    EXPECT_EQ(GroupCode(RecordName(kHatchName, 2), hatch_key::kPoints), 10);
    KeluaXrecord record(RecordName(kHatchName, 2), AcDb::kForRead);
    AcGePoint3dArray points;
    ASSERT_TRUE(record.Get(hatch_key::kPoints, 10, points));
    EXPECT_EQ(points.length(), 4);
    EXPECT_EQ(points[2], AcGePoint3d(20, 0, 0));
    // Three handles give three texts and two separators.
    CString handles = Text(2, hatch_key::kHandles);
    EXPECT_NE(handles.Right(1), L";");
    // The pieces must be counted first, because Remove changes the text it counts in. For
    // "2A;2B;2C" Split gives 3 pieces, then Remove takes out 2 separators, and 2 + 1 is 3 again.
    const size_t pieces = Split(handles).size();
    EXPECT_EQ(pieces, size_t(handles.Remove(L';') + 1));
}

// A new hatching takes the lowest free number. With 1, 2, 3 in use and 1 removed, the next build
// becomes 1 and not 4; with 2 removed, the one after it becomes 2.
TEST_F(HatchRecords, NumbersOfDeletedHatchingsAreTakenAgain)
{
    // The strips are 10 high with gaps of 10 between them: y 0 to 10, 20 to 30 and 40 to 50. The
    // later build at 100 to 110 meets none of them.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Build(Line({0, 10.0 + i * 20}, {20, 10.0 + i * 20}), Line({0, i * 20.0}, {20, i * 20.0})), 0);
    ASSERT_EQ(Records(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(RemoveRecord(kHatchName, 1));
    ASSERT_EQ(Build(Line({0, 110}, {20, 110}), Line({0, 100}, {20, 100})), 0);
    EXPECT_EQ(Records(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(RemoveRecord(kHatchName, 2));
    ASSERT_EQ(BuildFourPoints({{0, 10}, {20, 10}, {20, 0}, {0, 0}}), 0);
    // The list of numbers alone could not tell a new record 2 from the old one. The boundary type
    // does, as the first three builds were made between edges.
    EXPECT_EQ(Text(2, hatch_key::kBoundaryType), L"4BOUNDING_POINTS");
}

TEST_F(HatchRecords, DefaultsWithoutLastUsedRecord)
{
    // The members are given values other than the defaults first, so that a value left standing by
    // copyFromDCT_LDD shows up.
    CHatchPoly& hatch = TheHatch();
    hatch.m_perpendicularLines = 1;
    hatch.m_variableHatchDensity = 1;
    hatch.m_cut = 1;
    hatch.m_holderHandlesEdgesUp = L"2A";
    // False reports that no last-used record could be read; the built-in defaults are filled in
    // all the same, as the next checks show.
    EXPECT_FALSE(hatch.copyFromDCT_LDD());
    EXPECT_EQ(hatch.m_cut, 0);
    EXPECT_EQ(hatch.m_solidColor, 82);
    EXPECT_EQ(hatch.m_hatchDensity, L"2.0");
    EXPECT_EQ(hatch.m_scaleLongLines, L"100");
    EXPECT_EQ(hatch.m_scaleShortLines, L"50");
    EXPECT_EQ(hatch.m_boundaryType, L"EDGES");
    EXPECT_EQ(hatch.m_layer, L"BOESCHUNG_AUFTRAG");
    EXPECT_TRUE(hatch.m_holderHandlesEdgesUp.IsEmpty());
    // With flags of 0 or 1 the sum is 3 exactly when all three are on.
    EXPECT_EQ(hatch.m_considerAngleBisectors + hatch.m_patternLines + hatch.m_patternSolid, 3);
    // Not reset: they carry over into a drawing without a last-used record.
    EXPECT_EQ(hatch.m_perpendicularLines, 1);
    EXPECT_EQ(hatch.m_variableHatchDensity, 1);
}

// Settings come in three layers: built-in defaults, then the dictionary KELUA_QZ, then the
// last-used record. The middle layer counts only if it has FC_FILLCLR; without a colour its layer,
// density and bisector flag are passed over together.
TEST_F(HatchRecords, OlderDefaultsOnlyWithTheirColour)
{
    SetText(L"KELUA_QZ", L"FC_LAYER_FILL", L"ALT_DAMM");
    SetText(L"KELUA_QZ", L"FC_DELTA", L"3.5");
    SetText(L"KELUA_QZ", L"FC_SIMET", L"0");
    CHatchPoly& hatch = TheHatch();
    hatch.copyFromDCT_LDD();
    EXPECT_EQ(hatch.m_layer, L"BOESCHUNG_AUFTRAG");
    EXPECT_EQ(hatch.m_hatchDensity, L"2.0");
    EXPECT_EQ(hatch.m_considerAngleBisectors, 1);

    // The same three values as before are now taken, because the colour is there. FC_LONG is not
    // stored, so the long scale stays at its built-in 100.
    SetText(L"KELUA_QZ", L"FC_FILLCLR", L"5");
    hatch.copyFromDCT_LDD();
    EXPECT_EQ(hatch.m_layer, L"ALT_DAMM");
    EXPECT_EQ(hatch.m_hatchDensity, L"3.5");
    EXPECT_EQ(hatch.m_solidColor, 5);
    EXPECT_EQ(hatch.m_considerAngleBisectors, 0);
    EXPECT_EQ(hatch.m_scaleLongLines, L"100");

    // The last-used record comes after them.
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), Line({0, 0}, {20, 0}), 0, L"1.5"), 0);
    // KELUA_QZ still says 3.5, but the build has just stored 1.5 in the last-used record, which
    // overrides it.
    hatch.copyFromDCT_LDD();
    EXPECT_EQ(hatch.m_hatchDensity, L"1.5");
}

// The older software's defaults as a hand or another program left them: a
// value the dialog's field would not take is named with the dictionary, the
// key and the value, and the default kept; a decimal comma is the point.
TEST_F(HatchRecords, OlderDefaultsNotTakenAreNamedAndTheDefaultKept)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* stored;
        const wchar_t* named;  // the reason and default, nullptr: taken
    };
    // The refused values cover text that is no number, values outside the range on either side, an
    // empty text and 1e309, which is too large for a double. "0,4" appears twice: it is a good
    // density, but as a scale it is refused for not being a whole number.
    const Case cases[] = {
        {L"FC_FILLCLR", L"abc", L"keine ganze Zahl von 1 bis 255; es gilt 82."},
        {L"FC_FILLCLR", L"300", L"keine ganze Zahl von 1 bis 255; es gilt 82."},
        {L"FC_FILLCLR", L"0", L"keine ganze Zahl von 1 bis 255; es gilt 82."},
        {L"FC_FILLCLR", L"7", nullptr},
        {L"FC_DELTA", L"nan", L"keine Zahl \u00fcber 0 bis 1e+06; es gilt 2.0."},
        {L"FC_DELTA", L"-5", L"keine Zahl \u00fcber 0 bis 1e+06; es gilt 2.0."},
        {L"FC_DELTA", L"", L"keine Zahl \u00fcber 0 bis 1e+06; es gilt 2.0."},
        {L"FC_DELTA", L"0,4", nullptr},
        {L"FC_LONG", L"1e309", L"keine ganze Zahl von 1 bis 100; es gilt 100."},
        {L"FC_LONG", L"abc", L"keine ganze Zahl von 1 bis 100; es gilt 100."},
        {L"FC_SHORT", L"0,4", L"keine ganze Zahl von 1 bis 100; es gilt 50."},
        {L"FC_SHORT", L"40", nullptr},
    };
    CHatchPoly& hatch = TheHatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)) + " " +
                     std::string(c.stored, c.stored + std::wcslen(c.stored)));
        // The colour comes first because the other keys are read only beside it. The case's own
        // value must follow, or the colour cases would be overwritten with 5.
        SetText(L"KELUA_QZ", L"FC_FILLCLR", L"5");
        SetText(L"KELUA_QZ", c.key, c.stored);
        // Without this a note from an earlier case could still be found in the transcript.
        vantor::host::clearTranscript();
        hatch.copyFromDCT_LDD();
        const std::wstring said = vantor::host::transcript();
        // For a value that is taken, the note ends after the colon. Searching for that beginning
        // proves that no complaint about the value was printed, whatever its reason would have
        // been.
        const std::wstring note = std::wstring(L"W\u00f6rterbuch KELUA_QZ, ") + c.key + L" \"" + c.stored +
                                  L"\": " + (c.named ? c.named : L"");
        EXPECT_EQ(said.find(note) != std::wstring::npos, c.named != nullptr) << std::string(said.begin(), said.end());
        const std::wstring key = c.key;
        if (key == L"FC_FILLCLR")
            EXPECT_EQ(hatch.m_solidColor, c.named ? 82 : 7);
        else if (key == L"FC_DELTA")
            EXPECT_EQ(hatch.m_hatchDensity, c.named ? L"2.0" : c.stored);
        else if (key == L"FC_LONG")
            EXPECT_EQ(hatch.m_scaleLongLines, c.named ? L"100" : c.stored);
        else
            EXPECT_EQ(hatch.m_scaleShortLines, c.named ? L"50" : c.stored);
        // Puts back a value that is accepted, so that a bad text planted by one case is not read
        // again in the next. The temporary record ends with the statement, before the next case
        // opens the dictionary.
        KeluaXrecord(L"KELUA_QZ", AcDb::kForWrite).Set(c.key, 1, CString(key == L"FC_FILLCLR" ? L"5"
                                                                        : key == L"FC_DELTA" ? L"2.0"
                                                                        : key == L"FC_LONG"  ? L"100"
                                                                                             : L"50"));
    }
}

// A drawing written by another program (ezdxf) with the older software's
// defaults: the next hatching is drawn with them.
TEST_F(HatchRecords, OlderDefaultsFromAnOutsideDrawing)
{
    ASSERT_NE(vantor::host::openDrawing(VANTOR_TEST_DIR "/older_defaults.dxf"), nullptr);
    // The two texts are the handles of the upper and the lower edge in the opened drawing. No
    // settings are passed, so what the record shows afterwards comes from the older defaults.
    ASSERT_EQ(Build(L"2F", L"30"), 0);
    EXPECT_EQ(Text(1, hatch_key::kLayer), L"ALT_DAMM");
    EXPECT_EQ(Text(1, hatch_key::kDensity), L"4");
    EXPECT_EQ(Text(1, hatch_key::kScaleLong), L"90");
    EXPECT_EQ(Text(1, hatch_key::kScaleShort), L"30");
    EXPECT_EQ(Text(1, hatch_key::kBisectors), L"0");
    KeluaXrecord record(RecordName(kHatchName, 1), AcDb::kForRead);
    int color = 0;
    // The colour is a number under group code 90, so it is read through the integer form of Get
    // and not with Text.
    EXPECT_TRUE(record.Get(hatch_key::kSolidColor, 90, &color, 0));
    EXPECT_EQ(color, 5);
    EXPECT_TRUE(Watched(L"2F"));
}

TEST_F(HatchRecords, TextsReadBackStrictly)
{
    ASSERT_EQ(Build(Line({0, 10}, {20, 10}), Line({0, 0}, {20, 0}), 1), 0);
    const CString lastUsed = LastUsedName(kHatchName);
    // The build has stored "CUT". The lower-case text does not match it, so the flag falls to 0
    // instead of staying at 1.
    SetText(lastUsed, hatch_key::kHatchType, L"cut");
    SetText(lastUsed, hatch_key::kPatternLines, L"yes");
    CHatchPoly& hatch = TheHatch();
    EXPECT_TRUE(hatch.copyFromDCT_LDD());
    EXPECT_EQ(hatch.m_cut, 0);
    // A flag is "1" or "0": "yes" is named and the default (lines drawn) taken.
    EXPECT_EQ(hatch.m_patternLines, 1);

    // A missing flag keeps its default, not the text of the key before it.
    SetText(lastUsed, hatch_key::kPatternLines, L"0");
    {
        // The block ends the write access before copyFromDCT_LDD reads the same record.
        KeluaXrecord record(lastUsed, AcDb::kForWrite);
        ASSERT_TRUE(record.RemoveKey(hatch_key::kPatternSolid));
    }
    // One missing key turns the result to false, but the keys that are there are still taken: the
    // lines flag becomes 0 as stored.
    EXPECT_FALSE(hatch.copyFromDCT_LDD());
    EXPECT_EQ(hatch.m_patternLines, 0);
    EXPECT_EQ(hatch.m_patternSolid, 1);
}

TEST_F(HatchRecords, SearchByHandle)
{
    const CString upper = Line({0, 10}, {20, 10});
    ASSERT_EQ(Build(upper, Line({0, 0}, {20, 0})), 0);
    CStringArray list;
    int found = 0;
    // The number is where the search starts. On success found is the record's number and list
    // holds the pieces of the key's text; on failure found is -1.
    EXPECT_TRUE(FindRecordByHandle(kHatchName, 1, hatch_key::kEdgesUp, upper, &list, &found));
    EXPECT_EQ(found, 1);
    ASSERT_EQ(list.GetSize(), 1);
    CString lower = upper;
    lower.MakeLower();
    // Handles are compared with regard to case. A handle made of digits alone, such as "24", has
    // no lower-case form, so there is nothing to check then.
    if (lower != upper) {
        EXPECT_FALSE(FindRecordByHandle(kHatchName, 1, hatch_key::kEdgesUp, lower, &list, &found));
    }
    EXPECT_FALSE(FindRecordByHandle(kHatchName, 2, hatch_key::kEdgesUp, upper, &list, &found));
    EXPECT_EQ(found, -1);
    EXPECT_FALSE(FindRecordByHandle(kHatchName, 1, hatch_key::kEdgesDown, upper, &list, &found));

    // Only numbers below the entry count of the named-objects dictionary
    // are searched.
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(Db()->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    const int count = int(named->numEntries());
    // The dictionary has to be closed before SetText, which adds entries to it and could not open
    // it for writing while it is held for reading.
    named->close();
    // The offset leaves room: the two records added here can raise the entry count to count + 2,
    // which is still below count + 5. The search from 3 therefore must not reach this record,
    // though it holds the handle.
    SetText(RecordName(kHatchName, count + 5), hatch_key::kEdgesUp, L"7F");
    SetText(RecordName(kHatchName, 2), hatch_key::kEdgesUp, L"7F");
    EXPECT_TRUE(FindRecordByHandle(kHatchName, 1, hatch_key::kEdgesUp, L"7F", &list, &found));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(FindRecordByHandle(kHatchName, 3, hatch_key::kEdgesUp, L"7F", &list, &found));
}

TEST_F(HatchRecords, CopyToLastUsedReplacesItsPoints)
{
    // Two builds at different places make the source visible: after the second one the last-used
    // record no longer describes record 1, so the point (0, 10) can only come from the copy.
    ASSERT_EQ(BuildFourPoints({{0, 10}, {20, 10}, {20, 0}, {0, 0}}), 0);
    ASSERT_EQ(BuildFourPoints({{50, 10}, {70, 10}, {70, 0}, {50, 0}}), 0);
    {
        KeluaXrecord lastUsed(LastUsedName(kHatchName), AcDb::kForWrite);
        // Six points are more than the four to be copied. A copy that wrote over the first four
        // and left the rest would give a length of 6.
        AcGePoint3dArray many;
        for (int i = 0; i < 6; ++i)
            many.append(AcGePoint3d(i, i, 0));
        ASSERT_TRUE(lastUsed.Set(hatch_key::kPoints, 10, many));
    }
    EXPECT_TRUE(CopyRecordToLdd(kHatchName, 1));
    KeluaXrecord lastUsed(LastUsedName(kHatchName), AcDb::kForRead);
    AcGePoint3dArray points;
    ASSERT_TRUE(lastUsed.Get(hatch_key::kPoints, 10, points));
    ASSERT_EQ(points.length(), 4);
    EXPECT_EQ(points[0], AcGePoint3d(0, 10, 0));
    EXPECT_EQ(Text(LastUsedName(kHatchName), hatch_key::kPointsHolder), Text(1, hatch_key::kPointsHolder));
    // The copy leaves out the handles, since they belong to the entities of the one numbered
    // hatching.
    EXPECT_FALSE(lastUsed.HasValue(hatch_key::kHandles));
}

TEST_F(HatchRecords, BuildsThatMakeNothingStoreNothing)
{
    const CString upper = Line({0, 10}, {20, 10});
    const CString lower = Line({0, 0}, {20, 0});
    for (const wchar_t* density : {L"0", L"-2", L"abc", L""}) {
        SCOPED_TRACE(testing::Message() << std::wstring(density));
        EXPECT_EQ(Build(upper, lower, 0, density), 1);
    }
    CHatchPoly& hatch = TheHatch();
    hatch.copyFromDCT_LDD();
    // The edges are set after copyFromDCT_LDD, because that call empties the handle members.
    hatch.m_holderHandlesEdgesUp = upper;
    hatch.m_holderHandlesEdgesDown = lower;
    hatch.m_scaleLongLines = L"lang";
    EXPECT_EQ(hatch.createHatchPoly(), 1);
    // Neither lines nor solid.
    hatch.m_scaleLongLines = L"100";
    // The scale is valid again, so the two flags are the one reason left for the refusal.
    hatch.m_patternLines = 0;
    hatch.m_patternSolid = 0;
    EXPECT_EQ(hatch.createHatchPoly(), 1);
    EXPECT_TRUE(Records().empty());
    KeluaXrecord lastUsed(LastUsedName(kHatchName), AcDb::kForRead);
    // A refused build must leave no trace in three places: no numbered record, no last-used
    // settings and no watch on the edge.
    EXPECT_FALSE(lastUsed.HasValue(hatch_key::kBoundaryType));
    EXPECT_FALSE(Watched(upper));
}

TEST(SplitText, Pieces)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    };
    // A separator ends a piece, and text left after the last separator is one more piece. So
    // "2A;2B;" gives two pieces, ";" gives one empty piece and an empty text gives none. Blanks
    // around a piece are cut off.
    const Case cases[] = {
        {L"2A;2B;2C", {L"2A", L"2B", L"2C"}},
        {L"  2A ; 2B  ", {L"2A", L"2B"}},
        {L"2A;;2B", {L"2A", L"", L"2B"}},
        {L"2A;2B;", {L"2A", L"2B"}},
        {L";", {L""}},
        {L"", {}},
        {L"2A", {L"2A"}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        // The old entry must be gone afterwards: SplitText empties the array instead of adding to
        // it.
        out.Add(L"stale");
        SplitText(c.text, L";", &out);
        std::vector<std::wstring> got;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            got.push_back(out[i].GetString());
        EXPECT_EQ(got, c.pieces) << std::wstring(c.text);
    }
}

}  // namespace
