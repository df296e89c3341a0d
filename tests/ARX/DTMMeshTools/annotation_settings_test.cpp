// The settings chain of "DTM_TOOLS": parsed by position and code, written as
// eight buffers, kept through a DXF save and load.

#include <cmath>

#include "acad/dbdict.h"
#include "acad/dbxrecord.h"
#include "annotation_settings.h"
#include "dtm_test_support.h"
#include "test_output.h"

namespace {

using namespace dtm_test;

// Owns a result buffer chain and releases it at the end of the scope, so the tests need no release
// call of their own.
struct Chain {
    resbuf* rb;
    explicit Chain(resbuf* chain) : rb(chain) {}
    ~Chain() { acutRelRb(rb); }
};

// The result is the number of buffers taken. Parsing stops at the first code that does not fit its
// position, and the fields from there on keep their defaults.
TEST(ParseAnnotationSettings, TakesBuffersWhileTheirCodesFit)
{
    struct Case {
        const char* name;
        resbuf* chain;
        int expected;
        TriangleAnnotationSettings result;
    };
    const TriangleAnnotationSettings defaults;
    TriangleAnnotationSettings all{2, 1.5, 4.5, 1, 0, 1, 1, 1, 0};
    TriangleAnnotationSettings three = defaults;
    three.version = 7;
    three.cornerHeight = 1.5;
    three.triangleHeight = 4.5;
    // For the chain whose fourth buffer has code 40 where a 70 is due. Three values are taken, and
    // the 70 that follows is not used to resume.
    TriangleAnnotationSettings upToWrong = defaults;
    upToWrong.version = 2;
    upToWrong.cornerHeight = 1.5;
    upToWrong.triangleHeight = 4.5;
    TriangleAnnotationSettings negative = all;
    // The last buffer of that case holds 0xFFFF, which as a signed 16-bit value is -1.
    negative.coloured = -1;
    const Case cases[] = {
        {"eight", acutBuildList(70, 2, 40, 1.5, 40, 4.5, 70, 1, 70, 0, 70, 1, 70, 1, 70, 1, 0), 8, all},
        {"ninth ignored", acutBuildList(70, 2, 40, 1.5, 40, 4.5, 70, 1, 70, 0, 70, 1, 70, 1, 70, 1, 70, 9, 0), 8, all},
        {"three", acutBuildList(70, 7, 40, 1.5, 40, 4.5, 0), 3, three},
        {"first not 70", acutBuildList(40, 2.0, 40, 1.5, 40, 4.5, 0), 0, defaults},
        {"a 40 for a 70", acutBuildList(70, 2, 40, 1.5, 40, 4.5, 40, 1.0, 70, 0, 0), 3, upToWrong},
        {"sign extended", acutBuildList(70, 2, 40, 1.5, 40, 4.5, 70, 1, 70, 0, 70, 1, 70, 1, 70, 0xFFFF, 0), 8,
         negative},
    };
    for (const Case& c : cases) {
        Chain chain(c.chain);
        TriangleAnnotationSettings s;
        EXPECT_EQ(ParseAnnotationSettings(s, chain.rb), c.expected) << c.name;
        EXPECT_EQ(s.version, c.result.version) << c.name;
        EXPECT_EQ(s.cornerHeight, c.result.cornerHeight) << c.name;
        EXPECT_EQ(s.triangleHeight, c.result.triangleHeight) << c.name;
        EXPECT_EQ(s.cornerNumbers, c.result.cornerNumbers) << c.name;
        EXPECT_EQ(s.cornerElevations, c.result.cornerElevations) << c.name;
        EXPECT_EQ(s.triangleNumbers, c.result.triangleNumbers) << c.name;
        EXPECT_EQ(s.okstraNumbering, c.result.okstraNumbering) << c.name;
        EXPECT_EQ(s.coloured, c.result.coloured) << c.name;
    }
    TriangleAnnotationSettings s;
    // No chain at all answers -1, which keeps it apart from the 0 for a chain whose first code is
    // wrong.
    EXPECT_EQ(ParseAnnotationSettings(s, nullptr), -1);
}

// A text height the annotation dialog would not take keeps its default and
// is listed for naming; a height equal to its limit is taken.
TEST(ParseAnnotationSettings, HeightsOutsideWhatTheDialogTakesKeepTheirDefaults)
{
    // Covers a huge, a negative and a zero height, NaN, and one just over the limit of 1000. NaN
    // needs its own case because every ordered comparison with it is false, so a test for too
    // small or too large alone would let it pass.
    for (double height : {1e300, -5.0, 0.0, std::nan(""), 1000.5}) {
        SCOPED_TRACE(height);
        Chain chain(acutBuildList(70, 2, 40, height, 40, 1000.0, 0));
        TriangleAnnotationSettings s;
        // A refused height still counts as read: its code fitted, so parsing goes on and takes the
        // second height, which gives 3.
        EXPECT_EQ(ParseAnnotationSettings(s, chain.rb), 3);
        EXPECT_EQ(s.cornerHeight, TriangleAnnotationSettings{}.cornerHeight);
        EXPECT_EQ(s.triangleHeight, 1000.0);
        ASSERT_EQ(s.refused.size(), 1u);
        // The refused entry carries the height used instead, here the default.
        EXPECT_EQ(s.refused[0].used, TriangleAnnotationSettings{}.cornerHeight);
    }
}

class AnnotationSettingsStore : public DtmTest {};

// The xrecord's chain as stored.
std::vector<int> StoredCodes(AcDbObjectId surface)
{
    std::vector<int> codes;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, surface, AcDb::kForRead) != Acad::eOk)
        return codes;
    const AcDbObjectId dictionaryId = entity->extensionDictionary();
    entity->close();
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk)
        return codes;
    AcDbObject* object = nullptr;
    if (dictionary->getAt(kAnnotationSettingsKey, object, AcDb::kForRead) == Acad::eOk) {
        resbuf* chain = nullptr;
        AcDbXrecord::cast(object)->rbChain(&chain);
        for (resbuf* rb = chain; rb; rb = rb->rbnext)
            codes.push_back(rb->restype);
        // rbChain allocated this copy, so it is released here.
        acutRelRb(chain);
        object->close();
    }
    dictionary->close();
    return codes;
}

