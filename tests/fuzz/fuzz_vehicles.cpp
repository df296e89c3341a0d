// The bus bays' vehicle-type file on any bytes: it never crashes; it gives
// types, or none and a problem naming the file; never more types than the
// text has elements.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "acad/hostsession.h"
#include "fuzz_input.h"
#include "vehicle_file.h"

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = std::filesystem::temp_directory_path() / ("vantor_fuzz_vehicles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    // The fuzzer ends a timed run with exit(): the folder goes with it.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    vantor::host::resetSession();
    vantor::host::setSupportPath({g_folder});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (std::FILE* f = std::fopen((g_folder / "c3d_busbay.xml").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CString problem;
    const std::vector<VehicleType> types = ReadVehicleTypes(&problem);
    vantor::fuzz::require(types.empty() != problem.IsEmpty());
    if (types.empty())
        vantor::fuzz::require(problem.Find(L"c3d_busbay.xml") >= 0);
    size_t elements = 0;
    for (size_t i = 0; i < size; ++i)
        elements += data[i] == '<' ? 1 : 0;
    vantor::fuzz::require(types.size() <= elements);
    return 0;
}
