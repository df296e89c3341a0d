#pragma once
// The widening dialog (template 102): base, width, side, direction, speed,
// anchoring, the three parts and the output object of one widening. Pick
// buttons end it with an exit code; the command picks and shows it again.

#include <map>

#include "acad/dbid.h"
#include "image_button_with_style.h"
#include "output_dialog.h"
#include "widening_records.h"
#include "win/ui.h"

class CWideningDlg : public OutputDialog {
    DECLARE_DYNAMIC(CWideningDlg)

public:
    enum { IDD = 102 };
    static constexpr int kPictureCount = 50;

    CWideningDlg(const twidening& record, const toutputsettings& settings, bool editing, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    twidening record;
    int drawAs;
    int initialDrawAs;
    bool editing;
    bool initialising = false;
    // The start and end stations as typed when the dialog last ended with OK.
    CString station0Text, station1Text;
    int exitCode = 0;  // 1 OK; 2 base, 3 start station, 4 start point, 5 end point, 8 end station
    AcDbObjectId baseId;
    CString siteName, alignmentName, initialName;
    CString alignmentStyle, alignmentLabelSet, alignmentLayer, polylineLayer;
    CString featureLineName, featureLineStyle, featureLineLayer;
    const CPtrArray* sites = nullptr;
    CStringArray layers, alignmentStyles, alignmentLabelSets;
    // The picture shown now (10a + 5b + c), -1 before the first.
    int pictureIndex = -1;

    // The picture of a combination: shapes -1 when the part is not drawn.
    static int PictureIndex(int opening, bool straight, int closing);
    static CString PictureName(int index);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    void OnPickBase();
    void OnPickStartStation();
    void OnPickStartPoint();
    void OnPickEndPoint();
    void OnPickEndStation();
    void OnSpeedChange();
    void OnWidthChange();
    void OnSpeedLeave();
    void OnPartLengthLeave(int id);
    void OnOpeningLengthLeave() { OnPartLengthLeave(176); }
    void OnClosingLengthLeave() { OnPartLengthLeave(190); }
    void OnValueLeave(int id);
    void OnWidthLeave() { OnValueLeave(159); }
    void OnStraightLengthLeave() { OnValueLeave(197); }
    void OnR1Leave() { OnValueLeave(178); }
    void OnR2Leave() { OnValueLeave(180); }
    void OnR3Leave() { OnValueLeave(191); }
    void OnR4Leave() { OnValueLeave(192); }
    void OnRecompute();
    void OnDefinitionChange();
    void OnAnchorChange();
    void OnOpeningShape();
    void OnClosingShape();
    void OnOpeningDraw();
    void OnClosingDraw();
    void OnStraightDraw();
    void OnToTheEnd();
    void OnDrawAsChange();
    void OnSiteTip();
    void OnStyleTip();
    void OnLabelStyleTip();
    void OnLayerTip();
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    void Pick(int code);
    void Recompute();
    void ShowPlacement();
    void ApplyShapeRule(bool opening);
    void ApplyDrawRule(bool opening);
    void ApplyAnchorRule();
    void ApplyEnablingRules();
    void ShowPicture();
    void ArrangeOutputRows();
    void ShowNumber(int id, double value, bool coordinate = false);
    void ShowStation(int id, double value);
    // The number a field holds within its limits; NaN for anything else.
    double Number(int id) const;
    // The number of a field when it takes it, else the record's value, which
    // only accepted numbers reach.
    double FieldOr(int id, double accepted) const;
    bool FieldAcceptable(int id) const;
    // The name a refusal gives the field.
    CString FieldName(int id) const;
    double RecordValue(int id) const;
    // Refuses every field holding an unusable number with one message and
    // shows the record's value there again; true when one was refused.
    bool RefuseBadFields();
    // The same when a field is left, remembered for the click that left it.
    bool RefuseOnLeave();
    // The number fields' texts when last left, for a refusal to show again.
    void RememberFields();
    std::map<int, CString> m_accepted;
    // Whether the last check refused a field; the OK or pick that left it
    // then ends nothing.
    bool m_refusalShown = false;
    int Selection(int id) const;
    int OpeningShape() const;
    int ClosingShape() const;

    CComboBox m_drawAsList;
    // Base, start station, start point, end point, end station.
    CImageButtonWithStyle m_pickButtons[5];
    CBitmap m_pictures[kPictureCount];
    CBitmap m_small[8];
};
