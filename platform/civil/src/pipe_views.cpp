// Automation views of pipe networks: networks, pipes, structures and labels
// over their ids; parts lists through the pipe settings; catalog families,
// sizes and part data as copies of what the parts list holds.
#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"
#include "pipe_automation.h"
#include "variant_arguments.h"

#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/variant_arrays.h"

#include "acad/acdocman.h"
#include "acad/gemat3d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantor::civil::detail {

namespace {

// ---- catalog parts as the parts lists hold them ----

class PartDataField final : public ComObject<IAeccPartDataField> {
public:
    // Holds its own copy of the field, so a script can keep the object after the record or the
    // parts list it came from has changed or gone.
    explicit PartDataField(vantor::civil::PartDataField field) : field_(std::move(field)) {}
    HRESULT get_ContextName(BSTR* name) override { return textOut(field_.context, name); }
    HRESULT get_Value(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        // The caller's VARIANT may hold anything on entry, so it is initialised before a type is
        // set. Text is returned as a new BSTR that the caller must free, normally by clearing the
        // variant; numbers come back as doubles.
        VariantInit(value);
        if (field_.isText) {
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(field_.text.c_str());
        } else {
            value->vt = VT_R8;
            value->dblVal = field_.number;
        }
        return S_OK;
    }

private:
    vantor::civil::PartDataField field_;
};

// A snapshot of the fields of one part or size. Later changes to the pipe or parts list do not
// show in a record already handed out.
class PartDataRecord final : public ComObject<IAeccPartDataRecord> {
public:
    explicit PartDataRecord(std::vector<vantor::civil::PartDataField> fields) : fields_(std::move(fields)) {}
    HRESULT GetDataFieldBy(BSTR contextName, IAeccPartDataField** field) override
    {
        if (!field)
            return E_POINTER;
        *field = nullptr;
        const std::wstring context = textOf(contextName);
        // The context must match exactly, including case, and the first match is returned. An
        // unknown context gives E_INVALIDARG with the output left null.
        for (const vantor::civil::PartDataField& f : fields_)
            if (f.context == context)
                return handOut(new PartDataField(f), field);
        return E_INVALIDARG;
    }

private:
    std::vector<vantor::civil::PartDataField> fields_;
};

using SharedFamily = std::shared_ptr<const PartFamily>;

// One size of a family, kept as the shared family plus a position. The family is const and owned
// jointly, so the size stays usable after the family and filter objects are released. The position
// must lie within the family's sizes, because size() does not check it; SizeFilters::Item passes
// only positions it has found.
class PartSizeObject final : public ComObject<IAeccPartSize> {
public:
    PartSizeObject(SharedFamily family, std::size_t size) : family_(std::move(family)), size_(size) {}
    HRESULT get_Name(BSTR* name) override { return textOut(size().name, name); }
    HRESULT get_SizeDataRecord(IAeccPartDataRecord** record) override
    {
        return handOut(new PartDataRecord(size().fields), record);
    }
    // These two accessors are not part of the COM interface. The Add methods of the pipe and
    // structure collections use them after turning the caller's interface pointer back into this
    // class.
    const PartFamily& family() const { return *family_; }
    const PartSize& size() const { return family_->sizes[size_]; }

private:
    SharedFamily family_;
    std::size_t size_;
};

// Shares the family with the Family object that made it, so the count and the positions cannot
// change during its life, whatever happens to the parts list.
class SizeFilters final : public ComObject<IAeccSizeFilters> {
public:
    explicit SizeFilters(SharedFamily family) : family_(std::move(family)) {}
    HRESULT get_Count(long* count) override { return valueOut(static_cast<long>(family_->sizes.size()), count); }
    HRESULT Item(VARIANT index, IAeccPartSize** size) override
    {
        if (!size)
            return E_POINTER;
        *size = nullptr;
        // itemPosition resolves the index against the count and, through the callback, the names.
        // A negative result means no match, so it must be tested before the cast to an unsigned
        // type.
        const int at = itemPosition(index, family_->sizes.size(), [&](std::size_t i) { return family_->sizes[i].name; });
        if (at < 0)
            return E_INVALIDARG;
        return handOut(new PartSizeObject(family_, static_cast<std::size_t>(at)), size);
    }

private:
    SharedFamily family_;
};

class Family final : public ComObject<IAeccPartFamily> {
public:
    explicit Family(SharedFamily family) : family_(std::move(family)) {}
    HRESULT get_GUID(BSTR* id) override { return textOut(family_->id, id); }
    // The name handed out is the family's description. The value that the Add methods of pipes and
    // structures compare with their family argument is the id from get_GUID.
    HRESULT get_Name(BSTR* name) override { return textOut(family_->description, name); }
    HRESULT get_Domain(long* domain) override { return valueOut(static_cast<long>(family_->domain), domain); }
    HRESULT get_SizeFilters(IAeccSizeFilters** sizes) override { return handOut(new SizeFilters(family_), sizes); }

private:
    SharedFamily family_;
};

// A parts list seen by its position in the settings. Unlike the family objects it holds no copy:
// name and families are read from the settings at each call.
class PartsList final : public ObjectView<IAeccPartsList> {
public:
    PartsList(AcDbObjectId settings, std::size_t list) : ObjectView(settings), list_(list) {}
    HRESULT get_Name(BSTR* name) override
    {
        return withList([&](const PipePartsList& l) { return textOut(l.name, name); });
    }
    HRESULT get_PartFamilyCount(long* count) override
    {
        return withList([&](const PipePartsList& l) { return valueOut(static_cast<long>(l.families.size()), count); });
    }
    // By position or by the family's part id.
    HRESULT PartFamily(VARIANT index, IAeccPartFamily** family) override
    {
        if (!family)
            return E_POINTER;
        *family = nullptr;
        return withList([&](const PipePartsList& l) {
            const int at = itemPosition(index, l.families.size(), [&](std::size_t i) { return l.families[i].id; });
            if (at < 0)
                return E_INVALIDARG;
            // Copies the whole family once. The sizes and filters reached from it share that copy
            // through the pointer, so they need no open settings object.
            return handOut(new Family(std::make_shared<const vantor::civil::PartFamily>(l.families[at])), family);
        });
    }

private:
    // Opens the settings for reading and passes the list to f. The position is checked at each
    // call because the settings may have changed since this object was made; a position past the
    // end gives E_INVALIDARG.
    template <class F>
    HRESULT withList(F&& f) const
    {
        return read<AeccDbPipeSettings>([&](const AeccDbPipeSettings& s) {
            return list_ < s.partsLists().size() ? f(s.partsLists()[list_]) : E_INVALIDARG;
        });
    }
    std::size_t list_;
};

// Works on the settings object itself, so a parts list added later appears in the count and can be
// found by Item without fetching the collection again.
class PartsLists final : public ObjectView<IAeccPartsLists> {
public:
    using ObjectView::ObjectView;
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbPipeSettings>(
            [&](const AeccDbPipeSettings& s) { return valueOut(static_cast<long>(s.partsLists().size()), count); });
    }
    HRESULT Item(VARIANT index, IAeccPartsList** list) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        return read<AeccDbPipeSettings>([&](const AeccDbPipeSettings& s) {
            const auto& lists = s.partsLists();
            const int at = itemPosition(index, lists.size(), [&](std::size_t i) { return lists[i].name; });
            if (at < 0)
                return E_INVALIDARG;
            // The new object gets the settings id and the position, not the reference in lists,
            // which is valid only while the settings are open.
            return handOut(new PartsList(objectId(), static_cast<std::size_t>(at)), list);
        });
    }
};

