/*
 * Writes the positions and their stations as a text table with fixed-width columns, in one of two
 * layouts chosen by kind. WriteVolList opens a replacing file, passes its stream to WriteVolListTo
 * and commits it only if the stream took everything. The rows gather in a ListingText buffer,
 * which goes out in large pieces. That buffer must be destroyed before the stream is checked for
 * errors, since its last piece is written by its destructor.
 */
#include "vol_listing.h"

#include <cstdio>
#include <string>

#include "reb/replacing_file.h"
#include "volume_fields.h"
#include "wide_text.h"
#include "win/stdio.h"

namespace {

constexpr size_t kFlushChars = 1 << 16;

// Width 8 yields at least 9 characters: 1.5 becomes "1.500" with four blanks in front.
std::wstring Field(double value)
{
    return FormatFixed3(value, 8);
}

// Collects text for a stream it does not own or close. The 512 characters reserved beyond the
// threshold leave room for the row that crosses it.
class ListingText {
public:
    explicit ListingText(FILE* file) : file_(file) { text_.reserve(kFlushChars + 512); }
    ~ListingText() { Flush(); }

    ListingText& operator<<(const std::wstring& piece)
    {
        text_ += piece;
        return *this;
    }
    ListingText& operator<<(const wchar_t* piece)
    {
        text_ += piece;
        return *this;
    }
    ListingText& Blanks(int count)
    {
        // Zero or negative counts add nothing, so a name of 12 or more characters does not turn
        // into a huge size_t.
        if (count > 0)
            text_.append(static_cast<size_t>(count), L' ');
        return *this;
    }
    void Flush()
    {
        if (!text_.empty())
            WriteWideText(file_, text_.c_str());
        text_.clear();
    }
    void MaybeFlush()
    {
        if (text_.size() >= kFlushChars)
            Flush();
    }

private:
    FILE* file_;
    std::wstring text_;
};

}  // namespace

int WriteVolList(const wchar_t* path, const VolumeContext* context, int kind)
{
    // Written beside the listing and put in its place only when complete.
    reb::ReplacingFile file;
    if (!file.Open(path, false))
        return -1;
    if (!context)
        return file.Commit() ? 0 : -1;
    // A refused write skips Commit, so the old listing stays in place and the result is -1.
    return WriteVolListTo(file.Stream(), *context, kind) && file.Commit() ? 1 : -1;
}

bool WriteVolListTo(std::FILE* file, const VolumeContext& listed, int kind)
{
    const VolumeContext* context = &listed;
    const bool layers = kind == 33;
    {
        // The block around this buffer ends before ferror is asked, so the final flush counts as
        // well.
        ListingText out(file);
        out << (layers ? L"POSITION      STATION     STRECKE     FLAECHE      RADIUS          YS"
                         L"    K-FAKTOR   K-FLAECHE  GESAMTFLAECHE"
                       : L"POSITION      STATION     FLAECHE       MASSE      RADIUS          YS"
                         L"    K-FAKTOR     K-MASSE  GESAMTMASSE");
        for (INT_PTR p = 0; p < context->positions.GetSize(); ++p) {
            const tPosition& position = *context->positions[p];
            CString trimmed = position.name;
            trimmed.Trim();
            // Start value and totals keep their sign: a negative carry-in is no gain.
            out << L"\r\n\r\n" << position.name.GetString();
            out.Blanks(6) << position.text.GetString();
            out.Blanks(52) << (layers ? L"VORGABEFLAECHE   " : L"VORGABEMASSE   ")
                           << Field(position.startValue);
            for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
                const tProf& t = *position.stations[i];
                out << L"\r\n" << trimmed.GetString();
                out.Blanks(12 - position.name.GetLength());
                out << Field(t.station) << L"   " << Field(t.area) << L"   " << Field(t.mass)
                    << L"   " << Field(t.radius) << L"   " << Field(t.ys) << L"   "
                    << Field(t.kFactor) << L"   " << Field(t.kMass) << L"    "
                    << Field(t.total);
                out.MaybeFlush();
            }
            if (layers) {
                const INT_PTR n = position.stations.GetSize();
                // The last station's running total stands for the whole position: a total of 12.5
                // with thickness 0.2 gives 2.5. A position without stations gives 0.
                const double mass = n > 0 ? position.stations[n - 1]->total * position.thickness
                                          : 0.0;
                out << L"\r\n";
                out.Blanks(62) << L"DICKE =    " << Field(position.thickness)
                               << L"    MASSE =    " << Field(mass);
            }
        }
    }
    return !std::ferror(file);
}
