#pragma once
// Axes imported through the import commands and compared with their
// independently computed main points.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alignment_geometry.h"
#include "reb_fixture.h"
#include "reference_axis.h"

namespace civreb::test {

// The note a PI import gives an axis it draws with floating entities.
inline bool FallbackNote(const std::wstring& text)
{
    return text.find(L"the PI form cannot hold it (") != std::wstring::npos &&
           text.find(L"); it is drawn with floating entities instead.") != std::wstring::npos;
}

// The transcript without those notes, which it counts.
inline std::wstring WithoutFallbackNotes(const std::wstring& transcript, int& notes)
{
    std::wstring rest, line;
    for (wchar_t c : transcript + L"\n") {
        if (c != L'\n') {
            line += c;
            continue;
        }
        if (FallbackNote(line))
            ++notes;
        else if (!line.empty())
            rest += line + L"\n";
        line.clear();
    }
    return rest;
}

class AxisImport : public RebSession {
protected:
    // A compound spiral sends PI to floating entities, saying so once.
    void Import(const Shape& shape, int kind, const std::filesystem::path& file, const std::wstring& name, int mode)
    {
        const bool compound = std::any_of(shape.pieces.begin(), shape.pieces.end(),
                                          [](const Piece& p) { return p.r0 != 0.0 && p.r1 != 0.0 && p.r0 != p.r1; });
        const size_t before = vantor::win::ui::DialogDriver::Instance().Messages().size();
        if (mode == kPi && compound)
            vantor::win::ui::DialogDriver::Instance().QueueMessage(IDOK);
        ImportAlignment(kind, file, name, mode);
        const auto& messages = vantor::win::ui::DialogDriver::Instance().Messages();
        ASSERT_EQ(messages.size(), before + (mode == kPi && compound ? 1 : 0));
        if (messages.size() > before) {
            EXPECT_EQ(messages.back().text,
                      L"Can't draw PI with compound spirals. Floating entities will be used instead.");
        }
    }

    void Export(int kind, const std::filesystem::path& file, const std::wstring& alignment)
    {
        std::filesystem::remove(file);
        ExportAlignment(kind, file, alignment);
    }

    // The alignment's main points against the independent ones: types,
    // stations, places and bearings.
    // endSlack widens the bearing tolerance of the last main point (gon),
    // for a file that gives the end only by its station. A main point may
    // instead lie within the tolerance of its place as written, to the
    // millimetre, in the file; pointSlack widens the point tolerance, and
    // stationSlack the station's.
    void ExpectMainPoints(const std::wstring& name, const Shape& shape, const std::vector<MainPoint>& expected,
                          const std::string& row, double endSlack = 0.0,
                          const std::vector<MainPoint>* written = nullptr, double pointSlack = 0.0,
                          double stationSlack = 0.0)
    {
        ASSERT_EQ(ConnectCivil(), 1);
        reb::ElementArray elements;
        double station = 0.0;
        readAlignmentGeometry(L"", name.c_str(), &station, elements);
        ReleaseCivil();
        const size_t m = shape.pieces.size();
        // Floating entities lead into a leading spiral by a line or arc of
        // 3 mm ahead of the file's first station.
        if (elements.GetSize() == static_cast<INT_PTR>(m) + 1 && elements[0]->type <= reb::kElementArc &&
            std::fabs(elements[0]->length - 0.003) < 0.5e-3 && ExpectedType(shape.pieces[0]) > reb::kElementArc) {
            station += elements[0]->length;
            delete elements[0];
            elements.RemoveAt(0);
        }
        EXPECT_EQ(static_cast<size_t>(elements.GetSize()), m) << row;
        for (size_t j = 0; j <= m && j <= static_cast<size_t>(elements.GetSize()); ++j) {
            const bool end = j == static_cast<size_t>(elements.GetSize());
            const reb::taxel& e = *elements[end ? j - 1 : j];
            const MainPoint got{station, end ? e.endX : e.startX, end ? e.endY : e.startY,
                                GonOf(end ? e.endDirection : e.startDirection)};
            const std::string at = row + ", main point " + std::to_string(j);
            if (!end && j < m) {
                EXPECT_EQ(e.type, ExpectedType(shape.pieces[j])) << at;
            }
            EXPECT_NEAR(got.station, expected[j].station, kPointTolerance + stationSlack) << at;
            double off = std::hypot(got.east - expected[j].east, got.north - expected[j].north);
            if (written)
                off = std::min(off, std::hypot(got.east - (*written)[j].east, got.north - (*written)[j].north));
            EXPECT_LE(off, kPointTolerance + pointSlack)
                << at << ": " << got.east - expected[j].east << ", " << got.north - expected[j].north;
            EXPECT_NEAR(GonDifference(got.bearing, expected[j].bearing), 0.0,
                        kBearingTolerance + (j == m ? endSlack : 0.0))
                << at;
            if (!end)
                station += e.length;
        }
        reb::DeleteRecords(elements);
    }

    // Nothing on the command line: no shrink, no missing element, no main
    // point the construction missed.
    void ExpectSilence(const std::string& row)
    {
        EXPECT_EQ(vantor::host::transcript(), L"") << row;
        vantor::host::clearTranscript();
    }
};

}  // namespace civreb::test