// ---- settings ----

class UnitZoneSettings final : public ObjectView<IAeccUnitZoneSettings> {
public:
    using ObjectView::ObjectView;
    HRESULT get_DrawingScale(double* scale) override
    {
        return read<AeccDbPipeSettings>([&](const AeccDbPipeSettings& s) { return valueOut(s.drawingScale(), scale); });
    }
    HRESULT put_DrawingScale(double scale) override
    {
        // The settings object decides which scales it accepts; a refusal reaches the script as
        // E_INVALIDARG.
        return write<AeccDbPipeSettings>(
            [&](AeccDbPipeSettings& s) { return s.setDrawingScale(scale) == Acad::eOk ? S_OK : E_INVALIDARG; });
    }
};

class DrawingSettings final : public ObjectView<IAeccPipeDrawingSettings> {
public:
    using ObjectView::ObjectView;
    HRESULT get_UnitZoneSettings(IAeccUnitZoneSettings** settings) override
    {
        return handOut(new UnitZoneSettings(objectId()), settings);
    }
};

// Root, drawing settings, unit zone settings and parts lists all carry the id of the same settings
// object. They form a path for scripts to walk and keep no values of their own, so a change made
// through one is seen through the others.
class SettingsRoot final : public ObjectView<IAeccPipeSettingsRoot, IAeccSettingsRoot> {
public:
    using ObjectView::ObjectView;
    HRESULT get_DrawingSettings(IAeccPipeDrawingSettings** settings) override
    {
        return handOut(new DrawingSettings(objectId()), settings);
    }
    HRESULT get_PartsLists(IAeccPartsLists** lists) override { return handOut(new PartsLists(objectId()), lists); }
};

// ---- styles ----

class PartStyle final : public AcadObjectView<IAeccPartStyle> {
public:
    using AcadObjectView::AcadObjectView;
    HRESULT get_Name(BSTR* name) override
    {
        return read<AeccDbPartStyle>([&](const AeccDbPartStyle& s) { return textOut(s.name(), name); });
    }
};

