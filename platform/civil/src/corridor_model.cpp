/*
 * Reads the text description of a corridor and works out the stations at which its regions are
 * cut. The text is taken line by line: each line is split into tokens, and the statement they form
 * is added to the description being built. Statements depend on order, since a subassembly, point,
 * region or station belongs to the latest item that can hold it, and names must be defined before
 * they are used. The first fault ends the reading with a CorridorFileError that names the file, so
 * a caller gets a whole description or none.
 */
#include "civil/corridor_model.h"

#include "win/codepage.h"
#include "win/stdio.h"
#include "win/text_lines.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace vantor::civil {

// Gives the reason a frequency is refused, or an empty string. The tests are written as negations
// so that a NaN fails them as well. A region from 0 to 2000 at 0.01 would make 200000 steps and is
// refused.
std::string frequencyProblem(const CorridorRegion& region)
{
    if (!(region.frequency > 0.0))
        return "the frequency must be positive";
    if (!(region.frequency >= kMinFrequency))
        return "the frequency is below 0.01";
    if (!((region.end - region.start) / region.frequency <= kMaxRegionStations))
        return "the frequency makes more than 100000 section stations";
    return {};
}

// The stations come back in ascending order without near duplicates. A region from 0 to 25 at
// frequency 10 with 12.5 added gives 0, 10, 12.5, 20 and 25.
std::vector<double> sectionStations(const CorridorRegion& region)
{
    std::vector<double> stations;
    if (region.frequency > 0.0) {
        // Multiples rather than a running sum, so that 10 km of 10 m steps do
        // not drift off the round stations. A region filed before the limits
        // stops at them too.
        for (long k = 0; k <= static_cast<long>(kMaxRegionStations); ++k) {
            const double s = region.start + static_cast<double>(k) * region.frequency;
            // A multiple that falls on the end is left out, as the end itself is added after the
            // loop.
            if (s > region.end - kStationTolerance)
                break;
            stations.push_back(s);
        }
    }
    // The end is a station whatever the frequency, so the result is never empty.
    stations.push_back(region.end);
    for (double s : region.added)
        if (s >= region.start - kStationTolerance && s <= region.end + kStationTolerance)
            stations.push_back(s);
    // Sorting puts close values side by side. Each is then compared with the last one kept, not
    // the last one seen, so a run of close values cannot creep along; of two within the tolerance
    // the lower stays.
    std::sort(stations.begin(), stations.end());
    std::vector<double> kept;
    for (double s : stations)
        if (kept.empty() || s - kept.back() > kStationTolerance)
            kept.push_back(s);
    return kept;
}

// Each link must end on the point where the next begins, and the remainder takes the last link
// back to the first. Links through points {0,1}, {1,2} and {2,0} close; with {0,2} as the third
// they do not, since direction counts. A single link {0,1,0} closes on itself.
bool isClosedChain(const CorridorSubassembly& sub, const std::vector<std::size_t>& links)
{
    if (links.empty())
        return false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i] >= sub.links.size())
            return false;
        const CorridorLink& link = sub.links[links[i]];
        const CorridorLink& next = sub.links[links[(i + 1) % links.size()]];
        if (link.points.size() < 2 || next.points.empty() || link.points.back() != next.points.front())
            return false;
    }
    return true;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Far beyond any statement (a link through tens of thousands of points),
