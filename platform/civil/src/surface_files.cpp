#include "civil/surface_files.h"

#include "win/codepage.h"
#include "xml/xml_reading.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

namespace vantor::civil {

namespace {

std::string displayName(const std::filesystem::path& path)
{
    return path.string();
}

[[noreturn]] void fail(const std::filesystem::path& path, std::size_t line, const std::string& reason)
{
    throw SurfaceFileError(displayName(path) + (line ? ":" + std::to_string(line) : std::string()) + ": " + reason);
}

void checkCoordinate(const std::filesystem::path& path, std::size_t line, const Point3& p)
{
    if (!isSurfaceCoordinate(p))
        fail(path, line, "a coordinate is not a number or lies beyond 1e12 m");
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Reads numbers separated by white space, in the C locale.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    bool next(double& value)
    {
        while (p_ != end_ && isSpace(*p_))
            ++p_;
        if (p_ == end_)
            return false;
        const char* start = p_ + (*p_ == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(start, end_, value);
        if (ec != std::errc() || (ptr != end_ && !isSpace(*ptr)))
            return false;
        p_ = ptr;
        return true;
    }
    bool atEnd()
    {
        while (p_ != end_ && isSpace(*p_))
            ++p_;
        return p_ == end_;
    }
    // Skips one token of any kind.
    void skip()
    {
        while (p_ != end_ && isSpace(*p_))
            ++p_;
        while (p_ != end_ && !isSpace(*p_))
            ++p_;
    }

private:
    const char* p_;
    const char* end_;
};

std::string readAll(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        fail(path, 0, "a folder, not a file");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        fail(path, 0, "cannot open the file");
    // Read in one piece: surface files run to hundreds of megabytes.
    const std::streamoff size = in.tellg();
    std::string text;
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(text.data(), size))
            fail(path, 0, "cannot read the file");
    }
    return text;
}

} // namespace

bool isPenzPointFormat(std::wstring_view formatName)
{
    static const std::array<std::wstring_view, 13> names = {
        L"PENZ (space delimited)",        L"PENZ (空格分隔)",           L"PENZ (以空格分隔)",
        L"PXYZ (oddělováno mezerou)",     L"PRHZ (Leerzeichentrennung)", L"PENZ (delimitado por espacios)",
        L"PXYZ (séparateur: espace)",     L"PKÉZ (szóközzel tagolt)",   L"PENZ (delimitato da spazi)",
        L"PENZ (スペース区切り)",         L"PENZ(공백 구분)",           L"PENZ (rozdzielane spacjami)",
        L"PENZ (разделение пробелами)"};
    return std::find(names.begin(), names.end(), formatName) != names.end();
}

std::vector<Point3> readPointFile(const std::filesystem::path& path, std::wstring_view formatName)
{
    if (!isPenzPointFormat(formatName))
        fail(path, 0, "unknown point file format \"" + win::WideToUtf8(formatName) + "\"");
    const std::string text = readAll(path);
    std::vector<Point3> points;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        NumberScanner line(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.atEnd())
            continue;
        line.skip(); // the point number (or name)
        Point3 p;
        if (!line.next(p.x) || !line.next(p.y) || !line.next(p.z))
            fail(path, lineNumber, "expected point number, easting, northing and elevation");
        checkCoordinate(path, lineNumber, p);
        points.push_back(p);
    }
    return points;
}

namespace {

std::string_view localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node child(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node c : node.children())
        if (localName(c.name()) == name)
            return c;
    return {};
}

template <class Visit>
void forChildren(pugi::xml_node node, std::string_view name, Visit&& visit)
{
    for (pugi::xml_node c : node.children())
        if (localName(c.name()) == name)
            visit(c);
}

// The next white-space separated token of text (empty at the end), which
// moves past it.
std::string_view nextToken(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    const std::string_view token = text.substr(start, end - start);
    text.remove_prefix(end);
    return token;
}