// The styles of one kind in one drawing. The database is held as a bare pointer that a script may
// outlive, so the constructor has it watched, and each method must ask databaseAlive before using
// it; once the drawing is gone they return E_OBJECT_ERASED.
class PartStyles final : public ComObject<IAeccPartStyles> {
public:
    PartStyles(AcDbDatabase* db, PartStyleKind kind) : db_(db), kind_(kind) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        // Counting goes through partStylesOf, which creates "Standard" where there is no style
        // yet. An empty drawing therefore reports 1 and has been changed by the question.
        return valueOut(static_cast<long>(partStylesOf(db_, kind_).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccPartStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        // The styles are listed anew at each call, so a position can mean another style after one
        // is added or erased.
        const HRESULT hr = findItem(partStylesOf(db_, kind_), index, &nameOf<AeccDbPartStyle>, found);
        return FAILED(hr) ? hr : handOut(new PartStyle(found), style);
    }
    HRESULT Add(BSTR name, IAeccPartStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        // An empty name, a taken name and a failed creation all reach the script as E_INVALIDARG.
        if (addPartStyle(db_, kind_, textOf(name), id) != Acad::eOk)
            return E_INVALIDARG;
        return handOut(new PartStyle(id), style);
    }

private:
    AcDbDatabase* db_;
    PartStyleKind kind_;
};

// Leads to the two label style collections. It checks the database before making one, since the
// constructor of PartStyles already hands the pointer to watchDatabase.
class LabelStyleRoot final : public ComObject<IAeccPipeLabelStyleRoot> {
public:
    explicit LabelStyleRoot(AcDbDatabase* db) : db_(db) { watchDatabase(db); }
    HRESULT get_PipeLabelStyles(IAeccPartStyles** s) override { return styles(PartStyleKind::PipeLabel, s); }
    HRESULT get_StructureLabelStyles(IAeccPartStyles** s) override { return styles(PartStyleKind::StructureLabel, s); }

private:
    HRESULT styles(PartStyleKind kind, IAeccPartStyles** out)
    {
        return databaseAlive(db_) ? handOut(new PartStyles(db_, kind), out) : E_OBJECT_ERASED;
    }
    AcDbDatabase* db_;
};

// The object id behind an automation object (IAcadObject), null for none.
HRESULT idOf(IDispatch* object, AcDbObjectId& id)
{
    // The output is reset first, so an absent object is a success with a null id. Callers that
    // require an object must test the id as well as the result.
    id = AcDbObjectId();
    if (!object)
        return S_OK;
    IAcadObject* asObject = nullptr;
    if (FAILED(object->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&asObject))))
        return E_INVALIDARG;
    LONG_PTR raw = 0;
    const HRESULT hr = asObject->get_ObjectID(&raw);
    // QueryInterface added a reference, which is given back right after the call and before its
    // result is examined, so the failure path releases it too.
    asObject->Release();
    if (FAILED(hr))
        return E_INVALIDARG;
    id.setFromOldId(raw);
    return S_OK;
}

// A surface of the drawing, or none.
HRESULT surfaceIdOf(IDispatch* surface, AcDbDatabase* db, AcDbObjectId& id)
{
    // No surface is a valid argument: the null id is returned with success, and the setters pass
    // it on to clear the reference.
    const HRESULT hr = idOf(surface, id);
    if (FAILED(hr) || id.isNull())
        return hr;
    // Opening the id as AeccDbSurfaceTin proves the type, and the database comparison keeps out
    // surfaces of another open drawing, whose ids would mean nothing in this one.
    OpenedObject<AeccDbSurfaceTin> s(id, AcDb::kForRead);
    return s && id.database() == db ? S_OK : E_INVALIDARG;
}

// A style object of the kind, in this drawing.
HRESULT styleIdOf(IAeccPartStyle* style, AcDbDatabase* db, PartStyleKind kind, AcDbObjectId& id)
{
    // Unlike a surface, a style is required, so a null pointer or null id is refused.
    if (!style || FAILED(idOf(style, id)) || id.isNull())
        return E_INVALIDARG;
    const std::vector<AcDbObjectId> styles = partStylesOf(db, kind);
    // Being listed under the kind proves both the drawing and the use: a structure style offered
    // for a pipe is a proper style object but is not among the pipe styles, so it is refused.
    return std::find(styles.begin(), styles.end(), id) != styles.end() ? S_OK : E_INVALIDARG;
}

// A detached copy of a point. Setting X, Y or Z changes this object alone; a pipe or structure it
// was read from does not move.
class Point3d final : public ComObject<IAeccPoint3d> {
public:
    explicit Point3d(const AcGePoint3d& p) : p_(p) {}
    HRESULT get_X(double* x) override { return valueOut(p_.x, x); }
    HRESULT put_X(double x) override { return set(p_.x, x); }
    HRESULT get_Y(double* y) override { return valueOut(p_.y, y); }
    HRESULT put_Y(double y) override { return set(p_.y, y); }
    HRESULT get_Z(double* z) override { return valueOut(p_.z, z); }
    HRESULT put_Z(double z) override { return set(p_.z, z); }

private:
    static HRESULT set(double& to, double value)
    {
        to = value;
        return S_OK;
    }
    AcGePoint3d p_;
};

