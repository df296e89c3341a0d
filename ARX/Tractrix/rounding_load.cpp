// A rounding read back from its stored data, and the civil lists of the
// settings sheet.
#include "rounding_load.h"

#include <cmath>
#include <utility>

#include "KeluaXdata.h"
#include "acad/acutads.h"
#include "civ_lib.h"
#include "civil/aecc_styles.h"
#include "TR_Geolib.h"
#include "acad/dbhatch.h"
#include "entity_access.h"
#include "rounding_reactors.h"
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

// An edge key's handle as text; older drawings hold some as text. Empty
// when the key holds neither.
CString EdgeText(KeluaXdata& data, const wchar_t* key)
{
    AcDbHandle handle;
    if (data.GetValue(key, &handle, 0)) {
        ACHAR text[17] = {};
        handle.getIntoAsciiBuffer(text, 17);
        return CString(text).MakeUpper();
    }
    CString text;
    data.GetValue(key, &text, 0);
    return text;
}

// Whether a sub-entity the main element lists is a hatch.
bool ListsHatch(KeluaXdata& data)
{
    AcDbHandle sub;
    for (int i = 0; data.GetValue(kSubElem, &sub, i); ++i) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, TR_OIdFromHandle(sub), AcDb::kForRead) != Acad::eOk)
            continue;
        const bool hatch = AcDbHatch::cast(object) != nullptr;
        object->close();
        if (hatch)
            return true;
    }
    return false;
}

bool IsOfHatchLayer(const AcDbObject* object, const CString& layer)
{
    return AcDbHatch::cast(object) != nullptr && CarriesNoExtendedData(object) && OnLayer(object, layer);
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
        return operator()(StoredValueFault(key, value, reason));
    }
    int operator()(const CString& fault) const
    {
        NameStoredFault(Source(), fault, L"die Ausrundung bleibt, wie sie ist");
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
        const CString text = PickRefusalText(GetTrMsg('m', 40726), PickedEntityName(id));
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
    CString otherKey, otherShown, missingKey;
    const wchar_t* otherReason = nullptr;
    const auto read = [&](const wchar_t* key, auto* value, int index, const wchar_t* reason) {
        if (data.GetValue(key, value, index))
            return true;
        CString shown;
        if (!data.GetShown(key, &shown, index)) {
            if (missingKey.IsEmpty())
                missingKey = key;
        } else if (otherKey.IsEmpty()) {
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
    AcGePoint3d start = AcGePoint3d::kOrigin, end = AcGePoint3d::kOrigin;
    read(kStartPoint, &start, 0, kNoPointKept);
    read(kEndPoint, &end, 0, kNoPointKept);
    // Stored radii or ratios the dialog would not take (a middle ratio of 0
    // would divide by it) make no rounding: named, the rounding left as drawn.
    const RefusedKey refuse{mainId};
    if (!otherKey.IsEmpty())
        return refuse(otherKey.GetString(), otherShown, otherReason);
    // Every key the writer writes is there: a rounding is never rebuilt from
    // the defaults of a missing one.
    if (!missingKey.IsEmpty())
        return refuse(MissingKeyFault(missingKey));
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
    const CString input = EdgeText(data, kInputElem);
    const CString output = EdgeText(data, kOutputElem);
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
    // A rounding never hatched keeps no switch; one whose hatch it lists must.
    if (!data.HasValue(kHatchCheck) && ListsHatch(data))
        return refuse(MissingKeyFault(kHatchCheck));
    rounding->m_hatchCheck = dress(kHatchCheck, 0, kNoWholeNumberKept, L"0 (nicht schraffiert)");
    rounding->m_hatchColor = dress(kHatchColor, 9, kNoWholeNumberKept, L"9");
    rounding->m_hatchLayer = dress(kHatchLayer, CString(L"0"), L"kein Text", L"0");
    // A hatched rounding keeps its hatch's colour and layer.
    for (const wchar_t* key : {kHatchColor, kHatchLayer})
        if (rounding->m_hatchCheck == 1 && !data.HasValue(key))
            return refuse(MissingKeyFault(key));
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
    // An edge is one the rounding follows, and what it lists as its own it
    // drew: another object is never built on or erased.
    if (const CString edgeFault = StoredEdgeFault(mainId, input, output); !edgeFault.IsEmpty())
        return refuse(edgeFault);
    // A rounding drawn as a polyline lists its marks and labels: without the
    // list a rebuild would leave them beside the new ones. Its layer, and an
    // alignment's site, name and styles, are drawn again as kept.
    if (asPolyline != 0 && !data.HasValue(kSubElem))
        return refuse(MissingKeyFault(kSubElem));
    for (const wchar_t* key : {kLayerKey, kC3dSite, kC3dAlignment, kC3dStyle, kC3dLabelStyle})
        if ((key == kLayerKey || asPolyline == 0) && !data.HasValue(key))
            return refuse(MissingKeyFault(key));
    const HandleExpectation sub = RoundingSubEntity(rounding->m_mainHandle, rounding->m_hatchLayer);
    AcDbHandle listed;
    for (int i = 0; data.GetValue(kSubElem, &listed, i); ++i) {
        ACHAR text[17] = {};
        listed.getIntoAsciiBuffer(text, 17);
        // A handle group follows its entity through any save: one that names
        // nothing any more was erased by hand, and is passed over, named.
        const CString shown = CString(text).MakeUpper();
        CString reason;
        if (!ResolveStoredHandle(shown, sub, reason).isNull() || NamesErasedOwn(shown, sub))
            continue;
        if (!TR_OIdFromHandle(listed).isNull())
            return refuse(kSubElem, shown, reason);
        NameRefusedValue({refuse.Source(), kSubElem}, shown, reason, L"\u00fcbergangen");
    }
    data.Close();
    ads_point a = {start.x, start.y, start.z};
    ads_point b = {end.x, end.y, end.z};
    // An erased edge gives no edge: the rebuild names the rounding left on it.
    rounding->SetPolylineV(AcDbHandle(input.GetString()), a);
    rounding->SetPolylineI(AcDbHandle(output.GetString()), b);
    return arcs;
}

HandleExpectation RoundingSubEntity(const AcDbHandle& main, const CString& hatchLayer)
{
    HandleExpectation sub;
    ACHAR text[17] = {};
    main.getIntoAsciiBuffer(text, 17);
    sub.markApp = kMainElem;
    sub.markValue = text;
    sub.ownedUnmarked = [hatchLayer](const AcDbObject* object) { return IsOfHatchLayer(object, hatchLayer); };
    return sub;
}

CString StoredEdgeFault(AcDbObjectId main, const CString& input, const CString& output)
{
    HandleExpectation edge;
    edge.takes = IsPathCurve;
    edge.kindText = L"keine Kante";
    edge.notifierKey = C3D_BRIXTractrixReactor::kKey;
    const CString mainText = HandleToText(main.handle());
    for (const auto& [key, text] : {std::pair<const wchar_t*, CString>{kInputElem, input}, {kOutputElem, output}}) {
        if (text.IsEmpty())
            return MissingKeyFault(key);
        if (text.CompareNoCase(mainText) == 0)
            return StoredValueFault(key, text, L"die Ausrundung selbst");
        if (key == kOutputElem && text.CompareNoCase(input) == 0)
            return StoredValueFault(key, text, SameObjectAs(kInputElem));
        // An edge erased since is the rebuild's to name (40781).
        CString reason;
        if (ResolveStoredHandle(text, edge, reason).isNull() && !NamesErasedOwn(text, edge))
            return StoredValueFault(key, text, reason);
    }
    return CString();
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
