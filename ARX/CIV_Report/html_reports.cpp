// The three reports as HTML documents. The markup is fixed and well formed
// (an HTML parser meets no error in it); every text taken from the drawing,
// the messages or the path is inserted as character data, so "&" or "<" in a
// name can neither break the table nor add markup.

#include <unordered_map>
#include <vector>

#include "report_helpers.h"
#include "report_msg.h"
#include "report_text.h"
#include "report_writers.h"

using namespace report;

namespace {

// Leaves body and html open; each writer closes them after its tables. The time is read once, so
// that date and time of day belong to the same moment.
void AppendHeader(std::wstring& out, int title, const CString& path)
{
    const ReportTime time = ReadReportTime();
    // The file is Windows-1252, and says so.
    out += L"<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>" + HtmlText(Msg(title)) +
           L"</title></head><body><table border=\"0\">";
    out += L"<tr><td align=\"left\"><b>" + HtmlText(Msg(title)) + L"</b></td></tr>";
    out += L"<tr><td><b>" + HtmlText(Msg(2)) + L"</b></td></tr>";
    out += L"<tr><td align=\"left\"><b>" + HtmlText(Msg(118)) + L":</b></td> <td>" + HtmlText(Wide(path)) +
           L"</td></tr>\n";
    out += L"<tr><td align=\"left\"><b>" + HtmlText(Msg(119)) + L":</b></td> <td>" + DateText(time) +
           L"</td></tr>";
    out += L"<tr><td align=\"left\"><b>" + HtmlText(Msg(120)) + L":</b></td> <td>" + TimeText(time) +
           L"</td></tr>";
    out += L"</table> <br> <br>";
}

// open and close go out as markup without escaping, so they must be fixed text and not come from
// the drawing.
void AppendCell(std::wstring& out, const wchar_t* open, double value, int decimals, const wchar_t* close)
{
    out += open;
    AppendFixed(out, value, decimals);
    out += close;
}

// Where the groups of one boundary list start and how many rows each spans:
// a group starts at row 0 and after every listed row.
class GroupStarts {
public:
    // Expects row indexes in ascending order. With 9 rows and ends 2 and 6, the groups start at 0,
    // 3 and 7 with spans 3, 4 and 2, the last being 9 - 6 - 1. Without any ends, one group covers
    // all rows.
    GroupStarts(const CArray<int, int>& ends, int rows)
    {
        const INT_PTR count = ends.GetSize();
        if (rows > 0)
            span_[0] = count > 0 ? ends.GetAt(0) + 1 : rows;
        // The first position of each listed row decides, as a scan from the
        // front would.
        for (INT_PTR j = count - 1; j >= 0; --j) {
            const int end = ends.GetAt(j);
            const int span = j + 1 < count ? ends.GetAt(j + 1) - end : rows - end - 1;
            if (end + 1 > 0)
                span_[end + 1] = span;
        }
    }
    // The span of the group starting at row i, 0 when none starts there.
    int SpanAt(int i) const
    {
        const auto found = span_.find(i);
        return found == span_.end() ? 0 : found->second;
    }

private:
    std::unordered_map<int, int> span_;
};

// Leaves the cell open; the caller adds the content and the closing tag.
void AppendRowspan(std::wstring& out, int span)
{
    out += L"<td align=\"center\" rowspan=\"";
    AppendInteger(out, span);
    out += L"\">";
}

// A closing percent sign is written as a character reference; the text before it is escaped as
// usual.
void AppendNotes(std::wstring& out, const std::wstring& notes)
{
    if (!notes.empty() && notes.back() == L'%') {
        AppendHtml(out, std::wstring_view(notes).substr(0, notes.size() - 1));
        out += L"&#37;";
    } else {
        AppendHtml(out, notes);
    }
}

// The table has 20 columns: 3 for point and distance, 1 for the notes, 12 for curve, profile and
// corridor values and 4 for the element. The notes and element cells span whole groups, so a row
// leaves them out unless a group starts there. A column added here needs its cell in the header,
// in point rows and in distance rows alike.
void AppendGlsTable(ReportFile& file, const GlsData& data)
{
    std::wstring& out = file.Text();
    out += L"<table border=\"1\" cellpadding=\"2\" rules=\"all\">";
    out += L"<tr>";
    for (const int m : {310, 311, 312, 313})
        out += L"<th rowspan=\"2\" align=\"center\">" + HtmlText(Msg(m)) + L"</th>";
    for (const int m : {303, 304, 316, 305, 306, 307})
        out += L"<th colspan=\"2\" align=\"center\">" + HtmlText(Msg(m)) + L"</th>";
    out += L"<th rowspan=\"2\" align=\"center\">" + HtmlText(Msg(320)) + L"</th>";
    out += L"<th rowspan=\"2\" align=\"center\">" + HtmlText(Msg(308)) + L"<br />" + HtmlText(Msg(321)) +
           L"</th>";
    out += L"<th rowspan=\"2\" align=\"center\">" + HtmlText(Msg(322)) + L"</th>";
    out += L"<th rowspan=\"2\" align=\"center\"> &alpha;[<sup>g</sup>] <br /> &tau;[<sup>g</sup>] </th></tr>";
    out += L"<tr>";
    out += L"<th align=\"center\">" + HtmlText(Msg(343)) + L"</th> <th align=\"center\"> " + HtmlText(Msg(344)) +
           L"</th>";
    out += L"<th align=\"center\">" + HtmlText(Msg(314)) + L"</th> <th align=\"center\">" + HtmlText(Msg(315)) +
           L"</th>";
    const std::wstring left = HtmlText(Msg(318));
    const std::wstring right = HtmlText(Msg(319));
    // Left and right alternate through eight cells, in the order in which the corridor values
    // follow below.
    for (int twice = 0; twice < 2; ++twice)
        out += L"<th align=\"center\">" + left + L"</th> <th align=\"center\">" + right +
               L"</th> <th align=\"center\">" + left + L"</th> <th align=\"center\">" + right + L"</th>";
    out += L"</tr>";

    const int count = static_cast<int>(data.rows.GetSize());
    const GroupStarts notesGroups(data.pviRows, count);
    const GroupStarts elementGroups(data.horBoundaryRows, count);
    const std::wstring noCorridor = HtmlText(Msg(346));
    std::wstring typeText[4];
    for (int type = 0; type < 4; ++type)
        typeText[type] = HtmlText(Msg(ElementTypeMessage(type)));

    for (int i = 0; i < count; ++i) {
        const tglsRow& row = *data.rows.GetAt(i);
        // Relies on the layout of the collected rows: points at even indexes, distances at odd
        // ones.
        const bool pointRow = i % 2 == 0;
        out += L"<tr>";
        if (pointRow) {
            out += L"<td align=\"center\">";
            AppendHtml(out, Wide(row.label));
            out += L"</td><td align=\"right\">";
            AppendHtml(out, Wide(FormatStation(row.station)));
            out += L"</td> <td></td>";
        } else {
            AppendCell(out, L"<td></td> <td></td> <td align=\"right\">", row.distance, 3, L"</td>");
        }
        // One cell takes the notes of all rows in the group, a line for each row, because the rows
        // below it have no notes cell of their own. A row without notes still gets its line, which
        // keeps the spacing between the notes.
        if (const int span = notesGroups.SpanAt(i); span > 0) {
            AppendRowspan(out, span);
            const int end = std::min(count, i + span);
            for (int k = i; k < end; ++k) {
                if (k > i)
                    out += L"<br />";
                AppendNotes(out, Wide(data.rows.GetAt(k)->notes));
            }
            out += L"</td>";
        }
        if (!pointRow) {
            // Twelve empty cells stand in for the values of a point row, so the element columns
            // keep their place.
            out += L"<td></td> <td></td> <td></td> <td></td> <td></td> <td></td> <td></td> <td></td> <td></td> "
                   L"<td></td><td> </td> <td></td>";
        } else {
            // The collection sets curveX to -1 outside the curves; the comparison leaves room for
            // rounding, and real values start at 0.
            if (row.curveX > -1.000001 && row.curveX < -0.999999) {
                out += L"<td></td> <td></td>";
            } else {
                AppendCell(out, L"<td align=\"right\">", row.curveX, 2, L"</td>");
                AppendCell(out, L"<td align=\"right\">", row.curveY, 2, L"</td>");
            }
            // Off the profile both elevations stay blank, so the extrapolated one does not reach
            // the report.
            if (row.onProfile) {
                AppendCell(out, L"<td align=\"right\">", row.gradeLineElevation, 3, L"</td>");
                AppendCell(out, L"<td align=\"right\">", row.profileElevation, 3, L"</td>");
            } else {
                out += L"<td></td> <td></td>";
            }
            // The left cross slope decides for all eight values: without it, each of the cells
            // shows the message.
            if (NoCorridorData(row.leftCrossSlope)) {
                for (int c = 0; c < 8; ++c)
                    out += L"<td align=\"right\">" + noCorridor + L"</td>";
            } else {
                const std::pair<double, int> values[] = {
                    {row.leftCrossSlope, 1},    {row.rightCrossSlope, 1},   {row.leftWidth, 2},
                    {row.rightWidth, 2},        {row.leftEdgeRise, 3},      {row.rightEdgeRise, 3},
                    {row.leftEdgeElevation, 3}, {row.rightEdgeElevation, 3}};
                for (const auto& [value, decimals] : values)
                    AppendCell(out, L"<td align=\"right\">", value, decimals, L"</td>");
            }
        }
        if (const int span = elementGroups.SpanAt(i); span > 0) {
            const int end = std::min(count, i + span);
            // Type, parameter, length and angle get a cell each, all with the same span. The data
            // of an element sits on a single row of its group, so the others add just a line
            // break, and this holds the four values at the same height.
            for (int cell = 0; cell < 4; ++cell) {
                AppendRowspan(out, span);
                for (int k = i; k < end; ++k) {
                    const tglsRow& member = *data.rows.GetAt(k);
                    const int type = member.horType;
                    switch (cell) {
                    case 0:
                        if (type >= 0 && type <= 3)
                            out += typeText[type];
                        break;
                    case 1:
                        // A straight is type 0 and shows its length, but neither parameter nor
                        // angle; -1 is a row without element data.
                        if (type > 0)
                            AppendFixed(out, member.horParameter, 3);
                        break;
                    case 2:
                        if (type != -1)
                            AppendFixed(out, member.horLength, 2);
                        break;
                    default:
                        if (type > 0)
                            AppendFixed(out, member.horAngle, 3);
                    }
                    out += L"<br />";
                }
                out += L"</td>";
            }
        }
        out += L"</tr>";
        file.Spill();
    }
    out += L"</table>";
}

// The two arguments come from parallel arrays: x of the offset is printed beside z of the point
// with the same index.
void AppendSectionRow(std::wstring& out, const AcGePoint3d& offset, const AcGePoint3d& point)
{
    AppendCell(out, L"<tr><td>", offset.x, 3, L"</td> ");
    AppendCell(out, L"<td>", point.z, 3, L"</td></tr>");
}

}  // namespace

