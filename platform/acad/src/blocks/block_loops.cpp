/*
 * Looks through the block table for references that lead back to their own block and spells out
 * the first loop met. blockReferenceLoop walks depth first from each record not yet seen, and
 * insertedBy lists a block's children once, when the block joins the path. A block is open while
 * it is on the path and done when its children are used up, so meeting an open one proves a loop.
 */
#include "block_loops.h"

#include <unordered_map>
#include <vector>

#include "acad/dbblockref.h"
#include "acad/dbsymtb.h"

#include "../db/internal.h"

using vantor::db::peek;

namespace vantor::blocks {
namespace {

// The blocks the block's own entities insert, in their order.
std::vector<AcDbObjectId> insertedBy(const AcDbBlockTableRecord& block) {
  std::vector<AcDbObjectId> out;
  vantor::db::ClassMemo isReference([](const AcRxClass* c) { return c->isDerivedFrom(AcDbBlockReference::desc()); });
  for (AcDbObjectId id : block.entityIds()) {
    if (!id.isValid() || id.isErased() || !id.stub()->object || !isReference(id.stub()->object)) continue;
    const AcDbObjectId inserted = static_cast<const AcDbBlockReference*>(id.stub()->object)->blockTableRecord();
    // Only ids that lead to a block record are kept, so the walk and nameOf use peek's result
    // without a null test.
    if (peek<AcDbBlockTableRecord>(inserted)) out.push_back(inserted);
  }
  return out;
}

std::wstring nameOf(AcDbObjectId block) { return L"\"" + peek<AcDbBlockTableRecord>(block)->nameText() + L"\""; }

}  // namespace

std::wstring blockReferenceLoop(AcDbDatabase& db) {
  auto* table = peek<AcDbBlockTable>(db.blockTableId());
  if (!table) return {};
  enum class State { kOpen, kDone };
  std::unordered_map<const AcDbStub*, State> seen;
  struct Step {
    AcDbObjectId block;
    std::vector<AcDbObjectId> inserted;
    size_t next = 0;
  };
  for (AcDbObjectId root : table->recordIds()) {
    auto* rootBlock = peek<AcDbBlockTableRecord>(root);
    if (!rootBlock || root.isErased() || seen.count(root.stub())) continue;
    std::vector<Step> path{{root, insertedBy(*rootBlock)}};
    seen[root.stub()] = State::kOpen;
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == step.inserted.size()) {
        seen[step.block.stub()] = State::kDone;
        path.pop_back();
        continue;
      }
      // The index moves on first, because the push_back below may reallocate path and leave step
      // dangling.
      const AcDbObjectId child = step.inserted[step.next++];
      const auto found = seen.find(child.stub());
      if (found == seen.end()) {
        seen[child.stub()] = State::kOpen;
        path.push_back({child, insertedBy(*peek<AcDbBlockTableRecord>(child))});
      } else if (found->second == State::kOpen) {
        // The child is on the path: the loop runs from it to here and back.
        size_t from = 0;
        while (path[from].block != child) ++from;
        // With the path A, B and B inserting A, from is 0 and the text reads "A" inserts "B",
        // which inserts "A". A block that inserts itself gives "A" inserts "A".
        std::wstring text = nameOf(child) + L" inserts ";
        for (size_t k = from + 1; k < path.size(); ++k) text += nameOf(path[k].block) + L", which inserts ";
        return text + nameOf(child);
      }
    }
  }
  return {};
}

}  // namespace vantor::blocks
