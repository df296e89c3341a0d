#pragma once
// The main job as tools/run-sample.sh runs it, in a folder of the test's own
// (CTest runs the tests of one program side by side): the sample road drawn,
// then the sample script run on it and saved to build/samples/sample_out.dxf.
#include <filesystem>
#include <string>

#include "run_vantor.h"

namespace vantor::test {

// Runs the main job in folder (made anew); its outcome.
inline Outcome runSampleJob(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder / "build/samples");
    for (const auto& file : fs::directory_iterator(fs::path(VANTOR_BINARY_DIR) / "samples_inputs"))
        fs::copy_file(file.path(), folder / "build/samples" / file.path().filename());
    fs::create_directory_symlink(fs::path(VANTOR_SOURCE_DIR) / "samples", folder / "samples");
    const std::string bin = std::string(VANTOR_BINARY_DIR) + "/bin/";
    return runShellCommand("cd '" + folder.string() + "' && " + bin +
                           "make_sample samples/make_sample/sample_road.txt build/samples/sample_road.dxf && " + bin +
                           "vantor --open build/samples/sample_road.dxf --support samples/vantor --save "
                           "build/samples/sample_out.dxf samples/vantor/sample.scr 2>&1");
}

} // namespace vantor::test