// Point ids to vertex indices. Files name their points 1, 2, 3 ... in order
// as a rule: those are told by their text alone, and a table of the ids is
// made only for files that name them otherwise. The first point of an id
// counts; a point without id is kept, and no face can name it.
class PointIds {
public:
    // False when the id names a point already (the point is not to be kept).
    bool add(std::string_view id, std::uint32_t index)
    {
        if (sequential_ && numberOf(id) == std::optional<std::uint32_t>(index + 1)) {
            count_ = index + 1;
            return true;
        }
        if (find(id))
            return false;
        if (sequential_) {
            // From here on by the table, with the points so far in it.
            sequential_ = false;
            for (std::uint32_t i = 0; i < count_; ++i)
                byId_[std::to_string(i + 1)] = i;
        }
        if (!id.empty())
            byId_.emplace(std::string(id), index);
        return true;
    }
    std::optional<std::uint32_t> find(std::string_view id) const
    {
        if (sequential_) {
            const auto n = numberOf(id);
            if (n && *n >= 1 && *n <= count_)
                return *n - 1;
            return std::nullopt;
        }
        const auto found = byId_.find(std::string(id));
        if (found == byId_.end())
            return std::nullopt;
        return found->second;
    }

private:
    // The number a plain decimal text spells (no sign, no leading zero, no
    // blanks), so that its text is the only one naming that number.
    static std::optional<std::uint32_t> numberOf(std::string_view id)
    {
        if (id.empty() || id.size() > 9 || id[0] == '0')
            return std::nullopt;
        std::uint32_t n = 0;
        for (char c : id) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return n;
    }

    bool sequential_ = true;
    std::uint32_t count_ = 0; // points named 1 .. count_
    std::unordered_map<std::string, std::uint32_t> byId_;
};

// Counted in the file itself: the parsed buffer was changed in place. Only
// errors ask, so reading the file again costs nothing that matters.
std::size_t lineOf(const std::filesystem::path& path, std::ptrdiff_t offset)
{
    std::ifstream in(path, std::ios::binary);
    std::size_t line = 1;
    char c = 0;
    for (std::ptrdiff_t i = 0; i < offset && in.get(c); ++i)
        if (c == '\n')
            ++line;
    return line;
}

// Large pages for the whole pages of a large block: a surface file of a
// hundred megabytes is otherwise first touched one small page at a time, and
// those faults cost more than reading the file. Only a hint.
void preferLargePages(void* block, std::size_t size)
{
    constexpr std::size_t kWorthIt = std::size_t{8} << 20;
    if (size < kWorthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The whole file parsed in a buffer the document takes over: surface files
// run to hundreds of megabytes, and neither a zeroed string nor the parser's
// own copy of it is made.
vantor::xml::ReadResult loadInPlace(const std::filesystem::path& path, pugi::xml_document& doc)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        fail(path, 0, "a folder, not a file");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        fail(path, 0, "cannot open the file");
    const std::streamoff size = in.tellg();
    // Point text is kept in its element rather than in a node of its own:
    // half the nodes for the points and faces.
    constexpr unsigned options = pugi::parse_default | pugi::parse_embed_pcdata;
    if (size <= 0)
        return vantor::xml::readDocument(doc, "", 0, options, pugi::encoding_auto);
    void* buffer = pugi::get_memory_allocation_function()(static_cast<std::size_t>(size));
    if (!buffer)
        fail(path, 0, "not enough memory for the file");
    preferLargePages(buffer, static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(static_cast<char*>(buffer), size)) {
        pugi::get_memory_deallocation_function()(buffer);
        fail(path, 0, "cannot read the file");
    }
    return vantor::xml::readDocumentInPlace(doc, buffer, static_cast<std::size_t>(size), options, pugi::encoding_auto);
}

// What a reader left out or changed, by where it stands in the file: the
// lines are counted in one pass once the file is read.
class FileNotes {
public:
    void add(std::ptrdiff_t offset, std::string text) { notes_.push_back({offset, std::move(text)}); }
    std::vector<std::string> take(const std::filesystem::path& path)
    {
        std::stable_sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) { return a.offset < b.offset; });
        std::vector<std::string> texts;
        std::ifstream in(path, std::ios::binary);
        std::size_t line = 1;
        std::ptrdiff_t at = 0;
        char c = 0;
        for (const Note& note : notes_) {
            for (; at < note.offset && in.get(c); ++at)
                if (c == '\n')
                    ++line;
            texts.push_back(displayName(path) + ":" + std::to_string(line) + ": " + note.text);
        }
        notes_.clear();
        return texts;
    }

private:
    struct Note {
        std::ptrdiff_t offset;
        std::string text;
    };
    std::vector<Note> notes_;
};

