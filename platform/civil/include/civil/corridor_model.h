// Corridors as data: assemblies are coded cross-section templates (points at
// an offset and elevation from the baseline, links between points, shapes as
// closed chains of links), applied along baseline regions at their section
// stations. No subassembly engine: what the template says is what every
// section station gets.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::civil {

using CorridorCodes = std::vector<std::wstring>;

struct CorridorPoint {
    std::wstring name;
    double offset = 0.0;    // right of the baseline positive
    double elevation = 0.0; // above the baseline profile
    CorridorCodes codes;
};

struct CorridorLink {
    std::wstring name;
    std::vector<std::size_t> points; // into the subassembly's points, in link order
    CorridorCodes codes;
};

struct CorridorShape {
    std::wstring name;
    std::vector<std::size_t> links; // a closed chain: each link ends where the next starts
    CorridorCodes codes;
};

struct CorridorSubassembly {
    std::wstring name;
    std::vector<CorridorPoint> points;
    std::vector<CorridorLink> links;
    std::vector<CorridorShape> shapes;
};

struct CorridorAssembly {
    std::wstring name;
    std::vector<CorridorSubassembly> subassemblies;
};

struct CorridorRegion {
    std::wstring name;
    double start = 0.0;
    double end = 0.0;
    double frequency = 0.0;   // between regular section stations
    std::size_t assembly = 0; // into the corridor's assemblies
    std::vector<double> added;    // stations added since creation
    std::vector<double> stations; // section stations of the last rebuild, ascending
};

// Two stations closer than this are one section station.
inline constexpr double kStationTolerance = 1e-6;

// A region's steps: finer than a centimetre, or more regular section
// stations than this, are refused, so that a mistyped frequency cannot make
// the corridor allocate without end.
inline constexpr double kMinFrequency = 0.01;
inline constexpr double kMaxRegionStations = 100000.0;
// Why the region's frequency is refused ("the frequency must be positive"),
// or empty when it is sane for the region's length.
std::string frequencyProblem(const CorridorRegion& region);

// Start, every frequency after it, the end and the added stations in range,
// ascending, without near-duplicates; at most kMaxRegionStations regular ones.
std::vector<double> sectionStations(const CorridorRegion& region);

// The stations of a ring of links checked: each link has two points or more,
// each ends where the next begins, the last ends where the first begins.
bool isClosedChain(const CorridorSubassembly& sub, const std::vector<std::size_t>& links);

// A corridor description file: what the file says, names not yet resolved.
struct CorridorBaselineDescription {
    std::wstring alignment;
    std::wstring profile; // empty: none
    std::size_t line = 0;
    std::vector<CorridorRegion> regions;
    std::vector<std::size_t> regionLines; // the line of each region, for messages
};

struct CorridorDescription {
    std::wstring name;
    std::wstring description;
    std::vector<CorridorAssembly> assemblies;
    std::vector<CorridorBaselineDescription> baselines;
    std::string fileName; // for messages naming a line
};

// "FILE:LINE: reason".
class CorridorFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is Windows-1252 text (UTF-8 after a UTF-8 mark), one statement a
// line of at most 1 MiB, '#' or ';' starts a
// comment, names with blanks in double quotes, numbers in the C locale:
//   corridor NAME [DESCRIPTION]
//   assembly NAME
//   subassembly NAME
//   point NAME OFFSET ELEVATION [: CODE ...]
//   link NAME POINT POINT [POINT ...] [: CODE ...]
//   shape NAME LINK [LINK ...] [: CODE ...]
//   baseline ALIGNMENT [PROFILE]
//   region NAME START END FREQUENCY ASSEMBLY
//                              (END after START; regions of a baseline meet
//                              at most end to end)
//   station STATION            (added to the region above)
CorridorDescription parseCorridorDescription(std::string_view text, const std::string& fileName);
CorridorDescription readCorridorDescription(const std::filesystem::path& path);

} // namespace vantor::civil
