#pragma once
// The element walk of the lane widening computation: the records made at the
// first element, at each junction of two elements and at the end.

#include <vector>

#include "alignment_elements.h"
#include "ru_widening_table.h"
#include "widening_record.h"

enum class StandardGroup { German, Swiss, Other };

// Which side a record's pattern treats as the inner side of its curve.
enum class InnerSide { None, Left, Right };

struct WalkRecord {
    traz* record;
    InnerSide inner;
};

// What every curve widening of one computation shares.
struct WideningContext {
    int vehicleCode;
    double leftWidth;
    double rightWidth;
    int leftCount;
    int rightCount;
    const RuWideningTable* ruTable;
    double transitionLength;  // not used by the Swiss group
    StandardGroup group;
    double direction;
};

class WideningWalk {
public:
    WideningWalk(const TaxelArray& elements, const WideningContext& context);
    ~WideningWalk();
    WideningWalk(const WideningWalk&) = delete;
    WideningWalk& operator=(const WideningWalk&) = delete;

    // Element 0 at station s.
    void FirstElement(double s);
    // Junction of elements i - 1 and i; s is the station of element i's start.
    void Junction(int i, double s);
    // After the last element, at the end station s.
    void End(double s);

    // The records in running order, each with one value per side; the caller
    // takes them over.
    std::vector<WalkRecord> TakeRecords();

private:
    enum class Pattern { Zero, Full, FullOpen, Edge, TangentPoint, Open };
    struct Around;

    const taxel* At(int i) const;
    double Widening(double radius, double length, double deflection) const;
    void Add(double station, int elementIndex, int arcIndex, Pattern pattern, const taxel* of,
             double value = 0.0);
    double Cut(double d, const taxel& into, const taxel* beyond, const taxel& curve,
               bool reported) const;
    double HalfCut(double d, const taxel& into) const;

    void TangentAfter(const Around& j);
    void EntrySpiralAfter(const Around& j);
    void ArcAfter(const Around& j);
    void ExitSpiralAfter(const Around& j);
    void CompoundSpiralAfter(const Around& j);
    void ArcToTangent(const Around& j);
    void TangentToArc(const Around& j);
    void ArcToArc(const Around& j);
    void ReverseSpirals(const Around& j);

    const TaxelArray& m_elements;
    WideningContext m_context;
    std::vector<WalkRecord> m_records;
};

// Swiss transition length by the radius magnitude.
double SwissTransitionLength(double radius);
