// The three reports as text files: a header block, then the ruled GLS
// table, the sections or the point list. CR LF line ends.

#include <array>
#include <vector>

#include "report_helpers.h"
#include "report_msg.h"
#include "report_text.h"
#include "report_writers.h"

using namespace report;

namespace {

constexpr const wchar_t* kEol = L"\r\n";
constexpr int kColumns = 20;

void AppendHeader(std::wstring& out, int title, const CString& path)
{
    // Read once, so that the date line and the time line belong to the same moment.
    const ReportTime time = ReadReportTime();
    AppendRun(out, L'*', 55);
    out += kEol;
    out += L"* " + Msg(title) + kEol;
    out += L"* " + Msg(2) + kEol;
    out += L"* " + Msg(118) + L"  : " + Wide(path) + kEol;
    out += L"* " + Msg(119) + L"  : " + DateText(time) + kEol;
    out += L"* " + Msg(120) + L"   : " + TimeText(time) + kEol;
    AppendRun(out, L'*', 55);
    out += kEol;
    // The line end before this one closes the row of stars; this one and the next leave two blank
    // lines.
    out += kEol;
    out += kEol;
}

// Membership of row indices, looked up without scanning the lists.
std::vector<bool> RowSet(const CArray<int, int>& rows, int count)
{
    // A negative count gives an empty set. Row numbers outside the table are passed over below,
    // and a repeated one just sets its flag again.
    std::vector<bool> set(static_cast<std::size_t>(count > 0 ? count : 0), false);
    for (INT_PTR k = 0; k < rows.GetSize(); ++k) {
        const int row = rows.GetAt(k);
        if (row >= 0 && row < count)
            set[static_cast<std::size_t>(row)] = true;
    }
    return set;
}

// Lays out the GLS table with 20 columns, numbered from 1 as in W(). Rows alternate: even indices
// are points with label, station and elevations, odd indices carry the distance between two
// points. Widths and fixed texts are worked out once in the constructor, then Append writes the
// headings and the rows. The data is held by reference and must outlive the table.
class GlsTable {
public:
    explicit GlsTable(const GlsData& data) : data_(data)
    {
        // Label and notes columns grow with their longest text but never fall below 6 and 10: a
        // longest label of 9 characters makes column 1 nine wide. The other widths are fixed.
        int w1 = 6;
        int w4 = 10;
        for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
            w1 = std::max(w1, data.rows.GetAt(i)->label.GetLength());
            w4 = std::max(w4, data.rows.GetAt(i)->notes.GetLength());
        }
        // Columns 5 to 20 are also written as plain numbers in AppendGroupHeadings, so a width
        // changed here has to be changed there too.
        width_ = {w1, 11, 9, w4, 7, 7, 10, 10, 6, 6, 6, 6, 8, 8, 8, 8, 8, 6, 7, 7};
        noCorridor_ = Msg(346);
        // The texts of types 0 to 3 are fetched once here instead of once per row.
        for (int type = 0; type < 4; ++type)
            typeText_[static_cast<std::size_t>(type)] = Msg(ElementTypeMessage(type));
    }

    void Append(ReportFile& file) const
    {
        std::wstring& out = file.Text();
        const int count = static_cast<int>(data_.rows.GetSize());
        AppendOuterRule(out, L'/', L'\\');
        AppendGroupHeadings(out);
        AppendColumnHeadings(out);
        // Turned into flags once, so that the rule under each row needs no search through the row
        // lists.
        const std::vector<bool> pvi = RowSet(data_.pviRows, count);
        const std::vector<bool> boundary = RowSet(data_.horBoundaryRows, count);
        for (int i = 0; i < count; ++i) {
            AppendRow(out, i);
            // The last row is closed by the outer rule with its corners turned round, whatever its
            // flags say. A table without rows therefore ends after the column headings.
            if (i == count - 1)
                AppendOuterRule(out, L'\\', L'/');
            else
                AppendRowRule(out, pvi[static_cast<std::size_t>(i)], boundary[static_cast<std::size_t>(i)]);
            file.Spill();
        }
    }

private:
    int W(int column) const { return width_[static_cast<std::size_t>(column - 1)]; }