// Reads three coordinates from a variant. It refuses NaN and infinite values, which would
// otherwise enter the geometry. The point may already be written when false is returned, so use it
// only after true.
bool pointArgument(const VARIANT& v, AcGePoint3d& p)
{
    double xyz[3];
    if (!pointFromVariant(v, xyz))
        return false;
    p.set(xyz[0], xyz[1], xyz[2]);
    return std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]);
}

// Declared ahead because pipes hand out structures and structures hand out pipes, while each class
// is defined only once.
IAeccPipe* newPipe(AcDbObjectId id);
IAeccStructure* newStructure(AcDbObjectId id);

// Members pipes and structures share.
template <class Interface, class Part>
class PartView : public AcadEntityView<Interface> {
public:
    using AcadEntityView<Interface>::AcadEntityView;
    HRESULT get_Name(BSTR* name) override
    {
        return this->template read<Part>([&](const Part& p) { return textOut(p.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        // The part's own id goes into the check as the exception, so assigning the name it already
        // has succeeds. Another part's name or an empty string gives E_INVALIDARG.
        const std::wstring text = textOf(name);
        return this->template write<Part>([&](Part& p) {
            // Names are unique in the network: a taken one is refused and the
            // part keeps its own.
            if (text.empty() || partNameInUse(p.networkId(), text, p.objectId()))
                return E_INVALIDARG;
            return hresultOf(p.setName(text));
        });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return this->template read<Part>([&](const Part& p) { return textOut(p.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        const std::wstring text = textOf(description);
        return this->template write<Part>([&](Part& p) { return hresultOf(p.setDescription(text)); });
    }
    HRESULT get_PartDataRecord(IAeccPartDataRecord** record) override
    {
        return this->template read<Part>(
            [&](const Part& p) { return handOut(new PartDataRecord(p.part().fields), record); });
    }
    HRESULT get_Style(IAeccPartStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        // A part without a style gives S_FALSE and a null object, which is a success code; callers
        // in C++ have to look at the pointer too.
        return this->template read<Part>([&](const Part& p) {
            return p.styleId().isNull() ? S_FALSE : handOut(new PartStyle(p.styleId()), style);
        });
    }
    HRESULT put_Style(IAeccPartStyle* style) override
    {
        AcDbObjectId id;
        // The style is checked against the drawing of this part, so the database is needed first.
        // None means that the part can no longer be reached.
        AcDbDatabase* db = this->database();
        if (!db)
            return E_OBJECT_ERASED;
        if (FAILED(styleIdOf(style, db, kind(), id)))
            return E_INVALIDARG;
        return this->template write<Part>([&](Part& p) { return hresultOf(p.setStyleId(id)); });
    }
    HRESULT put_ReferenceSurface(IDispatch* surface) override
    {
        AcDbObjectId id;
        AcDbDatabase* db = this->database();
        if (!db)
            return E_OBJECT_ERASED;
        if (FAILED(surfaceIdOf(surface, db, id)))
            return E_INVALIDARG;
        // The id may be null here, which takes the reference surface away from the part.
        return this->template write<Part>([&](Part& p) { return hresultOf(p.setReferenceSurface(id)); });
    }
    // The label goes with its part, so no label is left without one.
    HRESULT Delete() override
    {
        // The label id is copied while the part is still open, since it cannot be read in the
        // usual way after the erase. The label is erased only if the part was, and may be gone
        // already; the result reports on the part alone.
        AcDbObjectId label;
        const HRESULT hr = this->template write<Part>([&](Part& p) {
            label = p.labelId();
            return p.erase() == Acad::eOk ? S_OK : E_FAIL;
        });
        if (SUCCEEDED(hr) && label.isValid() && !label.isErased()) {
            OpenedObject<AcDbEntity> l(label, AcDb::kForWrite);
            if (l)
                l->erase();
        }
        return hr;
    }

private:
    // Picks the style dictionary from the part type at compile time, so put_Style accepts pipe
    // styles for pipes and structure styles for structures.
    static PartStyleKind kind()
    {
        return std::is_same_v<Part, AeccDbPipe> ? PartStyleKind::Pipe : PartStyleKind::Structure;
    }
};

class Pipe final : public PartView<IAeccPipe, AeccDbPipe> {
public:
    using PartView::PartView;
    HRESULT Move(VARIANT from, VARIANT to) override
    {
        AcGePoint3d a, b;
        if (!pointArgument(from, a) || !pointArgument(to, b))
            return E_INVALIDARG;
        // Only the difference of the two points counts. From (1, 1, 0) to (4, 5, 0) shifts the
        // pipe by (3, 4, 0), wherever the pipe lies.
        return write<AeccDbPipe>(
            [&](AeccDbPipe& p) { return hresultOf(p.transformBy(AcGeMatrix3d::translation(b - a))); });
    }
    HRESULT get_Material(BSTR* material) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return textOut(p.part().material, material); });
    }
    HRESULT get_StartPoint(IAeccPoint3d** point) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return handOut(new Point3d(p.startPoint()), point); });
    }
    HRESULT get_EndPoint(IAeccPoint3d** point) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return handOut(new Point3d(p.endPoint()), point); });
    }
    HRESULT ConnectToStructure(long end, IAeccStructure* structure) override
    {
        AcDbObjectId id;
        // The end is 0 for the start point and 1 for the end point. It is checked as a long before
        // it is narrowed to int.
        if (!structure || FAILED(idOf(structure, id)) || (end != 0 && end != 1))
            return E_INVALIDARG;
        if (!database())
            return E_OBJECT_ERASED;
        return hresultOf(connectPipeEnd(objectId(), static_cast<int>(end), id));
    }
    HRESULT ChangePartSize(BSTR family, double innerDiameterOrWidth, long) override
    {
        if (!database())
            return E_OBJECT_ERASED;
        // resizePipe picks the nearest width in the family, so the pipe can end up with a
        // different width than was asked for; get_InnerDiameterOrWidth tells which.
        return hresultOf(resizePipe(objectId(), textOf(family), innerDiameterOrWidth));
    }
    HRESULT SetSizingMode(long mode) override
    {
        return write<AeccDbPipe>([&](AeccDbPipe& p) { return hresultOf(p.setSizingMode(mode)); });
    }
    HRESULT get_CrossSectionalShape(long* shape) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.part().shape, shape); });
    }
    HRESULT get_Length2D(double* length) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.length2d(), length); });
    }
    HRESULT get_Length3D(double* length) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.length3d(), length); });
    }
    HRESULT get_StartStructure(IAeccStructure** structure) override { return structureAt(0, structure); }
    HRESULT get_EndStructure(IAeccStructure** structure) override { return structureAt(1, structure); }
    HRESULT get_ReferenceSurface(IDispatch** surface) override
    {
        if (!surface)
            return E_POINTER;
        *surface = nullptr;
        // The id is taken out of the read and turned into an object afterwards, when the pipe is
        // closed again. A pipe without a surface, or with an erased one, gives S_FALSE and null.
        AcDbObjectId id;
        const HRESULT hr = read<AeccDbPipe>([&](const AeccDbPipe& p) {
            id = p.referenceSurface();
            return S_OK;
        });
        if (FAILED(hr))
            return hr;
        return id.isNull() || id.isErased() ? S_FALSE : objectIdToObject(id, surface);
    }
    HRESULT get_InnerDiameterOrWidth(double* width) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.innerWidth(), width); });
    }
    HRESULT get_OuterDiameterOrWidth(double* width) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.outerWidth(), width); });
    }
    HRESULT get_InnerHeight(double* height) override
    {
        return read<AeccDbPipe>([&](const AeccDbPipe& p) { return valueOut(p.innerHeight(), height); });
    }
    HRESULT GetClosestPointTo(VARIANT point, VARIANT* closest) override
    {
        AcGePoint3d p;
        if (!pointArgument(point, p))
            return E_INVALIDARG;
        // The result is an array of three doubles in the order x, y, z.
        return read<AeccDbPipe>([&](const AeccDbPipe& pipe) {
            const AcGePoint3d c = pipe.closestPointTo(p);
            return doubleArrayOut({c.x, c.y, c.z}, closest);
        });
    }

