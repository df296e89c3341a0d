#include "prism_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "checked_format.h"
#include "message_table.h"
#include "reb/record_writer.h"
#include "reb/replacing_file.h"
#include "wide_text.h"
#include "win/stdio.h"

namespace civreb {

namespace {

const wchar_t* const kCrLf = L"\r\n";



CString Blanks(int n) { return CString(L' ', n); }

CString ZeroBlank(double value) { return value == 0.0 ? CString() : ReportNumber(value); }

double Distance(const reb::tpoint& a, const reb::tpoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void SumHorizon(ReportHorizon& h)
{
    h.baseArea = h.topArea = h.volume = 0.0;
    if (!h.isSurface || !h.data)
        return;
    for (INT_PTR i = 0; i < h.data->triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *h.data->triangles[i];
        h.baseArea += t.baseArea;
        h.topArea += t.topArea;
        h.volume += t.volume;
    }
}

// Row pieces are put straight into one reused line: a report of a large horizon has
// millions of them, and a text per piece cost most of its writing.
void AppendBlanks(CString& line, int n)
{
    for (; n > 0; --n)
        line.AppendChar(L' ');
}

// text (and a blank after it when asked) right-aligned in width, never cut.
void AppendLeft(CString& line, const CString& text, int width, bool blankAfter = false)
{
    AppendBlanks(line, width - text.GetLength() - (blankAfter ? 1 : 0));
    line += text;
    if (blankAfter)
        line.AppendChar(L' ');
}

void AppendNumberLeft(CString& line, double value, int width)
{
    wchar_t text[64];
    const int n = FixedText(value, true, text);
    if (n <= 0) {
        AppendBlanks(line, width);
        return;
    }
    AppendBlanks(line, width - n);
    for (int i = 0; i < n; ++i)
        line.AppendChar(text[i]);
}

void WriteSection(ReportOut& out, const ReportHorizon& h)
{
    if (!h.isSurface || !h.data || h.data->triangles.GetSize() == 0)
        return;
    const reb::RebSurfaceData& d = *h.data;
    const CString head = PadRight(h.name + L" ", 16);
    out += GetMessageText(237) + kCrLf + kCrLf + GetMessageText(238) + kCrLf;
    CString line;
    for (INT_PTR i = 0; i < d.points.GetSize(); ++i) {
        const reb::tpoint& p = *d.points[i];
        line.Empty();
        line += head;
        AppendLeft(line, p.name, 10, true);
        AppendNumberLeft(line, p.x, 15);
        AppendNumberLeft(line, p.y, 15);
        AppendNumberLeft(line, p.z, 15);
        line += kCrLf;
        out += line;
    }
    out += CString(kCrLf) + GetMessageText(239) + kCrLf;
    for (INT_PTR i = 0; i < d.triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *d.triangles[i];
        line.Empty();
        line += head;
        AppendLeft(line, t.code, 7, true);
        AppendLeft(line, d.points[t.point1]->name, 10);
        AppendLeft(line, d.points[t.point2]->name, 10);
        AppendLeft(line, d.points[t.point3]->name, 10);
        AppendNumberLeft(line, t.meanHeight, 13);
        AppendNumberLeft(line, t.baseArea, 15);
        AppendNumberLeft(line, t.topArea, 15);
        AppendNumberLeft(line, t.volume, 15);
        line += kCrLf;
        out += line;
    }
    out += GetMessageText(240) + PadLeft(ReportNumber(h.baseArea), 15) +
           PadLeft(ReportNumber(h.topArea), 15) + PadLeft(ReportNumber(h.volume), 15) + kCrLf + kCrLf;
    out += GetMessageText(241) + kCrLf;
    // The heading is a replaceable text: it is used as a format only when it
    // asks for exactly the one text the default does.
    const CString triangleFormat =
        CheckedFormat(GetMessageText(242) + L" %s\r\n", L"Dreieck %s\r\n");
    for (INT_PTR i = 0; i < d.triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *d.triangles[i];
        line.Format(triangleFormat, static_cast<const wchar_t*>(t.code));
        const int corners[3] = {t.point1, t.point2, t.point3};
        for (int k = 0; k < 3; ++k) {
            const reb::tpoint& a = *d.points[corners[k]];
            const reb::tpoint& b = *d.points[corners[(k + 1) % 3]];
            line += head;
            AppendLeft(line, a.name, 10);
            AppendLeft(line, b.name, 10);
            AppendNumberLeft(line, Distance(a, b), 13);
            line += kCrLf;
        }
        out += line;
    }
}

}  // namespace

int FixedText(double value, bool blankAfter, wchar_t (&text)[64])
{
    // Rounded as printf's "%.3f" does, without its set-up and multi-precision
    // work: a report writes millions of these. A value that rounds to zero
    // has no sign, as in every REB listing.
    char narrow[reb::kFixedChars];
    int n = static_cast<int>(reb::FixedChars(value, 3, narrow));
    if (n <= 0 || n > 62)
        return -1;
    if (blankAfter)
        narrow[n++] = ' ';
    for (int i = 0; i < n; ++i)
        text[i] = static_cast<unsigned char>(narrow[i]);
    text[n] = L'\0';
    return n;
}

CString ReportNumber(double value)
{
    wchar_t text[64];
    const int n = FixedText(value, true, text);
    return n > 0 ? CString(text, n) : CString();
}

CString PadLeft(const CString& text, int width)
{
    return text.GetLength() >= width ? text : Blanks(width - text.GetLength()) + text;
}

CString PadRight(const CString& text, int width)
{
    return text.GetLength() >= width ? text : text + Blanks(width - text.GetLength());
}

double VolumeAdjustment(double cut, double fill, double mass)
{
    // What is left of agreeing figures is rounding noise; printed it would
    // turn a zero column into "-0.000".
    const double k = (std::fabs(cut - fill) - std::fabs(mass)) / 2.0;
    return std::fabs(k) < 1e-6 ? 0.0 : k;
}

MassBetweenSurfaces TwoSurfaceMass(const HorizonGround& upper, const HorizonGround& lower, double tableMass,
                                   bool volumeSurfaceBuilt, double cut, double fill, double sharedArea)
{
    MassBetweenSurfaces m;
    m.mass = tableMass;
    // Summed over many triangles at survey coordinates, areas agree only to
    // a part in a billion.
    const double tolerance = std::max(0.001, 1e-9 * std::max(upper.area, lower.area));
    bool same = false;
    if (volumeSurfaceBuilt) {
        // The volume surface lies where both do: a surface whose own area is
        // no larger lies nowhere else.
        same = std::fabs(upper.area - sharedArea) < tolerance && std::fabs(lower.area - sharedArea) < tolerance;
    } else {
        same = std::fabs(upper.area - lower.area) < tolerance &&
               std::hypot(upper.minX - lower.minX, upper.minY - lower.minY) <= 0.0001 &&
               std::hypot(upper.maxX - lower.maxX, upper.maxY - lower.maxY) <= 0.0001;
    }
    if (same)
        return m;
    if (volumeSurfaceBuilt) {
        m.mass = cut - fill;
        m.note.Format(CheckedFormat(GetMessageText(275), DefaultMessageText(275)),
                      ReportNumber(sharedArea).TrimRight().GetString());
    } else {
        m.valid = false;
        m.note = GetMessageText(235);
    }
    return m;
}

void SumSurfaceReport(SurfaceReport& r)
{
    SumHorizon(r.upper);
    SumHorizon(r.lower);
    const ReportHorizon& u = r.upper;
    const ReportHorizon& l = r.lower;
    const double zb = r.referenceElevation;
    if (!u.isSurface)
        r.mass = l.baseArea * (u.value - zb) - l.volume - l.baseArea * l.value;
    else if (!l.isSurface)
        r.mass = u.volume + u.baseArea * u.value - u.baseArea * (l.value - zb);
    else
        r.mass = u.volume + u.baseArea * u.value - l.volume - l.baseArea * l.value;
    r.valid = true;
    r.note.Empty();
    if (u.isSurface && l.isSurface) {
        HorizonGround upper = r.upperGround, lower = r.lowerGround;
        upper.area = u.baseArea;
        lower.area = l.baseArea;
        const MassBetweenSurfaces m =
            TwoSurfaceMass(upper, lower, r.mass, r.volumeSurfaceBuilt, r.cut, r.fill, r.sharedArea);
        r.mass = m.mass;
        r.valid = m.valid;
        r.note = m.note;
    }
}

namespace {

void WriteSurfaceReportTo(ReportOut& out, SurfaceReport& r)
{
    SumSurfaceReport(r);
    const ReportHorizon& u = r.upper;
    const ReportHorizon& l = r.lower;
    out += GetMessageText(236) + kCrLf + kCrLf;
    WriteSection(out, u);
    out += kCrLf;
    WriteSection(out, l);
    out += kCrLf;
    out += GetMessageText(243) + kCrLf + GetMessageText(244) + kCrLf + kCrLf;
    CString line = Blanks(9);
    if (!u.isSurface) {
        line += Blanks(16) + PadLeft(ZeroBlank(u.value), 10) + PadLeft(l.name + L" ", 16) +
               PadLeft(ZeroBlank(l.value), 10) + Blanks(15) + PadLeft(ReportNumber(l.baseArea), 15) +
               Blanks(15) + PadLeft(ReportNumber(l.topArea), 15);
    } else if (!l.isSurface) {
        line += PadLeft(u.name + L" ", 16) + PadLeft(ZeroBlank(u.value), 10) + Blanks(16) +
               PadLeft(ZeroBlank(l.value), 10) + PadLeft(ReportNumber(u.baseArea), 15) + Blanks(15) +
               Blanks(15) + PadLeft(ReportNumber(u.topArea), 15);
    } else {
        line += PadLeft(u.name + L" ", 16) + PadLeft(ZeroBlank(u.value), 10) +
               PadLeft(l.name + L" ", 16) + PadLeft(ZeroBlank(l.value), 10) +
               PadLeft(ReportNumber(u.baseArea), 15) + PadLeft(ReportNumber(l.baseArea), 15) +
               PadLeft(ReportNumber(u.baseArea - l.baseArea), 15) + Blanks(15);
    }
    line += PadLeft(ReportNumber(r.mass), 15);
    if (r.volumeSurfaceBuilt) {
        const double k = VolumeAdjustment(r.cut, r.fill, r.mass);
        line += PadLeft(ReportNumber(r.fill + k), 15) + PadLeft(ReportNumber(r.cut + k), 15);
    } else {
        // No volume surface: no figures rather than stale ones.
        line += Blanks(30);
    }
    line += kCrLf;
    // What the figures stand for, at the result, when the surfaces' grounds differ.
    if (!r.note.IsEmpty())
        line += Blanks(9) + r.note + kCrLf;
    out += line;
}

}  // namespace

CString SurfaceReportText(SurfaceReport& report)
{
    ReportOut out(nullptr);
    WriteSurfaceReportTo(out, report);
    return out.Text();
}

// Reports are written beside their file and replace it only when complete,
// so a full disk leaves the older report whole.
bool WriteSurfaceReport(const CString& path, SurfaceReport& report, CString& reason)
{
    reb::ReplacingFile file;
    if (file.Open(path, false)) {
        {
            ReportOut out(file.Stream());
            WriteSurfaceReportTo(out, report);
        }
        if (file.Commit())
            return true;
    }
    reason = file.Reason().c_str();
    return false;
}

bool WriteReportFile(const CString& path, const CString& text)
{
    reb::ReplacingFile file;
    if (!file.Open(path, false))
        return false;
    WriteWideText(file.Stream(), text);
    return file.Commit();
}

}  // namespace civreb
