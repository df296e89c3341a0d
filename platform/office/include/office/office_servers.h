// The office servers the plug-ins start through COM: the spreadsheet
// application ("Excel.Application", late bound) and the XML document object
// model (DOMDocument60, msxml6.h). The host registers them at start-up, as
// an installed office suite would be; tests register and revoke them.
#pragma once

namespace vantor::office {

void registerSpreadsheetApplication();
void revokeSpreadsheetApplication();

void registerXmlDocuments();
void revokeXmlDocuments();

// Spreadsheet automation objects alive now (tests check that references
// balance).
long liveSpreadsheetObjects();
// XML document objects (documents, nodes, lists) alive now.
long liveXmlObjects();

} // namespace vantor::office
