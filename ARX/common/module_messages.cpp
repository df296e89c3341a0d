/*
 * Looks up numbered texts, building the file's table on first use.
 */
#include "module_messages.h"

CString ModuleMessages::Get(int number)
{
    if (m_table == nullptr)
        m_table = std::make_unique<CxMsg>(m_fileName, CxMsg::MissingFile::ErrorBox);
    return m_table->Find(number);
}
