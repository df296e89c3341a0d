#pragma once
// What the dialog loop needs of the island dialog and of the steps the
// pages and the builds perform, each replaceable, so that the loop runs the
// same with the full dialog, with a test double and without any window.

#include <functional>
#include <memory>

#include "acad/dbhandle.h"
#include "island_pages.h"
#include "win/mfc.h"
#include "win/ui.h"

// The island dialog: modal showings over one sheet whose values survive.
class IslandDialog {
public:
    virtual ~IslandDialog() = default;
    // The exit code; -1 when the dialog cannot be created.
    virtual INT_PTR DoModal() = 0;
    virtual CPropertySheetIslands& Sheet() = 0;
};

struct IslandSteps {
    // Builds the dialog with the sheet on page islandType.
    std::function<std::unique_ptr<IslandDialog>(int islandType, CWnd* parent)> makeDialog;
    // The pick behind a pick button of a page (0 to 3).
    std::function<void(CPropertySheetIslands&, int page, int code)> pickCurve;
    // Orientation of curves A and B on pages 1 and 2.
    std::function<void(CPropertyPage1&)> orientIsland1Axes;
    std::function<void(CPropertyPage2&)> orientIsland2Axes;
    // The build of each island type: create flag, old main element.
    std::function<int(CPropertySheetIslands&, int type, int create, const AcDbHandle& main)> build;
};

// The plug-in's steps; the defaults show the resource dialog 101, orient
// and build each type with its own build (island_builds.h).
IslandSteps& IslandStepTable();
// Back to the defaults.
void ResetIslandSteps();

// The loop: dialog, picks and build (modes 0 new, 1 edit), or the build
// alone without a window (mode 2). The build's result; -1 Cancel or no
// dialog; -2 exit code 3.
int RunIslandDialog(int islandType, int mode, AcDbHandle mainElement);
