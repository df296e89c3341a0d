// Resource scripts and the host's resource functions.
#include <cstring>

#include "ui_fixture.h"
#include "win/modules.h"

using namespace vantor::win::ui;

namespace {

class ResourceTest : public UiTest {};

TEST_F(ResourceTest, DialogTemplateReadsAsTheScriptStates) {
  const ResourceSet* set = GetResourceSet(module_);
  ASSERT_NE(set, nullptr);
  const DialogTemplate* t = set->Dialog(ResourceId{300, L""});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, L"Widening settings");
  EXPECT_EQ(t->cx, 240);
  EXPECT_EQ(t->cy, 180);
  EXPECT_EQ(t->fontFace, L"MS Shell Dlg");
  EXPECT_EQ(t->fontPoints, 8);
  EXPECT_TRUE(t->style & WS_CAPTION);

  struct Row {
    int id;
    const wchar_t* cls;
    // Every bit of mustHave has to be set and every bit of mustLack clear; a mustLack of 0 demands
    // nothing. The row for 231 uses both to describe a child button that starts hidden.
    DWORD mustHave;
    DWORD mustLack;
    RECT rect;  // x, y, cx, cy
  };
  const Row rows[] = {
      {232, L"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {60, 7, 60, 12}},
      {236, L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, {130, 8, 60, 10}},
      {273, L"Edit", WS_DISABLED, 0, {60, 22, 60, 12}},
      {282, L"ComboBox", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0, {60, 38, 100, 60}},
      {226, L"SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, 0, {7, 56, 226, 90}},
      {IDOK, L"Button", BS_DEFPUSHBUTTON, 0, {129, 159, 50, 14}},
      {231, L"Button", WS_CHILD, WS_VISIBLE, {7, 159, 50, 14}},
  };
  for (const Row& r : rows) {
    const DialogItemTemplate* item = t->Item(r.id);
    ASSERT_NE(item, nullptr) << r.id;
    EXPECT_EQ(item->className, r.cls) << r.id;
    EXPECT_EQ(item->style & r.mustHave, r.mustHave) << r.id;
    EXPECT_EQ(item->style & r.mustLack, 0u) << r.id;
    EXPECT_EQ(item->x, r.rect.left) << r.id;
    EXPECT_EQ(item->y, r.rect.top) << r.id;
    EXPECT_EQ(item->cx, r.rect.right) << r.id;
    EXPECT_EQ(item->cy, r.rect.bottom) << r.id;
  }
  EXPECT_EQ(t->Item(-1)->text, L"Width [m]:");
  // SS_LEFT is 0, so it can't be tested as a bit; the type bits are masked out and compared as a
  // number.
  EXPECT_EQ(t->Item(-1)->style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
  // A kind named in the style replaces the statement's default kind.
  const DialogTemplate* vehicles = set->Dialog(ResourceId{312, L""});
  // The drop-down kinds are the values 1, 2 and 3 in the low two bits, not separate flags. A
  // default kind left in beside the stated one would change the result: 1 | 2 reads as 3, a
  // drop-down list.
  EXPECT_EQ(vehicles->Item(1003)->style & 0x3, static_cast<DWORD>(CBS_DROPDOWN));
}

TEST_F(ResourceTest, StringsThroughEveryPath) {
  wchar_t buffer[64];
  // The result counts characters without the terminator. A buffer of 5 therefore takes 4
  // characters and the closing null, and an unknown id gives 0.
  EXPECT_EQ(LoadString(module_, 10150, buffer, 64), 18);
  EXPECT_STREQ(buffer, L"Fahrspurrand_Außen") << "the script is read as Windows-1252";
  EXPECT_EQ(LoadString(module_, 10150, buffer, 5), 4);
  EXPECT_STREQ(buffer, L"Fahr");
  EXPECT_EQ(LoadString(module_, 4711, buffer, 64), 0);

  CString s;
  EXPECT_TRUE(s.LoadString(9008));
  EXPECT_EQ(s, L"Copy");
  EXPECT_FALSE(s.LoadString(4711));

  // The host's block layout: block id/16 + 1, 16 length-prefixed strings.
  HRSRC block = FindResource(module_, MAKEINTRESOURCE(10150 / 16 + 1), RT_STRING);
  // 10150 / 16 is 634, so the string lies in block 635, and 10150 % 16 makes it the entry at index
  // 6.
  ASSERT_NE(block, nullptr);
  auto* data = static_cast<const WCHAR*>(LockResource(LoadResource(module_, block)));
  const WCHAR* p = data;
  // Each step passes the length word and that many characters. An absent string is a lone 0 and
  // moves p by one, so six steps reach the entry whatever the block leaves out.
  for (int k = 0; k < 10150 % 16; ++k) p += 1 + *p;
  ASSERT_EQ(*p, 18);
  // Entries carry no terminator, so the length has to be given.
  EXPECT_EQ(std::wstring(p + 1, 18), L"Fahrspurrand_Außen");
  // Block 1 would hold ids 0 to 15. A block without any string does not exist as a resource.
  EXPECT_EQ(FindResource(module_, MAKEINTRESOURCE(1), RT_STRING), nullptr);
}

TEST_F(ResourceTest, ResourceHandleSearchFollowsTheChain) {
  HINSTANCE library = RegisterResourceModule(L"C:\\Plugins\\CIV_REB_RES.DLL",
                                             "216 DIALOG 0, 0, 100, 50\nCAPTION \"Labels\"\nBEGIN\nEND\n"
                                             "STRINGTABLE\nBEGIN\n9008 \"Kopieren\"\nEND\n");
  // Modules are found by file name alone: the folder is ignored, case does not matter and the
  // extension may be left off.
  EXPECT_EQ(FindResourceModule(L"civ_reb_res.dll"), library);
  EXPECT_EQ(FindResourceModule(L"CIV_REB_RES"), library);
  EXPECT_EQ(FindResourceModule(L"other.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(L"CIV_REB_RES.dll"), library) << "a resource-only module loads by name";

  EXPECT_EQ(AfxGetResourceHandle(), module_);
  // Registering the library left the current handle alone, yet the search goes on to other modules
  // when the current one lacks the resource. Only the library has dialog 216.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(216), RT_DIALOG), library);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(300), RT_DIALOG), module_);
  EXPECT_EQ(AfxFindResourceHandle(L"IDB_KELUC3D_PICK", RT_BITMAP), module_);
  // The current module wins where both have the resource.
  CString copy;
  copy.LoadString(9008);
  EXPECT_EQ(copy, L"Copy");
  // This changes shared state. The fixture's SetUp sets the handle back to the test module before
  // the next test.
  AfxSetResourceHandle(library);
  copy.LoadString(9008);
  EXPECT_EQ(copy, L"Kopieren");

  HRSRC found = FindResource(library, MAKEINTRESOURCE(216), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  CDialog labels;
  // The dialog is built from the template in memory, not looked up by id, so that memory must stay
  // valid until DoModal has run.
  labels.InitModalIndirect(static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(library, found))));
  Driver().QueueDialog(216, [](DialogUser& user) {
    EXPECT_EQ(user.Caption(), L"Labels");
    user.Ok();
  });
  EXPECT_EQ(labels.DoModal(), IDOK);
  EXPECT_EQ(FindResource(library, MAKEINTRESOURCE(215), RT_DIALOG), nullptr);
}

TEST_F(ResourceTest, BitmapsByNameArePlaceholdersWithPixelAccess) {
  CBitmap pick;
  // The name is given in lower case here and in upper case in the handle search test; both find
  // the bitmap.
  ASSERT_TRUE(pick.LoadBitmap(L"idb_keluc3d_pick"));
  BITMAP info{};
  pick.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmHeight, 16);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // The recolouring the dialogs do: white pixels become the button face.
  BYTE bits[2048];
  DWORD n = pick.GetBitmapBits(sizeof bits, bits);
  ASSERT_EQ(n, 16u * 16u * 4u);
  int white = 0;
  // Four bytes make a pixel, and the fourth is neither tested nor changed.
  for (DWORD k = 0; k + 3 < n; k += 4)
    if (bits[k] == 255 && bits[k + 1] == 255 && bits[k + 2] == 255) {
      bits[k] = 0xF0, bits[k + 1] = 0xF0, bits[k + 2] = 0xF0;
      ++white;
    }
  EXPECT_EQ(white, 14 * 14) << "white inside a one-pixel black frame";
  pick.SetBitmapBits(n, bits);
  // The first pixel is a corner of the black frame, which the recolouring skipped, so it must come
  // back as 0 after the write.
  BYTE again[4];
  pick.GetBitmapBits(4, again);
  EXPECT_EQ(again[0], 0) << "frame";

  CBitmap splash;
  ASSERT_TRUE(splash.LoadBitmap(L"IDB_C3D-SPLASH-2011"));
  EXPECT_EQ(splash.GetBitmapDimension(), CSize(600, 400));
  EXPECT_EQ(splash.GetBitmapBits(sizeof bits, bits), 2048u) << "reads are capped by the buffer";
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(L"IDB_NOT_THERE"));
}

TEST_F(ResourceTest, MenusLoadWithTheirStates) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(175));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 3u);
  CString text;
  popup->GetMenuString(30001, text, MF_BYCOMMAND);
  EXPECT_EQ(text, L"&Delete");
  // Commands are asked for by id, but the separator by its position: it is the second of the three
  // entries, and separators count as items.
  EXPECT_TRUE(popup->GetMenuState(30002, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(ResourceTest, ScriptFaultsNameTheLine) {
  // One fault per script: an unknown statement, an unknown style, a string without its closing
  // quote and a block without END.
  const char* const bad[] = {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FROB 1, 2\nEND\n",
                             "1 DIALOG 0, 0, 10, 10\nSTYLE WS_NOSUCH\nBEGIN\nEND\n",
                             "STRINGTABLE\nBEGIN\n  5 \"open\nEND\n",
                             "1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 3, 1, 2, 3, 4\n"};
  for (const char* script : bad) EXPECT_THROW(ParseResourceScript(script), ResourceScriptError) << script;
  try {
    ParseResourceScript("// header\n\n1 DIALOG 0, 0, 10, 10\nBEGIN\n  FROB 1, 2\nEND\n");
  } catch (const ResourceScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
  }
}

}  // namespace
