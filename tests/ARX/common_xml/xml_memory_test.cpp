// Memory that runs out while a document is read ends the reading with
// std::bad_alloc, which the command reports; the reader's clean-up takes no
// memory of its own, so the process is never ended from a destructor.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "xml/xml_node.h"

namespace {

// The address space this process takes now, in bytes.
long long AddressSpace()
{
    long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * ::sysconf(_SC_PAGESIZE);
}

// A legend definition of many rows, read in a child whose address space is
// capped a little above what the text takes: the child's status tells how
// the reading ended.
int ReadUnderCap(int rows, long long headroom)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const std::wstring row = L"<Block layer=\"L\" desc=\"Row\" spacing=\"2\">RE85 Schacht</Block>\r\n";
        std::wstring text = L"<?xml version=\"1.0\"?>\r\n<Legend><Table textstyle=\"Standard\">";
        text.reserve(text.size() + row.size() * static_cast<size_t>(rows) + 32);
        for (int i = 0; i < rows; ++i)
            text += row;
        text += L"</Table></Legend>";
        const rlimit cap{static_cast<rlim_t>(AddressSpace() + headroom), static_cast<rlim_t>(AddressSpace() + headroom)};
        if (::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(10);
        bool ranOut = false;
        {
            XmlNode root;
            XmlParseInfo info;
            try {
                root.Load(text.c_str(), &info);
            } catch (const std::bad_alloc&) {
                ranOut = true;
            }
        }
        ::_exit(ranOut ? 3 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(XmlMemory, RunningOutWhileReadingEndsTheReadNotTheProcess)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    for (const long long headroom : {4LL << 20, 16LL << 20}) {
        SCOPED_TRACE(headroom);
        const int status = ReadUnderCap(200000, headroom);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 3) << "the reading ran out of memory and said so";
    }
}

}  // namespace
