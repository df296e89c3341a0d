/*
 * Holds the plug-in's flags and the small helpers that draw into model space, look up axis
 * dictionaries, and find layers, the vehicle file and the dialog resources.
 * CreateModelSpacePolyline and FindAxisDictionary work on the host's working database, close what
 * they open before returning, and answer failure with a null id or an empty string.
 * WideningResourceScope brackets dialog code: it pushes the handle that WideningResourceHandle
 * finds or registers, and pops it at the end.
 */
#include "widening_frame.h"

#include <string_view>

#include "KeluaXrecord.h"
#include "acad/arx.h"
#include "acad/dbdict.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "civ_lib.h"
#include "layer_names.h"
#include "support_file.h"

// Generated from CIV_Widening.rc by the build.
std::string_view WideningResourceScript();

int g_wideningCivilAvailable = 0;
int g_wideningReactorsEnabled = 1;

int RefreshCivilAvailable()
{
    // A result of 1 or more means the object was obtained, so it is released at once; the probe
    // needs nothing else from it.
    if (kelua_c3d_getAeccObject(nullptr, nullptr) >= 1) {
        g_wideningCivilAvailable = 1;
        kelua_c3d_releaseAeccObject();
    } else {
        g_wideningCivilAvailable = 0;
    }
    return g_wideningCivilAvailable;
}

void RefreshCivilAvailableQuietly()
{
    if (kelua_c3d_getAeccObject(nullptr, nullptr) >= 1) {
        g_wideningCivilAvailable = 1;
        kelua_c3d_releaseAeccObject();
    }
}

AcDbObjectId CreateModelSpacePolyline(const AcGePoint3dArray& points, const wchar_t* layer, int colorIndex)
{
    AcDbObjectId result;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return result;
    AcDbBlockTableRecord* space = nullptr;
    const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    // Closed before the status is tested, so a failed lookup of model space does not leave the
    // table open.
    table->close();
    if (es != Acad::eOk)
        return result;
    auto* polyline = new AcDbPolyline();
    for (int i = 0; i < points.length(); ++i) {
        polyline->addVertexAt(i, AcGePoint2d(points[i].x, points[i].y), 0.0, -1.0, -1.0);
        // The bulge belongs to the segment that starts at this vertex: 0 is straight, 1 a half
        // circle turning counter-clockwise.
        polyline->setBulgeAt(i, points[i].z);
    }
    if (layer != nullptr)
        polyline->setLayer(layer);
    if (colorIndex < 255)
        polyline->setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
    // Once appended, the polyline belongs to the database and is only closed. When appending fails
    // it is still owned here, so it is deleted.
    if (space->appendAcDbEntity(result, polyline) == Acad::eOk) {
        polyline->close();
    } else {
        delete polyline;
        result = AcDbObjectId();
    }
    space->close();
    return result;
}

CString FindAxisDictionary(const CString& axisName)
{
    static const CString kPrefix = L"KELUA_AK_";
    CString result;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return result;
    CStringArray keys;
    AcDbDictionaryIterator* it = named->newIterator();
    for (; it != nullptr && !it->done(); it->next())
        keys.Add(it->name());
    delete it;
    named->close();
    // Read after closing: each xrecord lookup opens the dictionary again.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const CString& key = keys[i];
        if (key.Find(kPrefix) != 0)
            continue;
        KeluaXrecord record(key, L"NAME", AcDb::kForRead);
        CString text;
        if (!record.Get(1, &text, 0))
            continue;
        // The comparison is case-sensitive. The prefix has nine characters, so the key KELUA_AK_12
        // yields 12.
        if (text == axisName)
            return key.Mid(kPrefix.GetLength());
        result.Empty();
    }
    return result;
}

CString GetVehicleFilePath()
{
    // Where the name stands first, whatever stands there: the file read and
    // written back is never one further along the path.
    const CString found = StandingSupportFile(kVehicleFileName);
    return found.IsEmpty() ? CString(kVehicleFileName) : found;
}

int ListLayers(CStringArray& names) { return CollectLayerNames(&names); }

HINSTANCE WideningResourceHandle()
{
    static const wchar_t* const kModule = L"CIV_Widening_res";
    // Looked up each time: the host may have forgotten its modules since.
    if (HINSTANCE module = vantor::win::ui::FindResourceModule(kModule))
        return module;
    return vantor::win::ui::RegisterResourceModule(kModule, WideningResourceScript());
}

WideningResourceScope::WideningResourceScope() { acDocManager->pushResourceHandle(WideningResourceHandle()); }

// Pops whatever handle is on top, so scopes must end in the reverse order of their start, as local
// objects do.
WideningResourceScope::~WideningResourceScope() { acDocManager->popResourceHandle(); }

CWnd* WideningMainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }
