/*
 * Implements the top objects of the automation interface: the applications, and the document and
 * database that stand for one drawing. A client starts at an application, takes the document of
 * the active drawing, and reaches the collections and styles from there. Document and database
 * hold a bare pointer to the drawing, so they have it watched from construction and check that it
 * is alive before using it, answering E_OBJECT_ERASED once it is gone.
 */
#include "automation_objects.h"
#include "corridor_automation.h"
#include "pipe_automation.h"
#include "civil/styles_automation.h"
#include "point_views.h"

#include "civil/aecc_menu_groups.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "win/combase.h"


namespace vantor::civil::detail {

// One flag for the whole process, so what one application object sets, another reads back. It
// starts as false, and callers may write through the reference.
bool& hostVisible()
{
    static bool visible = false;
    return visible;
}

namespace {

// Null when there is no document manager or no current document; callers must test for it.
AcDbDatabase* activeDatabase()
{
    AcApDocument* active = acDocManager ? acDocManager->curDocument() : nullptr;
    return active ? active->database() : nullptr;
}

class AcadApplication final : public ComObject<IAcadApplication> {
public:
    HRESULT get_Visible(VARIANT_BOOL* visible) override
    {
        return valueOut<VARIANT_BOOL>(hostVisible() ? VARIANT_TRUE : VARIANT_FALSE, visible);
    }
    HRESULT put_Visible(VARIANT_BOOL visible) override
    {
        // Any nonzero value counts as visible and reads back as VARIANT_TRUE, which is -1: a
        // caller that puts 1 gets -1.
        hostVisible() = visible != VARIANT_FALSE;
        return S_OK;
    }
    // Creates an object from its registered ProgID. The output is cleared first, so a caller never
    // sees a stale pointer when the lookup or the creation fails.
    HRESULT GetInterfaceObject(BSTR progId, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        CLSID clsid;
        const HRESULT hr = CLSIDFromProgID(progId, &clsid);
        if (FAILED(hr))
            return hr;
        // Only in-process servers are accepted, so the object runs inside the host. The reference
        // created here passes to the caller.
        return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(object));
    }
    HRESULT get_MenuGroups(IAcadMenuGroups** groups) override
    {
        return handOut(detail::newMenuGroups(), groups);
    }
};

// The land and the roadway application: the active drawing's document.
template <class Interface, class... Bases>
class Application final : public ComObject<Interface, Bases...> {
public:
    // The active drawing is looked up on each call. A document handed out earlier stays with its
    // own drawing when the user switches to another, and with no drawing open the answer is
    // E_FAIL.
    HRESULT get_ActiveDocument(IAeccDocument** document) override
    {
        if (!document)
            return E_POINTER;
        *document = nullptr;
        AcDbDatabase* db = activeDatabase();
        if (!db)
            return E_FAIL;
        return handOut(newDocument(db), document);
    }
};

// Members shared by the document and the database.
template <class Interface, class... Bases>
class DrawingObject : public ComObject<Interface, Bases...> {
public:
    // Watching begins with the object, before any member asks databaseAlive about the stored
    // pointer.
    explicit DrawingObject(AcDbDatabase* db) : db_(db) { watchDatabase(db); }

    HRESULT get_Sites(IAeccSites** sites) override
    {
        // A client may keep this object after its drawing is closed. Without this test the new
        // collection would be given a pointer to a destroyed database.
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newSites(db_), sites);
    }
    // Turns an id that the client holds as a number into the view of its object. The output is
    // cleared first, then the drawing is tested, and only then is the id compared with it.
    HRESULT ObjectIdToObject(LONG_PTR id, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId objectId;
        objectId.setFromOldId(id);
        // Ids of another drawing are not this drawing's objects.
        if (objectId.isNull() || objectId.database() != db_)
            return E_INVALIDARG;
        return objectIdToObject(objectId, object);
    }
    HRESULT get_Points(IAeccPoints** points) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newPoints(db_), points);
    }
    HRESULT get_PointGroups(IAeccPointGroups** groups) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newPointGroups(db_), groups);
    }
    HRESULT get_Surfaces(IAeccSurfaces** surfaces) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newSurfaces(db_), surfaces);
    }
    HRESULT get_SurfaceStyles(IAeccSurfaceStyles** styles) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newSurfaceStyles(db_), styles);
    }

protected:
    // Not owned: this object does not keep the drawing open, so test it with databaseAlive before
    // every use.
    AcDbDatabase* db_;
};