private:
    // Serves both ends, 0 for start and 1 for end. An end that is free, or whose structure has
    // been erased, gives S_FALSE and a null object instead of an error.
    HRESULT structureAt(int end, IAeccStructure** structure)
    {
        if (!structure)
            return E_POINTER;
        *structure = nullptr;
        return read<AeccDbPipe>([&](const AeccDbPipe& p) {
            const AcDbObjectId id = p.structureAt(end);
            return id.isNull() || id.isErased() ? S_FALSE : handOut(newStructure(id), structure);
        });
    }
};

class Structure final : public PartView<IAeccStructure, AeccDbStructure> {
public:
    using PartView::PartView;
    HRESULT get_Position(IAeccPoint3d** position) override
    {
        return read<AeccDbStructure>(
            [&](const AeccDbStructure& s) { return handOut(new Point3d(s.position()), position); });
    }
    HRESULT ConnectToPipe(IAeccPipe* pipe, long end) override
    {
        AcDbObjectId id;
        if (!pipe || FAILED(idOf(pipe, id)) || (end != 0 && end != 1))
            return E_INVALIDARG;
        if (!database())
            return E_OBJECT_ERASED;
        // The same connection as Pipe::ConnectToStructure, seen from the other side: end still
        // names the end of the pipe, and this structure goes in as the last argument.
        return hresultOf(connectPipeEnd(id, static_cast<int>(end), objectId()));
    }
    HRESULT SetRimAndSumpElevations(BSTR family, double rim, double sump) override
    {
        const std::wstring part = textOf(family);
        return write<AeccDbStructure>([&](AeccDbStructure& s) {
            // The family passed in must equal the one in the structure's part data. A mismatch is
            // refused before either elevation is touched.
            if (part != s.part().family)
                return E_INVALIDARG;
            return hresultOf(s.setRimAndSump(rim, sump));
        });
    }
    HRESULT get_BoundingShape(long* shape) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) { return valueOut(s.part().shape, shape); });
    }
    HRESULT get_ConnectedPipesCount(long* count) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) {
            // Counts live pipes only. With three connected pipes of which one is erased the count
            // is 2, and ConnectedPipe accepts 0 and 1.
            return valueOut(static_cast<long>(connected(s).size()), count);
        });
    }
    HRESULT ConnectedPipe(long index, IAeccPipe** pipe) override
    {
        if (!pipe)
            return E_POINTER;
        *pipe = nullptr;
        return read<AeccDbStructure>([&](const AeccDbStructure& s) {
            // Positions start at zero and refer to the live pipes at this moment. Erasing or
            // disconnecting a pipe moves later ones down, so a script doing that in a loop should
            // run from the end.
            const std::vector<AcDbObjectId> pipes = connected(s);
            if (index < 0 || index >= static_cast<long>(pipes.size()))
                return E_INVALIDARG;
            return handOut(newPipe(pipes[static_cast<std::size_t>(index)]), pipe);
        });
    }
    HRESULT get_InnerDiameterOrWidth(double* width) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) { return valueOut(s.innerWidth(), width); });
    }
    HRESULT get_InnerLength(double* length) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) { return valueOut(s.innerLength(), length); });
    }
    HRESULT get_SumpElevation(double* elevation) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) { return valueOut(s.sump(), elevation); });
    }
    HRESULT get_RimElevation(double* elevation) override
    {
        return read<AeccDbStructure>([&](const AeccDbStructure& s) { return valueOut(s.rim(), elevation); });
    }

