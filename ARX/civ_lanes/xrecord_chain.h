#pragma once
// Reading and writing a whole xrecord of an alignment's lane-data dictionary
// as one chain of typed values, with the result codes the lane-data readers
// and writers share.

#include "acad/resbuf.h"
#include "win/mfc.h"

// The chain of xrecord key of dictionary (the caller frees it with
// acutRelRb; null for an empty xrecord). 0 when read; -1 no named-objects
// dictionary, -2 no such dictionary, -3 no such xrecord, -4 data unreadable.
int ReadXrecordChain(const CString& dictionary, const wchar_t* key, resbuf** chain);

// Replaces xrecord key of an existing dictionary with the chain (null: an
// empty xrecord). 1 when set; 0 when the named-objects dictionary or the
// dictionary cannot be opened for write (it is never created here); -1 when
// the xrecord cannot be set.
int WriteXrecordChain(const CString& dictionary, const wchar_t* key, const resbuf* chain);

// Frees a chain when the object goes.
class ChainHolder {
public:
    explicit ChainHolder(resbuf* chain = nullptr) : m_chain(chain) {}
    ~ChainHolder() { acutRelRb(m_chain); }
    ChainHolder(const ChainHolder&) = delete;
    ChainHolder& operator=(const ChainHolder&) = delete;
    resbuf* get() const { return m_chain; }
    resbuf** out() { return &m_chain; }

private:
    resbuf* m_chain;
};
