#pragma once
// Axes as a designer gives them, their main points computed here by
// quadrature, independently of the plug-in, and written as KA40 and DA50
// records by hand.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "reb/records.h"

#include <gtest/gtest.h>

namespace civreb::test {

inline constexpr double kGon = M_PI / 200.0;
inline constexpr double kPointTolerance = 1e-3;
inline constexpr double kBearingTolerance = 1e-4;  // gon: 0.1 mgon
inline constexpr int kPi = 0;
inline constexpr int kFloating = 1;
inline constexpr int kKA40 = 0;
inline constexpr int kDA50 = 1;

// An element as a designer gives it: the radius at its start and at its end
// (right turns positive, 0 straight) and its length.
struct Piece {
    double r0, r1, length;
};
inline Piece Line(double l) { return {0, 0, l}; }
inline Piece Arc(double r, double l) { return {r, r, l}; }
inline Piece Spiral(double r0, double r1, double l) { return {r0, r1, l}; }

struct Place {
    double east, north;
};

struct Shape {
    const char* name;
    double station;
    std::vector<Piece> pieces;
};

// A main point: station, easting, northing and bearing (gon).
struct MainPoint {
    double station, east, north, bearing;
};

inline double Curvature(double r) { return r == 0.0 ? 0.0 : 1.0 / r; }

// The end of a piece from a main point: the bearing grows with the
// curvature, which changes linearly along the piece; easting and northing
// are the integrals of its sine and cosine, taken by five-point
// Gauss-Legendre quadrature over 64 panels.
inline MainPoint Follow(const MainPoint& p, const Piece& piece)
{
    const double k0 = Curvature(piece.r0), k1 = Curvature(piece.r1), l = piece.length;
    const double b0 = p.bearing * kGon;
    auto bearing = [&](double s) { return b0 + k0 * s + (k1 - k0) * s * s / (2.0 * l); };
    static const double nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
    static const double weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                      0.2369268850561891, 0.2369268850561891};
    const int panels = 64;
    const double h = l / panels;
    double de = 0.0, dn = 0.0;
    for (int k = 0; k < panels; ++k)
        for (int q = 0; q < 5; ++q) {
            const double s = (k + 0.5) * h + 0.5 * h * nodes[q];
            de += 0.5 * h * weights[q] * std::sin(bearing(s));
            dn += 0.5 * h * weights[q] * std::cos(bearing(s));
        }
    return {p.station + l, p.east + de, p.north + dn, bearing(l) / kGon};
}

inline std::vector<MainPoint> MainPoints(const Shape& shape, double bearing, const Place& place)
{
    std::vector<MainPoint> points{{shape.station, place.east, place.north, bearing}};
    for (const Piece& piece : shape.pieces)
        points.push_back(Follow(points.back(), piece));
    return points;
}

// A number in its columns with implied decimals, right-aligned.
inline std::string Field(double value, int decimals, size_t width)
{
    const std::string digits = std::to_string(std::llround(value * std::pow(10.0, decimals)));
    EXPECT_LE(digits.size(), width) << value;
    return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

inline std::string BearingField(double gon, size_t width)
{
    gon = std::fmod(gon, 400.0);
    if (gon < 0.0)
        gon += 400.0;
    if (std::llround(gon * 1e7) >= 4000000000LL)
        gon = 0.0;
    return Field(gon, 7, width);
}

// A as the records carry it: A² = R·L from or to a straight,
// L·R·R2 / (R2 − R) between two radii; negative for a left turn.
inline double SpiralA(const Piece& p)
{
    if (p.r0 == p.r1)
        return 0.0;
    const double a0 = std::fabs(p.r0), a1 = std::fabs(p.r1);
    const double a2 = a0 == 0.0 || a1 == 0.0 ? (a0 + a1) * p.length : p.length * a0 * a1 / std::fabs(a0 - a1);
    return (p.r0 + p.r1 < 0.0 ? -1.0 : 1.0) * std::sqrt(a2);
}

inline std::string Join(const std::vector<std::string>& records, int lineEnd)
{
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text;
    for (size_t i = 0; i < records.size(); ++i)
        text += records[i] + (lineEnd < 3 ? ends[lineEnd] : ends[i % 3]);
    return text;
}

inline std::string KA40(const Shape& shape, const std::vector<MainPoint>& points, int lineEnd)
{
    std::vector<std::string> records;
    const size_t m = shape.pieces.size();
    for (size_t j = 0; j <= m; ++j) {
        const MainPoint& p = points[j];
        const double radius = j < m ? shape.pieces[j].r0 : shape.pieces[m - 1].r1;
        records.push_back("04001" + Field(p.station, 3, 10) +
                          Field(j == 0 ? 0.0 : shape.pieces[j - 1].length, 3, 8) + Field(radius, 4, 12) +
                          Field(j < m ? SpiralA(shape.pieces[j]) : 0.0, 3, 9) + BearingField(p.bearing, 12) +
                          Field(p.east, 3, 12) + Field(p.north, 3, 12));
    }
    return Join(records, lineEnd);
}

inline std::string DA50(const Shape& shape, const std::vector<MainPoint>& points, int lineEnd)
{
    std::vector<std::string> records;
    for (size_t j = 0; j < shape.pieces.size(); ++j) {
        const MainPoint& p = points[j];
        records.push_back("5001  " + Field(p.station, 3, 12) + Field(points[j + 1].station, 3, 12) +
                          Field(shape.pieces[j].r0, 3, 10) + Field(SpiralA(shape.pieces[j]), 3, 10) +
                          Field(p.east, 3, 10) + Field(p.north, 3, 10) + BearingField(p.bearing, 10));
    }
    return Join(records, lineEnd);
}

inline int ExpectedType(const Piece& p)
{
    if (p.r0 == p.r1)
        return p.r0 == 0.0 ? reb::kElementLine : reb::kElementArc;
    return std::fabs(Curvature(p.r1)) > std::fabs(Curvature(p.r0)) ? reb::kElementSpiralIn
                                                                   : reb::kElementSpiralOut;
}

inline double GonOf(double direction) { return (M_PI / 2.0 - direction) / kGon; }

inline double GonDifference(double a, double b) { return std::remainder(a - b, 400.0); }

// A field of an exported record as read by hand: with or without its point.
inline double FieldValue(const std::string& record, size_t from, size_t width, int decimals)
{
    const std::string text = record.substr(from, width);
    const double value = std::atof(text.c_str());
    return text.find('.') == std::string::npos ? value / std::pow(10.0, decimals) : value;
}

inline std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> records;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                records.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        records.push_back(line);
    return records;
}

}  // namespace civreb::test
