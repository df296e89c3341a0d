/*
 * Wraps the automation calls so that a test can build a drawing step by step: a site gives its
 * alignments, an alignment its entities, and the ids of laid lines are what free curves are
 * attached to. Document and database are looked up through aeccObject on every call, which adds no
 * use to the connection, so callers have nothing to release for them. A failed Add shows up as a
 * gtest failure on the spot.
 */
#pragma once
// Builds sites and alignments of the current drawing through the automation
// interfaces, as a user would have made them. Needs an open connection.

#include "civ_lib.h"

#include "win/atlcom.h"

#include <gtest/gtest.h>

// VariantInit sets the type to VT_EMPTY, so the variant carries no value and owns nothing that
// would need clearing.
inline VARIANT emptyVariant()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

inline CComPtr<IAeccSite> addSite(const wchar_t* name)
{
    // On loan from the open connection, so it stays a raw pointer and is not released here. The
    // CComPtr objects below own their references.
    IAeccDatabase* database = nullptr;
    EXPECT_EQ(kelua_c3d_aeccObject(nullptr, &database), 1);
    CComPtr<IAeccSites> sites;
    database->get_Sites(&sites);
    CComPtr<IAeccSite> site;
    EXPECT_EQ(sites->Add(CComBSTR(name), &site), S_OK) << "site " << name;
    return site;
}

// site null: an alignment of no site.
inline CComPtr<IAeccAlignment> addAlignment(IAeccSite* site, const wchar_t* name)
{
    CComPtr<IAeccAlignments> alignments;
    if (site) {
        site->get_Alignments(&alignments);
    } else {
        IAeccDocument* document = nullptr;
        EXPECT_EQ(kelua_c3d_aeccObject(&document, nullptr), 1);
        document->get_AlignmentsSiteless(&alignments);
    }
    CComPtr<IAeccAlignment> alignment;
    EXPECT_EQ(alignments->Add(CComBSTR(name), CComBSTR(L"0"), emptyVariant(), emptyVariant(), &alignment),
              S_OK)
        << "alignment " << name;
    return alignment;
}

// The host takes a point as a one-dimensional array of three doubles; z is fixed at 0.
inline CComVariant pointAt(double x, double y)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    double xyz[3] = {x, y, 0.0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, &xyz[i]);
    CComVariant v;
    // From here v owns the array and its destructor frees it, so the array must not be destroyed
    // separately. The type flags have to match the VT_R8 elements created above.
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

// The entity collection of an alignment, with the adders a user's layout takes.
struct Entities {
    explicit Entities(IAeccAlignment* alignment) { EXPECT_EQ(alignment->get_Entities(&items), S_OK); }
    long fixedLine(double x1, double y1, double x2, double y2)
    {
        CComPtr<IAeccAlignmentEntity> e;
        EXPECT_EQ(items->AddFixedLine(pointAt(x1, y1), pointAt(x2, y2), &e), S_OK);
        return idOf(e);
    }
    // before and after are the ids that fixedLine returned for the two tangents, so both lines
    // must be laid first.
    long freeArc(long before, long after, double radius)
    {
        CComPtr<IAeccAlignmentEntity> e;
        EXPECT_EQ(items->AddFreeArc(before, after, 1, radius, VARIANT_FALSE, 1, &e), S_OK);
        return idOf(e);
    }
    // in and out are the lengths of the two spirals, and radius is that of the arc between them.
    long freeSpiralArcSpiral(long before, long after, double in, double radius, double out)
    {
        CComPtr<IAeccAlignmentEntity> e;
        EXPECT_EQ(items->AddFreeSpiralArcSpiral(before, after, in, radius, out, VARIANT_FALSE, 1, &e), S_OK);
        return idOf(e);
    }
    static long idOf(IAeccAlignmentEntity* e)
    {
        // Stays 0 for a null entity, so a failed adder yields 0 instead of an id.
        long id = 0;
        if (e)
            e->get_Id(&id);
        return id;
    }
    CComPtr<IAeccAlignmentEntities> items;
};

inline std::wstring nameOf(IAeccAlignment* a)
{
    BSTR text = nullptr;
    a->get_Name(&text);
    std::wstring name = text ? text : L"";
    SysFreeString(text);
    return name;
}

// The member pointer picks the collection, so the same helper adds alignment styles and label
// style sets. The ASSERTs need a void function and leave only this one, not the test that calls
// it.
inline void addStyle(HRESULT (STDMETHODCALLTYPE IAeccDatabase::*collection)(IAeccStyles**), const wchar_t* name)
{
    IAeccDatabase* database = nullptr;
    kelua_c3d_aeccObject(nullptr, &database);
    CComPtr<IAeccStyles> styles;
    ASSERT_EQ((database->*collection)(&styles), S_OK);
    CComPtr<IAeccStyle> style;
    ASSERT_EQ(styles->Add(CComBSTR(name), &style), S_OK);
}

inline CComPtr<IAeccDrawingSettings> drawingSettings()
{
    IAeccDatabase* database = nullptr;
    kelua_c3d_aeccObject(nullptr, &database);
    CComPtr<IAeccDrawingSettings> settings;
    EXPECT_EQ(database->get_Settings(&settings), S_OK);
    return settings;
}
