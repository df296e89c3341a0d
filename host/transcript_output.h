#pragma once
// Where the transcript goes, and what an interruption (SIGINT, SIGTERM) does:
// the transcript is written unbuffered to the original standard output, so
// nothing printed is lost; the handler names the script line in hand and
// the drawings the run's saves and the files of sets the run's exports have
// put on disk (else "nothing saved"), and
// ends with status 130, saving nothing more.

#include <string>
#include <string_view>

namespace vantor::host_program {

// Keeps standard output for the transcript and sends what else is written
// there (a plug-in's trace lines) to nothing, as inside the host.
void divertStandardOutput();
// The descriptor the transcript goes to.
int transcriptFd();
void writeTranscript(std::string_view utf8);
// From now on SIGINT and SIGTERM end the program at once with status 130.
void catchInterrupts();
// The script's name as the interruption message gives it.
void setInterruptedScript(std::string name);

}  // namespace vantor::host_program
