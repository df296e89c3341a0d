#include "civil/alignment_builder.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include <cwchar>
#include <sstream>
#include <stdexcept>

namespace vantor::civil {

AlignmentEntities entitiesFromElements(Point2 start, double direction, const std::vector<ElementSpec>& elements)
{
    AlignmentGeometry chain;
    chain.setStart(start, direction);
    AlignmentEntities entities;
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
        previous = entities.addElement(previous, chain.elements().back());
    }
    return entities;
}

namespace {

double numberOf(const std::string& word, const std::wstring& part)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    // strtod follows the C locale, which the host program keeps.
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0')
        throw std::invalid_argument("bad number in element \"" + std::string(part.begin(), part.end()) + "\"");
    return value;
}

} // namespace

std::vector<ElementSpec> parseElementList(const std::wstring& text)
{
    std::vector<ElementSpec> elements;
    std::wstringstream parts(text);
    std::wstring part;
    while (std::getline(parts, part, L';')) {
        std::wstringstream words(part);
        std::vector<std::string> fields;
        std::wstring word;
        while (words >> word)
            fields.emplace_back(word.begin(), word.end());
        if (fields.empty())
            continue;
        const std::string kind = fields.front();
        std::vector<double> v;
        for (size_t i = 1; i < fields.size(); ++i)
            v.push_back(numberOf(fields[i], part));
        if ((kind == "L" || kind == "l") && v.size() == 1)
            elements.push_back(lineSpec(v[0]));
        else if ((kind == "A" || kind == "a") && v.size() == 2)
            elements.push_back(arcSpec(v[0], v[1]));
        else if ((kind == "S" || kind == "s") && v.size() == 3)
            elements.push_back(spiralSpec(v[0], v[1], v[2]));
        else
            throw std::invalid_argument("bad element \"" + std::string(part.begin(), part.end()) +
                                        "\" (L length; A radius length; S radius1 radius2 length)");
    }
    return elements;
}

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
