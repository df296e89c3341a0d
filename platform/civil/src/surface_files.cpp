#include "civil/surface_files.h"

#include "win/codepage.h"
#include "win/stdio.h"
#include "xml/xml_reading.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

#include <sys/mman.h>
#include <sys/stat.h>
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

// The file opened to read, or the reason it cannot be: only a regular file,
// so that a FIFO is not waited on and a device not read without end.
[[noreturn]] void failToOpen(const std::filesystem::path& path, int error)
{
    fail(path, 0, error == EISDIR ? std::string("a folder, not a file")
                                  : "cannot open the file (" + win::WideToUtf8(win::OpenErrorText(error)) + ")");
}

std::FILE* openFile(const std::filesystem::path& path)
{
    std::FILE* file = win::OpenRegularFile(path.c_str());
    if (!file)
        failToOpen(path, errno);
    return file;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

std::string readAll(const std::filesystem::path& path)
{
    std::string text;
    if (!win::ReadRegularFile(path.c_str(), text))
        failToOpen(path, errno);
    return text;
}

// Lines end at LF, CR LF or a lone CR, as each of them is written.
class LineCounter {
public:
    void add(char c)
    {
        if (c == '\n' && !afterCr_)
            ++line_;
        else if (c == '\r')
            ++line_;
        afterCr_ = c == '\r';
    }
    std::size_t line() const { return line_; }

private:
    std::size_t line_ = 1;
    bool afterCr_ = false;
};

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
    // LF, CR LF and a lone CR each end a line: editors write all three.
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        std::size_t end = start;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (static_cast<unsigned char>(c) >= 0x20)
                continue;
            if (c == '\n' || c == '\r')
                break;
            if (!isSpace(c))
                fail(path, lineNumber, "a control character, which no point holds");
        }
        NumberScanner line(std::string_view(text).substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (line.atEnd())
            continue;
        line.skip(); // the point number (or name)
        Point3 p;
        if (!line.next(p.x) || !line.next(p.y) || !line.next(p.z))
            fail(path, lineNumber, "expected point number, easting, northing and elevation");
        // Words after the elevation describe the point; another number
        // begins a second point, which one line cannot hold.
        double more = 0.0;
        if (line.next(more))
            fail(path, lineNumber, "more than one point on the line");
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
    const OpenFile in(win::OpenRegularFile(path.c_str()));
    LineCounter lines;
    int c = 0;
    for (std::ptrdiff_t i = 0; in && i < offset && (c = std::getc(in.get())) != EOF; ++i)
        lines.add(static_cast<char>(c));
    return lines.line();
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
    const OpenFile in(openFile(path));
    struct stat info {};
    const off_t size = ::fstat(::fileno(in.get()), &info) == 0 ? info.st_size : 0;
    // Point text is kept in its element rather than in a node of its own:
    // half the nodes for the points and faces.
    constexpr unsigned options = pugi::parse_default | pugi::parse_embed_pcdata;
    if (size <= 0)
        return vantor::xml::readDocument(doc, "", 0, options, pugi::encoding_auto);
    void* buffer = pugi::get_memory_allocation_function()(static_cast<std::size_t>(size));
    if (!buffer)
        fail(path, 0, "not enough memory for the file");
    preferLargePages(buffer, static_cast<std::size_t>(size));
    if (std::fread(buffer, 1, static_cast<std::size_t>(size), in.get()) != static_cast<std::size_t>(size)) {
        pugi::get_memory_deallocation_function()(buffer);
        fail(path, 0, "cannot read the file");
    }
    return vantor::xml::readDocumentInPlace(doc, buffer, static_cast<std::size_t>(size), options, pugi::encoding_auto);
}

// What a reader left out or changed, by where it stands in the file: the
// lines are counted in one pass once the file is read. As every note given
// once per line of a file, the first 20 are said and then how many more
// there were, so a file of millions of repeated points neither buries the
// command line nor holds a text for each.
class FileNotes {
public:
    static constexpr std::size_t kShown = 20;

