// The stations of a CIVSAMPLELINES answer: a list of stations, or a range
// "FIRST to LAST every STEP".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantor::civil::detail {

// The most sample lines one answer makes: enough for a 1000 km road every
// 10 m, and a bound on what a mistyped step can ask for.
inline constexpr std::size_t kMostSampleLinesPerCommand = 100000;

struct SampleLineStations {
    std::vector<double> stations; // in the order given
    std::wstring refusal;         // empty when the answer was read
};

// Stations of an alignment running from first to last; every station must
// be a finite number on it, a step a positive finite length, and the answer
// may make at most kMostSampleLinesPerCommand lines. The refusal names the
// word and the reason.
SampleLineStations readSampleLineStations(const std::wstring& answer, double first, double last);

} // namespace vantor::civil::detail
