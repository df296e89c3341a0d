// The pipe part catalog: families of pipes and of structures, each with its
// sizes and their part data fields (context name and value; dimensions in
// millimetres, "PrtID" the family's part id as text). Catalog files are XML
// in the host's layout (root "pXML", linear units "mm", the domain under
// Extrinsics, parts under nested chapters); this system's files add to each
// part its cross-section shape and its sizes:
//
//   <Part id="GUID"><Desc>text</Desc><Shape>2</Shape><Material>B</Material>
//     <Size name="DN 300" PID="300" PWT="50"/> ...</Part>
//
// The catalog files of the current profile are found in the registry, as
// modules of the host find them.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::civil {

struct PartDataField {
    std::wstring context; // "PID", "SIW", "PrtID", ...
    double number = 0.0;
    std::wstring text;    // set for text fields, which have no number
    bool isText = false;
};

struct PartSize {
    std::wstring name;
    std::vector<PartDataField> fields;
    const PartDataField* field(const std::wstring& context) const;
};

enum class PartDomain { Pipe = 1, Structure = 2 };

// Cross-section shapes: pipes 2 circular, 3 rectangular, 5 egg; structures
// 1 round, 2 rectangular.
struct PartFamily {
    std::wstring id; // the catalog part id (a GUID text)
    std::wstring description;
    PartDomain domain = PartDomain::Pipe;
    long shape = 0;
    std::wstring material;
    std::vector<PartSize> sizes;
};

// "FILE:LINE: reason".
class CatalogFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The families of one catalog file, all of its domain. Throws CatalogFileError.
std::vector<PartFamily> readPipeCatalog(const std::filesystem::path& path);

// The files the current profile names: every text value of its
// "Preferences\AeccUiNetwork80" key whose data contains "Pipes Catalog".
std::vector<std::filesystem::path> registeredCatalogFiles();
// The registry key of that profile's preferences
// ("...\Profiles\NAME\Preferences\AeccUiNetwork80"); empty when there is
// no current profile.
std::wstring pipeCatalogRegistryKey();
// Names this system's own catalog (catalog/ next to these sources) in the
// current profile when the profile names none; makes "<<Unnamed Profile>>"
// current when there is no profile.
void registerOwnPipeCatalog();

} // namespace vantor::civil
