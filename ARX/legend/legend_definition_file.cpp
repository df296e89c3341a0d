// The legend definition file: an XML text (Windows-1252, or the encoding its
// mark or declaration gives) whose "Table" elements hold one "Block" element
// per row.

#include <cmath>
#include <cwchar>
#include <string>

#include "acad/acutads.h"
#include "cb_list_dlg.h"
#include "support_file.h"
#include "support_xml_file.h"
#include "win/codepage.h"
#include "xml/xml_node.h"

namespace {

// A definition holds a row per symbol: 10,000 rows take about 4 MB in
// UTF-32, so a file larger than this is no definition.
constexpr unsigned long long kMaxDefinitionBytes = 8ull << 20;

// A spacing that reads as a number that is not finite ("nan", "inf",
// "1e999") would put the legend's rows nowhere.
bool NonFiniteNumber(const wchar_t* text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    return end != text && !std::isfinite(value);
}

}  // namespace

bool CCbListDlg::LoadLegendXml(const wchar_t* fileName)
{
    definitionFile = ReadSupportXmlFile({fileName, kMaxDefinitionBytes, L"a legend definition"});
    declaration.Empty();
    XmlNode root;
    if (definitionFile.Read()) {
        const std::wstring& text = definitionFile.text.text;
        const size_t first = text.find_first_not_of(L" \t\r\n");
        if (first != std::wstring::npos && text.compare(first, 5, L"<?xml") == 0) {
            const size_t end = text.find(L"?>", first);
            if (end != std::wstring::npos)
                declaration = text.substr(first, end + 2 - first).c_str();
        }
        // Writing back what the parser got that far would lose the rest.
        ParseSupportXml(definitionFile, root);
        definitionFile.text.text = std::wstring();
    }
    const CString& found = definitionFile.path;
    if (!definitionFile.reason.IsEmpty())
        acutPrintf(L"\nLegend definition %s: %s; the file will not be written back.\n", found.GetString(),
                   definitionFile.reason.GetString());
    if (!definitionFile.Read())
        return false;

    blockNames.RemoveAll();
    layers.RemoveAll();
    for (int t = 0; t < root.GetChildCount(); ++t) {
        const XmlNode* table = root.GetChild(t);
        if (table->name != L"Table")
            continue;
        if (const wchar_t* style = table->GetAttrValue(L"textstyle"))
            textStyle = style;
        for (int b = 0; b < table->GetChildCount(); ++b) {
            const XmlNode* block = table->GetChild(b);
            if (block->name != L"Block")
                continue;
            const wchar_t* layer = block->GetAttrValue(L"layer");
            const wchar_t* desc = block->GetAttrValue(L"desc");
            const wchar_t* spacing = block->GetAttrValue(L"spacing");
            if (spacing != nullptr && NonFiniteNumber(spacing)) {
                acutPrintf(L"\nLegend definition %s, row %d: spacing \"%s\" is not a finite number; the row gets "
                           L"no spacing.\n",
                           found.GetString(), static_cast<int>(blockNames.GetSize()) + 1, spacing);
                spacing = nullptr;
            }
            blockNames.Add(block->value);
            layers.Add(layer != nullptr ? layer : L"0");
            descriptions.Add(desc != nullptr ? desc : L"");
            spacings.Add(spacing != nullptr ? spacing : L"");
        }
    }
    return true;
}

bool CCbListDlg::SaveLegendXml(const wchar_t* fileName)
{
    XmlNode root;
    root.name = L"Legend";
    XmlNode* table = root.AppendChild(L"Table");
    table->AppendAttr(L"textstyle", textStyle);
    const int rows = static_cast<int>(blockNames.GetSize());
    for (int i = 0; i < rows; ++i) {
        XmlNode* block = table->AppendChild(L"Block", blockNames[i]);
        block->AppendAttr(L"layer", layers[i]);
        block->AppendAttr(L"desc", descriptions[i]);
        block->AppendAttr(L"spacing", spacings[i]);
    }
    // The writer opens every node with a line end; the file starts with its
    // declaration, if it had one, and ends with a line end as editors leave it.
    CString xml = root.GetXML(&XmlDefaultOptions);
    if (xml.Left(2) == L"\r\n")
        xml.Delete(0, 2);
    if (!declaration.IsEmpty())
        xml = declaration + L"\r\n" + xml;
    xml += L"\r\n";

    // Only the file read is written back, where it was read: never one made
    // anew, nor one that has come to stand before it on the path since.
    const CString& found = definitionFile.path;
    if (!definitionFile.Found() || StandingSupportFile(fileName) != found)
        return false;
    if (!definitionFile.Writable()) {
        // Why it was not read as it is, as said when it was read.
        acutPrintf(L"\nLegend definition %s was not written back: %s.\n", found.GetString(),
                   definitionFile.reason.GetString());
        return false;
    }
    // A file in Windows-1252 holds no other characters; they become '?'.
    for (int i = 0; i < rows && definitionFile.text.encoding == vantor::win::TextEncoding::kWindows1252; ++i) {
        bool lossy = false;
        for (const CString* cell : {&blockNames[i], &layers[i], &descriptions[i], &spacings[i]})
            vantor::win::WideToAnsi(cell->GetString(), &lossy);
        if (lossy)
            acutPrintf(L"\nLegend definition row %d: characters outside Windows-1252 are saved as \"?\".\n", i + 1);
    }
    // Put in its place only when whole; a link there (a received folder may
    // bring one) is replaced, never written through.
    CString failure;
    if (!WriteSupportXmlFile(definitionFile, xml.GetString(), &failure)) {
        acutPrintf(L"\nLegend definition %s was not written (%s); the older file is unchanged.\n", found.GetString(),
                   failure.GetString());
        return false;
    }
    return true;
}