    void AppendOuterRule(std::wstring& out, wchar_t first, wchar_t last) const
    {
        // One place for each of the 19 bars between the columns, plus all widths. With the
        // smallest label and notes columns the widths add up to 154, giving 173 dashes and 175
        // characters with the corners, as long as a table row.
        int dashes = kColumns - 1;
        for (const int w : width_)
            dashes += w;
        out += first;
        AppendRun(out, L'-', dashes);
        out += last;
        out += kEol;
    }

    void AppendGroupHeadings(std::wstring& out) const
    {
        out += L'|';
        for (int c = 1; c <= 4; ++c) {
            AppendRun(out, L' ', W(c));
            out += L'|';
        }
        // A group covers two columns and the bar between them: 7 + 1 + 7 = 15 for columns 5 and 6,
        // 10 + 1 + 10 = 21 for 7 and 8, then 13 for two columns of 6 and 17 for two of 8.
        const std::pair<int, int> groups[] = {{303, 15}, {304, 21}, {316, 13}, {305, 13}, {306, 17}, {307, 17}};
        for (const auto& [message, width] : groups) {
            AppendCentred(out, Msg(message), width);
            out += L'|';
        }
        // The widths 8, 6, 7 and 7 are those of columns 17 to 20, which have no common group
        // heading.
        AppendRun(out, L' ', 8);
        out += L'|';
        AppendCentred(out, Msg(308), 6);
        out += L'|';
        AppendRun(out, L' ', 7);
        out += L'|';
        AppendCentred(out, Msg(309), 7);
        out += L'|';
        out += kEol;

        out += L'|';
        for (int c = 1; c <= 4; ++c) {
            AppendRun(out, L' ', W(c));
            out += L'|';
        }
        // The second line draws a rule under the six groups alone. The columns before and after
        // them stay open, so their cells look two lines high.
        const int spans[] = {15, 21, 13, 13, 17, 17};
        for (int k = 0; k < 6; ++k) {
            AppendRun(out, L'-', spans[k]);
            out += k < 5 ? L'+' : L'|';
        }
        for (int c = 17; c <= 20; ++c) {
            AppendRun(out, L' ', W(c));
            out += L'|';
        }
        out += kEol;
    }

    void AppendColumnHeadings(std::wstring& out) const
    {
        // The pair 318, 319 comes four times, once for each two-column group in columns 9 to 16.
        static const int headings[kColumns] = {310, 311, 312, 313, 343, 344, 314, 315, 318, 319,
                                               318, 319, 318, 319, 318, 319, 320, 321, 322, 323};
        out += L'|';
        for (int c = 1; c <= kColumns; ++c) {
            AppendCentred(out, Msg(headings[c - 1]), W(c));
            out += L'|';
        }
        out += kEol;
        out += L'|';
        for (int c = 1; c <= kColumns; ++c) {
            AppendRun(out, L'-', W(c));
            out += c < kColumns ? L'+' : L'|';
        }
        out += kEol;
    }

    void Number(std::wstring& out, double value, int decimals, int column) const
    {
        // The shared buffer is cleared and refilled for each number, which saves an allocation per
        // cell. Its text is valid just until the next number is formatted.
        scratch_.clear();
        AppendFixed(scratch_, value, decimals);
        AppendRight(out, scratch_, W(column), true);
        out += L'|';
    }

    void Blank(std::wstring& out, int column) const
    {
        AppendRun(out, L' ', W(column));
        out += L'|';
    }

