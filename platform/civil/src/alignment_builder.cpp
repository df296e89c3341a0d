/*
 * Turns an element list such as "L 50, A 100 30" into connected lines, arcs and spirals and stores
 * them in a new alignment. parseElementList only sorts words and reads numbers;
 * entitiesFromElements then runs the specs through one geometry chain, which gives each element
 * its position. Both report bad input by throwing std::invalid_argument, while
 * addAlignmentFromElements returns drawing errors as an Acad::ErrorStatus, so its callers must
 * handle both.
 */
#include "civil/alignment_builder.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/typed_number.h"
#include "win/codepage.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace vantor::civil {

AlignmentEntities entitiesFromElements(Point2 start, double direction, const std::vector<ElementSpec>& elements)
{
    // With an empty element list the loop below never runs, so this is the only check the start
    // gets.
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(direction))
        throw std::invalid_argument("the start point or direction is no finite number");
    AlignmentGeometry chain;
    chain.setStart(start, direction);
    AlignmentEntities entities;
    // Holds the id of the element added last, so that each new one goes in after it; 0 is passed
    // for the first, which has none before it.
    int previous = 0;
    for (const ElementSpec& e : elements) {
        switch (e.kind) {
        case ElementKind::Line:
            chain.appendLine(e.length);
            break;
        case ElementKind::Arc:
            chain.appendArc(e.startRadius, e.length);
            break;
        case ElementKind::Spiral:
            chain.appendSpiral(e.startRadius, e.endRadius, e.length);
            break;
        }
        // Elements that run beyond any coordinate would hand every dependant
        // (lanes, widenings, kerb returns) a geometry of no numbers.
        const ElementPose end = chain.elements().back().endPose();
        // The finite tests are needed beside the limit: a NaN compares false with any number and
        // would pass the size tests alone.
        if (!std::isfinite(end.point.x) || !std::isfinite(end.point.y) || !std::isfinite(end.direction) ||
            std::fabs(end.point.x) > vantor::host::kLargestTypedNumber ||
            std::fabs(end.point.y) > vantor::host::kLargestTypedNumber)
            throw std::invalid_argument("the elements run beyond the drawing's coordinates");
        previous = entities.addElement(previous, chain.elements().back());
    }
    return entities;
}

namespace {

// Keeps two failures apart: a refused number carries its own reason, which goes into the message,
// while any other unread word is just called bad. part is the whole element and serves only the
// message.
double numberOf(const std::string& word, const std::string& part)
{
    const vantor::host::TypedNumber read = vantor::host::readTypedNumber(std::wstring(word.begin(), word.end()));
    if (read.state == vantor::host::TypedNumber::kRefused)
        throw std::invalid_argument("number " + word + " in element \"" + part + "\": " +
                                    vantor::win::WideToUtf8(read.why));
    if (!read.taken())
        throw std::invalid_argument("bad number in element \"" + part + "\"");
    return read.value;
}

} // namespace

std::vector<ElementSpec> parseElementList(const std::wstring& text)
{
    // Words; commas count as blanks. Each element starts with its letter.
    std::wstring spaced = text;
    // This rules out decimal commas: "L 1,5" becomes L with the two numbers 1 and 5 and is refused
    // below for its count.
    for (wchar_t& c : spaced)
        if (c == L',')
            c = L' ';
    std::wstringstream words(spaced);
    // One entry per element, its letter first and its number words after it: "L 50, A 100 30"
    // gives {L, 50} and {A, 100, 30}. Text without words leaves this empty and yields an empty
    // list, not an error.
    std::vector<std::vector<std::string>> parts;
    std::wstring word;
    while (words >> word) {
        const std::string w(word.begin(), word.end());
        // "nan" and "inf" are numbers to refuse, not elements.
        if (std::isalpha(static_cast<unsigned char>(w[0])) &&
            vantor::host::readTypedNumber(word).state == vantor::host::TypedNumber::kNotWritten)
            parts.push_back({w});
        else if (parts.empty())
            throw std::invalid_argument("element list must start with L, A or S, not \"" + w + "\"");
        else
            parts.back().push_back(w);
    }
    std::vector<ElementSpec> elements;
    for (const auto& fields : parts) {
        std::string part;
        for (const auto& f : fields)
            part += (part.empty() ? "" : " ") + f;
        std::vector<double> v;
        for (size_t i = 1; i < fields.size(); ++i)
            v.push_back(numberOf(fields[i], part));
        // Letters may be lower case, but the size test refuses longer words such as "Line", and
        // the count of numbers must match the kind exactly.
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[0][0])));
        if (fields[0].size() == 1 && kind == 'L' && v.size() == 1)
            elements.push_back(lineSpec(v[0]));
        else if (fields[0].size() == 1 && kind == 'A' && v.size() == 2)
            elements.push_back(arcSpec(v[0], v[1]));
        else if (fields[0].size() == 1 && kind == 'S' && v.size() == 3)
            elements.push_back(spiralSpec(v[0], v[1], v[2]));
        else
            throw std::invalid_argument("bad element \"" + part +
                                        "\" (L length, A radius length, S radius1 radius2 length)");
    }
    return elements;
}

// The elements are worked out before the drawing is touched, so a list that throws leaves no
// alignment behind.
Acad::ErrorStatus addAlignmentFromElements(AcDbDatabase* db, const NewAlignment& spec, Point2 start,
                                           double direction, const std::vector<ElementSpec>& elements,
                                           AcDbObjectId& alignmentId)
{
    AlignmentEntities entities = entitiesFromElements(start, direction, elements);
    Acad::ErrorStatus es = addAlignment(db, spec, alignmentId);
    if (es != Acad::eOk)
        return es;
    OpenedObject<AeccDbAlignment> alignment(alignmentId, AcDb::kForWrite);
    return alignment ? alignment->setEntities(std::move(entities)) : alignment.status();
}

} // namespace vantor::civil