// A file that cannot be opened ends the call before anything is collected; otherwise the result is
// that of Finish, so a false can also come after the table has been built.
bool WriteGlsHtml(const CString& path, const GlsData& data, std::wstring* reason)
{
    ReportFile file(path, reason);
    if (!file.IsOpen())
        return false;
    AppendHeader(file.Text(), 301, path);
    AppendGlsTable(file, data);
    file.Text() += L"</body></html>";
    return file.Finish();
}

bool WriteQueHtml(const CString& path, const SectionList& sections, std::wstring* reason)
{
    ReportFile file(path, reason);
    if (!file.IsOpen())
        return false;
    std::wstring& out = file.Text();
    AppendHeader(out, 101, path);
    const std::wstring nameLabel = HtmlText(Msg(122));
    const std::wstring stationLabel = HtmlText(Msg(123));
    // The heading is the same for each section, so it is put together once before the loop.
    const std::wstring heading = L"<tr><th>" + HtmlText(Msg(124)) + L"</th> <th>" + HtmlText(Msg(125)) +
                                 L"</th></tr>";
    for (INT_PTR n = 0; n < sections.GetSize(); ++n) {
        const tsl& line = *sections.GetAt(n);
        out += L"<b>" + nameLabel + L":</b> " + HtmlText(Wide(line.name)) + L" <br>\n";
        out += L"<b>" + stationLabel + L":</b> " + HtmlText(Wide(FormatStation(line.station))) + L"<br>\n";
        out += L"<table class=\"section\" border=\"1\" width=\"40%\" cellpadding=\"2\" rules=\"all\">";
        out += heading;
        // leftOffsets and rightOffsets are read with the indexes of the points, so each must have
        // at least as many entries as its point array.
        const int left = line.leftPoints.length();
        for (int k = 0; k < left; ++k)
            AppendSectionRow(out, line.leftOffsets[k], line.leftPoints[k]);
        // Once left points are written, the first right point counts as listed already and is
        // skipped: 3 left and 3 right points give 5 rows. With no left points the right side
        // starts at 0 and gives all 3.
        for (int k = left > 0 ? 1 : 0; k < line.rightPoints.length(); ++k)
            AppendSectionRow(out, line.rightOffsets[k], line.rightPoints[k]);
        out += L"</table>\n<br>\n";
        file.Spill();
    }
    out += L"</body></html>";
    return file.Finish();
}

