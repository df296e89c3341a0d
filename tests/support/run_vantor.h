#pragma once
// Runs the host program vantor as a separate process, as a user would: its
// exit status and everything it printed (standard output and error).
#include "test_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

namespace vantor::test {

struct Outcome {
    int status;
    std::string out;
};

// Any shell command line, with its standard output and exit status.
inline Outcome runShellCommand(const std::string& commandLine)
{
    Outcome r{-1, {}};
    FILE* p = popen(commandLine.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// vantor with the given command-line tail (arguments, redirections).
inline Outcome runVantorCommand(const std::string& commandLine)
{
    return runShellCommand(std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + commandLine + " 2>&1");
}

// A file in dir named after the running test: CTest runs the tests of one
// program in parallel, so each needs its own.
inline std::filesystem::path currentTestFile(const std::filesystem::path& dir, const std::string& extension,
                                             const std::string& text)
{
    std::filesystem::create_directories(dir);
    const auto path = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + extension);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// vantor args with script written to a file given as the last argument.
inline Outcome runVantorWithScript(const std::string& args, const std::string& script,
                                   const std::filesystem::path& dir = outputDir())
{
    return runVantorCommand(args + " " + currentTestFile(dir, ".scr", script).string());
}

// vantor args with input on its standard input.
inline Outcome runVantorWithInput(const std::string& args, const std::string& input,
                                  const std::filesystem::path& dir = outputDir())
{
    return runVantorCommand(args + " < " + currentTestFile(dir, ".in", input).string());
}

// A file's bytes as they stand on disk (empty when it cannot be read).
inline std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The host's spelling of a path of this machine ("C:" and backslashes), as a
// script types it.
inline std::string hostPath(const std::filesystem::path& path)
{
    std::string text = "C:" + path.string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// How often part stands in text (overlapping counted).
inline size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The handle ("#2A") LIST gives for the entity whose listing holds
// "Name = name"; empty when none does.
inline std::string handleListed(const std::string& out, const std::string& name)
{
    const size_t at = out.find("Name = " + name + " ");
    const size_t handle = at == std::string::npos ? std::string::npos : out.rfind("Handle = ", at);
    if (handle == std::string::npos)
        return {};
    const size_t from = handle + 9;
    return "#" + out.substr(from, out.find(' ', from) - from);
}

} // namespace vantor::test
