// Constructors of the automation objects, each handed out with one reference.
#pragma once

#include "civil/aecc_interfaces.h"

#include "acad/dbid.h"

class AcDbDatabase;

namespace vantor::civil::detail {

IAcadApplication* newAcadApplication();
IAeccApplication* newLandApplication();
IAeccApplication* newRoadwayApplication();
IAeccApplication* newPipeApplication();
IAeccDocument* newDocument(AcDbDatabase* db);
IAeccDatabase* newDatabase(AcDbDatabase* db);
IAeccSites* newSites(AcDbDatabase* db);
IAeccSite* newSite(AcDbObjectId site);
// site null: the drawing's siteless alignments.
IAeccAlignments* newAlignments(AcDbDatabase* db, AcDbObjectId site);
IAeccAlignment* newAlignment(AcDbObjectId alignment);
IAeccAlignmentEntities* newAlignmentEntities(AcDbObjectId alignment);
IAeccDesignSpeeds* newDesignSpeeds(AcDbObjectId alignment);
IAcadLWPolyline* newLWPolyline(AcDbObjectId polyline);

// Main window shown by IAcadApplication::put_Visible.
bool& hostVisible();

// Registers the views of the civil classes for ObjectIdToObject.
void registerCivilViews();
void registerPolylineViews();

// Surfaces (surfaces_automation.cpp).
IAeccSurfaces* newSurfaces(AcDbDatabase* db);
IAeccSurfaceStyles* newSurfaceStyles(AcDbDatabase* db);
IAeccSurfaceStyle* newSurfaceStyle(AcDbObjectId style);
IAeccTinCreationData* newTinCreationData();
IAeccTinVolumeCreationData* newTinVolumeCreationData();
void registerSurfaceViews();
// The host command CIVSURFACE (surface_commands.cpp).
void registerSurfaceCommands();

} // namespace vantor::civil::detail
