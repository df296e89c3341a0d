#pragma once
// A session with a new drawing and the civil layer running; every test
// checks that the automation objects it used were all given back.

#include "civ_lib.h"

#include "acad/hostsession.h"
#include "civil/civil_layer.h"

#include <gtest/gtest.h>

class CivilSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::civil::startCivilLayer();
        live_ = vantor::civil::liveAutomationObjects();
    }
    void TearDown() override
    {
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
        EXPECT_EQ(vantor::civil::liveAutomationObjects(), live_) << "references not balanced";
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
    }

    long live_ = 0;
};

// Deletes the records of a pointer array of T and empties it.
template <class T>
void deleteRecords(CPtrArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete static_cast<T*>(records.GetAt(i));
    records.RemoveAll();
}
