/*
 * Reads a typed answer into station values, either as a plain list or as a range with a step. The
 * answer is split into words, the second word decides the form, and every station goes through one
 * shared check against the alignment's ends. The first problem found fills the refusal and ends
 * the reading, and a refused answer carries no stations. Limits on the count are checked before
 * the result is filled, so a huge request costs little.
 */
#include "sample_line_stations.h"

#include "civil_commands.h"

#include "win/text.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <unordered_map>

namespace vantor::civil::detail {

namespace {

// Runs of separators count as one, so "0, 20,,40" gives three words and an answer of blanks gives
// none.
std::vector<std::wstring> wordsOf(const std::wstring& answer)
{
    std::vector<std::wstring> words;
    for (std::size_t at = 0; at < answer.size();) {
        const std::size_t start = answer.find_first_not_of(L" ,\t", at);
        if (start == std::wstring::npos)
            break;
        // With no separator left, find_first_of returns npos, the largest size; std::min turns
        // that into the end of the answer, which also ends the loop.
        at = std::min(answer.find_first_of(L" ,\t", start), answer.size());
        words.push_back(answer.substr(start, at - start));
    }
    return words;
}

// The tail of a sentence: it starts with a blank because the caller puts the subject before it.
std::wstring tooMany()
{
    return L" would make more than " + std::to_wstring(kMostSampleLinesPerCommand) +
           L" sample lines, the most one command makes.";
}

} // namespace

SampleLineStations readSampleLineStations(const std::wstring& answer, double first, double last)
{
    SampleLineStations out;
    const std::vector<std::wstring> words = wordsOf(answer);
    // On failure this has already written out.refusal, so callers need only return.
    const auto station = [&](const std::wstring& word) -> std::optional<double> {
        const vantor::host::TypedNumber read = readStation(word);
        if (read.state == vantor::host::TypedNumber::kRefused) {
            out.refusal = L"Station \"" + word + L"\": " + read.why + L".";
            return std::nullopt;
        }
        if (!read.taken()) {
            out.refusal = L"Not a station: \"" + word + L"\" (km+m as 1+060.50, or metres).";
            return std::nullopt;
        }
        const std::optional<double> value = read.value;
        // The 1e-9 allowance accepts an end station that rounding put just outside; the value is
        // passed on as read, not clamped.
        if (*value < first - 1e-9 || *value > last + 1e-9) {
            wchar_t range[96];
            std::swprintf(range, 96, L"%.3f to %.3f", first, last);
            out.refusal = L"Station " + word + L" is off the alignment (stations " + range + L").";
            return std::nullopt;
        }
        return value;
    };
    // The bounds check lets callers ask about a word that may not be there.
    const auto isWord = [&](std::size_t i, const wchar_t* word) {
        return i < words.size() && vantor::win::CompareNoCase(words[i], word) == 0;
    };
    if (isWord(1, L"to")) {
        // A range as the host's sample-line tools take it: from the first station by the step up to the last.
        if (words.size() != 5 || !isWord(3, L"every")) {
            out.refusal = L"A station range is written FIRST to LAST every STEP: \"" + answer + L"\".";
            return out;
        }
        const std::optional<double> from = station(words[0]);
        if (!from)
            return out;
        const std::optional<double> to = station(words[2]);
        if (!to)
            return out;
        const vantor::host::TypedNumber step = readStation(words[4]);
        if (!step.taken() || step.value <= 0.0) {
            out.refusal = L"The step of a station range must be a positive finite length: \"" + words[4] + L"\"" +
                          (step.state == vantor::host::TypedNumber::kRefused ? L" (" + step.why + L")." : L".");
            return out;
        }
        // Equal ends are allowed and give a single station.
        if (*to < *from) {
            out.refusal = L"A station range must end after it starts: \"" + answer + L"\".";
            return out;
        }
        // Counted before anything is made: a tiny step must not fill the memory.
        const double steps = std::floor((*to + 1e-6 - *from) / step.value);
        // The count is steps + 1, so 99999 steps is the most that passes. The negated comparison
        // also refuses a quotient that is infinite or NaN, before the cast to an integer below.
        if (!(steps < static_cast<double>(kMostSampleLinesPerCommand))) {
            out.refusal = L"The station range \"" + answer + L"\"" + tooMany();
            return out;
        }
        // Sample lines are named by the centimetre: a finer step would name two alike.
        if (step.value < 0.01 && *to > *from) {
            out.refusal = L"The step of a station range must be at least 0.01 (the sample lines are named by the "
                          L"centimetre): \"" + words[4] + L"\".";
            return out;
        }
        // 0 to 100 every 30 gives floor(3.33) + 1 = 4 stations: 0, 30, 60 and 90, with no extra
        // one at 100. The 1e-6 added above keeps a last station that rounding would lose, and
        // std::min below keeps it from passing the alignment's end.
        const auto count = static_cast<std::size_t>(steps) + 1;
        out.stations.reserve(count);
        // Counted from the first station, so the steps do not add up rounding.
        for (std::size_t i = 0; i < count; ++i)
            out.stations.push_back(std::min(*from + static_cast<double>(i) * step.value, last));
        return out;
    }
    if (words.size() > kMostSampleLinesPerCommand) {
        out.refusal = std::to_wstring(words.size()) + L" stations" + tooMany();
        return out;
    }
    out.stations.reserve(words.size());
    // Sample lines are named by the centimetre and the sign: one station per name.
    std::unordered_map<long long, std::size_t> given;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<double> at = station(words[i]);
        if (!at) {
            // Stations read before the bad word are dropped, so a refusal never comes with half a
            // list.
            out.stations.clear();
            return out;
        }
        // Doubling leaves the lowest bit for the sign: 12.34 becomes 2468 and -12.34 becomes 2469.
        // 12.341 also becomes 2468 and so counts as a repeat of 12.34.
        const long long name = 2 * std::llround(std::fabs(*at) * 100.0) + (*at < 0.0 ? 1 : 0);
        const auto [before, added] = given.emplace(name, i);
        // emplace leaves an earlier entry in place, so before->second is the index of the word
        // that first took the name, for the message.
        if (!added) {
            out.refusal = L"Station \"" + words[i] + L"\" is given twice (also as \"" + words[before->second] +
                          L"\"): a station has one sample line.";
            out.stations.clear();
            return out;
        }
        out.stations.push_back(*at);
    }
    if (out.stations.empty())
        out.refusal = L"No station given.";
    return out;
}

} // namespace vantor::civil::detail
