#pragma once
// The message table of a plug-in that reads its message file at the first
// text it needs and reports a missing file once, in an error box.

#include <memory>

#include "msg_table.h"

class ModuleMessages {
public:
    explicit ModuleMessages(const wchar_t* fileName) : m_fileName(fileName) {}

    // The text of the number; "*number*" when the file lacks it.
    CString Get(int number);
    // Drops the table (at unload); the next Get reads the file again.
    void Release() { m_table.reset(); }

private:
    const wchar_t* m_fileName;
    std::unique_ptr<CxMsg> m_table;
};
