// Dialog-script commands (syntax in win/ui/driver.h).
#pragma once

#include <string>
#include <vector>

#include "win/ui/driver.h"

namespace vantor::win::ui {

struct ScriptCommand {
  std::wstring verb;
  std::vector<std::wstring> words;  // the words after the verb
  std::wstring rest;                // the text after the first word (set, label, type)
  int line = 0;
};

struct DialogDriver::DialogAnswer {
  int templateId = 0;  // 0: any dialog
  DialogScript script;
  std::vector<ScriptCommand> commands;
  int line = 0;
  int run = 0;  // the run of script block lines it was written in; 0 when queued from code
};

// The answers of message boxes by name, as "[message yes]" gives them and
// the transcript shows them ("Yes"); 0 and null for none.
int MessageAnswer(std::wstring_view name);
const wchar_t* MessageAnswerName(int answer);

// Parses one command line; throws DialogScriptError.
ScriptCommand ParseScriptCommand(std::wstring_view line, int lineNumber);
// False when the action failed (the driver has the reason).
bool RunCommand(DialogUser& user, const ScriptCommand& command);

}  // namespace vantor::win::ui
