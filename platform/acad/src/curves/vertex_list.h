#pragma once

// The vertices of an old-style polyline. Outside a database the polyline holds them itself;
// once it is in one they become objects of that database, owned by the polyline, reached by id.

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbvertex.h"
#include "../db/internal.h"

#include <memory>
#include <vector>

namespace vantor::curves {

template <class V>
class VertexList {
public:
    explicit VertexList(const AcDbEntity* owner) : mOwner(owner) {}
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;

    // The vertex joins the polyline (and its database when the polyline is in one; it then
    // stays open for the caller to close).
    Acad::ErrorStatus append(V* v, AcDbObjectId& id)
    {
        id.setNull();
        if (!v)
            return Acad::eNullObjectPointer;
        settle();
        if (!mOwner->objectId().isValid()) {
            mPending.emplace_back(v);
            return Acad::eOk;
        }
        v->setOwnerId(mOwner->objectId());
        if (!mOwner->layerId().isNull())
            v->setLayer(mOwner->layerId());
        const Acad::ErrorStatus es = mOwner->database()->addAcDbObject(id, v);
        if (es == Acad::eOk) {
            mIds.push_back(id);
            mObjects.push_back(v);
        }
        return es;
    }

    // Moves vertices held outside a database into the polyline's database.
    void settle() const
    {
        if (mPending.empty() || !mOwner->objectId().isValid())
            return;
        auto& impl = mOwner->database()->impl();
        ++impl.settlingSubEntities;
        for (auto& p : mPending) {
            V* v = p.release();
            v->setOwnerId(mOwner->objectId());
            if (!mOwner->layerId().isNull())
                v->setLayer(mOwner->layerId());
            AcDbObjectId id;
            if (mOwner->database()->addAcDbObject(id, v) == Acad::eOk) {
                v->close();
                mIds.push_back(id);
                mObjects.push_back(v);
            } else {
                delete v;
            }
        }
        --impl.settlingSubEntities;
        mPending.clear();
    }

    size_t size() const { return mObjects.size() + mPending.size(); }

    // Whether an edit erased vertex i: it stays listed, so that undo can bring
    // it back, but it is no part of the shape, nor filed with the polyline.
    bool erased(size_t i) const
    {
        settle();
        return i < mIds.size() && mIds[i].isErased();
    }

    // The positions of the vertices that are part of the shape, in order.
    std::vector<size_t> live() const
    {
        std::vector<size_t> at;
        at.reserve(size());
        for (size_t i = 0; i < size(); ++i)
            if (!erased(i))
                at.push_back(i);
        return at;
    }

    // Vertex i for reading.
    const V& at(size_t i) const
    {
        settle();
        return i < mObjects.size() ? *mObjects[i] : *mPending[i - mObjects.size()];
    }

    // Changes vertex i through change(V&), opening it for write when it is in the database
    // and not open already.
    template <class F>
    Acad::ErrorStatus modify(size_t i, F&& change)
    {
        settle();
        if (i >= size())
            return Acad::eInvalidIndex;
        if (i >= mObjects.size())
            return change(*mPending[i - mObjects.size()]);
        V* v = nullptr;
        if (acdbOpenObject(v, mIds[i], AcDb::kForWrite) == Acad::eOk) {
            const Acad::ErrorStatus es = change(*v);
            v->close();
            return es;
        }
        return change(*mObjects[i]);
    }

    // Takes a vertex already in the owner's database as the next one (reading a drawing).
    void adopt(AcDbObjectId id, V* v)
    {
        settle();
        // Read polylines have some vertices: room for a few at once, not one by one.
        if (mIds.empty()) {
            mIds.reserve(8);
            mObjects.reserve(8);
        }
        mIds.push_back(id);
        mObjects.push_back(v);
    }

    // Ids of the vertices in the database, in order.
    const std::vector<AcDbObjectId>& ids() const
    {
        settle();
        return mIds;
    }

    // Replaces the list of a polyline outside any database (filing in).
    void reset(std::vector<std::unique_ptr<V>> vertices)
    {
        mPending = std::move(vertices);
        mIds.clear();
        mObjects.clear();
    }

    AcDbObjectIterator* iterator() const
    {
        settle();
        return new Iterator(*this);
    }

private:
    class Iterator : public AcDbObjectIterator {
    public:
        explicit Iterator(const VertexList& list) : mList(list) {}
        bool done() const override { return mPos < 0 || mPos >= static_cast<long>(mList.size()); }
        void step(bool backwards, bool) override { mPos += backwards ? -1 : 1; }
        void start(bool atEnd) override { mPos = atEnd ? static_cast<long>(mList.size()) - 1 : 0; }
        AcDbEntity* entity() override
        {
            if (done())
                return nullptr;
            const size_t i = static_cast<size_t>(mPos);
            return i < mList.mObjects.size() ? mList.mObjects[i] : mList.mPending[i - mList.mObjects.size()].get();
        }
        AcDbObjectId objectId() override
        {
            const size_t i = static_cast<size_t>(mPos);
            return !done() && i < mList.mIds.size() ? mList.mIds[i] : AcDbObjectId();
        }

    private:
        const VertexList& mList;
        long mPos = 0;
    };

    const AcDbEntity* mOwner;
    mutable std::vector<std::unique_ptr<V>> mPending;
    mutable std::vector<AcDbObjectId> mIds;
    mutable std::vector<V*> mObjects;  // the database's objects behind mIds
};

}  // namespace vantor::curves
