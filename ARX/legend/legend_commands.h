#pragma once
// The legend commands (group "kelua_legend") and what they share.

constexpr const wchar_t* kLegendCommandGroup = L"kelua_legend";
constexpr const wchar_t* kVqDefinitionFile = L"vq_legend.xml";
constexpr const wchar_t* kC3dDefinitionFile = L"c3d_brix_legendenmanager.xml";
constexpr const wchar_t* kSymbolTemplate = L"_c3d_brix_legendenmanager.dwt";
constexpr const wchar_t* kSymbolBlockPrefix = L"RE85 ";

void VqLegendManagerCommand();   // vq_legendmanager
void C3dLegendManagerCommand();  // c3d_legendmanager

// Dialog, drawing and file write of one run on the definition file.
void RunLegendManager(const wchar_t* definitionFile);

// Brings the template's block definitions into the working drawing when it
// lacks one of the template's blocks whose name begins with prefix.
void ImportLegendBlocks(const wchar_t* templateName, const wchar_t* prefix);