    void add(std::ptrdiff_t offset, std::string text)
    {
        ++count_;
        const auto at = std::upper_bound(notes_.begin(), notes_.end(), offset,
                                         [](std::ptrdiff_t o, const Note& n) { return o < n.offset; });
        if (at == notes_.end() && notes_.size() >= kShown)
            return;
        notes_.insert(at, Note{offset, std::move(text)});
        if (notes_.size() > kShown)
            notes_.pop_back();
    }
    std::vector<std::string> take(const std::filesystem::path& path)
    {
        std::vector<std::string> texts;
        const OpenFile in(win::OpenRegularFile(path.c_str()));
        LineCounter lines;
        std::ptrdiff_t at = 0;
        int c = 0;
        for (const Note& note : notes_) {
            for (; in && at < note.offset && (c = std::getc(in.get())) != EOF; ++at)
                lines.add(static_cast<char>(c));
            texts.push_back(displayName(path) + ":" + std::to_string(lines.line()) + ": " + note.text);
        }
        if (count_ > notes_.size())
            texts.push_back(std::to_string(count_ - notes_.size()) + " more such notes are not shown.");
        notes_.clear();
        count_ = 0;
        return texts;
    }

private:
    struct Note {
        std::ptrdiff_t offset;
        std::string text;
    };
    std::vector<Note> notes_;  // the first by place in the file
    std::size_t count_ = 0;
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

namespace {

// One surface's points and faces as they come, by where each stands in the
// file, from the tree or from the file itself.
class SurfaceReading {
public:
    SurfaceReading(const std::filesystem::path& path, LandXmlSurface& surface) : path_(path), surface_(surface) {}

    void point(std::ptrdiff_t offset, std::string_view id, std::string_view text)
    {
        NumberScanner numbers(text);
        Point3 point;
        if (!numbers.next(point.y) || !numbers.next(point.x))
            fail(path_, lineOf(path_, offset), "a point needs northing and easting");
        // A surface point without its height would stand at 0.
        if (!numbers.next(point.z))
            fail(path_, lineOf(path_, offset), "a point needs northing, easting and elevation");
        if (!isSurfaceCoordinate(point))
            checkCoordinate(path_, lineOf(path_, offset), point);
        if (!ids_.add(id, static_cast<std::uint32_t>(surface_.mesh.vertices.size()))) {
            notes_.add(offset, "point id " + std::string(id) + " is given again; the first point of that id is kept");
            return;
        }
        surface_.mesh.vertices.push_back(point);
    }

    // text as the tree holds it: line ends made "\n".
    void face(std::ptrdiff_t offset, std::string_view text)
    {
        std::string_view rest = text;
        tin::Triangle face{};
        for (std::uint32_t& corner : face) {
            const std::string_view id = nextToken(rest);
            if (id.empty())
                fail(path_, lineOf(path_, offset), "a face needs three point ids");
            const auto found = ids_.find(id);
            if (!found)
                fail(path_, lineOf(path_, offset), "a face names the missing point " + std::string(id));
            corner = *found;
        }
        if (degenerate(face, surface_.mesh.vertices)) {
            std::string_view corners = text;
            corners.remove_prefix(std::min(corners.find_first_not_of(" \t\r\n"), corners.size()));
            corners = corners.substr(0, corners.find_last_not_of(" \t\r\n") + 1);
            notes_.add(offset, "the face \"" + std::string(corners) + "\" has no area in plan; it is left out");
            return;
        }
        surface_.mesh.triangles.push_back(face);
    }

