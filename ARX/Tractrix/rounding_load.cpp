// A rounding read back from its stored data, and the civil lists of the
// settings sheet.
#include "rounding_load.h"

#include <cmath>
#include <utility>

#include "KeluaXdata.h"
#include "acad/acutads.h"
#include "checked_format.h"
#include "civ_lib.h"
#include "civil/aecc_styles.h"
#include "picked_curve.h"
#include "rounding_xdata.h"
#include "stored_number.h"
#include "tractrix_msg.h"
#include "win/atlcom.h"

namespace {

CString DxfNameOf(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    AcRxClass* type = object->isA();
    CString name(type != nullptr && type->dxfName() != nullptr ? type->dxfName() : L"");
    object->close();
    return name;
}

void Names(IAeccStyles* styles, CStringArray* names)
{
    long count = 0;
    if (styles == nullptr || names == nullptr || FAILED(styles->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        CComVariant index(i);
        CComPtr<IAeccStyle> style;
        CComBSTR name;
        if (SUCCEEDED(styles->Item(index, &style)) && style && SUCCEEDED(style->get_Name(&name)))
            names->Add(CString(static_cast<const wchar_t*>(name)));
    }
}

// An edge key's handle; older drawings hold some as text.
AcDbHandle EdgeHandle(KeluaXdata& data, const wchar_t* key)
{
    AcDbHandle handle;
    if (data.GetValue(key, &handle, 0))
        return handle;
    CString text;
    if (data.GetValue(key, &text, 0) && !text.IsEmpty())
        return AcDbHandle(text.GetString());
    return AcDbHandle();
}

// A stored value of a rounding no rounding is built from: named with the
// rounding's main element, the key and the value; the rounding stays as
// drawn (LoadRounding gives -1).
struct RefusedKey {
    AcDbObjectId main;
    CString Source() const
    {
        ACHAR text[17] = {};
        main.handle().getIntoAsciiBuffer(text, 17);
        return CString(L"Ausrundung #") + text;
    }
    int operator()(const wchar_t* key, const CString& value, const CString& reason) const
    {
        NameRefusedValue({Source(), key}, value, reason, L"die Ausrundung bleibt, wie sie ist");
        return -1;
    }
};

}  // namespace

keluaZaokrozitev* NewRounding(int arcs, int asPolyline)
{
    switch (arcs) {
    case 1:
        return new keluaZaokrozitev1(asPolyline);
    case 2:
        return new keluaZaokrozitev2(asPolyline);
    case 3:
        return new keluaZaokrozitev3(asPolyline);
    default:
        return nullptr;
    }
}

int LoadRounding(ads_name entity, keluaZaokrozitev** out)
{
    *out = nullptr;
    AcDbObjectId id;
    if (acdbGetObjectId(id, entity) != Acad::eOk)
        return 0;
    KeluaXdata data(id, AcDb::kForRead);
    CString type;
    data.GetValue(kElemType, &type, 0);
    if (type.Left(9) != kRoundPrefix) {
        CString text;
        text.Format(CheckedFormat(GetTrMsg('m', 40726), L"%s"), PickedEntityName(id).GetString());
        acutPrintf(L"%s", text.GetString());
        return 0;
    }
    CString kind = type.Mid(9);
    AcDbObjectId mainId = id;
    if (kind == L"LABEL" || kind == L"GEOMETRY" || kind == L"MARK_C" || kind == L"MARK_T") {
        AcDbHandle main;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        ads_name mainName;
        if (!data.GetValue(kMainElem, &main, 0) || db->getAcDbObjectId(mainId, false, main) != Acad::eOk ||
            mainId.isNull() || acdbGetAdsName(mainName, mainId) != Acad::eOk) {
            PrintTrMsg(40727);
            return 0;
        }
        data.Open(mainName, AcDb::kForRead);
        type.Empty();
        data.GetValue(kElemType, &type, 0);
        if (type.Left(9) != kRoundPrefix) {
            PrintTrMsg(40728);
            return 0;
        }
        kind = type.Mid(9);
    }
    const int asPolyline = DxfNameOf(mainId) == L"AECC_ALIGNMENT" ? 0 : 1;
    // "2x" or "2,0" is no kind of rounding: refused as an unknown one.
    long long arcs = 0;
    if (!WholeNumber(kind, 1, 3, arcs))
        arcs = 0;
    keluaZaokrozitev* rounding = NewRounding(static_cast<int>(arcs), asPolyline);
    if (rounding == nullptr) {
        PrintTrMsg(40729);
        return 0;
    }
    *out = rounding;
    // A key holding another kind of value than it is read as (a text where a
    // number is kept) is remembered with the first such key and named below.
    CString otherKey, otherShown;
    const wchar_t* otherReason = nullptr;
    const auto read = [&](const wchar_t* key, auto* value, int index, const wchar_t* reason) {
        if (data.GetValue(key, value, index))
            return true;
        CString shown;
        if (otherKey.IsEmpty() && data.GetShown(key, &shown, index)) {
            otherKey = key;
            otherShown = shown;
            otherReason = reason;
        }
        return false;
    };
    double value = 0.0;
    switch (arcs) {
    case 1:
        if (read(kRadius, &value, 0, kNoNumberKept))
            rounding->m_radii[0] = value;
        break;
    case 2:
        for (int i = 0; i < 2; ++i) {
            if (read(kRadius, &value, i, kNoNumberKept))
                rounding->m_radii[i] = value;
            if (read(kAngleRatio, &value, i, kNoNumberKept))
                rounding->m_angleRatios[i] = value;
        }
        break;
    default:
        for (int i = 0; i < 3; ++i)
            if (read(kRadiusRatio, &value, i, kNoNumberKept))
                rounding->m_radiusRatios[i] = value;
        if (read(kRadius, &value, 1, kNoNumberKept))
            rounding->m_radii[1] = value;
        break;
    }
    read(kInputElemSide, &rounding->m_inputSide, 0, kNoWholeNumberKept);
    read(kInputElemDir, &rounding->m_inputDir, 0, kNoWholeNumberKept);
    read(kOutputElemSide, &rounding->m_outputSide, 0, kNoWholeNumberKept);
    read(kOutputElemDir, &rounding->m_outputDir, 0, kNoWholeNumberKept);
    // Stored radii or ratios the dialog would not take (a middle ratio of 0
    // would divide by it) make no rounding: named, the rounding left as drawn.
    const RefusedKey refuse{mainId};
    if (!otherKey.IsEmpty())
        return refuse(otherKey.GetString(), otherShown, otherReason);
    const INT_PTR radiiStored = arcs == 3 ? 2 : rounding->m_radii.GetSize();
    for (INT_PTR i = arcs == 3 ? 1 : 0; i < radiiStored; ++i)
        if (!StoredRealWithin(rounding->m_radii[i], kRoundingFieldLimits))
            return refuse(kRadius, StoredRealText(rounding->m_radii[i]), NumberRangeText(kRoundingFieldLimits));
    for (INT_PTR i = 0; arcs > 1 && i < arcs; ++i) {
        const double ratio = arcs == 2 ? rounding->m_angleRatios[i] : rounding->m_radiusRatios[i];
        if (!StoredRealWithin(ratio, kRoundingFieldLimits))
            return refuse(arcs == 2 ? kAngleRatio : kRadiusRatio, StoredRealText(ratio),
                          NumberRangeText(kRoundingFieldLimits));
    }
    if (arcs == 3) {
        const double middle = rounding->m_radii[1];
        rounding->m_radii[0] = middle * rounding->m_radiusRatios[0] / rounding->m_radiusRatios[1];
        rounding->m_radii[2] = middle * rounding->m_radiusRatios[2] / rounding->m_radiusRatios[1];
    }
    rounding->m_mainHandle = mainId.handle();
    const AcDbHandle input = EdgeHandle(data, kInputElem);
    const AcDbHandle output = EdgeHandle(data, kOutputElem);
    // Each side and direction is a sign the geometry multiplies by.
    const std::pair<const wchar_t*, int> signs[] = {{kInputElemSide, rounding->m_inputSide},
                                                    {kInputElemDir, rounding->m_inputDir},
                                                    {kOutputElemSide, rounding->m_outputSide},
                                                    {kOutputElemDir, rounding->m_outputDir}};
    for (const auto& [key, value] : signs)
        if (value != 1 && value != -1) {
            CString text;
            text.Format(L"%d", value);
            return refuse(key, text, CodeListText({1, -1}));
        }
    // The hatch's switch, colour and layer only dress the rounding: a bad one
    // is named and its default drawn.
    const auto dress = [&](const wchar_t* key, auto fallback, const wchar_t* reason, const wchar_t* used) {
        auto value = fallback;
        otherKey.Empty();
        if (read(key, &value, 0, reason))
            return value;
        if (!otherKey.IsEmpty())
            NameUnusableValue({refuse.Source(), key}, otherShown, reason, used);
        return fallback;
    };
    rounding->m_hatchCheck = dress(kHatchCheck, 0, kNoWholeNumberKept, L"0 (nicht schraffiert)");
    rounding->m_hatchColor = dress(kHatchColor, 9, kNoWholeNumberKept, L"9");
    rounding->m_hatchLayer = dress(kHatchLayer, CString(L"0"), L"kein Text", L"0");
    if (rounding->m_hatchCheck != 0 && rounding->m_hatchCheck != 1) {
        CString shown;
        shown.Format(L"%d", rounding->m_hatchCheck);
        NameUnusableValue({refuse.Source(), kHatchCheck}, shown, CodeListText({0, 1}), L"0 (nicht schraffiert)");
        rounding->m_hatchCheck = 0;
    }
    if (rounding->m_hatchColor < 1 || rounding->m_hatchColor > 255) {
        CString shown;
        shown.Format(L"%d", rounding->m_hatchColor);
        NameUnusableValue({refuse.Source(), kHatchColor}, shown, L"keine ganze Zahl von 1 bis 255", L"9");
        rounding->m_hatchColor = 9;
    }
    AcGePoint3d start = AcGePoint3d::kOrigin, end = AcGePoint3d::kOrigin;
    data.GetValue(kStartPoint, &start, 0);
    data.GetValue(kEndPoint, &end, 0);
    data.Close();
    ads_point a = {start.x, start.y, start.z};
    ads_point b = {end.x, end.y, end.z};
    rounding->SetPolylineV(input, a);
    rounding->SetPolylineI(output, b);
    return arcs;
}

void CollectAlignmentStyles(CPtrArray* sites, CStringArray* styles, CStringArray* labelStyles)
{
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_getAeccObject(nullptr, &database) != 1)
        return;
    kelua_c3d_getsites(sites);
    if (database != nullptr) {
        CComPtr<IAeccStyles> collection;
        if (SUCCEEDED(database->get_AlignmentStyles(&collection)))
            Names(collection, styles);
        collection.Release();
        if (SUCCEEDED(database->get_AlignmentLabelStyleSets(&collection)))
            Names(collection, labelStyles);
    }
    kelua_c3d_releaseAeccObject();
}
