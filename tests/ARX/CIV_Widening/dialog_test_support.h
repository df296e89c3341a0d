/*
 * Gives each dialog test the same start: the base fixture runs first, then resources, driver and
 * call log are reset, and the lists a dialog can offer are filled. settings holds only the
 * addresses of these members, so a test that changes a list changes what settings shows. AddSite
 * allocates the site tree with plain new, and TearDown frees it before the base fixture's own
 * teardown.
 */
#pragma once
// The widening plug-in's dialogs in tests: its resources current, the
// dialog driver emptied, and a site tree that frees itself.

#include <functional>

#include "civ_records.h"
#include "widening_msg.h"
#include "widening_test_support.h"
#include "win/shell.h"
#include "win/ui/driver.h"
#include "win/ui/resources.h"

namespace widening_test {

inline vantor::win::ui::DialogDriver& Driver() { return vantor::win::ui::DialogDriver::Instance(); }

class WideningDialogTest : public WideningDrawingTest {
protected:
    void SetUp() override
    {
        WideningDrawingTest::SetUp();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        vantor::win::ClearCallLog();
        AfxSetResourceHandle(WideningResourceHandle());
        layers.Add(L"0");
        layers.Add(L"Fahrbahn");
        styles.Add(L"Standard");
        styles.Add(L"Basic");
        labelSets.Add(L"Standard");
        // One site has an empty name and a single alignment, the other a name and two, so a mix-up
        // of sites shows in the name and in the count.
        AddSite(L"", {L"Achse 0"});
        AddSite(L"Nord", {L"Achse 1", L"Achse 2"});
        settings.layers = &layers;
        settings.alignmentStyles = &styles;
        settings.alignmentLabelSets = &labelSets;
        settings.sites = &sites;
    }
    void TearDown() override
    {
        Driver().Reset();
        // CPtrArray holds void pointers and frees nothing, so each entry is cast back to tsite for
        // its destructor to run; the alignments go first, being reached through it.
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            auto* site = static_cast<tsite*>(sites[i]);
            for (INT_PTR a = 0; a < site->alignments.GetSize(); ++a)
                delete site->alignments[a];
            delete site;
        }
        WideningDrawingTest::TearDown();
    }
    void AddSite(const wchar_t* name, std::initializer_list<const wchar_t*> alignments)
    {
        auto* site = new tsite;
        site->name = name;
        for (const wchar_t* a : alignments) {
            auto* record = new talignment;
            record->name = a;
            site->alignments.Add(record);
        }
        sites.Add(site);
    }
    static std::vector<std::wstring> MessageTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : Driver().Messages())
            texts.push_back(m.text);
        return texts;
    }
    static std::wstring W(int context, unsigned id) { return GetWideningMsg(context, id).GetString(); }

    CStringArray layers, styles, labelSets;
    CPtrArray sites;
    toutputsettings settings;
};

}  // namespace widening_test
