/*
 * Gives the volume tests files to work on and records to compute with. The Add functions allocate
 * records and hang them into a context or a position, and return the pointer so a test can go on
 * filling it. The byte functions read and write without newline translation, so expected text
 * built with CrLf can be compared exactly with a written file.
 */
#pragma once
// Scratch files and small run records for the volume tests.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "test_output.h"
#include "volume_records.h"

namespace volume_test {

// A fresh folder below the build's test output, removed at destruction.
class Scratch {
public:
    // Process id and counter keep folders apart between programs running side by side and within
    // one program. A folder left by an earlier process with the same id is cleared first.
    Scratch()
    {
        static std::atomic<int> counter{0};
        folder_ = vantor::test::outputDir() /
                  ("scratch_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~Scratch()
    {
        // The error code overload does not throw on a file system error; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::wstring Path(const std::string& name) const { return (folder_ / name).wstring(); }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines each ended with CR LF.
// One station row of a VOL listing.
struct ListingRow {
    double area = 0, radius = 0, ys = 0, k = 0, total = 0;
};

// The rows of a listing by position and station.
inline std::map<std::string, std::map<double, ListingRow>> ReadListing(const std::filesystem::path& file)
{
    std::map<std::string, std::map<double, ListingRow>> rows;
    std::istringstream in(ReadBytes(file.wstring()));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        double station, area, mass, radius, ys, k, kMass, total;
        if (words >> name >> station >> area >> mass >> radius >> ys >> k >> kMass >> total)
            rows[name][station] = {area, radius, ys, k, total};
    }
    return rows;
}

// The last line gets its ending too: {"a", "b"} becomes "a\r\nb\r\n".
inline std::string CrLf(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string FixtureBytes(const std::string& name)
{
    return ReadBytes((std::filesystem::path(VANTOR_TEST_DIR) / name).wstring());
}

inline std::wstring FixturePath(const std::string& name)
{
    return (std::filesystem::path(VANTOR_TEST_DIR) / name).wstring();
}

// Lines with the same code share one tKZ: K1 at stations 0 and 10 gives one record with two
// entries.
inline tKZ* AddLine(VolumeContext& context, const wchar_t* code, double station,
                    std::vector<double> points)
{
    tKZ* kz = nullptr;
    for (INT_PTR i = 0; i < context.lines.GetSize(); ++i)
        if (context.lines[i]->code == code)
            kz = context.lines[i];
    if (!kz) {
        kz = new tKZ;
        kz->code = code;
        context.lines.Add(kz);
    }
    auto* line = new tProfKZ;
    line->station = station;
    line->points = std::move(points);
    kz->lines.Add(line);
    return kz;
}

// Appends even if the name is already taken, unlike AddLine.
inline tPosition* AddPosition(VolumeContext& context, const wchar_t* name,
                              const wchar_t* text = L"", double startValue = 0.0)
{
    auto* p = new tPosition;
    p->name = name;
    p->text = text;
    p->startValue = startValue;
    context.positions.Add(p);
    return p;
}

// Stations stay in the order of the calls, so a test can build an unsorted position.
inline tProf* AddStation(tPosition& position, double station, std::vector<double> polygons = {})
{
    auto* t = new tProf;
    t->station = station;
    t->polygons = std::move(polygons);
    position.stations.Add(t);
    return t;
}

// The axis holds its records until the test ends.
struct OwnedAxis {
    VolumeAxis axis;
    ~OwnedAxis()
    {
        // FreeVolumeData wants a context as well, so it gets an empty one.
        VolumeContext none;
        FreeVolumeData(none, axis);
    }
};

}  // namespace volume_test
