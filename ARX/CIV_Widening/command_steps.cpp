/*
 * Links the commands to the host and to Civil: it gathers lists and defaults for the dialogs,
 * reads how an edited element was drawn, and runs the picks and drags. A run prepares its
 * CommandOutput first, then lets FollowMainElement overwrite the defaults, and picks or drags as
 * the dialog asks. A failed connection clears g_wideningCivilAvailable, after which
 * FollowMainElement leaves Civil alone. Each successful kelua_c3d_getAeccObject is paired with one
 * release, and entities opened here are closed before the function returns.
 */
#include "command_steps.h"

#include <cmath>
#include <cwchar>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/db2dpolyline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "base_curve.h"
#include "civ_lib.h"
#include "civ_records.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_styles.h"
#include "com_walk.h"
#include "entity_access.h"
#include "picked_curve.h"
#include "wid_jig.h"
#include "widening_frame.h"
#include "win/atlcom.h"

namespace {

CString Text(const std::wstring& text) { return CString(text.c_str()); }

// Appends without clearing, so the caller hands in an empty list.
void StyleNames(IAeccStyles* styles, CStringArray& names)
{
    comwalk::ForEachItem<IAeccStyle>(styles, [&](IAeccStyle* style) {
        names.Add(Text(comwalk::TextOf(style, &IAeccStyle::get_Name)));
        return true;
    });
}

// An empty or unreadable setting leaves into as it was, which keeps the fallback set before the
// call.
void TakeIfSet(IAeccDrawingSettings* settings, HRESULT (IAeccDrawingSettings::*getter)(BSTR*), CString& into)
{
    const std::wstring value = comwalk::TextOf(settings, getter);
    if (!value.empty())
        into = value.c_str();
}

// Goes from the object id over the document's IDispatch to the wanted interface. The result is
// null when the document is missing or a step fails, so callers test it before use.
template <class Interface>
CComPtr<Interface> CivilObject(IAeccDocument* document, AcDbObjectId id)
{
    CComPtr<Interface> civil;
    CComPtr<IDispatch> object;
    if (document != nullptr && SUCCEEDED(document->ObjectIdToObject(id.asOldId(), &object)) && object)
        object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&civil));
    return civil;
}

// Locks the current document for write for the life of the object.
class DocumentLock {
public:
    // Remembers the document it locked, so the destructor unlocks that one even if another has
    // become current. Without a current document nothing is locked and Ok is false.
    DocumentLock() : m_document(acDocManager->curDocument())
    {
        if (m_document != nullptr)
            acDocManager->lockDocument(m_document, AcAp::kWrite);
    }
    ~DocumentLock()
    {
        if (m_document != nullptr)
            acDocManager->unlockDocument(m_document);
    }
    // A copy would unlock the same document a second time.
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;
    bool Ok() const { return m_document != nullptr; }

private:
    AcApDocument* m_document;
};

}  // namespace

// The settings point at arrays of this very object, so they are valid only as long as it lives; a
// copy would still point at the original's arrays, hence the deleted copy operations.
CommandOutput::CommandOutput()
{
    settings.sites = &sites;
    settings.layers = &layers;
    settings.alignmentStyles = &alignmentStyles;
    settings.alignmentLabelSets = &alignmentLabelSets;
    settings.featureLineStyles = &featureLineStyles;
}

CommandOutput::~CommandOutput()
{
    // The site tree is freed only if it was loaded; runs without Civil leave the flag false.
    if (sitesLoaded)
        kelua_c3d_relsites(&sites);
}

