/*
 * Translates between special characters and their XML references by searching a small table. Both
 * directions scan the rows in order and take the first match. Text with nothing to translate is
 * returned unchanged, without building a new string.
 */
#include "xml/xml_entities.h"

XmlEntityTable XmlDefaultEntities;

namespace {

// The braces zero the reference, so the copied text stays terminated as long as it has at most 9
// characters. "&lt;" gives a length of 4.
XmlEntity Row(wchar_t character, const wchar_t* reference)
{
    XmlEntity row{character, {}, 0};
    while (reference[row.referenceLength] != 0) {
        row.reference[row.referenceLength] = reference[row.referenceLength];
        ++row.referenceLength;
    }
    return row;
}

}  // namespace

XmlEntityTable::XmlEntityTable()
{
    rows.Add(Row(L'&', L"&amp;"));
    rows.Add(Row(L'"', L"&quot;"));
    rows.Add(Row(L'\'', L"&apos;"));
    rows.Add(Row(L'<', L"&lt;"));
    rows.Add(Row(L'>', L"&gt;"));
}

const XmlEntity* XmlEntityTable::FindByChar(wchar_t character) const
{
    const XmlEntity* row = rows.GetData();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (row[i].character == character)
            return &row[i];
    return nullptr;
}

const XmlEntity* XmlEntityTable::FindByReference(const wchar_t* position) const
{
    if (position == nullptr)
        return nullptr;
    const XmlEntity* row = rows.GetData();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        // Stops at the first difference, so the text's terminator is never passed.
        int n = 0;
        while (n < row[i].referenceLength && position[n] == row[i].reference[n])
            ++n;
        // A row with an empty reference must not match: it would fit at any position, and decoding
        // would add no length and loop forever.
        if (n == row[i].referenceLength && n > 0)
            return &row[i];
    }
    return nullptr;
}

CString XmlEntityTable::DecodeReferences(const CString& text) const
{
    if (text.Find(L'&') < 0)
        return text;
    const wchar_t* p = text.GetString();
    const wchar_t* end = p + text.GetLength();
    CString result;
    result.Preallocate(text.GetLength());
    while (p < end) {
        // Decoded characters are not looked at again, so "&amp;lt;" becomes "&lt;" and not "<".
        if (const XmlEntity* row = FindByReference(p)) {
            result.AppendChar(row->character);
            p += row->referenceLength;
        } else {
            result.AppendChar(*p++);
        }
    }
    return result;
}

CString XmlEntityTable::EncodeReferences(const CString& text) const
{
    // Counting first lets the result be sized once. An ampersand already part of a reference is
    // encoded too, so text encoded twice needs decoding twice.
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (FindByChar(text.GetString()[i]) != nullptr)
            ++count;
    if (count == 0)
        return text;
    CString result;
    result.Preallocate(text.GetLength() + 10 * count);
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text.GetString()[i];
        if (const XmlEntity* row = FindByChar(c))
            result.Append(row->reference);
        else
            result.AppendChar(c);
    }
    return result;
}
