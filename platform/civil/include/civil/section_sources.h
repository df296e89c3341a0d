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

// The surfaces of the drawing in the order of its surface collection.
std::vector<SectionSource> sectionSources(AcDbDatabase* db);

// The sampling of a surface along plan segments (the sampler shares it).
SegmentSampler samplerOf(std::shared_ptr<const TinSurface> surface);

} // namespace vantor::civil
