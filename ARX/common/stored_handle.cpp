/*
 * Resolves handles kept as text to objects of the working drawing and checks that each is what its
 * record expects. ObjectOfStoredHandle turns the text into an id, and Refusal then tests the
 * opened object for kind, mark and notifier. ResolveStoredHandle accepts only objects that are not
 * erased, NamesErasedOwn only erased ones, and both judge by the same Refusal. The small text
 * builders word the faults, which NameStoredFault prints; the predicates at the end fit the
 * function members of HandleExpectation.
 */
#include "stored_handle.h"

#include <cwchar>

#include "acad/acutads.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/resbuf.h"
#include "notifier_reactor.h"

namespace {

// The DXF name where the class has one, otherwise the class name, so a refusal can still say what
// was found.
CString KindOf(const AcDbObject* object)
{
    const AcRxClass* type = object->isA();
    const wchar_t* dxf = type != nullptr ? type->dxfName() : nullptr;
    return dxf != nullptr ? CString(dxf) : CString(type != nullptr ? type->name() : L"?");
}

bool CarriesMark(const AcDbObject* object, const wchar_t* app, const CString& value)
{
    // xData hands out a copy of the chain, which has to be released here. Its first cell holds the
    // application name, so the search starts at the second.
    resbuf* data = object->xData(app);
    bool marked = false;
    for (const resbuf* rb = data != nullptr ? data->rbnext : nullptr; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1000 || rb->restype == 1005) {
            // Only the first text or handle decides; a match further on does not count. Case is
            // ignored, so the handle "2a" matches "2A".
            marked = rb->resval.rstring != nullptr && value.CompareNoCase(rb->resval.rstring) == 0;
            break;
        }
    acutRelRb(data);
    return marked;
}

// Why the open object is not what the record expects there; empty when it is.
CString Refusal(const AcDbObject* object, const HandleExpectation& expected)
{
    // The tests run from kind to mark to notifier and the first failure gives the reason.
    // Expectations left null are skipped, so an empty HandleExpectation takes any object.
    CString reason;
    const CString kind = KindOf(object);
    if (expected.takes != nullptr && !expected.takes(object))
        reason.Format(L"ein %s, %s", kind.GetString(),
                      expected.kindText != nullptr ? expected.kindText : L"keiner der Art");
    else if (expected.markApp != nullptr && !CarriesMark(object, expected.markApp, expected.markValue) &&
             !(expected.ownedUnmarked && expected.ownedUnmarked(object)))
        reason.Format(L"ein %s, das nicht hierzu gezeichnet ist", kind.GetString());
    else if (expected.notifierKey != nullptr && !CarriesNotifier(object, expected.notifierKey))
        reason.Format(L"ein %s, dem nichts von hier folgt", kind.GetString());
    return reason;
}

}  // namespace

bool IsStoredHandleText(const CString& text)
{
    // Sixteen digits fill a 64-bit handle. SpanIncluding returns the leading run of allowed
    // characters, which equals the text only when nothing else is in it: "1F" passes, "1G" does
    // not, and "000" fails as the null handle.
    return !text.IsEmpty() && text.GetLength() <= 16 && text.SpanIncluding(L"0123456789ABCDEFabcdef") == text &&
           !AcDbHandle(text.GetString()).isNull();
}

AcDbObjectId ObjectOfStoredHandle(const CString& text)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId id;
    // The false keeps the database from creating an entry for a handle it does not know.
    if (!IsStoredHandleText(text) || db == nullptr ||
        db->getAcDbObjectId(id, false, AcDbHandle(text.GetString())) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

bool CarriesNotifier(const AcDbObject* object, const wchar_t* key)
{
    const AcDbObjectId notifier = FindNotifier(object->database(), key);
    return !notifier.isNull() && object->hasPersistentReactor(notifier);
}

bool NamesErasedOwn(const CString& text, const HandleExpectation& expected)
{
    const AcDbObjectId id = ObjectOfStoredHandle(text);
    AcDbObject* object = nullptr;
    // The last argument lets an erased object be opened; without it the open would fail for the
    // very objects meant here.
    if (id.isNull() || !id.isErased() || acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk)
        return false;
    const bool own = Refusal(object, expected).IsEmpty();
    object->close();
    return own;
}

AcDbObjectId ResolveStoredHandle(const CString& text, const HandleExpectation& expected, CString& reason)
{
    const AcDbObjectId id = ObjectOfStoredHandle(text);
    AcDbObject* object = nullptr;
    if (id.isNull()) {
        reason = L"kein Handle eines Objekts der Zeichnung";
        return AcDbObjectId();
    }
    // Erased objects are turned away before the open, so Refusal sees only live ones.
    if (id.isErased() || acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) {
        reason = L"Handle eines gel\u00f6schten Objekts";
        return AcDbObjectId();
    }
    reason = Refusal(object, expected);
    // Closed before returning on either outcome; the id remains usable for the caller to open the
    // object again.
    object->close();
    return reason.IsEmpty() ? id : AcDbObjectId();
}

CString StoredValueFault(const wchar_t* key, const CString& value, const CString& reason)
{
    CString text;
    text.Format(L"%s \"%s\": %s", key, value.GetString(), reason.GetString());
    return text;
}

void NameStoredFault(const CString& source, const CString& fault, const CString& done)
{
    acutPrintf(L"\n%ls, %ls; %ls.\n", source.GetString(), fault.GetString(), done.GetString());
}

CString MissingKeyFault(const wchar_t* key)
{
    CString text;
    text.Format(L"%s: fehlt", key);
    return text;
}

// Gives only the reason; StoredValueFault puts the key and value in front of it.
CString SameObjectAs(const wchar_t* key)
{
    CString text;
    text.Format(L"dasselbe Objekt wie %s", key);
    return text;
}

bool IsPathCurve(const AcDbObject* object)
{
    if (AcDbLine::cast(object) || AcDbArc::cast(object) || AcDbPolyline::cast(object) ||
        AcDb2dPolyline::cast(object) || AcDb3dPolyline::cast(object))
        return true;
    // The civil kinds are told by their DXF name, so no civil header is needed; the comparison is
    // exact, including case.
    const wchar_t* dxf = object->isA() != nullptr ? object->isA()->dxfName() : nullptr;
    return dxf != nullptr && (std::wcscmp(dxf, L"AECC_ALIGNMENT") == 0 || std::wcscmp(dxf, L"AECC_FEATURE_LINE") == 0);
}

bool CarriesNoExtendedData(const AcDbObject* object)
{
    resbuf* data = object->xData();
    const bool none = data == nullptr;
    acutRelRb(data);
    return none;
}

bool OnLayer(const AcDbObject* object, const CString& layer)
{
    const AcDbEntity* entity = AcDbEntity::cast(object);
    if (entity == nullptr)
        return false;
    // layer returns an allocated copy of the name, so it is released after the comparison.
    ACHAR* name = entity->layer();
    const bool on = name != nullptr && layer.CompareNoCase(name) == 0;
    acutDelString(name);
    return on;
}
