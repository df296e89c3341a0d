/*
 * Turns the command line into Options in one pass from left to right and holds the texts that
 * explain it. The pass stops at the first wrong argument or request for help, so what follows is
 * not looked at. Nothing is opened or checked on disk here; names are only stored. On a wrong line
 * the reason is left in wrong, without program name or line end, and Options may be partly filled.
 */
#include "options.h"

namespace vantor::host_program {

const char* const kUsage =
    "usage: vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil] "
    "[--lenient] [--commands] [SCRIPT]\n";

// Starts with an empty line because main prints it directly after kUsage; a wrong command line
// gets kUsage alone.
const char* const kHelp =
    "\n"
    "Runs a script of commands on a drawing, headless; the command-line transcript\n"
    "goes to standard output.\n"
    "\n"
    "  --open DRAWING.dxf  reads the drawing (ASCII DXF); without it a new drawing\n"
    "  --support DIR       puts a folder on the support path (repeatable); plug-ins\n"
    "                      find message files, settings and templates there, after\n"
    "                      the drawing's folder and before the modules' folder\n"
    "  --load MODULE       loads a plug-in from the module folder (repeatable)\n"
    "  --save OUT.dxf      writes the drawing as DXF when the script ran to its end\n"
    "  --no-civil          runs without the civil layer (civil objects stay proxies)\n"
    "  --lenient           a dialog the script does not answer, or answers with a\n"
    "                      block that does not fit, ends with Cancel, is reported on\n"
    "                      standard error and the script goes on (for exploring);\n"
    "                      by default the script ends there with status 1\n"
    "  --commands          lists the commands by group and module and ends\n"
    "  -h, --help          prints this help\n"
    "  SCRIPT              the script file (Windows-1252 or UTF-8); without it, or\n"
    "                      \"-\", standard input\n"
    "\n"
    "Exit status: 0 the script ran to its end (and --save wrote the drawing);\n"
    "1 something could not be done (standard error says what, as\n"
    "\"vantor: FILE:LINE: reason\" for a script line); 2 a wrong command line;\n"
    "130 interrupted (SIGINT, SIGTERM): nothing more is saved (standard error\n"
    "names the drawings and the sets of exchange files saved before the\n"
    "interruption).\n";

Parsed parse(int argc, char** argv, Options& o, std::string& wrong) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i onto it, so the loop's own step then passes
    // it by. With "--open a.dxf s.txt", i goes from 1 to 2 and the next turn reads s.txt as the
    // script. On failure it has set wrong, and the caller only returns kWrong.
    auto value = [&](std::filesystem::path& into) {
      if (i + 1 >= argc) {
        wrong = "option " + a + " needs a value";
        return false;
      }
      // An empty name is no file: taken, it would save nothing or open a new drawing.
      if (!*argv[i + 1]) {
        wrong = "option " + a + " needs a name, not an empty one";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--open") {
      // Given twice, the later name replaces the earlier, as with --save; --support and --load
      // collect theirs in the order given.
      if (!value(o.open)) return Parsed::kWrong;
    } else if (a == "--save") {
      if (!value(o.save)) return Parsed::kWrong;
    } else if (a == "--support") {
      std::filesystem::path dir;
      if (!value(dir)) return Parsed::kWrong;
      o.support.push_back(dir);
    } else if (a == "--load") {
      std::filesystem::path module;
      if (!value(module)) return Parsed::kWrong;
      o.load.push_back(module.string());
    } else if (a == "--no-civil") {
      o.civil = false;
    } else if (a == "--commands") {
      o.listCommands = true;
    } else if (a == "--lenient") {
      o.lenient = true;
    } else if (a == "-h" || a == "--help") {
      return Parsed::kHelp;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // A lone "-" is let through as the script's name, which stands for standard input.
      wrong = "unknown option " + a;
      return Parsed::kWrong;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      // "-" counts as a script too, so a name after it ends here.
      wrong = "a second script " + a + " (after " + o.script.string() + ")";
      return Parsed::kWrong;
    }
  }
  return Parsed::kRun;
}

}  // namespace vantor::host_program