private:
    // Count and access by position both use this list. They have to filter alike, or a position
    // below the count could fail.
    static std::vector<AcDbObjectId> connected(const AeccDbStructure& s)
    {
        std::vector<AcDbObjectId> live;
        for (AcDbObjectId id : s.connectedPipes())
            if (id.isValid() && !id.isErased())
                live.push_back(id);
        return live;
    }
};

IAeccPipe* newPipe(AcDbObjectId id) { return new Pipe(id); }
IAeccStructure* newStructure(AcDbObjectId id) { return new Structure(id); }

// One view for both label types. The kind is a template argument that selects the styles a label
// may take, so each instantiation looks only among its own kind.
template <class Interface, class Label, PartStyleKind kind>
class LabelView final : public AcadEntityView<Interface, IAeccPartLabel> {
public:
    using AcadEntityView<Interface, IAeccPartLabel>::AcadEntityView;
    HRESULT get_FeatureId(LONG_PTR* id) override
    {
        // Gives the part's id in its integer form, the same form that idOf reads through
        // get_ObjectID and turns back into an id.
        return this->template read<Label>([&](const Label& l) { return valueOut(l.partId().asOldId(), id); });
    }
    HRESULT get_LabelStyle(IAeccPartStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        return this->template read<Label>([&](const Label& l) {
            return l.styleId().isNull() ? S_FALSE : handOut(new PartStyle(l.styleId()), style);
        });
    }
    HRESULT put_LabelStyle(VARIANT style) override
    {
        AcDbDatabase* db = this->database();
        if (!db)
            return E_OBJECT_ERASED;
        // Scripts often pass a variable by reference, which arrives as a variant pointing to
        // another variant. The loop follows such links to the value itself and stops at a null
        // pointer.
        const VARIANT* v = &style;
        while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
            v = v->pvarVal;
        AcDbObjectId id;
        // A name is looked up with exact case among the styles of this label's kind.
        if (v->vt == VT_BSTR)
            id = partStyleNamed(db, kind, textOf(v->bstrVal));
        else if (v->vt == VT_DISPATCH && v->pdispVal)
            styleIdOf(static_cast<IAeccPartStyle*>(v->pdispVal), db, kind, id);
        // An unknown name or a variant of another type leaves the id null and is refused here.
        if (id.isNull())
            return E_INVALIDARG;
        return this->template write<Label>([&](Label& l) { return hresultOf(l.setStyleId(id)); });
    }
};

using PipeLabel = LabelView<IAeccPipeLabel, AeccDbPipeLabel, PartStyleKind::PipeLabel>;
using StructureLabel = LabelView<IAeccStructureLabel, AeccDbStructureLabel, PartStyleKind::StructureLabel>;

// ---- networks ----

