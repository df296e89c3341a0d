/*
 * Checks the conversion between C++ number lists and SAFEARRAY variants in both directions. The
 * first test builds arrays with longArrayOut and doubleArrayOut and inspects their type, dimension
 * and bounds. The second hands doublesOf arrays of doubles, arrays of variants and a reference,
 * then shapes it must refuse.
 */
#include "civil/variant_arrays.h"

#include <gtest/gtest.h>

using namespace vantor::civil;

namespace {

// Owns a VARIANT for the test's scope.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
};

TEST(VariantArrays, NumbersOutAreOneDimensionalFromZero)
{
    Variant v;
    ASSERT_EQ(longArrayOut({7, 2147483647, 1}, &v), S_OK);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
    EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
    // Starting at -1 keeps a bound call that fails from passing for the expected lower bound 0.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 2);
    std::vector<double> back;
    ASSERT_TRUE(doublesOf(v, back));
    EXPECT_EQ(back, (std::vector<double>{7, 2147483647, 1}));

    // Writing over a variant frees what it held; an empty list is an empty array.
    ASSERT_EQ(doubleArrayOut({}, &v), S_OK);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_R8);
    // upper still holds 2 from the first array, so -1 must come from this call: an empty vector
    // runs from 0 to -1.
    SafeArrayGetUBound(v.parray, 1, &upper);
    EXPECT_EQ(upper, -1);
    EXPECT_EQ(doubleArrayOut({1.0}, nullptr), E_POINTER);
}

TEST(VariantArrays, NumbersInFromTheShapesCallersPass)
{
    // Doubles, variants holding numbers, and either by reference.
    Variant doubles;
    ASSERT_EQ(doubleArrayOut({1.5, -2.25, 3}, &doubles), S_OK);

    Variant variants;
    variants.vt = VT_ARRAY | VT_VARIANT;
    // The lower bound is 1 here, so doublesOf has to read the array's own bounds instead of
    // assuming 0.
    variants.parray = SafeArrayCreateVector(VT_VARIANT, 1, 3);
    for (LONG i = 1; i <= 3; ++i) {
        Variant item;
        item.vt = VT_I4;
        item.lVal = i * 10;
        // The array stores a copy, so item may be cleared at the end of each pass.
        SafeArrayPutElement(variants.parray, &i, &item);
    }
    // byRef borrows doubles, which stays the owner, so it needs no clearing of its own.
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_VARIANT;
    byRef.pvarVal = &doubles;

    std::vector<double> out;
    ASSERT_TRUE(doublesOf(doubles, out));
    EXPECT_EQ(out, (std::vector<double>{1.5, -2.25, 3}));
    ASSERT_TRUE(doublesOf(variants, out));
    EXPECT_EQ(out, (std::vector<double>{10, 20, 30}));
    ASSERT_TRUE(doublesOf(byRef, out));
    EXPECT_EQ(out.size(), 3u);

    // Not arrays of numbers.
    Variant scalar;
    scalar.vt = VT_R8;
    scalar.dblVal = 4;
    EXPECT_FALSE(doublesOf(scalar, out));
    Variant matrix;
    // A bound is an element count followed by a lower bound, so this is a 2 by 2 matrix.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    matrix.vt = VT_ARRAY | VT_R8;
    matrix.parray = SafeArrayCreate(VT_R8, 2, bounds);
    EXPECT_FALSE(doublesOf(matrix, out));
    Variant words;
    words.vt = VT_ARRAY | VT_BSTR;
    words.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG zero = 0;
    BSTR word = SysAllocString(L"x");
    SafeArrayPutElement(words.parray, &zero, word);
    SysFreeString(word);
    EXPECT_FALSE(doublesOf(words, out));
}

} // namespace
