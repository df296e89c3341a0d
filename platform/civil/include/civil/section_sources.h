// What the sections of a sample line are cut from: the drawing's surfaces,
// each with its name and its sampling along a plan segment.
#pragma once

#include "civil/sample_line_geometry.h"

#include <memory>
#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

class TinSurface;

struct SectionSource {
    std::wstring name;
    SegmentSampler sampler;
};

// The TIN and TIN volume surfaces of the drawing, in the order of its surface
// collection. Each sampler reads its surface entity
// when called, so a section follows the surface as it is then; a surface
// erased meanwhile samples as nothing.
std::vector<SectionSource> sectionSources(AcDbDatabase* db);

// The sampling of a plain surface along plan segments (the sampler shares it).
SegmentSampler samplerOf(std::shared_ptr<const TinSurface> surface);

} // namespace vantor::civil