// The pipes or the structures of a network.
template <class Collection, class ItemInterface, class Part>
class PartsOfNetwork : public ComObject<Collection> {
public:
    // Keeps the network's id and its database, and has the database watched so that the methods
    // can tell when the drawing is closed.
    explicit PartsOfNetwork(AcDbObjectId network) : network_(network), db_(network.database()) { watchDatabase(db_); }
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(ids().size()), count);
    }
    HRESULT Item(VARIANT index, ItemInterface** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        // The index is matched against the live parts, with nameAsIs supplying the name of each
        // part.
        const HRESULT hr = findItem(ids(), index, &nameAsIs<Part>, found);
        if (FAILED(hr))
            return hr;
        if constexpr (std::is_same_v<Part, AeccDbPipe>)
            return handOut(newPipe(found), item);
        else
            return handOut(newStructure(found), item);
    }

protected:
    // Scripts walk a network by position: the live parts are listed again only when
    // the network's part list or the erased state of anything in the drawing changed.
    const std::vector<AcDbObjectId>& ids() const
    {
        // Looks at the network in memory without opening it, which keeps the check cheap and also
        // works while it is open elsewhere. A network not in memory gives null and a change count
        // of 0. Callers must have checked databaseAlive, since the stamp also depends on the
        // database. The returned reference holds until the next call that lists again.
        const AcDbObject* network = network_.isValid() ? network_.stub()->object : nullptr;
        const Stamp now{network, network ? network->changeCount() : 0, erasedStateChanges(db_)};
        if (!cached_ || now != stamp_) {
            ids_ = std::is_same_v<Part, AeccDbPipe> ? pipesOf(network_) : structuresOf(network_);
            // The stamp stored is the one taken before the listing. Should the listing itself
            // bring the network into memory, the pointer differs next time and the parts are
            // listed once more.
            stamp_ = now;
            cached_ = true;
        }
        return ids_;
    }
    // The size a caller passes: one handed out by a size collection.
    static const PartSizeObject* sizeOf(IAeccPartSize* size) { return dynamic_cast<const PartSizeObject*>(size); }

    AcDbObjectId network_;
    AcDbDatabase* db_;

private:
    // The state a cached list belongs to. A difference in any member makes the list stale: another
    // object behind the id, a change to the network, or something erased or restored in the
    // drawing.
    struct Stamp {
        const AcDbObject* network = nullptr;
        Adesk::UInt64 changes = 0;
        Adesk::UInt64 erasures = 0;
        bool operator==(const Stamp&) const = default;
    };
    mutable std::vector<AcDbObjectId> ids_;
    mutable Stamp stamp_;
    mutable bool cached_ = false;
};

class Pipes final : public PartsOfNetwork<IAeccPipes, IAeccPipe, AeccDbPipe> {
public:
    using PartsOfNetwork::PartsOfNetwork;
    HRESULT Add(BSTR family, IAeccPartSize* size, VARIANT start, VARIANT end, IAeccPipe** pipe) override
    {
        if (!pipe)
            return E_POINTER;
        *pipe = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        const PartSizeObject* chosen = sizeOf(size);
        AcGePoint3d a, b;
        // The family is named twice, by text and through the size. Both must agree, so a size
        // taken from one family cannot be added under another.
        if (!chosen || chosen->family().id != textOf(family) || !pointArgument(start, a) || !pointArgument(end, b))
            return E_INVALIDARG;
        AcDbObjectId id;
        // Only the family id and the size name go on. addPipe looks them up in the settings again,
        // so a size object kept from earlier works only while the settings still hold that size,
        // and the pipe gets the current data.
        if (addPipe(network_, chosen->family().id, chosen->size().name, a, b, id) != Acad::eOk)
            return E_INVALIDARG;
        return handOut(newPipe(id), pipe);
    }
};

class Structures final : public PartsOfNetwork<IAeccStructures, IAeccStructure, AeccDbStructure> {
public:
    using PartsOfNetwork::PartsOfNetwork;
    HRESULT Add(BSTR family, IAeccPartSize* size, VARIANT position, double rotation,
                IAeccStructure** structure) override
    {
        if (!structure)
            return E_POINTER;
        *structure = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        const PartSizeObject* chosen = sizeOf(size);
        AcGePoint3d p;
        // As for pipes, the size must come from the family named and the position must be finite;
        // otherwise nothing is created.
        if (!chosen || chosen->family().id != textOf(family) || !pointArgument(position, p))
            return E_INVALIDARG;
        AcDbObjectId id;
        // The z of the position becomes the rim elevation, and the sump follows from the size;
        // SetRimAndSumpElevations can change both afterwards.
        if (addStructure(network_, chosen->family().id, chosen->size().name, p, rotation, id) != Acad::eOk)
            return E_INVALIDARG;
        return handOut(newStructure(id), structure);
    }
};

