// The civil objects of a drawing database: sites in a dictionary of the
// named-objects dictionary, alignments in model space. Collections list their
// objects in order of creation.
#pragma once

#include "acad/dbid.h"

#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

// Key of the sites dictionary in the named-objects dictionary.
inline constexpr const wchar_t* kSitesDictionaryKey = L"AECC_SITES";

// Registers the classes of the civil objects with the run-time class
// dictionary, so that drawings holding them load; startCivilLayer calls it.
void registerCivilClasses();

std::vector<AcDbObjectId> sitesOf(AcDbDatabase* db);
// The alignments of a site (null: those of no site), in model-space order.
std::vector<AcDbObjectId> alignmentsOf(AcDbDatabase* db, AcDbObjectId site);
std::vector<AcDbObjectId> allAlignments(AcDbDatabase* db);

// Names as the host enforces them: alignment names unique in the drawing,
// compared exactly; site names unique, compared without case (the dictionary
// key). except: an object whose own name does not count.
bool alignmentNameInUse(AcDbDatabase* db, const std::wstring& name,
                        AcDbObjectId except = AcDbObjectId());
bool siteNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except = AcDbObjectId());

// eInvalidInput for an empty name, eDuplicateRecordName for one in use.
Acad::ErrorStatus addSite(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& siteId);
Acad::ErrorStatus renameSite(AcDbObjectId siteId, const std::wstring& name);

struct NewAlignment {
    std::wstring name;
    std::wstring layer; // created when missing; empty: the current layer
    std::wstring style;
    std::wstring labelSet;
    AcDbObjectId site; // null: no site
    double startingStation = 0.0;
};
// Appends an alignment without entities to model space.
Acad::ErrorStatus addAlignment(AcDbDatabase* db, const NewAlignment& spec, AcDbObjectId& alignmentId);

} // namespace vantor::civil