    void AppendRow(std::wstring& out, int i) const
    {
        const tglsRow& row = *data_.rows.GetAt(i);
        // The parity of the index tells the kind of row. Each branch below must still write all of
        // its columns, blank or not, or the bars of the following columns would shift.
        const bool pointRow = i % 2 == 0;
        out += L'|';
        if (pointRow) {
            AppendCentred(out, Wide(row.label), W(1));
            out += L'|';
            AppendRight(out, Wide(FormatStation(row.station)), W(2), true);
            out += L'|';
            Blank(out, 3);
        } else {
            Blank(out, 1);
            Blank(out, 2);
            Number(out, row.distance, 3, 3);
        }
        AppendCentred(out, Wide(row.notes), W(4));
        out += L'|';
        if (pointRow) {
            // Exactly -1.0 in curveX marks a point without curve values; curveY is then left out
            // with it.
            if (row.curveX == -1.0) {
                Blank(out, 5);
                Blank(out, 6);
            } else {
                Number(out, row.curveX, 2, 5);
                Number(out, row.curveY, 2, 6);
            }
            if (row.onProfile) {
                Number(out, row.gradeLineElevation, 3, 7);
                Number(out, row.profileElevation, 3, 8);
            } else {
                Blank(out, 7);
                Blank(out, 8);
            }
            // The left cross slope answers for all eight corridor columns, 9 to 16: either all of
            // them show their values or all show the same notice.
            if (NoCorridorData(row.leftCrossSlope)) {
                for (int c = 9; c <= 16; ++c) {
                    AppendRight(out, noCorridor_, W(c), true);
                    out += L'|';
                }
            } else {
                Number(out, row.leftCrossSlope, 1, 9);
                Number(out, row.rightCrossSlope, 1, 10);
                Number(out, row.leftWidth, 2, 11);
                Number(out, row.rightWidth, 2, 12);
                Number(out, row.leftEdgeRise, 3, 13);
                Number(out, row.rightEdgeRise, 3, 14);
                Number(out, row.leftEdgeElevation, 3, 15);
                Number(out, row.rightEdgeElevation, 3, 16);
            }
        } else {
            for (int c = 5; c <= 16; ++c)
                Blank(out, c);
        }
        // Columns 17 to 20 are filled in both kinds of row. Type -1 leaves them blank, type 0
        // shows its name and length, and types 1 to 3 add parameter and angle. A type outside 0 to
        // 3 gets an empty name, which is still padded to the column width.
        const int type = row.horType;
        AppendCentred(out, type >= 0 && type <= 3 ? typeText_[static_cast<std::size_t>(type)] : std::wstring(), W(17));
        out += L'|';
        const bool element = type != -1 && type != 0;
        CentredNumber(out, element, row.horParameter, 3, 18);
        CentredNumber(out, type != -1, row.horLength, 2, 19);
        CentredNumber(out, element, row.horAngle, 3, 20);
        out += kEol;
    }

    void CentredNumber(std::wstring& out, bool shown, double value, int decimals, int column) const
    {
        if (shown) {
            scratch_.clear();
            AppendFixed(scratch_, value, decimals);
            AppendCentred(out, scratch_, W(column));
        } else {
            AppendRun(out, L' ', W(column));
        }
        out += L'|';
    }

    // The rule between two rows. Columns 1 to 3 and 5 to 16 are ruled under each row; the notes
    // and the four element columns just where their flag is set. Elsewhere they stay open, so that
    // one note or element appears as a single cell across several rows.
    void AppendRowRule(std::wstring& out, bool notesEnd, bool elementEnd) const
    {
        out += L'|';
        for (int c = 1; c <= 3; ++c) {
            AppendRun(out, L'-', W(c));
            // The joint after column 3 is left to the notes branch, which knows whether a plus or
            // a bar belongs there. The joint after column 16 is left to the element branch in the
            // same way.
            if (c < 3)
                out += L'+';
        }
        if (notesEnd) {
            out += L'+';
            AppendRun(out, L'-', W(4));
            out += L'+';
        } else {
            out += L'|';
            AppendRun(out, L' ', W(4));
            out += L'|';
        }
        for (int c = 5; c <= 16; ++c) {
            AppendRun(out, L'-', W(c));
            if (c < 16)
                out += L'+';
        }
        if (elementEnd) {
            for (int c = 17; c <= 20; ++c) {
                out += L'+';
                AppendRun(out, L'-', W(c));
            }
            out += L'|';
        } else {
            for (int c = 17; c <= 20; ++c) {
                out += L'|';
                AppendRun(out, L' ', W(c));
            }
            out += L'|';
        }
        out += kEol;
    }

    const GlsData& data_;
    std::array<int, kColumns> width_{};
    std::wstring noCorridor_;
    std::array<std::wstring, 4> typeText_;
    // Mutable because the const row methods format into it; one table must therefore not be
    // written from two threads at once.
    mutable std::wstring scratch_;
};