// A face of no area in plan: two corners alike, or all three on a line.
bool degenerate(const tin::Triangle& face, const std::vector<Point3>& points)
{
    if (face[0] == face[1] || face[1] == face[2] || face[0] == face[2])
        return true;
    const Point3& a = points[face[0]];
    const Point3& b = points[face[1]];
    const Point3& c = points[face[2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0.0;
}

std::size_t countChildren(pugi::xml_node node, std::string_view name)
{
    std::size_t n = 0;
    for (pugi::xml_node c : node.children())
        if (localName(c.name()) == name)
            ++n;
    return n;
}

} // namespace

std::vector<LandXmlSurface> readLandXml(const std::filesystem::path& path)
{
    pugi::xml_document doc;
    const vantor::xml::ReadResult parsed = loadInPlace(path, doc);
    if (parsed.error == vantor::xml::ReadError::Syntax)
        fail(path, lineOf(path, parsed.offset), "not well-formed XML: " + parsed.description);
    if (!parsed)
        fail(path, lineOf(path, parsed.offset), parsed.description);
    const pugi::xml_node root = doc.document_element();
    if (localName(root.name()) != "LandXML")
        fail(path, 0, "not a LandXML file");
    const auto lineOfNode = [&](pugi::xml_node node) { return lineOf(path, node.offset_debug()); };

    std::vector<LandXmlSurface> surfaces;
    forChildren(root, "Surfaces", [&](pugi::xml_node list) {
        forChildren(list, "Surface", [&](pugi::xml_node node) {
            LandXmlSurface surface;
            surface.name = win::Utf8ToWide(node.attribute("name").as_string());
            surface.description = win::Utf8ToWide(node.attribute("desc").as_string());
            const pugi::xml_node definition = child(node, "Definition");
            PointIds ids;
            FileNotes notes;
            surface.mesh.vertices.reserve(countChildren(child(definition, "Pnts"), "P"));
            surface.mesh.triangles.reserve(countChildren(child(definition, "Faces"), "F"));
            forChildren(child(definition, "Pnts"), "P", [&](pugi::xml_node p) {
                NumberScanner numbers(p.child_value());
                Point3 point;
                if (!numbers.next(point.y) || !numbers.next(point.x))
                    fail(path, lineOfNode(p), "a point needs northing and easting");
                // A surface point without its height would stand at 0.
                if (!numbers.next(point.z))
                    fail(path, lineOfNode(p), "a point needs northing, easting and elevation");
                if (!isSurfaceCoordinate(point))
                    checkCoordinate(path, lineOfNode(p), point);
                const std::string_view id = p.attribute("id").as_string();
                if (!ids.add(id, static_cast<std::uint32_t>(surface.mesh.vertices.size()))) {
                    notes.add(p.offset_debug(), "point id " + std::string(id) +
                                                    " is given again; the first point of that id is kept");
                    return;
                }
                surface.mesh.vertices.push_back(point);
            });
            forChildren(child(definition, "Faces"), "F", [&](pugi::xml_node f) {
                if (f.attribute("i").as_int() == 1)
                    return; // invisible face
                std::string_view text = f.child_value();
                tin::Triangle face{};
                for (std::uint32_t& corner : face) {
                    const std::string_view id = nextToken(text);
                    if (id.empty())
                        fail(path, lineOfNode(f), "a face needs three point ids");
                    const auto found = ids.find(id);
                    if (!found)
                        fail(path, lineOfNode(f), "a face names the missing point " + std::string(id));
                    corner = *found;
                }
                if (degenerate(face, surface.mesh.vertices)) {
                    std::string_view corners = f.child_value();
                    corners.remove_prefix(std::min(corners.find_first_not_of(" \t\r\n"), corners.size()));
                    corners = corners.substr(0, corners.find_last_not_of(" \t\r\n") + 1);
                    notes.add(f.offset_debug(),
                              "the face \"" + std::string(corners) + "\" has no area in plan; it is left out");
                    return;
                }
                surface.mesh.triangles.push_back(face);
            });
            forChildren(child(child(node, "SourceData"), "Breaklines"), "Breakline", [&](pugi::xml_node b) {
                NumberScanner numbers(child(b, "PntList3D").child_value());
                Polyline line;
                Point3 p;
                while (numbers.next(p.y) && numbers.next(p.x) && numbers.next(p.z)) {
                    if (!isSurfaceCoordinate(p))
                        checkCoordinate(path, lineOfNode(b), p);
                    line.push_back(p);
                }
                if (!numbers.atEnd())
                    fail(path, lineOfNode(b), "a breakline needs northing, easting and elevation triples");
                if (line.size() >= 2)
                    surface.breaklines.push_back(std::move(line));
            });
            surface.notes = notes.take(path);
            surfaces.push_back(std::move(surface));
        });
    });
    return surfaces;
}

} // namespace vantor::civil
