#pragma once
// The legend dialog: the definition as a grid (block, layer, description,
// spacing per row), the text style and the corner the picked point stands
// for. It also holds the definition while a command runs: the file is read
// into it and written from it, and the legend is drawn from it.

#include "legend_table.h"
#include "xml/xml_file_text.h"
#include "win/ui.h"

class CCbListDlg : public CDialog {
public:
    enum { IDD = 102 };

    explicit CCbListDlg(CWnd* parent = nullptr);
    CCbListDlg(const CCbListDlg&) = delete;
    CCbListDlg& operator=(const CCbListDlg&) = delete;

    // Definition file on the support path. Load answers whether the file was
    // found and opened; a file that does not parse is reported and remembered,
    // and Save then refuses to overwrite it. Save answers whether it wrote.
    bool LoadLegendXml(const wchar_t* fileName);
    bool SaveLegendXml(const wchar_t* fileName);
    // Draws the legend; the number of rows drawn.
    int CreateLegend();

    LegendTable grid;
    CString headings[4];
    CStringList choiceLists[4];
    CStringArray blockNames;
    CStringArray descriptions;
    CStringArray layers;
    CStringArray spacings;
    CStringArray textStyleNames;
    CString textStyle;
    CString legendLayer;
    CString title;
    double rowTextHeight = 2.0;
    double titleHeight = 4.0;
    double gap = 2.0;
    int snapCorner = 0;
    int ready = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int minTrackWidth = 0;
    int minTrackHeight = 0;
    double columnWidths[4] = {};
    // Set when the definition file was not read as it is (it did not open or
    // parse, or is in an encoding not read): it is not written back, and
    // unwritableReason says why.
    bool fileUnreadable = false;
    CString unwritableReason;
    // The definition file's XML declaration, written back as it was read,
    // and the encoding it was read in (its text not kept here).
    CString declaration;
    XmlFileText fileText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHelp();
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);

private:
    void CollectSymbolBlocks();
    void CollectLayers();
    void CollectTextStyles();
    // Names a typed spacing that is no number of 0 or more in a box; a taken
    // decimal comma is stored as the point.
    bool RefusedSpacing();

    DECLARE_MESSAGE_MAP()
};
