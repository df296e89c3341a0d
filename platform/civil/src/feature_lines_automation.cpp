/*
 * Offers feature lines to automation clients: a view of a single line and a collection of the
 * lines of one site. The views hold object ids rather than pointers and reach the entity through
 * read and write helpers for each call. Lines live in model space and belong to a site only by the
 * id they store, so the collection is found by scanning. Edits of points are tried on a copy
 * first, and a new line is filled in completely before it joins the drawing.
 */
#include "automation_helpers.h"
#include "model_space.h"
#include "object_layers.h"
#include "rename_object.h"

#include "civil/civil_automation.h"
#include "civil/civil_drawing.h"
#include "civil/feature_line_entity.h"
#include "civil/styles_automation.h"

#include "acad/dbpolyline.h"

#include <set>

namespace vantor::civil {

using namespace detail;

namespace {

std::vector<AcDbObjectId> allFeatureLines(AcDbDatabase* database)
{
    return modelSpaceEntitiesOf<AeccDbFeatureLine>(database, [](const AeccDbFeatureLine&) { return true; });
}

// Pass the line's own id as except when renaming, so that its present name does not count as
// taken.
bool featureLineNameInUse(AcDbDatabase* database, const std::wstring& name, AcDbObjectId except)
{
    return nameInUse<AeccDbFeatureLine>(allFeatureLines(database), name, except);
}

// "Feature Line N" with the smallest N not in use.
std::wstring freeFeatureLineName(AcDbDatabase* database)
{
    std::set<std::wstring> used;
    for (const AcDbObjectId& id : allFeatureLines(database))
        used.insert(static_cast<const AeccDbFeatureLine*>(id.stub()->object)->name());
    // With 1 and 3 in use the result is 2. The set is finite, so the loop always reaches a free
    // number.
    for (int n = 1;; ++n) {
        std::wstring name = L"Feature Line " + std::to_wstring(n);
        if (!used.count(name))
            return name;
    }
}

class FeatureLine final : public EntityViewOf<IAeccFeatureLine, AeccDbFeatureLine> {
public:
    using EntityViewOf::EntityViewOf;

