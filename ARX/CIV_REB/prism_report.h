#pragma once
// The fixed-width prism report of the surface command: per surface its
// points, prisms and sides, then the mass between the horizons and the
// volume surface's fill and cut. Texts from the message table; Windows-1252,
// CR LF, numbers in the C locale.

#include <cstdio>

#include "reb/records.h"
#include "wide_text.h"

namespace civreb {

// The report text, handed on to the file in pieces so that a large report
// is never held whole.
class ReportOut {
public:
    explicit ReportOut(FILE* file) : file_(file) {}
    ~ReportOut() { Flush(); }
    ReportOut& operator+=(const CString& piece)
    {
        text_ += piece;
        written_ += piece.GetLength();
        if (file_ && text_.GetLength() > (1 << 16))
            Flush();
        return *this;
    }
    void Flush()
    {
        if (file_ && !text_.IsEmpty()) {
            WriteWideText(file_, text_);
            text_.Empty();
        }
    }
    CString& Text() { return text_; }
    // Characters handed over so far.
    long long Written() const { return written_; }

private:
    FILE* file_;
    CString text_;
    long long written_ = 0;
};

// One horizon of the report: a plane has no data and no name.
struct ReportHorizon {
    bool isSurface = false;
    CString name;
    const reb::RebSurfaceData* data = nullptr;  // points named, triangles numbered
    double value = 0.0;                         // Z of a plane, dZ of a surface
    // Sums over the triangles, set by the writer.
    double baseArea = 0.0, topArea = 0.0, volume = 0.0;
};

// The ground a horizon's triangles cover: the sum of their areas in plan
// and the extent of its points.
struct HorizonGround {
    double area = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

// The mass between two surfaces. The prism tables measure each surface over
// its own ground: their difference is the mass only where both cover the
// same ground. Otherwise the volume surface's cut less fill is the mass over
// the ground both hold, and note says so; without a volume surface the mass
// stays the tables' difference, valid is false and note says why.
struct MassBetweenSurfaces {
    double mass = 0.0;
    bool valid = true;
    CString note;  // the report's line after the result, without CR LF; empty when none
};
MassBetweenSurfaces TwoSurfaceMass(const HorizonGround& upper, const HorizonGround& lower, double tableMass,
                                   bool volumeSurfaceBuilt, double cut, double fill, double sharedArea);

struct SurfaceReport {
    ReportHorizon upper, lower;
    HorizonGround upperGround, lowerGround;  // extents of both surfaces (the areas are summed)
    double referenceElevation = 0.0;  // Zb
    bool volumeSurfaceBuilt = false;  // without it the fill and cut columns stay blank
    double cut = 0.0, fill = 0.0;
    double sharedArea = 0.0;  // of the volume surface, where both surfaces lie
    double mass = 0.0;  // set by the writer
    bool valid = true;  // set by the writer: false when the figures cannot be trusted
    CString note;       // set by the writer
};

// Report helpers (widths in characters; a longer text is kept whole).
// value as "%.3f" (with a blank after it when asked) in text; its length, or -1 when
// it does not fit.
int FixedText(double value, bool blankAfter, wchar_t (&text)[64]);
CString ReportNumber(double value);  // "%.3f "
CString PadLeft(const CString& text, int width);
CString PadRight(const CString& text, int width);

// Adjustment that leaves cut and fill as they are when cut − fill equals the
// mass: k = (|C − F| − |M|) / 2, 0 when |k| < 1e-6 (both prism reports).
double VolumeAdjustment(double cut, double fill, double mass);

// Sums the horizons' triangles and computes the mass.
void SumSurfaceReport(SurfaceReport& report);

// Sums the horizons, computes the mass and returns the whole report text.
CString SurfaceReportText(SurfaceReport& report);

// The same written to the report file piece by piece; false when the file
// cannot be created or written, with the system's reason in reason.
bool WriteSurfaceReport(const CString& path, SurfaceReport& report, CString& reason);

// Writes text as the report file; false when the file cannot be created.
bool WriteReportFile(const CString& path, const CString& text);

}  // namespace civreb
