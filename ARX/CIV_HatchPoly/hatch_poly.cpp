/*
 * Sends a hatching to the builder for its kind of boundary, turns its stored number texts into
 * usable values, and keeps track of what was drawn for it. Each entity accepted by addEntity
 * leaves its handle in m_handles, and both eraseDrawn and markDrawn work from that one list.
 * markDrawn also needs m_recordNumber, so copyToDCT_N has to have stored the record first. The
 * free functions below split such lists and append entities to model space.
 */
#include "hatch_poly.h"

#include <cmath>
#include <limits>

#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "entity_access.h"
#include "hatch_records.h"
#include "leading_number.h"
#include "model_space.h"

int g_reactorsEnabled = 0;

CHatchPoly::CHatchPoly(CString name) : m_name(name) {}

HatchPolyLinks& HatchLinks()
{
    static HatchPolyLinks links;
    return links;
}

bool AttachNotifierByHandle(const CString& handle)
{
    if (auto& attach = HatchLinks().attachNotifier)
        return attach(handle);
    return AttachHatchNotifier(handle) == 1;
}

int CHatchPoly::createHatchPoly()
{
    // Only the exact text EDGES picks the edge builder; every other text, an empty one included,
    // goes to the four points.
    if (m_boundaryType == CString(L"EDGES"))
        return createHatchFromEdges();
    return createHatchFrom4BoundingPts();
}

bool ReadHatchNumber(const CString& text, double& value)
{
    const double read = FieldNumber(text, {FieldFloor::None, std::numeric_limits<double>::max()});
    if (!std::isfinite(read))
        return false;
    // Written only after the check, so a caller that gets false still holds its earlier value.
    value = read;
    return true;
}

int HatchLineLength(const CString& text)
{
    const double n = FieldNumber(text, {FieldFloor::AboveZero, 100.0});
    // A fraction counts as no length: "50" gives 50, while "12.5" differs from its floor 12 and
    // gives 0.
    return std::isfinite(n) && n == std::floor(n) ? static_cast<int>(n) : 0;
}

bool CHatchPoly::readNumbers(double& density, double& longScale, double& shortScale) const
{
    // A spacing of 0 or less never advances the stations: refuse it here
    // rather than loop.
    if (!ReadHatchNumber(m_hatchDensity, density) || !(density > 0.0))
        return false;
    if (!ReadHatchNumber(m_scaleLongLines, longScale) || !ReadHatchNumber(m_scaleShortLines, shortScale))
        return false;
    // Per cent to factor: a stored "50" becomes 0.5.
    longScale /= 100.0;
    shortScale /= 100.0;
    return true;
}

void CHatchPoly::appendHandle(AcDbObjectId id)
{
    m_handles += HandleText(id);
    // The separator also follows the last handle; SplitText makes no extra piece of it.
    m_handles += L";";
}

void CHatchPoly::eraseDrawn()
{
    CStringArray handles;
    SplitText(m_handles, L";", &handles);
    EraseEntitiesByHandles(handles);
    m_handles.Empty();
}

bool CHatchPoly::addEntity(AcDbEntity* entity, AcDbObjectId* added)
{
    if (!entity)
        return false;
    entity->setLayer(m_layer);
    entity->setColorIndex(256);
    AcDbObjectId id;
    // From here the entity is closed or freed, whichever way this goes, so it must not be touched
    // again.
    if (!AppendToModelSpace(id, entity))
        return false;
    appendHandle(id);
    if (added)
        *added = id;
    return true;
}

void CHatchPoly::markDrawn()
{
    if (m_recordNumber <= 0)
        return;
    CStringArray drawn;
    SplitText(m_handles, L";", &drawn);
    // The holder polygon is the record's holder, rebuilt from while it is
    // told of its own change: it is never written here.
    for (INT_PTR i = drawn.GetSize() - 1; i >= 0; --i)
        if (drawn[i] == m_holderHandle4BoundingPoints)
            drawn.RemoveAt(i);
    MarkDrawnEntities(m_name, m_recordNumber, drawn);
}

void CHatchPoly::attachToHolders()
{
    CStringArray handles;
    SplitText(m_holderHandlesEdgesUp, L";", &handles);
    CStringArray down;
    SplitText(m_holderHandlesEdgesDown, L";", &down);
    handles.Append(down);
    // Attaching opens the edges for write. The saved value is put back rather than 1, so a call
    // made inside a rebuild leaves the flag at 0.
    const int saved = g_reactorsEnabled;
    g_reactorsEnabled = 0;
    for (INT_PTR i = 0; i < handles.GetSize(); ++i)
        if (!handles[i].IsEmpty())
            AttachNotifierByHandle(handles[i]);
    g_reactorsEnabled = saved;
}

// Splits at any character of separators and trims the pieces. An empty piece between two
// separators is kept, an empty rest is not: "A; B;;C;" gives "A", "B", "" and "C".
void SplitText(CString text, CString separators, CStringArray* out)
{
    if (!out)
        return;
    out->RemoveAll();
    text.Trim();
    for (;;) {
        const int at = text.FindOneOf(separators);
        if (at < 0)
            break;
        CString piece = text.Left(at);
        piece.TrimRight();
        out->Add(piece);
        text = text.Mid(at + 1);
        text.TrimLeft();
    }
    if (!text.IsEmpty())
        out->Add(text);
}

CString HandleText(AcDbObjectId id)
{
    return HandleToText(id.handle());
}

bool AppendToModelSpace(AcDbObjectId& id, AcDbEntity* entity)
{
    id = AcDbObjectId();
    if (!entity)
        return false;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId added;
    if (db && ::AppendToModelSpace(db, entity, added) == Acad::eOk) {
        entity->close();
        id = added;
        return true;
    }
    // Without a database the entity was never taken over and is still ours to delete; one that
    // belongs to a database may only be closed.
    if (entity->database() == nullptr)
        delete entity;
    else
        entity->close();
    return false;
}
