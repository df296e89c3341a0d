/*
 * Builds the inputs of the lane widening tests from short specifications and takes over their
 * clean-up. A list of element specs becomes a chain of heap records with matching directions, lane
 * specs become four parallel text arrays, and widening records are collected in a pointer array.
 * Each holder hands out a pointer to its own array, so it must outlive the call that receives the
 * pointer. StandardScope swaps a global, so its effect reaches everything run while it lives.
 */
#pragma once
// Alignments, lane sets and the current standard for the lanes tests.

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "current_standard.h"
#include "lane_widening.h"

namespace lanes_test {

// Sets the module's current standard for the life of the object.
class StandardScope {
public:
    // The old value is saved in the initialiser list, before the body overwrites the global.
    // Scopes may be nested, since they end in reverse order and each puts back what it found.
    explicit StandardScope(const wchar_t* standard) : m_previous(g_currentStandard)
    {
        g_currentStandard = standard;
    }
    ~StandardScope() { g_currentStandard = m_previous; }

private:
    CString m_previous;
};

struct ElementSpec {
    int type;        // 0 line, 1 arc, 2 entering spiral, 3 leaving spiral
    double radius;   // signed; spirals: at the curve end
    double length;
    double radius2;  // spirals: at the other end, 0 = infinite
};

inline ElementSpec Line(double length) { return {0, 0.0, length, 0.0}; }
inline ElementSpec Arc(double radius, double length) { return {1, radius, length, 0.0}; }
inline ElementSpec EntrySpiral(double radius, double length) { return {2, radius, length, 0.0}; }
inline ElementSpec ExitSpiral(double radius, double length) { return {3, radius, length, 0.0}; }

// An element list that owns its records; directions follow the curvature so
// that spiral deflections are those of a real alignment.
class Alignment {
public:
    Alignment(std::initializer_list<ElementSpec> specs)
        : Alignment(std::vector<ElementSpec>(specs))
    {
    }
    // The running direction is kept unreduced and only the stored copies are brought into one
    // turn. Each element starts at the direction where the one before it ended.
    explicit Alignment(const std::vector<ElementSpec>& specs, double startDirection = 0.3)
    {
        double direction = startDirection;
        for (const ElementSpec& spec : specs) {
            auto* e = new taxel;
            e->type = spec.type;
            e->radius = spec.radius;
            e->length = spec.length;
            e->radius2 = spec.radius2;
            e->startDirection = Normalised(direction);
            direction += Turn(spec);
            e->endDirection = Normalised(direction);
            m_elements.Add(e);
        }
    }
    // The array holds bare pointers, so the records made in the constructor are deleted here.
    ~Alignment()
    {
        for (int i = 0; i < static_cast<int>(m_elements.GetSize()); ++i)
            delete m_elements.GetAt(i);
    }
    // A copy would hold the same record pointers and delete them a second time.
    Alignment(const Alignment&) = delete;
    Alignment& operator=(const Alignment&) = delete;

    const TaxelArray* get() const { return &m_elements; }
    const taxel& operator[](int i) const { return *m_elements.GetAt(i); }

private:
    static double Curvature(double radius) { return radius == 0.0 ? 0.0 : 1.0 / radius; }
    // Signed change of direction in radians. An arc turns by length / radius: 100 / 200 = 0.5. A
    // spiral's curvature runs linearly between its ends, so the mean counts: radius 200 to
    // infinite over 100 gives 100 * (0.005 + 0) / 2 = 0.25. A radius of 0 is allowed for spirals,
    // through Curvature, but not for an arc, which divides by it directly.
    static double Turn(const ElementSpec& s)
    {
        if (s.type == 1)
            return s.length / s.radius;
        if (s.type == 2 || s.type == 3)
            return s.length * (Curvature(s.radius) + Curvature(s.radius2)) / 2.0;
        return 0.0;
    }
    // Brings an angle into the range from 0 up to one turn. fmod keeps the sign of its argument,
    // so right turns need the correction: 0.3 - 0.5 = -0.2 becomes about 6.083.
    static double Normalised(double angle)
    {
        const double twoPi = 2.0 * 3.14159265358979323846;
        angle = std::fmod(angle, twoPi);
        return angle < 0.0 ? angle + twoPi : angle;
    }
    TaxelArray m_elements;
};

struct LaneSpec {
    double width;
    int flag;
};

// The four parallel arrays of one side, lanes from the alignment outward.
class LaneSet {
public:
    // The sign serves as both first number and step: -1 numbers the lanes -1, -2, -3, and 1
    // numbers them 1, 2, 3. Each lane adds one entry to each array, so an index means the same
    // lane in all four. Numbers are stored as text, a width of 3.5 as "3.500000".
    LaneSet(std::initializer_list<LaneSpec> lanes, int sign)
    {
        int number = sign;
        for (const LaneSpec& lane : lanes) {
            CString text;
            text.Format(L"%d", number);
            m_arrays[kLaneNumber].Add(text);
            m_arrays[kLaneName].Add(L"Lane");
            text.Format(L"%f", lane.width);
            m_arrays[kLaneWidth].Add(text);
            text.Format(L"%d", lane.flag);
            m_arrays[kLaneFlag].Add(text);
            number += sign;
        }
    }
    const CStringArray* get() const { return m_arrays; }

private:
    CStringArray m_arrays[4];
};

inline LaneSet Left(std::initializer_list<LaneSpec> lanes) { return LaneSet(lanes, -1); }
inline LaneSet Right(std::initializer_list<LaneSpec> lanes) { return LaneSet(lanes, 1); }

// A widening array that deletes its records.
class Widenings {
public:
    Widenings() = default;
    ~Widenings() { Clear(); }
    Widenings(const Widenings&) = delete;
    Widenings& operator=(const Widenings&) = delete;

    TrazArray* get() { return &m_records; }
    const TrazArray* get() const { return &m_records; }
    int size() const { return static_cast<int>(m_records.GetSize()); }
    const traz& operator[](int i) const { return *m_records.GetAt(i); }

    // Records made here all carry arcIndex -1 and elementIndex 0; only the station and the values
    // of the two sides differ. The sides may have different numbers of values.
    void Add(double station, std::initializer_list<double> left, std::initializer_list<double> right)
    {
        auto* r = new traz;
        r->arcIndex = -1;
        r->elementIndex = 0;
        r->station = station;
        for (double v : left)
            r->leftValues.append(v);
        for (double v : right)
            r->rightValues.append(v);
        m_records.Add(r);
    }
    // The array is emptied after the deletes so that no dead pointer stays in it. The object can
    // then be filled again, and the destructor may call this once more without harm.
    void Clear()
    {
        for (int i = 0; i < size(); ++i)
            delete m_records.GetAt(i);
        m_records.RemoveAll();
    }

private:
    TrazArray m_records;
};

}  // namespace lanes_test