// One class answers to the land, roadway and pipe document interfaces, so whichever application
// handed it out, the document offers the same members.
class Document final : public DrawingObject<IAeccPipeDocument, IAeccRoadwayDocument, IAeccDocument> {
public:
    using DrawingObject::DrawingObject;
    HRESULT get_Path(BSTR* folder) override { return alive([&] { return drawingFolder(db_, folder); }); }
    HRESULT get_Settings(IAeccSettingsRoot** s) override { return alive([&] { return handOut(newSettingsRoot(db_), s); }); }
    HRESULT get_PipeStyles(IAeccPartStyles** s) override
    {
        return alive([&] { return handOut(newPartStyles(db_, PartStyleKind::Pipe), s); });
    }
    HRESULT get_StructureStyles(IAeccPartStyles** s) override
    {
        return alive([&] { return handOut(newPartStyles(db_, PartStyleKind::Structure), s); });
    }
    HRESULT get_PipeNetworks(IAeccPipeNetworks** n) override { return alive([&] { return handOut(newPipeNetworks(db_), n); }); }
    HRESULT get_LabelStyles(IAeccPipeLabelStyleRoot** r) override
    {
        return alive([&] { return handOut(newLabelStyleRoot(db_), r); });
    }
    HRESULT get_Corridors(IAeccCorridors** corridors) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newCorridors(db_), corridors);
    }
    HRESULT get_Database(IAeccDatabase** database) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newDatabase(db_), database);
    }
    HRESULT get_AlignmentsSiteless(IAeccAlignments** alignments) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return handOut(newAlignments(db_, AcDbObjectId()), alignments);
    }

private:
    // Runs f only while the drawing is alive. Passing the work as a lambda matters:
    // newPipeNetworks(db_) and the like are then not even called for a closed drawing.
    template <class F>
    HRESULT alive(F&& f)
    {
        return databaseAlive(db_) ? f() : E_OBJECT_ERASED;
    }
};

class Database final : public DrawingObject<IAeccDatabase> {
public:
    using DrawingObject::DrawingObject;
    HRESULT get_AlignmentStyles(IAeccStyles** s) override { return styles(StyleKind::AlignmentStyle, s); }
    HRESULT get_AlignmentLabelStyleSets(IAeccStyles** s) override { return styles(StyleKind::AlignmentLabelSet, s); }
    HRESULT get_FeatureLineStyles(IAeccStyles** s) override { return styles(StyleKind::FeatureLineStyle, s); }
    HRESULT get_ProfileStyles(IAeccStyles** s) override { return styles(StyleKind::ProfileStyle, s); }
    HRESULT get_ProfileViewStyles(IAeccStyles** s) override { return styles(StyleKind::ProfileViewStyle, s); }
    HRESULT get_ProfileViewBandSetStyles(IAeccStyles** s) override { return styles(StyleKind::ProfileViewBandSet, s); }
    HRESULT get_PointStyles(IAeccStyles** s) override { return styles(StyleKind::PointStyle, s); }
    HRESULT get_PointLabelStyles(IAeccStyles** s) override { return styles(StyleKind::PointLabelStyle, s); }
    // newDrawingSettings fills the output and gives the result itself, so handOut is not needed
    // here; newStyles below works the same way.
    HRESULT get_Settings(IAeccDrawingSettings** settings) override
    {
        return databaseAlive(db_) ? newDrawingSettings(db_, settings) : E_OBJECT_ERASED;
    }

private:
    // Shared body of the style properties above, which differ only in the kind they ask for.
    HRESULT styles(StyleKind kind, IAeccStyles** out)
    {
        return databaseAlive(db_) ? newStyles(db_, kind, out) : E_OBJECT_ERASED;
    }
};

} // namespace

IAcadApplication* newAcadApplication() { return new AcadApplication; }
// The three civil applications share one template body and differ only in the interfaces they
// implement.
IAeccApplication* newLandApplication() { return new Application<IAeccApplication>; }
IAeccApplication* newRoadwayApplication() { return new Application<IAeccRoadwayApplication, IAeccApplication>; }
IAeccApplication* newPipeApplication() { return new Application<IAeccPipeApplication, IAeccApplication>; }
// Every call makes a new object, so two documents of the same drawing are different pointers and
// must not be compared to tell drawings apart.
IAeccDocument* newDocument(AcDbDatabase* db) { return new Document(db); }
IAeccDatabase* newDatabase(AcDbDatabase* db) { return new Database(db); }

} // namespace vantor::civil::detail