TEST_F(AnnotationSettingsStore, WriteReplacesAndReadsBackThroughDxf)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    TriangleAnnotationSettings none;
    // A new surface has no settings yet, which is answered with -1 and not with 0 fields.
    EXPECT_EQ(ReadAnnotationSettings(none, surface, kAnnotationSettingsKey), -1);

    TriangleAnnotationSettings first{5, 1.0, 2.0, 1, 1, 1, 1, 1, 0};
    ASSERT_EQ(WriteAnnotationSettings(first, surface, kAnnotationSettingsKey), 1);
    TriangleAnnotationSettings second{9, 3.0, 4.0, 0, 1, 0, 1, 0, 0};
    ASSERT_EQ(WriteAnnotationSettings(second, surface, kAnnotationSettingsKey), 1);
    // Eight codes after two writes: the second write replaced the chain, where appending would
    // have left sixteen.
    EXPECT_EQ(StoredCodes(surface), (std::vector<int>{70, 40, 40, 70, 70, 70, 70, 70}));

    // Object ids hold only for the database loaded now. The handle is saved in the DXF file and
    // finds the same surface after reopening.
    AcDbHandle handle;
    {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForRead), Acad::eOk);
        entity->getAcDbHandle(handle);
        entity->close();
    }
    const std::string file = vantor::test::outputPath("dtm_settings.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), file));
    std::wstring error;
    ASSERT_TRUE(vantor::host::openDrawing(file, &error)) << Narrow(error);
    AcDbObjectId reopened;
    ASSERT_EQ(drawing()->getAcDbObjectId(reopened, false, handle), Acad::eOk);
    TriangleAnnotationSettings read;
    EXPECT_EQ(ReadAnnotationSettings(read, reopened, kAnnotationSettingsKey), 8);
    EXPECT_EQ(read.fieldsRead, 8);
    EXPECT_EQ(read.version, 2);  // always written as 2
    EXPECT_EQ(read.cornerHeight, 3.0);
    EXPECT_EQ(read.triangleHeight, 4.0);
    EXPECT_EQ(read.cornerNumbers, 0);
    EXPECT_EQ(read.okstraNumbering, 1);
}

TEST_F(AnnotationSettingsStore, WriteToAMissingObjectAnswersTheFailure)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForWrite), Acad::eOk);
    // An erased object no longer opens in the normal way, so the write below fails, and the
    // failure has to arrive as a negative result.
    entity->erase();
    entity->close();
    EXPECT_LT(WriteAnnotationSettings(TriangleAnnotationSettings{}, surface, kAnnotationSettingsKey), 0);
    // Every object is closed again: the erased one can be opened (erased) for write.
    ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForWrite, true), Acad::eOk);
    entity->close();
}

}  // namespace
