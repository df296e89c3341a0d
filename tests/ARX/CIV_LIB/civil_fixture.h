#pragma once
// The civil session of the library's tests: the library's own hold on the
// civil application is let go before the references are counted.

#include "civ_lib.h"
#include "civil_session.h"

#include <gtest/gtest.h>

class CivilSession : public vantor::test::CivilSessionTest {
protected:
    void releaseHeldObjects() override
    {
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
    }
};

// A civil session the library is already connected to.
class ConnectedCivilSession : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    }
    // Sites of the drawing, without the entry for siteless objects.
    static int siteCount()
    {
        CPtrArray tree;
        const int n = kelua_c3d_getsites(&tree);
        kelua_c3d_relsites(&tree);
        return n - 1;
    }
};

// A row of the tables of creation results: the outcome of the call and the
// number of sites after it.
struct CreateCase {
    const char* what;
    const wchar_t* site;
    const wchar_t* name;
    int result;
    int sitesAfter;
};

// Deletes the records of a pointer array of T and empties it.
template <class T>
void deleteRecords(CPtrArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete static_cast<T*>(records.GetAt(i));
    records.RemoveAll();
}

// A list of element records the test owns, as the library fills it.
struct Elements {
    CPtrArray records;
    ~Elements() { deleteRecords<taxel>(records); }
    int size() const { return static_cast<int>(records.GetSize()); }
    const taxel& operator[](int i) const { return *static_cast<taxel*>(records.GetAt(i)); }
    void add(const taxel& t) { records.Add(new taxel(t)); }
    taxel& at(int i) { return *static_cast<taxel*>(records.GetAt(i)); }
};