// The layer list is filled in any case. Without Civil that is all, and it counts as success; the
// caller's message is for a connection that was expected and failed.
bool PrepareCommandOutput(CommandOutput& output)
{
    toutputsettings& s = output.settings;
    ListLayers(output.layers);
    if (!g_wideningCivilAvailable)
        return true;
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_getAeccObject(nullptr, &database) < 1) {
        // Cleared so that the rest of this run goes on as one without Civil.
        g_wideningCivilAvailable = 0;
        return false;
    }
    // Fallbacks first: the drawing's settings below replace them only where they hold text. The
    // feature line style has no such setting here and stays "Standard".
    s.alignmentLayer = L"C-Achse";
    s.featureLineLayer = L"0";
    s.alignmentStyle = s.alignmentLabelSet = s.featureLineStyle = L"Standard";
    if (database != nullptr) {
        CComPtr<IAeccStyles> styles;
        if (SUCCEEDED(database->get_FeatureLineStyles(&styles)))
            StyleNames(styles, output.featureLineStyles);
        // The smart pointer has to be empty before its address is passed again; otherwise the
        // styles held so far would be lost without a release.
        styles.Release();
        if (SUCCEEDED(database->get_AlignmentStyles(&styles)))
            StyleNames(styles, output.alignmentStyles);
        styles.Release();
        if (SUCCEEDED(database->get_AlignmentLabelStyleSets(&styles)))
            StyleNames(styles, output.alignmentLabelSets);
        CComPtr<IAeccDrawingSettings> settings;
        if (SUCCEEDED(database->get_Settings(&settings)) && settings) {
            TakeIfSet(settings, &IAeccDrawingSettings::get_AlignmentStyle, s.alignmentStyle);
            TakeIfSet(settings, &IAeccDrawingSettings::get_AlignmentLabelSet, s.alignmentLabelSet);
            TakeIfSet(settings, &IAeccDrawingSettings::get_AlignmentLayer, s.alignmentLayer);
            TakeIfSet(settings, &IAeccDrawingSettings::get_FeatureLineLayer, s.featureLineLayer);
        }
    }
    kelua_c3d_getsites(&output.sites);
    // From here on the destructor has a tree to free.
    output.sitesLoaded = true;
    s.siteName.Empty();
    s.objectName.Empty();
    // Comes after the block above, so the interface pointers held there are already released.
    kelua_c3d_releaseAeccObject();
    return true;
}

// Overwrites the prepared defaults, so it runs after PrepareCommandOutput. An element that cannot
// be opened, or is of no known kind, leaves them as they are.
void FollowMainElement(AcDbObjectId element, CommandOutput& output, const CString& noSite)
{
    toutputsettings& s = output.settings;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, element, AcDb::kForRead) != Acad::eOk)
        return;
    if (AcDbPolyline::cast(entity) || AcDb2dPolyline::cast(entity)) {
        s.drawAs = 0;
        // layer() hands out a string the caller owns, hence the copy into the settings and the
        // acutDelString.
        ACHAR* layer = entity->layer();
        s.polylineLayer = layer != nullptr ? layer : L"";
        acutDelString(layer);
    }
    // Civil objects are told by their DXF name, which needs no connection; reading their
    // properties does.
    const bool alignment = HasDxfName(entity, L"AECC_ALIGNMENT");
    const bool featureLine = HasDxfName(entity, L"AECC_FEATURE_LINE");
    if ((alignment || featureLine) && g_wideningCivilAvailable) {
        IAeccDocument* document = nullptr;
        if (kelua_c3d_getAeccObject(&document, nullptr) >= 1) {
            if (alignment) {
                if (CComPtr<IAeccAlignment> a = CivilObject<IAeccAlignment>(document, element)) {
                    s.drawAs = 1;
                    s.objectName = Text(comwalk::TextOf(a.p, &IAeccAlignment::get_Name));
                    s.siteName = Text(comwalk::TextOf(a.p, &IAeccAlignment::get_SiteName));
                    if (s.siteName.IsEmpty())
                        s.siteName = noSite;
                    s.alignmentStyle = Text(comwalk::TextOf(a.p, &IAeccAlignment::get_StyleName));
                    ACHAR* layer = entity->layer();
                    s.alignmentLayer = layer != nullptr ? layer : L"";
                    acutDelString(layer);
                }
            } else if (CComPtr<IAeccFeatureLine> f = CivilObject<IAeccFeatureLine>(document, element)) {
                s.drawAs = 2;
                s.objectName = Text(comwalk::TextOf(f.p, &IAeccFeatureLine::get_Name));
                s.featureLineStyle = Text(comwalk::TextOf(f.p, &IAeccFeatureLine::get_Style));
            }
            // Both interface pointers have gone out of scope by now, so none outlives the
            // connection.
            kelua_c3d_releaseAeccObject();
        }
    }
    entity->close();
}

AcDbObjectId ObjectOfHandleText(const wchar_t* handleText)
{
    AcDbObjectId id;
    if (handleText == nullptr || *handleText == 0)
        return id;
    const AcDbHandle handle(handleText);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // The lookup is told not to create an id for an unknown handle. It can still find an erased
    // object, so that is checked separately, and a fresh null id is returned instead of the one
    // found.
    if (handle.isNull() || db == nullptr || db->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isErased())
        return AcDbObjectId();
    return id;
}

