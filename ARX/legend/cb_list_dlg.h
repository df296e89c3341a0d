#pragma once
// The legend dialog: the definition as a grid (block, layer, description,
// spacing per row), the text style and the corner the picked point stands
// for. It also holds the definition while a command runs: the file is read
// into it and written from it, and the legend is drawn from it.

#include "legend_table.h"
#include "support_xml_file.h"
#include "win/ui.h"

class CCbListDlg : public CDialog {
public:
    enum { IDD = 102 };

    explicit CCbListDlg(CWnd* parent = nullptr);
    CCbListDlg(const CCbListDlg&) = delete;
    CCbListDlg& operator=(const CCbListDlg&) = delete;

    // Definition file on the support path. Load answers whether the file was
    // found and read; a file not read whole and as meant is reported and
    // remembered, and Save then refuses to overwrite it. Save answers whether
    // it wrote.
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
    // The definition file as read: where it stands, the encoding it is
    // written back in (its text not kept here) and, when it was not read
    // whole and as meant, why it is not written back.
    SupportXmlFile definitionFile;
    // Its XML declaration, written back as it was read.
    CString declaration;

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