bool WritePointsHtml(const CString& path, const PointList& points, std::wstring* reason)
{
    ReportFile file(path, reason);
    if (!file.IsOpen())
        return false;
    std::wstring& out = file.Text();
    AppendHeader(out, 201, path);
    out += L"<table class=\"points\" border=\"1\" width=\"50%\" cellpadding=\"2\" rules=\"all\">";
    // The first heading is left open; each turn of the loop closes the one before it and opens the
    // next, and the last is closed after the loop. That makes 10 columns, which the cells of a
    // point row must match.
    out += L"<tr><th>" + HtmlText(Msg(210));
    for (int m = 211; m <= 219; ++m)
        out += L"</th> <th>" + HtmlText(Msg(m));
    out += L"</th></tr>";
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const tpoint& p = *points.GetAt(i);
        out += L"<tr><td>";
        AppendInteger(out, p.number);
        out += L"</td> ";
        AppendCell(out, L"<td>", p.x, 3, L"</td> ");
        AppendCell(out, L"<td>", p.y, 3, L"</td> ");
        AppendCell(out, L"<td>", p.elevation, 3, L"</td> ");
        for (const CString* text : {&p.name, &p.rawDescription, &p.fullDescription, &p.alignmentName}) {
            out += L"<td>";
            AppendHtml(out, Wide(*text));
            out += L"</td> ";
        }
        out += L"<td>";
        // Station and offset count only for a point on the alignment. Otherwise the station cell
        // holds the message and the offset cell stays empty, so the row keeps its 10 cells.
        AppendHtml(out, p.onAlignment ? Wide(FormatStation(p.station)) : Msg(ReportMsg::kOffAlignment));
        out += L"</td> ";
        if (p.onAlignment)
            AppendCell(out, L"<td>", p.offset, 3, L"</td></tr>");
        else
            out += L"<td></td></tr>";
        file.Spill();
    }
    out += L"</table>\n<br>\n</body></html>";
    return file.Finish();
}