// far below what would cost the reader its memory.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// Holds the description while it grows. The text is only viewed, so it must outlive the parser,
// and run moves the result out, so a parser serves for one run.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : text_(text) { result_.fileName = fileName; }

    CorridorDescription run()
    {
        // An editor that saves as UTF-8 marks the file so; the text is then
        // read in UTF-8.
        std::size_t begin = 0;
        if (text_.substr(0, 3) == kUtf8Mark) {
            utf8_ = true;
            begin = 3;
        }
        while (begin < text_.size()) {
            // LF, CR LF and a lone CR each end a line.
            const std::size_t length =
                vantor::win::LineLength(text_.data() + begin, text_.size() - begin, true, kLongestLine + 2);
            ++line_;
            std::string_view line = text_.substr(begin, length);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.remove_suffix(1);
            // The length asked for above goes two bytes past the limit, room for the CR LF of a
            // line of exactly the greatest length. What is still over the limit without its line
            // end is too long.
            if (line.size() > kLongestLine)
                fail(tooLong());
            if (line.find('\0') != std::string_view::npos)
                fail("a zero byte, which no statement holds");
            statement(split(line));
            begin += length;
        }
        // These checks need the whole text, so their refusals carry the number of the last line.
        if (result_.name.empty())
            fail("no corridor statement");
        if (result_.baselines.empty())
            fail("the corridor has no baseline");
        for (const CorridorBaselineDescription& b : result_.baselines)
            if (b.regions.empty()) {
                // Set back so that the refusal points at the baseline's own statement.
                line_ = b.line;
                fail("the baseline has no region");
            }
        return std::move(result_);
    }

