// Constructors of the automation objects, each handed out with one reference.
#pragma once

#include "civil/aecc_interfaces.h"
#include "civil/civil_model.h"

#include <map>
#include <memory>

namespace vantor::civil::detail {

IAcadApplication* newAcadApplication();
IAeccApplication* newLandApplication();
IAeccDocument* newDocument(std::shared_ptr<CivilDrawing> drawing);
IAeccDatabase* newDatabase(std::shared_ptr<CivilDrawing> drawing);
IAeccSites* newSites(std::shared_ptr<CivilDrawing> drawing);
IAeccSite* newSite(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site);
// site null: the drawing's siteless alignments.
IAeccAlignments* newAlignments(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site);
IAeccAlignment* newAlignment(std::shared_ptr<CivilDrawing> drawing,
                             std::shared_ptr<AlignmentData> alignment);

// The civil objects of each drawing database.
std::map<AcDbDatabase*, std::shared_ptr<CivilDrawing>>& drawings();

// Main window shown by IAcadApplication::put_Visible.
bool& hostVisible();

} // namespace vantor::civil::detail