// The offset is taken from x of the first point and the elevation from z of the second, as the
// section lists store them. The two fields of 10 and 9 with a blank between make a line of 20
// characters.
void AppendSectionPoint(std::wstring& out, const AcGePoint3d& offset, const AcGePoint3d& point)
{
    AppendRight(out, Fixed(offset.x, 3), 10, false);
    out += L' ';
    AppendRight(out, Fixed(point.z, 3), 9, false);
    out += kEol;
}

}  // namespace

bool WriteGlsText(const CString& path, const GlsData& data, std::wstring* reason)
{
    ReportFile file(path, reason);
    // Nothing is formatted for a file that did not open; the reason pointer was handed to the file
    // object, which has the task of filling it.
    if (!file.IsOpen())
        return false;
    AppendHeader(file.Text(), 301, path);
    GlsTable(data).Append(file);
    return file.Finish();
}

bool WriteQueText(const CString& path, const SectionList& sections, std::wstring* reason)
{
    ReportFile file(path, reason);
    if (!file.IsOpen())
        return false;
    std::wstring& out = file.Text();
    AppendHeader(out, 101, path);
    const INT_PTR count = sections.GetSize();
    for (INT_PTR n = 0; n < count; ++n) {
        const tsl& line = *sections.GetAt(n);
        out += Wide(line.name) + L"   " + Wide(FormatStation(line.station)) + kEol;
        // Four left and three right points give six lines, 4 + 2, because the shared centre is
        // written once. Without left points all the right ones are written.
        const int left = line.leftPoints.length();
        for (int k = 0; k < left; ++k)
            AppendSectionPoint(out, line.leftOffsets[k], line.leftPoints[k]);
        // The first right point is the centre point the left side ended with.
        for (int k = left > 0 ? 1 : 0; k < line.rightPoints.length(); ++k)
            AppendSectionPoint(out, line.rightOffsets[k], line.rightPoints[k]);
        // The ampersand line stands between two sections, so none follows the last.
        if (n + 1 < count) {
            out += L'&';
            out += kEol;
        }
        file.Spill();
    }
    return file.Finish();
}

bool WritePointsText(const CString& path, const PointList& points, std::wstring* reason)
{
    ReportFile file(path, reason);
    if (!file.IsOpen())
        return false;
    std::wstring& out = file.Text();
    AppendHeader(out, 201, path);
    std::wstring heading[10];
    int width[10];
    for (int c = 0; c < 10; ++c) {
        heading[c] = Msg(210 + c);
        const int length = static_cast<int>(heading[c].size());
        // Headings of up to 12 characters get the plain widths 14, 22 for column 7 and 16 for
        // column 8. A heading of 15 characters gives 17, 25 and 19 instead, so the spare room
        // grows along with the heading.
        const bool longer = length > 12;
        if (c == 7)
            width[c] = longer ? length + 10 : 22;
        else if (c == 8)
            width[c] = longer ? length + 4 : 16;
        else
            width[c] = longer ? length + 2 : 14;
    }
    // A field as wide as its column or wider still keeps a blank before it,
    // so that it does not run into the one before.
    const auto field = [&](int c, std::wstring_view text) {
        // A text of 14 characters in a column of 14 takes 15 places with its blank, which moves
        // the rest of that line to the right. The first column needs no blank, as nothing stands
        // before it.
        if (c > 0 && static_cast<int>(text.size()) >= width[c])
            out += L' ';
        AppendRight(out, text, width[c], false);
    };
    for (int c = 0; c < 10; ++c)
        field(c, heading[c]);
    out += kEol;
    std::wstring number;
    // Fetched once before the loop, as it is the same for each point off the alignment.
    const std::wstring offAlignment = Msg(ReportMsg::kOffAlignment);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const tpoint& p = *points.GetAt(i);
        number.clear();
        AppendInteger(number, p.number);
        field(0, number);
        field(1, Fixed(p.x, 3));
        field(2, Fixed(p.y, 3));
        field(3, Fixed(p.elevation, 3));
        field(4, Wide(p.name));
        field(5, Wide(p.rawDescription));
        field(6, Wide(p.fullDescription));
        field(7, Wide(p.alignmentName));
        if (p.onAlignment) {
            field(8, Wide(FormatStation(p.station)));
            field(9, Fixed(p.offset, 3));
        } else {
            // The notice stands in the station column, and the line ends there without an offset.
            field(8, offAlignment);
        }
        out += kEol;
        file.Spill();
    }
    return file.Finish();
}
