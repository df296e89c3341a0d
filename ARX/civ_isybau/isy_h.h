#pragma once
// ISYBAU type H: the observations of pipe inspections written as labels (a
// leader and a text) right of the inspected pipes. Nothing is exported.

#include "isy_type.h"

#include "acad/gepnt3d.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace isybau {

class IsyH : public IsyType {
public:
    IsyH();
    ~IsyH() override;

    int ImportPipe(int index) override { return ImportInspection(index); }

    int ImportInspection(int index);
    int FindInspectedPipe(const CString& first, const CString& second);
    int OrientPipe(const CString& first, const CString& second);
    AcGePoint3d PointAtStation(double station, double offset) const;

    bool displayStations = false;
    bool reverseStationing = false;
    IsyBlockArray hi;
    CComPtr<IAeccPipe> currentPipe;
    CString currentPipeName;
    // The pipe the last inspection named, found or not.
    CString inspectedPipeName;
    double start[3] = {};
    double end[3] = {};
    double stationOrigin = 0.0;
    double directionAngle = 0.0;
    double length = 0.0;
    double direction[2] = {};
    double lastStation = 0.0;
    double lastLabelStation = 0.0;
    double spacingFactor = 1.1;

protected:
    // Its records are observations, labelled beside their pipes.
    int CountLabel(int, bool) const override { return 1015; }

private:
    // Pipes by name across all networks, built at the first lookup: the
    // labels change no pipe, and walking every network per inspection would
    // ask each pipe its name once per record.
    struct PipeRef {
        int network;
        long order;
        LONG_PTR networkId;
        LONG_PTR id;
    };
    void IndexPipes();

    std::unordered_map<std::wstring, std::vector<PipeRef>> pipeIndex_;
    // The names of the current pipe's start and end structures (empty: none).
    CString endNames_[2];
    bool indexed_ = false;
};

}  // namespace isybau
