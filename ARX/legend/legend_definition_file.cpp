// The legend definition file: an XML text (Windows-1252, or the encoding it
// declares) whose "Table" elements hold one "Block" element per row.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "cb_list_dlg.h"
#include "reb/replacing_file.h"
#include "support_file.h"
#include "win/codepage.h"
#include "win/stdio.h"
#include "xml/xml_file_text.h"
#include "xml/xml_node.h"

namespace {

// Line and column (from 1) of a position in text.
void LineAndColumn(const wchar_t* text, const wchar_t* position, int& line, int& column)
{
    line = 1;
    column = 1;
    for (const wchar_t* p = text; p != nullptr && *p != 0 && p < position; ++p) {
        if (*p == L'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// A spacing that reads as a number that is not finite ("nan", "inf",
// "1e999") would put the legend's rows nowhere.
bool NonFiniteNumber(const wchar_t* text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    return end != text && !std::isfinite(value);
}

bool OnlyWhiteSpace(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!iswspace(text[i]))
            return false;
    return true;
}

}  // namespace

bool CCbListDlg::LoadLegendXml(const wchar_t* fileName)
{
    wchar_t found[1024];
    if (acedFindFile(fileName, found, 1024) != RTNORM)
        return false;
    FILE* file = _wfopen(found, L"rb");
    fileUnreadable = false;
    unwritableReason.Empty();
    if (file == nullptr) {
        const std::wstring why = vantor::win::OpenErrorText(errno);
        acutPrintf(L"\nLegend definition %s cannot be read (%s); the file will not be written back.\n", found,
                   why.c_str());
        fileUnreadable = true;
        unwritableReason = (L"it could not be read (" + why + L")").c_str();
        return false;
    }
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    // In the encoding the file is in (its mark, else its declaration), and
    // written back in it.
    XmlFileText read = XmlFileToWide(bytes);
    std::wstring wide = std::move(read.text);
    read.text.clear();
    fileText = read;
    if (!read.problem.empty()) {
        acutPrintf(L"\nLegend definition %s holds %s; the file will not be written back.\n", found,
                   read.problem.c_str());
        fileUnreadable = true;
        unwritableReason = (L"it holds " + read.problem).c_str();
    }
    // As a text-mode read would give it.
    std::wstring text;
    text.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i)
        if (!(wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n'))
            text += wide[i];

    declaration.Empty();
    const size_t first = text.find_first_not_of(L" \t\n");
    if (first != std::wstring::npos && text.compare(first, 5, L"<?xml") == 0) {
        const size_t end = text.find(L"?>", first);
        if (end != std::wstring::npos)
            declaration = text.substr(first, end + 2 - first).c_str();
    }

    XmlParseInfo info = XmlDefaultParseInfo;
    info.errorOccurred = false;
    info.errorPosition = nullptr;
    info.errorCode = 0;
    info.errorText.Empty();
    XmlNode root;
    const wchar_t* end = root.Load(text.c_str(), &info);
    if (info.errorOccurred) {
        // Writing back what the parser got that far would lose the rest.
        int line = 0, column = 0;
        LineAndColumn(text.c_str(), info.errorPosition, line, column);
        acutPrintf(L"\nLegend definition %s: XML error %d (%s) at line %d, column %d; the file will not be "
                   L"written back.\n",
                   found, info.errorCode, info.errorText.GetString(), line, column);
        fileUnreadable = true;
        unwritableReason.Format(L"XML error %d (%s) at line %d, column %d", info.errorCode,
                                info.errorText.GetString(), line, column);
    } else if (end == nullptr && !OnlyWhiteSpace(text.c_str())) {
        acutPrintf(L"\nLegend definition %s holds no XML element; the file will not be written back.\n", found);
        fileUnreadable = true;
        unwritableReason = L"it holds no XML element";
    }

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
                           found, static_cast<int>(blockNames.GetSize()) + 1, spacing);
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

    wchar_t found[1024];
    if (acedFindFile(fileName, found, 1024) != RTNORM)
        return false;
    if (fileUnreadable) {
        // Why it was not read as it is, as said when it was read.
        acutPrintf(L"\nLegend definition %s was not written back: %s.\n", found, unwritableReason.GetString());
        return false;
    }
    // A file in Windows-1252 holds no other characters; they become '?'.
    for (int i = 0; i < rows && fileText.encoding == XmlFileEncoding::kWindows1252; ++i) {
        bool lossy = false;
        for (const CString* cell : {&blockNames[i], &layers[i], &descriptions[i], &spacings[i]})
            vantor::win::WideToAnsi(cell->GetString(), &lossy);
        if (lossy)
            acutPrintf(L"\nLegend definition row %d: characters outside Windows-1252 are saved as \"?\".\n", i + 1);
    }
    const std::string bytes = XmlWideToFile(xml.GetString(), fileText);
    // Written where its name stands, beside the definition, and put in its
    // place only when whole; a link there (a received folder may bring one)
    // is replaced, never written through.
    CString target = SupportFileToWrite(fileName);
    if (target.IsEmpty())
        target = found;
    reb::ReplacingFile file;
    const bool written = file.Open(target, false, reb::AtALink::kReplaceLink) &&
                         file.Write(bytes.data(), bytes.size()) && file.Commit();
    if (!written)
        acutPrintf(L"\nLegend definition %s was not written (%s); the older file is unchanged.\n",
                   target.GetString(), file.Reason().c_str());
    return written;
}
