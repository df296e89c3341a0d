// The superelevation data of an alignment through the outside library's
// stand-in, found by the alignment's handle text.
#include "civil_fixture.h"

#include "CIV_NETWrapper.h"
#include "civil/alignment_builder.h"
#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include <string>

using namespace vantor::civil;

namespace {

using SuperElevation = CivilSession;

TEST_F(SuperElevation, StationsInOrderFromTheHandleText)
{
    // The stations are set out of order on purpose, and the block ends the opening for write
    // before the data is looked up.
    NewAlignment spec;
    spec.name = L"Achse";
    AcDbObjectId id;
    ASSERT_EQ(addAlignmentFromElements(db(), spec, {0, 0}, 0, {lineSpec(300)}, id), Acad::eOk);
    {
        OpenedObject<AeccDbAlignment> a(id, AcDb::kForWrite);
        a->setSuperElevations({{120, -2.5, 2.5}, {0, 2.5, -2.5}, {60, 2.5, -2.5}});
    }
    ACHAR text[32];
    id.handle().getIntoAsciiBuffer(text);
    std::wstring buffer = text; // the caller's buffer goes away at once
    CKELU_SuperElevation data(buffer.data());
    // Overwriting the text shows that the constructor has finished with the handle buffer before
    // GetSuperElevations is called.
    buffer.assign(buffer.size(), L'X');

    KeluSuperElevationDataElement** elements = nullptr;
    const int n = data.GetSuperElevations(&elements);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(elements[0]->station, 0.0);
    EXPECT_EQ(elements[1]->station, 60.0);
    EXPECT_EQ(elements[2]->station, 120.0);
    // Station 120 was given first and comes out last with its own slopes, so whole entries are
    // sorted, not the stations alone. The index is the position after sorting, from 0.
    EXPECT_EQ(elements[2]->firstSlope, -2.5);
    EXPECT_EQ(elements[2]->secondSlope, 2.5);
    EXPECT_EQ(elements[2]->index, 2);
    // The caller gives the array back with its count, and the pointer is reset to null.
    KeluFreeSuperElevations(elements, n);
    EXPECT_EQ(elements, nullptr);
}

TEST_F(SuperElevation, NothingForUnknownHandlesOrOtherObjects)
{
    // Four ways to find nothing: a well-formed handle that no object has, the handle of an object
    // that is no alignment, text that is no handle, and null. Each gives a count of 0 and leaves
    // the array pointer null, so there is nothing to free.
    wchar_t unknown[] = L"FFFFF";
    wchar_t layerTable[32];
    db()->layerTableId().handle().getIntoAsciiBuffer(layerTable);
    wchar_t junk[] = L"not a handle";
    for (wchar_t* handle : {unknown, layerTable, junk, static_cast<wchar_t*>(nullptr)}) {
        CKELU_SuperElevation data(handle);
        KeluSuperElevationDataElement** elements = nullptr;
        EXPECT_EQ(data.GetSuperElevations(&elements), 0);
        EXPECT_EQ(elements, nullptr);
    }
}

} // namespace