    HRESULT get_Name(BSTR* name) override
    {
        return read([&](const AeccDbFeatureLine& f) { return textOut(f.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        const std::wstring text = textOf(name);
        // Names are unique across the whole drawing, not just within a site, and an empty name is
        // refused.
        if (text.empty() || featureLineNameInUse(objectId().database(), text, objectId()))
            return E_INVALIDARG;
        // Setting the name the line already has succeeds without calling setName, so no change is
        // recorded for it.
        return write([&](AeccDbFeatureLine& f) { return f.name() == text ? S_OK : resultOf(f.setName(text)); });
    }
    HRESULT get_Style(BSTR* style) override
    {
        return read([&](const AeccDbFeatureLine& f) { return textOut(f.style(), style); });
    }
    HRESULT GetPoints(long kind, VARIANT* points) override
    {
        // Kinds 1 and 2 both give all points as a flat x, y, z array; kind 3 gives an empty array
        // rather than an error.
        if (kind < 1 || kind > 3)
            return E_INVALIDARG;
        return read([&](const AeccDbFeatureLine& f) {
            // Every point is a point of intersection; there are no elevation points.
            return doubleArrayOut(kind == 3 ? std::vector<double>() : f.geometry().coordinates(), points);
        });
    }
    HRESULT GetBulgeAtPoint(VARIANT point, double* bulge) override
    {
        double xyz[3];
        if (!pointFromVariant(point, xyz))
            return E_INVALIDARG;
        // Only x and y select the point. A location that matches no point is an invalid argument,
        // not a bulge of zero.
        return read([&](const AeccDbFeatureLine& f) -> HRESULT {
            double b = 0;
            return f.geometry().bulgeAt(xyz[0], xyz[1], b) ? valueOut(b, bulge) : E_INVALIDARG;
        });
    }
    HRESULT SetBulgeAtPoint(VARIANT point, double bulge) override
    {
        double xyz[3];
        if (!pointFromVariant(point, xyz))
            return E_INVALIDARG;
        return editPoints([&](FeatureLineGeometry& g) { return g.setBulgeAt(xyz[0], xyz[1], bulge); });
    }
    HRESULT DeleteFeaturePoint(VARIANT point) override
    {
        double xyz[3];
        if (!pointFromVariant(point, xyz))
            return E_INVALIDARG;
        return editPoints([&](FeatureLineGeometry& g) { return g.deletePoint(xyz[0], xyz[1]); });
    }
    HRESULT InsertFeaturePoint(VARIANT point, long kind) override
    {
        double xyz[3];
        // Kind 1 is the only one that can be inserted, in keeping with GetPoints, which has no
        // elevation points to report.
        if (kind != 1 || !pointFromVariant(point, xyz))
            return E_INVALIDARG;
        // insertPoint always finds a place, on a segment or at the end, so a point beside the line
        // is added and not refused.
        return editPoints([&](FeatureLineGeometry& g) { return g.insertPoint(xyz[0], xyz[1], xyz[2]) >= 0; });
    }

private:
    // The edit works on a copy, so a refused edit neither changes the line
    // nor tells its reactors about a change.
    template <class Edit>
    HRESULT editPoints(Edit&& edit)
    {
        return write([&](AeccDbFeatureLine& f) -> HRESULT {
            FeatureLineGeometry copy = f.geometry();
            if (!edit(copy))
                return E_INVALIDARG;
            // Asked for only after the edit has succeeded, because geometryForWrite() already
            // records a change.
            FeatureLineGeometry* target = f.geometryForWrite();
            if (!target)
                return E_FAIL;
            *target = std::move(copy);
            return S_OK;
        });
    }
};

class FeatureLines final : public ComObject<IAeccFeatureLines> {
public:
    explicit FeatureLines(AcDbObjectId site) : site_(site) {}

    HRESULT get_Count(long* count) override { return ownedCount(site_, lines(), count); }
    HRESULT Item(VARIANT index, IAeccFeatureLine** featureLine) override
    {
        return ownedItem<AeccDbFeatureLine>(site_, lines(), index, newFeatureLine, featureLine);
    }
    HRESULT AddFromPolyline(LONG_PTR polylineId, VARIANT style, IAeccFeatureLine** featureLine) override
    {
        if (!featureLine)
            return E_POINTER;
        *featureLine = nullptr;
        if (const HRESULT hr = ownerAlive(site_); FAILED(hr))
            return hr;
        AcDbDatabase* database = site_.database();
        AcDbObjectId source;
        // The client passes a bare number, so the id it resolves to must belong to the drawing of
        // this site before it is opened.
        source.setFromOldId(polylineId);
        if (source.database() != database)
            return E_INVALIDARG;
        std::wstring styleName;
        // The style is settled before the entity is allocated, so a bad style can return with
        // nothing to clean up.
        HRESULT hr = styleFromVariant(database, StyleKind::FeatureLineStyle, style, styleName);
        if (FAILED(hr))
            return hr;
        auto* entity = new AeccDbFeatureLine();
        // The lambda limits how long the polyline is held open to the copying of its points and
        // layer. It also brings its failures together at one place, where the entity, not yet
        // owned by the database, is deleted.
        hr = [&]() -> HRESULT {
            OpenedObject<AcDbPolyline> opened(source, AcDb::kForRead);
            if (!opened)
                return E_INVALIDARG;
            const AcDbPolyline& polyline = *opened;
            std::vector<FeatureLinePoint> points = featureLinePointsOf(polyline);
            // A closed polyline's last segment ends where it started.
            if (polyline.isClosed() && points.size() > 1)
                points.push_back({points.front().x, points.front().y, points.front().z, 0.0});
            // Checked after the closing point is added; fewer than two points make no segment.
            if (points.size() < 2)
                return E_INVALIDARG;
            *entity->geometryForWrite() = FeatureLineGeometry(std::move(points));
            // Has to come before setLayer, as the defaults include the drawing's current layer and
            // would overwrite the polyline's.
            entity->setDatabaseDefaults(database);
            entity->setLayer(polyline.layerId());
            return S_OK;
        }();
        if (FAILED(hr)) {
            delete entity;
            return hr;
        }
        // The drawing's object layer for feature lines, when its settings name one, before the
        // polyline's.
        const std::wstring layer = detail::layerForNewObject(database, {}, DrawingSetting::FeatureLineLayer);
        // An empty name means that the settings choose no layer, and the polyline's layer set
        // above stays. A named layer must exist before the entity can be put on it, hence
        // ensureLayer.
        if (!layer.empty()) {
            if (const Acad::ErrorStatus es = ensureLayer(database, layer); es != Acad::eOk) {
                delete entity;
                return resultOf(es);
            }
            entity->setLayer(layer.c_str());
        }
        // Name, style and site are set while the entity is still outside the drawing, so it enters
        // model space complete and the scan for a free name does not meet it.
        entity->setName(freeFeatureLineName(database));
        entity->setStyle(styleName);
        entity->setSiteId(site_);
        AcDbObjectId id;
        hr = resultOf(appendToModelSpace(database, entity, id));
        return FAILED(hr) ? hr : handOut(newFeatureLine(id), featureLine);
    }

private:
    // The returned function captures this, so it must not outlive the collection. It scans model
    // space only when kept_ calls for the list.
    OwnedList lines()
    {
        return [this](AcDbObjectId site) -> const std::vector<AcDbObjectId>& {
            return kept_.of(site.database(), [&] { return featureLinesOf(site); });
        };
    }

    AcDbObjectId site_;
    KeptItems kept_;
};

} // namespace

// A line belongs to the site whose id it stores, so this goes through the feature lines of the
// site's whole drawing and keeps the matching ones.
std::vector<AcDbObjectId> featureLinesOf(AcDbObjectId site)
{
    return modelSpaceEntitiesOf<AeccDbFeatureLine>(site.database(), [&](const AeccDbFeatureLine& f) {
        return f.siteId() == site;
    });
}

IAeccFeatureLines* newFeatureLines(AcDbObjectId site) { return new FeatureLines(site); }
IAeccFeatureLine* newFeatureLine(AcDbObjectId featureLine) { return new FeatureLine(featureLine); }

} // namespace vantor::civil
