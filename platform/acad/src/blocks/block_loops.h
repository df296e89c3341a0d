#pragma once
// Blocks whose references lead back to themselves: no drawing holds them, and
// drawing or exploding them would never end.
#include <string>

class AcDbDatabase;

namespace vantor::blocks {

// The first loop of block references found, as `"A" inserts "B", which inserts "A"`;
// empty when there is none. Walks with a stack of its own, so that chains of any
// depth are followed.
std::wstring blockReferenceLoop(AcDbDatabase& db);

}  // namespace vantor::blocks