// Checks the picked curve, then looks for an alignment that can supply the speed. base is assigned
// last, so a result other than Picked leaves the caller's base untouched.
BasePick PickBase(const CString& prompt, AcDbObjectId& base, double* speed, PickedCurveCheck* refusal)
{
    DocumentLock lock;
    if (!lock.Ok())
        return BasePick::Nothing;
    acutPrintf(L"\n");
    ads_name name;
    ads_point point;
    AcDbObjectId id;
    if (acedEntSel(prompt, name, point) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return BasePick::Nothing;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return BasePick::Nothing;
    if (const PickedCurveCheck check = CheckPickedCurve(entity, kBaseCurveKinds); check.Refused()) {
        if (refusal != nullptr)
            *refusal = check;
        entity->close();
        return BasePick::Refused;
    }
    // The speed comes from the picked alignment itself or from the one a curve names in its data.
    // That needs both C3D_LANE and ALIGNMENT_HANDLE; a handle that leads nowhere falls through to
    // the test on the pick.
    AcDbObjectId alignment;
    {
        // The inner block ends the data reader's life before the entity is closed.
        KeluaXdata data(entity);
        int lane = 0;
        CString handle;
        if (data.GetValue(L"C3D_LANE", &lane, 0) && data.GetValue(L"ALIGNMENT_HANDLE", &handle, 0))
            alignment = ObjectOfHandleText(handle);
    }
    if (alignment.isNull() && HasDxfName(entity, L"AECC_ALIGNMENT"))
        alignment = id;
    entity->close();
    if (speed != nullptr && !alignment.isNull()) {
        IAeccDocument* document = nullptr;
        if (kelua_c3d_getAeccObject(&document, nullptr) >= 1) {
            if (CComPtr<IAeccAlignment> a = CivilObject<IAeccAlignment>(document, alignment)) {
                // Stands when the alignment has no readable design speed, so the caller then gets
                // 130. Otherwise the first entry is taken and rounded, 79.6 to 80.
                double first = 130.0;
                CComPtr<IAeccDesignSpeeds> speeds;
                long count = 0;
                if (SUCCEEDED(a->get_DesignSpeeds(&speeds)) && speeds && SUCCEEDED(speeds->get_Count(&count)) &&
                    count >= 1) {
                    CComPtr<IAeccDesignSpeed> item;
                    if (SUCCEEDED(speeds->Item(comwalk::IndexVariant(0), &item)) && item)
                        item->get_Value(&first);
                }
                *speed = std::round(first);
            }
            kelua_c3d_releaseAeccObject();
        }
    }
    base = id;
    return BasePick::Picked;
}

// The lock lasts for the whole drag. placed is written only when the jig ends normally, so a
// cancelled drag leaves it as it was.
bool DragPlacement(AcDbObjectId base, const twidening& record, int mode, twidening& placed)
{
    DocumentLock lock;
    if (!lock.Ok())
        return false;
    WidJig jig(base, record, mode);
    if (jig.startJig() != AcEdJig::kNormal)
        return false;
    placed = jig.record;
    return true;
}

// A null prompt makes acedEntSel show its own standard one. A miss, a cancel or an object that
// cannot be opened gives an empty text, which the edit commands take as the end.
CString PickEntityHandle()
{
    ads_name name;
    ads_point point;
    AcDbObjectId id;
    if (acedEntSel(nullptr, name, point) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return CString();
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    object->close();
    // Room for the 16 hexadecimal digits of a 64-bit handle and the closing zero.
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    acutPrintf(L"%s\n", text);
    return text;
}

CString EditedName(AcDbObjectId element, const wchar_t* handleText)
{
    const CString name = PickedEntityName(element);
    return name.IsEmpty() ? CString(handleText) : name;
}

// An id that cannot be opened, a null one included, prints nothing.
void PrintHandleOf(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    object->close();
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    acutPrintf(L"%s\n", text);
}

void ShowBaseRefusal(const PickedCurveCheck& refusal, const CString& wrongKind, const CString& notInPlan,
                     const CString& noPath)
{
    // Any fault other than the first two gets the text for a missing path, so this is to be called
    // only with a check that did refuse.
    const CString& format = refusal.fault == PickedCurveFault::kWrongKind  ? wrongKind
                            : refusal.fault == PickedCurveFault::kNotInPlan ? notInPlan
                                                                            : noPath;
    AfxMessageBox(PickRefusalText(format, refusal.CurveAndWhy()), MB_OK | MB_ICONERROR);
}