private:
    // Never returns, so the checks that call it need no error path of their own.
    [[noreturn]] void fail(const std::string& reason) const
    {
        throw CorridorFileError(result_.fileName + ":" + std::to_string(line_) + ": " + reason);
    }

    static std::string tooLong() { return "a line longer than " + std::to_string(kLongestLine) + " bytes"; }

    std::wstring widened(std::string_view bytes) const
    {
        return utf8_ ? vantor::win::Utf8ToWide(bytes) : vantor::win::AnsiToWide(bytes);
    }

    // A name or number as a refusal quotes it: its start only.
    static std::string quoted(const std::wstring& token)
    {
        return "\"" + vantor::win::ShortQuote(narrow(token)) + "\"";
    }

    // Blanks part the tokens, and quotes keep blanks inside a name. The line point "P 1" 0 -0.5 :
    // Top # note gives point, P 1, 0, -0.5, the colon and Top. A # or ; starts a comment only
    // where a token could begin, so a#b is one token. The colon before codes must stand alone for
    // the same reason: P1: stays whole.
    std::vector<std::wstring> split(std::string_view line) const
    {
        std::vector<std::wstring> tokens;
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#' || c == ';') {
                break;
            } else if (c == '"') {
                // The next quote closes the name, as there is no escape for a quote within it. An
                // empty pair gives an empty token.
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    fail("a quoted name is not closed");
                tokens.push_back(widened(line.substr(i + 1, close - i - 1)));
                i = close + 1;
            } else {
                std::size_t j = i;
                while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                    ++j;
                tokens.push_back(widened(line.substr(i, j - i)));
                i = j;
            }
        }
        return tokens;
    }

    static std::string narrow(const std::wstring& s) { return vantor::win::WideToAnsi(s); }

    static std::string stationText(double station)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", station);
        return text;
    }

    double number(const std::wstring& token) const
    {
        const std::string text = narrow(token);
        double value = 0.0;
        // std::from_chars does not depend on the locale but takes no leading plus, so that is
        // stepped over: "+5" reads as 5.
        const char* first = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
        // The whole token has to be used up, which refuses "12m". Infinity and NaN do parse, so
        // they are turned away separately.
        if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
            fail(quoted(token) + " is not a number");
        return value;
    }

    // Tokens before ":" and the codes after it.
    static CorridorCodes codesOf(std::vector<std::wstring>& tokens)
    {
        // Without a colon both ranges are empty, so there are no codes and the tokens stay as they
        // are. Otherwise the codes are copied before the erase, which also removes the colon.
        const auto colon = std::find(tokens.begin(), tokens.end(), L":");
        CorridorCodes codes(colon == tokens.end() ? colon : std::next(colon), tokens.end());
        tokens.erase(colon, tokens.end());
        return codes;
    }

    // The first exact match, case included; the size of the list means not found.
    template <class T>
    static std::size_t indexByName(const std::vector<T>& items, const std::wstring& name)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name)
                return i;
        return items.size();
    }

    CorridorSubassembly& subassembly()
    {
        if (result_.assemblies.empty() || result_.assemblies.back().subassemblies.empty())
            fail("no subassembly to add to");
        return result_.assemblies.back().subassemblies.back();
    }

    template <class T>
    void checkNewName(const std::vector<T>& items, const std::wstring& name, const char* what) const
    {
        if (indexByName(items, name) != items.size())
            fail(std::string(what) + " " + quoted(name) + " is defined twice");
    }

    // least and most count the values after the keyword. Statements with codes cut these off
    // first, so codes do not count.
    void arguments(const std::vector<std::wstring>& tokens, std::size_t least, std::size_t most) const
    {
        if (tokens.size() < least + 1 || tokens.size() > most + 1)
            fail("wrong number of values for " + quoted(tokens[0]));
    }

    void statement(std::vector<std::wstring> tokens)
    {
        if (tokens.empty())
            return;
        std::wstring keyword = tokens[0];
        // Only the keyword is lowered, so "Region" works as "region" while names keep their case.
        std::transform(keyword.begin(), keyword.end(), keyword.begin(), [](wchar_t c) { return std::towlower(c); });
        if (keyword == L"corridor") {
            arguments(tokens, 1, 2);
            if (!result_.name.empty())
                fail("a second corridor statement");
            result_.name = tokens[1];
            if (tokens.size() > 2)
                result_.description = tokens[2];
        } else if (keyword == L"assembly") {
            arguments(tokens, 1, 1);
            checkNewName(result_.assemblies, tokens[1], "assembly");
            result_.assemblies.push_back({tokens[1], {}});
        } else if (keyword == L"subassembly") {
            arguments(tokens, 1, 1);
            if (result_.assemblies.empty())
                fail("a subassembly outside an assembly");
            checkNewName(result_.assemblies.back().subassemblies, tokens[1], "subassembly");
            result_.assemblies.back().subassemblies.push_back({tokens[1], {}, {}, {}});
        } else if (keyword == L"point") {
            CorridorCodes codes = codesOf(tokens);
            arguments(tokens, 3, 3);
            CorridorSubassembly& sub = subassembly();
            checkNewName(sub.points, tokens[1], "point");
            sub.points.push_back({tokens[1], number(tokens[2]), number(tokens[3]), std::move(codes)});
        } else if (keyword == L"link") {
            CorridorCodes codes = codesOf(tokens);
            // A name and at least two points, without which a link could not be part of a closed
            // chain.
            arguments(tokens, 3, 1000);
            CorridorSubassembly& sub = subassembly();
            checkNewName(sub.links, tokens[1], "link");
            CorridorLink link{tokens[1], {}, std::move(codes)};
            for (std::size_t i = 2; i < tokens.size(); ++i) {
                // Links keep indices, not names, so their points must stand earlier in the same
                // subassembly, and the order of the points must not change afterwards.
                const std::size_t at = indexByName(sub.points, tokens[i]);
                if (at == sub.points.size())
                    fail("no point " + quoted(tokens[i]) + " in the subassembly");
                link.points.push_back(at);
            }
            sub.links.push_back(std::move(link));
        } else if (keyword == L"shape") {
            CorridorCodes codes = codesOf(tokens);
            arguments(tokens, 2, 1000);
            CorridorSubassembly& sub = subassembly();
            checkNewName(sub.shapes, tokens[1], "shape");
            CorridorShape shape{tokens[1], {}, std::move(codes)};
            for (std::size_t i = 2; i < tokens.size(); ++i) {
                const std::size_t at = indexByName(sub.links, tokens[i]);
                if (at == sub.links.size())
                    fail("no link " + quoted(tokens[i]) + " in the subassembly");
                shape.links.push_back(at);
            }
            // Checked while reading, so a shape that gets into the description has a closed
            // outline.
            if (!isClosedChain(sub, shape.links))
                fail("the links of shape " + quoted(tokens[1]) + " do not form a closed chain");
            sub.shapes.push_back(std::move(shape));
        } else if (keyword == L"baseline") {
            arguments(tokens, 1, 2);
            result_.baselines.push_back({tokens[1], tokens.size() > 2 ? tokens[2] : std::wstring(), line_, {}});
        } else if (keyword == L"region") {
            // A region is compared with those of its own baseline only. Regions that merely meet,
            // 0 to 100 and 100 to 200, are accepted, because an overlap must exceed the tolerance.
            arguments(tokens, 5, 5);
            if (result_.baselines.empty())
                fail("a region outside a baseline");
            CorridorRegion region;
            region.name = tokens[1];
            region.start = number(tokens[2]);
            region.end = number(tokens[3]);
            region.frequency = number(tokens[4]);
            // Tested before the order of the ends, so that a region without length gets a message
            // of its own.
            if (region.end == region.start)
                fail("region " + quoted(region.name) + " has no length (it starts and ends at " +
                     stationText(region.start) + ")");
            if (!(region.end > region.start))
                fail("the region ends before it starts");
            // Two regions over one station would give it two assemblies and
            // the check two cross falls there.
            for (const CorridorRegion& other : result_.baselines.back().regions)
                if (region.start < other.end - kStationTolerance && other.start < region.end - kStationTolerance)
                    fail("region " + quoted(region.name) + " (" + stationText(region.start) + " to " +
                         stationText(region.end) + ") overlaps region " + quoted(other.name) + " (" +
                         stationText(other.start) + " to " + stationText(other.end) + ")");
            if (const std::string problem = frequencyProblem(region); !problem.empty())
                fail(problem);
            // Kept as an index into the assemblies, which therefore have to come before the
            // baselines that use them.
            region.assembly = indexByName(result_.assemblies, tokens[5]);
            if (region.assembly == result_.assemblies.size())
                fail("no assembly " + quoted(tokens[5]));
            result_.baselines.back().regions.push_back(std::move(region));
            // Runs parallel to regions: the entry at an index is the line of the region at that
            // index, so both must grow together.
            result_.baselines.back().regionLines.push_back(line_);
        } else if (keyword == L"station") {
            arguments(tokens, 1, 1);
            if (result_.baselines.empty() || result_.baselines.back().regions.empty())
                fail("a station outside a region");
            CorridorRegion& region = result_.baselines.back().regions.back();
            const double s = number(tokens[1]);
            // The same tolerance as in sectionStations, so a station accepted here is not dropped
            // there as outside the region.
            if (s < region.start - kStationTolerance || s > region.end + kStationTolerance)
                fail("the station lies outside the region");
            region.added.push_back(s);
        } else {
            fail("unknown statement " + quoted(tokens[0]));
        }
    }

    std::string_view text_;
    // Counts from 1 once the first line is read; refusals quote it.
    std::size_t line_ = 0;
    bool utf8_ = false;
    CorridorDescription result_;
};

} // namespace

// fileName is not opened; it only goes into the description and the refusals.
CorridorDescription parseCorridorDescription(std::string_view text, const std::string& fileName)
{
    return Parser(text, fileName).run();
}

CorridorDescription readCorridorDescription(const std::filesystem::path& path)
{
    std::string text;
    vantor::win::LineFault fault;
    // The reader gets the parser's own line limit, so a file and a text passed in directly are
    // held to the same length.
    if (!vantor::win::ReadTextLines(path.c_str(), text, kLongestLine, fault))
        throw CorridorFileError(path.string() + ": cannot be read (" +
                                vantor::win::WideToUtf8(vantor::win::OpenErrorText(errno)) + ")");
    // Refused where the reading stopped, before the text is looked at.
    if (fault.kind == vantor::win::LineFault::kZeroByte)
        throw CorridorFileError(path.string() + ":" + std::to_string(fault.line) +
                                ": a zero byte, which no statement holds");
    if (fault.kind == vantor::win::LineFault::kTooLong)
        throw CorridorFileError(path.string() + ":" + std::to_string(fault.line) + ": a line longer than " +
                                std::to_string(kLongestLine) + " bytes");
    return parseCorridorDescription(text, path.string());
}

} // namespace vantor::civil