class PipeNetwork final : public AcadObjectView<IAeccPipeNetwork> {
public:
    using AcadObjectView::AcadObjectView;
    HRESULT get_Name(BSTR* name) override
    {
        return read<AeccDbPipeNetwork>([&](const AeccDbPipeNetwork& n) { return textOut(n.name(), name); });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return read<AeccDbPipeNetwork>([&](const AeccDbPipeNetwork& n) { return textOut(n.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        const std::wstring text = textOf(description);
        return write<AeccDbPipeNetwork>([&](AeccDbPipeNetwork& n) { return hresultOf(n.setDescription(text)); });
    }
    HRESULT get_Pipes(IAeccPipes** pipes) override
    {
        // The network's content is not used. Opening it for reading makes sure that it is still
        // there before a collection is made for it.
        return read<AeccDbPipeNetwork>([&](const AeccDbPipeNetwork&) { return handOut(new Pipes(objectId()), pipes); });
    }
    HRESULT get_Structures(IAeccStructures** structures) override
    {
        return read<AeccDbPipeNetwork>(
            [&](const AeccDbPipeNetwork&) { return handOut(new Structures(objectId()), structures); });
    }
    HRESULT put_ReferenceSurface(IDispatch* surface) override
    {
        AcDbObjectId id;
        AcDbDatabase* db = database();
        if (!db)
            return E_OBJECT_ERASED;
        // No surface passes this check with a null id and so clears the network's reference; an
        // object that is not a surface of this drawing is refused.
        if (FAILED(surfaceIdOf(surface, db, id)))
            return E_INVALIDARG;
        return write<AeccDbPipeNetwork>([&](AeccDbPipeNetwork& n) { return hresultOf(n.setReferenceSurface(id)); });
    }
};

// The networks of one drawing, with the same guard as PartStyles: a bare database pointer that is
// watched and checked in each method. Counting here creates nothing, so a drawing without networks
// reports 0.
class PipeNetworks final : public ComObject<IAeccPipeNetworks> {
public:
    explicit PipeNetworks(AcDbDatabase* db) : db_(db) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(pipeNetworksOf(db_).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccPipeNetwork** network) override
    {
        if (!network)
            return E_POINTER;
        *network = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        const HRESULT hr = findItem(pipeNetworksOf(db_), index, &nameOf<AeccDbPipeNetwork>, found);
        return FAILED(hr) ? hr : handOut(new PipeNetwork(found), network);
    }
    HRESULT Add(BSTR name, IAeccPipeNetwork** network) override
    {
        if (!network)
            return E_POINTER;
        *network = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        // Both an empty name and one already in use come back as E_INVALIDARG, and no network is
        // made.
        if (addPipeNetwork(db_, textOf(name), id) != Acad::eOk)
            return E_INVALIDARG;
        return handOut(new PipeNetwork(id), network);
    }

private:
    AcDbDatabase* db_;
};

// These factories share one signature so that registerPipeViews can pass them as function
// pointers. Each returns a new view on the id it is given.
IDispatch* makePipeNetworkView(AcDbObjectId id) { return new PipeNetwork(id); }
IDispatch* makePipeView(AcDbObjectId id) { return new Pipe(id); }
IDispatch* makeStructureView(AcDbObjectId id) { return new Structure(id); }
IDispatch* makePipeLabelView(AcDbObjectId id) { return new PipeLabel(id); }
IDispatch* makeStructureLabelView(AcDbObjectId id) { return new StructureLabel(id); }
IDispatch* makePartStyleView(AcDbObjectId id) { return new PartStyle(id); }

} // namespace

HRESULT drawingFolder(AcDbDatabase* db, BSTR* folder)
{
    std::wstring path;
    if (acDocManager)
        for (AcApDocument* doc : {acDocManager->curDocument(), acDocManager->mdiActiveDocument()})
            if (doc && doc->database() == db && doc->fileName()) {
                path = doc->fileName();
                break;
            }
    const std::size_t slash = path.find_last_of(L"\\/");
    return textOut(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash), folder);
}

// Asking for the settings creates them if the drawing has none, which reads the registered
// catalogs, so this call can take longer and change the drawing.
IAeccSettingsRoot* newSettingsRoot(AcDbDatabase* db) { return new SettingsRoot(pipeSettingsOf(db)); }
IAeccPartStyles* newPartStyles(AcDbDatabase* db, PartStyleKind kind) { return new PartStyles(db, kind); }
IAeccPipeNetworks* newPipeNetworks(AcDbDatabase* db) { return new PipeNetworks(db); }
IAeccPipeLabelStyleRoot* newLabelStyleRoot(AcDbDatabase* db) { return new LabelStyleRoot(db); }

// Ties class names to the factories above, so that an object found by id can be given the right
// view. It has to run before such a lookup, and a new class with a view needs its line here.
void registerPipeViews()
{
    registerObjectView(L"AeccDbPipeNetwork", &makePipeNetworkView);
    registerObjectView(L"AeccDbPipe", &makePipeView);
    registerObjectView(L"AeccDbStructure", &makeStructureView);
    registerObjectView(L"AeccDbPipeLabel", &makePipeLabelView);
    registerObjectView(L"AeccDbStructureLabel", &makeStructureLabelView);
    registerObjectView(L"AeccDbPartStyle", &makePartStyleView);
}

} // namespace vantor::civil::detail
