/*
 * Writes a picture as one block of bytes: a head with the total size and the record count, then
 * records that each begin with their own size and type. Shells go first, then fills, polylines and
 * texts. The Writer remembers the last colour and layer, so that a record for them is added only
 * on a change, and it fills in sizes once the content is known. Every begin needs its end before
 * the next begin, and finish comes last.
 */
#include "gi/proxy_graphics.h"

#include <cmath>
#include <cstring>

namespace vantor::gi {

namespace {

// These values go into the output as they stand, so they cannot be renumbered.
enum Record : std::uint32_t {
    kPolyline = 6,
    kPolygon = 7,
    kShell = 9,
    kColor = 14,
    kLayer = 16,
    kUnicodeText = 36,
};

class Writer {
public:
    explicit Writer(const std::function<int(const std::wstring&)>& layerIndex) : layerIndex_(layerIndex)
    {
        bytes_.resize(8); // total size and record count, set at the end
    }
    // Writes records of its own, so it has to be called before begin, not between begin and end.
    void traits(const Traits& t)
    {
        if (t.color != color_) {
            begin(kColor);
            u32(static_cast<std::uint32_t>(t.color));
            end();
            color_ = t.color;
        }
        if (t.layer != layer_) {
            const int index = layerIndex_(t.layer);
            if (index >= 0) {
                begin(kLayer);
                u32(static_cast<std::uint32_t>(index));
                end();
            }
            // Remembered even when no record was written, so a run of primitives on one layer
            // looks up its index once.
            layer_ = t.layer;
        }
    }
    void begin(Record type)
    {
        start_ = bytes_.size();
        // Holds the place of the size, which end fills in.
        u32(0);
        u32(type);
    }
    void end()
    {
        // The size includes the eight bytes of size and type: a colour record counts 12.
        put(start_, static_cast<std::uint32_t>(bytes_.size() - start_));
        ++records_;
    }
    void u32(std::uint32_t v) { append(&v, 4); }
    void i32(std::int32_t v) { append(&v, 4); }
    void real(double v) { append(&v, 8); }
    void point(const AcGePoint3d& p)
    {
        real(p.x);
        real(p.y);
        real(p.z);
    }
    // UTF-16 with a terminating zero, padded to four bytes.
    void unicode(const std::wstring& text)
    {
        for (wchar_t c : text) {
            std::uint32_t code = static_cast<std::uint32_t>(c);
            if (code >= 0x10000) {
                // Characters beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, giving
                // 0xD83D and 0xDE00.
                code -= 0x10000;
                const std::uint16_t units[2] = {static_cast<std::uint16_t>(0xD800 + (code >> 10)),
                                                static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF))};
                append(units, 4);
            } else {
                const std::uint16_t unit = static_cast<std::uint16_t>(code);
                append(&unit, 2);
            }
        }
        bytes_.push_back(0);
        bytes_.push_back(0);
        // Measuring the whole buffer is enough because the head and all other fields are multiples
        // of four bytes. Two letters take 4 bytes, the zero makes 6, and padding brings them to 8.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }
    std::vector<std::uint8_t> finish()
    {
        put(0, static_cast<std::uint32_t>(bytes_.size()));
        put(4, records_);
        // The buffer is moved out, so the writer is spent after this.
        return std::move(bytes_);
    }

private:
    void append(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n); // little endian, as the host files them
    }
    void put(std::size_t at, std::uint32_t v) { std::memcpy(bytes_.data() + at, &v, 4); }

    // Held by reference, so the function has to outlive the writer.
    const std::function<int(const std::wstring&)>& layerIndex_;
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
    std::uint32_t records_ = 0;
    int color_ = kByLayer;
    std::wstring layer_ = L"0";
};

} // namespace

std::vector<std::uint8_t> proxyGraphics(const Picture& picture,
                                        const std::function<int(const std::wstring& layer)>& layerIndex)
{
    Writer w(layerIndex);
    for (const Shell& shell : picture.shells) {
        w.traits(shell.traits);
        w.begin(kShell);
        w.u32(static_cast<std::uint32_t>(shell.vertices.size()));
        for (const auto& p : shell.vertices)
            w.point(p);
        const std::size_t faces = shell.faces.size() / 3;
        // The length of the list in numbers, not in faces: each triangle takes its corner count
        // and three indices, so two triangles give 8.
        w.u32(static_cast<std::uint32_t>(faces * 4));
        for (std::size_t f = 0; f < faces; ++f) {
            w.i32(3);
            for (int k = 0; k < 3; ++k)
                w.i32(shell.faces[3 * f + k]);
        }
        // No edge, face or vertex data.
        w.u32(0);
        w.u32(0);
        w.u32(0);
        w.end();
    }
    auto polygonOrLine = [&](const Traits& traits, const std::vector<AcGePoint3d>& points, bool closed) {
        w.traits(traits);
        // Fill loops and closed polylines both become polygon records; the closing point is not
        // repeated.
        w.begin(closed ? kPolygon : kPolyline);
        w.u32(static_cast<std::uint32_t>(points.size()));
        for (const auto& p : points)
            w.point(p);
        w.end();
    };
    for (const Fill& fill : picture.fills)
        for (const auto& loop : fill.loops)
            polygonOrLine(fill.traits, loop, true);
    for (const Polyline& line : picture.polylines)
        polygonOrLine(line.traits, line.points, line.closed);
    for (const Text& text : picture.texts) {
        w.traits(text.traits);
        w.begin(kUnicodeText);
        w.point(text.position);
        w.point(AcGePoint3d(0, 0, 1));
        // The rotation is written as a unit direction in the plan: a quarter turn gives (0, 1, 0),
        // up to rounding.
        w.point(AcGePoint3d(std::cos(text.rotation), std::sin(text.rotation), 0));
        w.real(text.height);
        w.real(1);
        w.real(0);
        w.unicode(text.text);
        w.end();
    }
    return w.finish();
}

} // namespace vantor::gi