    void finish() { surface_.notes = notes_.take(path_); }

private:
    const std::filesystem::path& path_;
    LandXmlSurface& surface_;
    PointIds ids_;
    FileNotes notes_;
};

// The surfaces of a parsed document. pointsAndFaces(definition, reading)
// reads the points and faces of one surface; offsetOf gives a node's place
// in the file.
template <class PointsAndFaces, class OffsetOf>
std::vector<LandXmlSurface> readSurfaces(const std::filesystem::path& path, const pugi::xml_document& doc,
                                         PointsAndFaces&& pointsAndFaces, OffsetOf&& offsetOf)
{
    const pugi::xml_node root = doc.document_element();
    if (localName(root.name()) != "LandXML")
        fail(path, 0, "not a LandXML file");
    const auto lineOfNode = [&](pugi::xml_node node) { return lineOf(path, offsetOf(node)); };

    std::vector<LandXmlSurface> surfaces;
    forChildren(root, "Surfaces", [&](pugi::xml_node list) {
        forChildren(list, "Surface", [&](pugi::xml_node node) {
            LandXmlSurface surface;
            surface.name = win::Utf8ToWide(node.attribute("name").as_string());
            surface.description = win::Utf8ToWide(node.attribute("desc").as_string());
            SurfaceReading reading(path, surface);
            pointsAndFaces(child(node, "Definition"), surface, reading);
            forChildren(child(child(node, "SourceData"), "Breaklines"), "Breakline", [&](pugi::xml_node b) {
                std::string joined;
                NumberScanner numbers(vantor::xml::elementText(child(b, "PntList3D"), joined));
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
            reading.finish();
            surfaces.push_back(std::move(surface));
        });
    });
    return surfaces;
}

// The points and faces of a definition in the tree.
void treePointsAndFaces(pugi::xml_node definition, LandXmlSurface& surface, SurfaceReading& reading)
{
    surface.mesh.vertices.reserve(countChildren(child(definition, "Pnts"), "P"));
    surface.mesh.triangles.reserve(countChildren(child(definition, "Faces"), "F"));
    std::string joined;
    forChildren(child(definition, "Pnts"), "P", [&](pugi::xml_node p) {
        reading.point(p.offset_debug(), p.attribute("id").as_string(), vantor::xml::elementText(p, joined));
    });
    forChildren(child(definition, "Faces"), "F", [&](pugi::xml_node f) {
        if (f.attribute("i").as_int() == 1)
            return; // invisible face
        reading.face(f.offset_debug(), vantor::xml::elementText(f, joined));
    });
}

// The whole file as one tree: any LandXML file, at some 370 bytes a point.
std::vector<LandXmlSurface> readWholeTree(const std::filesystem::path& path)
{
    pugi::xml_document doc;
    const vantor::xml::ReadResult parsed = loadInPlace(path, doc);
    if (parsed.error == vantor::xml::ReadError::Syntax)
        fail(path, lineOf(path, parsed.offset), "not well-formed XML: " + parsed.description);
    if (!parsed)
        fail(path, lineOf(path, parsed.offset), parsed.description);
    return readSurfaces(path, doc, treePointsAndFaces, [](pugi::xml_node node) { return node.offset_debug(); });
}

// The file in pieces of a megabyte, from a place up to a limit; what is
// not yet read of the piece in hand is its window.
class FileChunks {
public:
    explicit FileChunks(const std::filesystem::path& path)
        : in_(win::OpenRegularFile(path.c_str())), buffer_(std::size_t{1} << 20)
    {
    }
    bool isOpen() const { return static_cast<bool>(in_); }
    void range(std::ptrdiff_t begin, std::ptrdiff_t end)
    {
        std::clearerr(in_.get());
        ::fseeko(in_.get(), begin, SEEK_SET);
        base_ = begin;
        size_ = at_ = 0;
        end_ = end;
    }
    int peek()
    {
        if (at_ == size_ && !more())
            return -1;
        return static_cast<unsigned char>(buffer_[at_]);
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
            ++at_;
        return c;
    }
    std::ptrdiff_t offset() const { return base_ + static_cast<std::ptrdiff_t>(at_); }
    std::string_view window() const { return {buffer_.data() + at_, size_ - at_}; }
    void consume(std::size_t n) { at_ += n; }
    // Moves the window to the front and reads more behind it; false when
    // nothing more came (the end, or a full window).
    bool more()
    {
        std::memmove(buffer_.data(), buffer_.data() + at_, size_ - at_);
        base_ += static_cast<std::ptrdiff_t>(at_);
        size_ -= at_;
        at_ = 0;
        const std::ptrdiff_t wanted = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(buffer_.size() - size_),
                                                               end_ - base_ - static_cast<std::ptrdiff_t>(size_));
        const std::size_t got =
            wanted <= 0 ? 0 : std::fread(buffer_.data() + size_, 1, static_cast<std::size_t>(wanted), in_.get());
        size_ += got;
        return got > 0;
    }

private:
    OpenFile in_;
    std::vector<char> buffer_;
    std::ptrdiff_t base_ = 0; // where buffer_ starts in the file
    std::ptrdiff_t end_ = PTRDIFF_MAX;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
};

bool isNameStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar(int c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isXmlSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The content of a Pnts or Faces element, taken out of the text the tree is
// made of.
struct Cut {
    std::ptrdiff_t nameInSkeleton = 0; // where the element's name stands in the skeleton
    std::ptrdiff_t inSkeleton = 0;     // where its content was
    std::ptrdiff_t begin = 0;          // the content in the file
    std::ptrdiff_t end = 0;
    std::size_t tags = 0;              // '<' in the content: two an element
    bool faces = false;
    bool read = false;
};

// Thrown where the file is written in a way the plain reading of points and
// faces leaves to the tree: comments, references, other elements, 8-bit text.
struct NotPlain {};

std::size_t nameLength(std::string_view text)
{
    if (text.empty() || !isNameStart(static_cast<unsigned char>(text[0])))
        return 0;
    std::size_t n = 1;
    while (n < text.size() && isNameChar(static_cast<unsigned char>(text[n])))
        ++n;
    return n;
}

std::size_t spaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && isXmlSpace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// One whole element <name attributes>text</name>, with no '<' but those of
// its two tags. visit(offset of the name, attribute value (empty without),
// text with line ends as the tree has them).
template <class Visit>
void readElement(std::string_view e, std::ptrdiff_t offset, std::string_view element, std::string_view attribute,
                 std::string& lines, Visit&& visit)
{
    const std::string_view name = e.substr(1, nameLength(e.substr(1)));
    if (name.empty() || name.substr(name.rfind(':') + 1) != element)
        throw NotPlain();
    std::string_view value;
    bool found = false;
    std::size_t at = 1 + name.size();
    for (;;) {
        if (at >= e.size())
            throw NotPlain();
        if (e[at] == '>')
            break;
        if (!isXmlSpace(static_cast<unsigned char>(e[at])))
            throw NotPlain();
        at = spaces(e, at);
        if (at < e.size() && e[at] == '>')
            break;
        const std::string_view attributeName = e.substr(at, nameLength(e.substr(at)));
        if (attributeName.empty())
            throw NotPlain();
        at = spaces(e, at + attributeName.size());
        if (at >= e.size() || e[at] != '=')
            throw NotPlain();
        at = spaces(e, at + 1);
        if (at >= e.size() || (e[at] != '"' && e[at] != '\''))
            throw NotPlain();
        const std::size_t close = e.find(e[at], at + 1);
        if (close == std::string_view::npos)
            throw NotPlain();
        const std::string_view text = e.substr(at + 1, close - at - 1);
        for (char c : text)
            if (c == 0 || static_cast<unsigned char>(c) >= 0x80 || c == '<' || c == '&' || c == '\t' || c == '\r' ||
                c == '\n')
                throw NotPlain();
        if (!found && attributeName == attribute) {
            value = text;
            found = true;
        }
        at = close + 1;
    }
    const std::size_t endTag = e.find('<', at);
    std::string_view text = e.substr(at + 1, endTag - at - 1);
    bool returns = false;
    for (char c : text) {
        if (c == 0 || static_cast<unsigned char>(c) >= 0x80 || c == '&')
            throw NotPlain();
        returns = returns || c == '\r';
    }
    if (returns) {
        // Line ends as the tree has them.
        lines.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r')
                lines.push_back(text[i]);
            else if (i + 1 >= text.size() || text[i + 1] != '\n')
                lines.push_back('\n');
        }
        text = lines;
    }
    std::string_view end = e.substr(endTag);
    if (end.substr(0, 2) != "</" || end.substr(2, name.size()) != name ||
        spaces(end, 2 + name.size()) != end.size() - 1)
        throw NotPlain();
    visit(offset + 1, value, text);
}

// The elements of one cut, each <P id="..">n e z</P> or <F i="..">a b c</F>
// with white space between; text and attribute values without references.
template <class Visit>
void readCut(FileChunks& in, const Cut& cut, std::string_view element, std::string_view attribute, Visit&& visit)
{
    in.range(cut.begin, cut.end);
    std::string lines;
    for (bool more = in.more();; more = in.more()) {
        std::string_view window = in.window();
        std::size_t at = 0;
        for (;;) {
            at = spaces(window, at);
            if (at == window.size())
                break;
            if (window[at] != '<')
                throw NotPlain();
            // Nothing in a plain element holds '<' or '>' but its tags.
            const std::size_t endTag = window.find('<', at + 1);
            const std::size_t close = endTag == std::string_view::npos ? endTag : window.find('>', endTag);
            if (close == std::string_view::npos)
                break;
            readElement(window.substr(at, close + 1 - at), in.offset() + static_cast<std::ptrdiff_t>(at), element,
                        attribute, lines, visit);
            at = close + 1;
        }
        in.consume(at);
        if (!more) {
            if (!in.window().empty())
                throw NotPlain(); // ended within an element
            return;
        }
    }
}

// Reads the text but the content of Pnts and Faces elements into skeleton,
// noting where each content was. False for a file the tree is to read whole:
// not 8-bit or UTF-8, or an element left open.
bool readSkeleton(FileChunks& in, std::string& skeleton, std::vector<Cut>& cuts)
{
    // UTF-16 and UTF-32 (with or without a byte-order mark) start with these.
    {
        const int first = in.peek();
        if (first == 0 || first == 0xFE || first == 0xFF)
            return false;
    }
    std::string name, endTag;
    for (int c = in.get(); c >= 0; c = in.get()) {
        skeleton.push_back(static_cast<char>(c));
        if (c == 0)
            return false;
        if (c != '<')
            continue;
        const std::ptrdiff_t nameAt = static_cast<std::ptrdiff_t>(skeleton.size());
        name.clear();
        while (isNameChar(in.peek()))
            name.push_back(static_cast<char>(in.get()));
        skeleton += name;
        const std::string_view local = localName(name.c_str());
        if (name.empty() || (local != "Pnts" && local != "Faces"))
            continue;
        Cut cut;
        cut.nameInSkeleton = nameAt;
        cut.faces = local == "Faces";
        int quote = 0, previous = 0;
        for (c = in.get();; previous = c, c = in.get()) {
            if (c < 0)
                return false;
            skeleton.push_back(static_cast<char>(c));
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (previous == '/') {
            // Empty: a cut of nothing, so that every such element has one.
            cut.inSkeleton = static_cast<std::ptrdiff_t>(skeleton.size());
            cut.begin = cut.end = in.offset();
            cuts.push_back(cut);
            continue;
        }
        cut.inSkeleton = static_cast<std::ptrdiff_t>(skeleton.size());
        cut.begin = in.offset();
        // Up to the first end tag of that name: what is between is read on
        // its own, and anything but points or faces sends the file to the tree.
        for (;;) {
            std::string_view window = in.window();
            const std::size_t tag = window.find('<');
            if (tag == std::string_view::npos) {
                in.consume(window.size());
                if (!in.more())
                    return false;
                continue;
            }
            in.consume(tag + 1);
            ++cut.tags;
            const std::ptrdiff_t tagAt = in.offset() - 1;
            if (in.peek() != '/')
                continue;
            endTag = "<";
            endTag.push_back(static_cast<char>(in.get()));
            std::size_t matched = 0;
            while (matched < name.size() && in.peek() == static_cast<unsigned char>(name[matched])) {
                endTag.push_back(static_cast<char>(in.get()));
                ++matched;
            }
            if (matched < name.size())
                continue;
            while (isXmlSpace(in.peek()))
                endTag.push_back(static_cast<char>(in.get()));
            if (in.peek() != '>')
                continue;
            endTag.push_back(static_cast<char>(in.get()));
            cut.end = tagAt;
            break;
        }
        skeleton += endTag;
        cuts.push_back(cut);
    }
    return true;
}

// Only documents pugixml reads as UTF-8 keep the offsets of the skeleton.
bool declaredUtf8(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml")
        return true;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return true;
    std::string_view rest = declaration.substr(at + 8);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n="), rest.size()));
    if (rest.empty() || (rest[0] != '"' && rest[0] != '\''))
        return false;
    std::string value(rest.substr(1, rest.find(rest[0], 1) - 1));
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value == "utf-8" || value == "utf8";
}

// The points and faces read from the file itself, the rest of it from a tree
// without them, so that a surface costs its mesh and not a tree of its points.
// Nothing for a file the tree is to read whole: written otherwise than plain
// or wrong, where the whole tree gives the one answer any reading gives.
std::optional<std::vector<LandXmlSurface>> readPlain(const std::filesystem::path& path)
{
    FileChunks in(path);
    if (!in.isOpen())
        return std::nullopt;
    std::string skeleton;
    std::vector<Cut> cuts;
    if (!readSkeleton(in, skeleton, cuts) || !declaredUtf8(skeleton))
        return std::nullopt;
    pugi::xml_document doc;
    constexpr unsigned options = pugi::parse_default | pugi::parse_embed_pcdata;
    // The points and faces nest one deeper than the skeleton: the whole tree
    // judges a file that deep.
    if (!vantor::xml::readDocument(doc, skeleton.data(), skeleton.size(), options, pugi::encoding_auto) ||
        vantor::xml::elementDepth(doc) >= vantor::xml::kMaxElementDepth)
        return std::nullopt;
    const auto cutOf = [&](pugi::xml_node node) -> Cut* {
        const std::ptrdiff_t at = node.offset_debug();
        const auto found = std::lower_bound(cuts.begin(), cuts.end(), at,
                                            [](const Cut& c, std::ptrdiff_t a) { return c.nameInSkeleton < a; });
        const std::string_view name = node.name();
        if (found == cuts.end() || found->nameInSkeleton != at ||
            std::string_view(skeleton).substr(static_cast<std::size_t>(at), name.size()) != name)
            throw NotPlain();
        return &*found;
    };
    const auto offsetOf = [&](pugi::xml_node node) {
        std::ptrdiff_t at = node.offset_debug();
        std::ptrdiff_t removed = 0;
        for (const Cut& cut : cuts)
            if (cut.inSkeleton <= at)
                removed += cut.end - cut.begin;
        return at + removed;
    };
    // What the tree holds of an element stands for nothing when its content
    // was cut: the cut is read.
    const auto pointsAndFaces = [&](pugi::xml_node definition, LandXmlSurface& surface, SurfaceReading& reading) {
        const pugi::xml_node pnts = child(definition, "Pnts");
        const pugi::xml_node faces = child(definition, "Faces");
        Cut* pntsCut = pnts ? cutOf(pnts) : nullptr;
        Cut* facesCut = faces ? cutOf(faces) : nullptr;
        if (pntsCut) {
            surface.mesh.vertices.reserve(pntsCut->tags / 2);
            readCut(in, *pntsCut, "P", "id", [&](std::ptrdiff_t offset, std::string_view id, std::string_view text) {
                reading.point(offset, id, text);
            });
            pntsCut->read = true;
        }
        if (facesCut) {
            surface.mesh.triangles.reserve(facesCut->tags / 2);
            readCut(in, *facesCut, "F", "i", [&](std::ptrdiff_t offset, std::string_view i, std::string_view text) {
                if (!i.empty()) {
                    if (i.size() > 9 || i.find_first_not_of("0123456789") != std::string_view::npos)
                        throw NotPlain();
                    if (std::stoul(std::string(i)) == 1)
                        return; // invisible face
                }
                reading.face(offset, text);
            });
            facesCut->read = true;
        }
    };
    try {
        std::vector<LandXmlSurface> surfaces = readSurfaces(path, doc, pointsAndFaces, offsetOf);
        // The cuts no surface reads are still to be well-formed.
        for (const Cut& cut : cuts)
            if (!cut.read)
                readCut(in, cut, cut.faces ? "F" : "P", "",
                        [](std::ptrdiff_t, std::string_view, std::string_view) {});
        return surfaces;
    } catch (const NotPlain&) {
        return std::nullopt;
    } catch (const SurfaceFileError&) {
        // The whole tree names the first fault of the file.
        return std::nullopt;
    }
}

} // namespace

std::vector<LandXmlSurface> readLandXml(const std::filesystem::path& path)
{
    if (auto surfaces = readPlain(path))
        return std::move(*surfaces);
    return readWholeTree(path);
}

} // namespace vantor::civil
