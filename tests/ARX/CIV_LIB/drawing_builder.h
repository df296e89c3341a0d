#pragma once
// Builds sites and alignments of the current drawing through the automation
// interfaces, as a user would have made them. Needs an open connection.

#include "civ_lib.h"

#include "win/atlcom.h"

#include <gtest/gtest.h>

inline VARIANT emptyVariant()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

inline CComPtr<IAeccSite> addSite(const wchar_t* name)
{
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
