#pragma once
// ISYBAU type H: the observations of pipe inspections written as labels (a
// leader and a text) right of the inspected pipes. Nothing is exported.

#include "isy_type.h"

#include "acad/gepnt3d.h"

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
    double start[3] = {};
    double end[3] = {};
    double stationOrigin = 0.0;
    double directionAngle = 0.0;
    double length = 0.0;
    double direction[2] = {};
    double lastStation = 0.0;
    double lastLabelStation = 0.0;
    double spacingFactor = 1.1;

private:
    bool MatchIn(IAeccPipes* pipes, const CString& first, const CString& second, int& result);
};

}  // namespace isybau
