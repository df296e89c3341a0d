#pragma once
// The command line of the vantor program.

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::host_program {

struct Options {
  std::filesystem::path open, save, script;
  std::vector<std::filesystem::path> support;
  std::vector<std::string> load;
  bool civil = true;
  bool listCommands = false;
  bool lenient = false;
};

extern const char* const kUsage;
// The usage, then each option and the exit statuses.
extern const char* const kHelp;

enum class Parsed { kRun, kHelp, kWrong };
// kWrong names what is wrong in `wrong` (an unknown option, a missing value).
Parsed parse(int argc, char** argv, Options& o, std::string& wrong);

}  // namespace vantor::host_program
