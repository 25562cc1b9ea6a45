#include "platform/system/win_constants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/system/win_message_names.h"

namespace {

// Numbers the program's own code states for Win32 names; they are protocol
// between modules and must not drift.
struct Pinned {
  const char* name;
  int64_t value;
};

const Pinned kPinned[] = {
    {"WM_USER", 0x400},
    {"WM_CUT", 0x0300},
    {"EN_CHANGE", 0x0300},
    {"WM_CLOSE", 0x10},
    {"STILL_ACTIVE", 259},
    {"ERROR_ALREADY_EXISTS", 183},
    {"ERROR_ACCESS_DENIED", 5},
    {"ERROR_FILE_EXISTS", 80},
    {"CBN_DROPDOWN", 7},
    {"CBN_EDITCHANGE", 5},
    {"CBN_SELENDOK", 9},
    {"CBS_DROPDOWN", 2},
    {"CBS_DROPDOWNLIST", 3},
    {"COLOR_BTNFACE", 15},
    {"COLOR_BTNHIGHLIGHT", 20},
    {"COLOR_BTNSHADOW", 16},
    {"COLOR_BTNTEXT", 18},
    {"ES_NUMBER", 0x2000},
    {"MB_RIGHT", 0x80000},
    {"MB_SYSTEMMODAL", 0x1000},
    {"MB_USERICON", 0x80},
    {"MB_ICONEXCLAMATION", 48},
    {"MB_ICONINFORMATION", 64},
    {"SBM_ENABLE_ARROWS", 0xE4},
    {"SB_LEFT", 6},
    {"SB_LINELEFT", 0},
    {"SB_LINERIGHT", 1},
    {"SB_PAGELEFT", 2},
    {"SB_PAGERIGHT", 3},
    {"SB_RIGHT", 7},
    {"SB_THUMBPOSITION", 4},
    {"SB_THUMBTRACK", 5},
    {"SC_CLOSE", 0xF060},
    {"SC_MINIMIZE", 0xF020},
    {"SC_RESTORE", 0xF120},
    {"SW_SHOW", 5},
    {"VK_CONTROL", 17},
    {"WS_BORDER", 0x00800000},
    {"WS_SYSMENU", 0x00080000},
    {"REG_BINARY", 3},
    {"REG_DWORD", 4},
    {"RT_TOOLBAR", 241},
    {"HKEY_CURRENT_USER", 0x80000001},
    {"WAIT_TIMEOUT", 258},
    {"EXCEPTION_ACCESS_VIOLATION", 0xC0000005},
    {"TTN_NEEDTEXT", 0xFFFFFDEE},
    {"NM_CUSTOMDRAW", 0xFFFFFFF4},
    {"HTTRANSPARENT", -1},
};

TEST(WinConstants, NumbersTheProgramStates) {
  for (const Pinned& p : kPinned) {
    int64_t value = 0;
    ASSERT_TRUE(plat::FindWinConstant(p.name, &value)) << p.name;
    EXPECT_EQ(value, p.value) << p.name;
  }
  static_assert(WM_USER + 36 == 1060 && WM_USER + 42 == 1066);
  static_assert((WS_CHILD | WS_VISIBLE) == 0x50000000);
  static_assert((WS_CHILD | WS_VISIBLE | WS_MAXIMIZE) == 0x51000000);
  static_assert((LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES) == 0x21);
  static_assert((DLGC_WANTCHARS | DLGC_WANTALLKEYS) == 0x84);
  static_assert((CBS_HASSTRINGS | 0x10) == 0x210);
}

// Every Win32 name the program uses, as its sources spell them; each must be
// in the tables with its Win32 value. (Names the program or its framework
// define themselves are not here: ID_FILE_CLOSE, ID_FILE_PRINT,
// ID_FILE_SAVE and WM_INITIALUPDATE are the framework's; COLOR_BORDER,
// COLOR_FILL, COLOR_FILLGRADIENT and COLOR_TEXT are keys of the program's look tables.)
const char* const kUsedNames[] = {
    "BN_CLICKED",
    "BS_AUTOCHECKBOX",
    "BS_CHECKBOX",
    "BS_DEFPUSHBUTTON",
    "BS_OWNERDRAW",
    "BS_PUSHBUTTON",
    "BS_SOLID",
    "CBN_DROPDOWN",
    "CBN_EDITCHANGE",
    "CBN_SELCHANGE",
    "CBN_SELENDOK",
    "CBS_DROPDOWN",
    "CBS_DROPDOWNLIST",
    "CBS_HASSTRINGS",
    "CBS_OWNERDRAWFIXED",
    "CB_ADDSTRING",
    "CB_FINDSTRING",
    "CB_GETCOUNT",
    "CB_GETITEMHEIGHT",
    "CB_GETLBTEXT",
    "CB_GETLBTEXTLEN",
    "CB_LIMITTEXT",
    "CB_SELECTSTRING",
    "CF_BITMAP",
    "CF_EFFECTS",
    "CF_HDROP",
    "CF_SCREENFONTS",
    "CF_TEXT",
    "CF_UNICODETEXT",
    "COLOR_3DDKSHADOW",
    "COLOR_3DLIGHT",
    "COLOR_APPWORKSPACE",
    "COLOR_BTNFACE",
    "COLOR_BTNHIGHLIGHT",
    "COLOR_BTNSHADOW",
    "COLOR_BTNTEXT",
    "COLOR_GRAYTEXT",
    "COLOR_HIGHLIGHT",
    "COLOR_HIGHLIGHTTEXT",
    "COLOR_WINDOW",
    "COLOR_WINDOWTEXT",
    "CP_OEMCP",
    "CS_DBLCLKS",
    "CS_HREDRAW",
    "CS_OWNDC",
    "CS_VREDRAW",
    "DLGC_WANTALLKEYS",
    "DLGC_WANTCHARS",
    "DS_CENTER",
    "DS_MODALFRAME",
    "DS_SYSMODAL",
    "EN_CHANGE",
    "EN_KILLFOCUS",
    "EN_SETFOCUS",
    "ERROR_ALREADY_EXISTS",
    "ERROR_END_OF_MEDIA",
    "ES_AUTOHSCROLL",
    "ES_MULTILINE",
    "ES_NOHIDESEL",
    "ES_NUMBER",
    "ES_READONLY",
    "ES_WANTRETURN",
    "GCL_HBRBACKGROUND",
    "GWL_USERDATA",
    "GWL_WNDPROC",
    "HDM_GETITEMRECT",
    "HDM_GETITEMW",
    "HKEY_CLASSES_ROOT",
    "HKEY_CURRENT_USER",
    "HKEY_LOCAL_MACHINE",
    "KEY_ALL_ACCESS",
    "KEY_QUERY_VALUE",
    "KEY_READ",
    "KEY_SET_VALUE",
    "LBN_DBLCLK",
    "LBN_SELCHANGE",
    "LBS_HASSTRINGS",
    "LBS_OWNERDRAWFIXED",
    "LBS_USETABSTOPS",
    "LB_ADDSTRING",
    "LB_INSERTSTRING",
    "LB_RESETCONTENT",
    "LB_SETITEMDATA",
    "LOCALE_SLIST",
    "LVM_GETITEMCOUNT",
    "LVM_GETNEXTITEM",
    "LVM_SETCOLUMNW",
    "LVN_ITEMCHANGED",
    "LVS_EX_FULLROWSELECT",
    "LVS_EX_GRIDLINES",
    "MB_CANCELTRYCONTINUE",
    "MB_ICONERROR",
    "MB_ICONEXCLAMATION",
    "MB_ICONINFORMATION",
    "MB_ICONQUESTION",
    "MB_ICONWARNING",
    "MB_OK",
    "MB_OKCANCEL",
    "MB_RIGHT",
    "MB_SYSTEMMODAL",
    "MB_USERICON",
    "MB_YESNO",
    "MB_YESNOCANCEL",
    "MEM_COMMIT",
    "MEM_DECOMMIT",
    "MEM_RELEASE",
    "MEM_RESERVE",
    "MF_DISABLED",
    "MF_GRAYED",
    "NM_CLICK",
    "NM_CUSTOMDRAW",
    "NM_DBLCLK",
    "PAGE_READWRITE",
    "PBM_GETPOS",
    "PBM_SETPOS",
    "PBM_SETRANGE",
    "PBM_SETRANGE32",
    "PBM_SETSTEP",
    "PBM_STEPIT",
    "PBS_SMOOTH",
    "RDW_ERASE",
    "RDW_FRAME",
    "RDW_INVALIDATE",
    "RDW_UPDATENOW",
    "REG_BINARY",
    "REG_DWORD",
    "REG_OPTION_NON_VOLATILE",
    "REG_SZ",
    "RT_RCDATA",
    "RT_STRING",
    "RT_TOOLBAR",
    "SB_BOTH",
    "SB_BOTTOM",
    "SB_CTL",
    "SB_HORZ",
    "SB_LEFT",
    "SB_LINEDOWN",
    "SB_LINELEFT",
    "SB_LINERIGHT",
    "SB_LINEUP",
    "SB_PAGEDOWN",
    "SB_PAGELEFT",
    "SB_PAGERIGHT",
    "SB_PAGEUP",
    "SB_RIGHT",
    "SB_THUMBPOSITION",
    "SB_THUMBTRACK",
    "SB_TOP",
    "SB_VERT",
    "SC_CLOSE",
    "SC_MAXIMIZE",
    "SC_MINIMIZE",
    "SC_MOUSEMENU",
    "SC_RESTORE",
    "SM_CXDLGFRAME",
    "SM_CXEDGE",
    "SM_CXFRAME",
    "SM_CXFULLSCREEN",
    "SM_CXICON",
    "SM_CXSCREEN",
    "SM_CXVSCROLL",
    "SM_CYCAPTION",
    "SM_CYDLGFRAME",
    "SM_CYEDGE",
    "SM_CYFRAME",
    "SM_CYFULLSCREEN",
    "SM_CYHSCROLL",
    "SM_CYICON",
    "SM_CYSCREEN",
    "SM_CYSMCAPTION",
    "SM_CYVSCROLL",
    "SPI_GETNONCLIENTMETRICS",
    "SPI_GETWHEELSCROLLLINES",
    "SPI_GETWORKAREA",
    "SS_BITMAP",
    "SS_CENTER",
    "SS_CENTERIMAGE",
    "SS_LEFTNOWORDWRAP",
    "SS_NOPREFIX",
    "SS_NOTIFY",
    "SS_RIGHT",
    "STN_CLICKED",
    "SWP_FRAMECHANGED",
    "SWP_NOACTIVATE",
    "SWP_NOMOVE",
    "SWP_NOSIZE",
    "SWP_NOZORDER",
    "SWP_SHOWWINDOW",
    "SW_HIDE",
    "SW_RESTORE",
    "SW_SHOW",
    "SW_SHOWMAXIMIZED",
    "SW_SHOWNA",
    "SW_SHOWNOACTIVATE",
    "SW_SHOWNORMAL",
    "TCM_ADJUSTRECT",
    "TCM_GETIMAGELIST",
    "TCM_GETITEM",
    "TCM_GETITEMRECT",
    "TPM_RIGHTBUTTON",
    "TTF_IDISHWND",
    "TTM_ACTIVATE",
    "TTM_RELAYEVENT",
    "TTM_SETMAXTIPWIDTH",
    "TTN_NEEDTEXT",
    "TVIS_BOLD",
    "TVIS_CUT",
    "TVM_SETBKCOLOR",
    "TVN_BEGINLABELEDIT",
    "TVN_ENDLABELEDIT",
    "TVN_ITEMEXPANDING",
    "TVN_SELCHANGED",
    "UDS_WRAP",
    "VK_CONTROL",
    "VK_DOWN",
    "VK_ESCAPE",
    "VK_F1",
    "VK_F24",
    "VK_LBUTTON",
    "VK_LEFT",
    "VK_MENU",
    "VK_NEXT",
    "VK_OEM_MINUS",
    "VK_OEM_PLUS",
    "VK_PRIOR",
    "VK_RBUTTON",
    "VK_RETURN",
    "VK_RIGHT",
    "VK_SHIFT",
    "VK_TAB",
    "VK_UP",
    "WM_ACTIVATE",
    "WM_ACTIVATEAPP",
    "WM_CHAR",
    "WM_CLOSE",
    "WM_COMMAND",
    "WM_CONTEXTMENU",
    "WM_COPYDATA",
    "WM_CREATE",
    "WM_CTLCOLOR",
    "WM_CTLCOLORSTATIC",
    "WM_CUT",
    "WM_DESTROY",
    "WM_DEVICECHANGE",
    "WM_DRAWITEM",
    "WM_DROPFILES",
    "WM_DWMCOMPOSITIONCHANGED",
    "WM_ENABLE",
    "WM_ENDSESSION",
    "WM_ERASEBKGND",
    "WM_GETDLGCODE",
    "WM_GETFONT",
    "WM_GETMINMAXINFO",
    "WM_GETOBJECT",
    "WM_HELP",
    "WM_HSCROLL",
    "WM_IME_COMPOSITION",
    "WM_IME_STARTCOMPOSITION",
    "WM_INITDIALOG",
    "WM_INITMENUPOPUP",
    "WM_INPUTLANGCHANGE",
    "WM_KEYDOWN",
    "WM_KEYUP",
    "WM_KILLFOCUS",
    "WM_LBUTTONDBLCLK",
    "WM_LBUTTONDOWN",
    "WM_LBUTTONUP",
    "WM_MBUTTONDBLCLK",
    "WM_MBUTTONDOWN",
    "WM_MBUTTONUP",
    "WM_MDIACTIVATE",
    "WM_MDIDESTROY",
    "WM_MEASUREITEM",
    "WM_MOUSEHOVER",
    "WM_MOUSELEAVE",
    "WM_MOUSEMOVE",
    "WM_MOUSEWHEEL",
    "WM_NCACTIVATE",
    "WM_NCCALCSIZE",
    "WM_NCDESTROY",
    "WM_NCHITTEST",
    "WM_NCLBUTTONDBLCLK",
    "WM_NCLBUTTONDOWN",
    "WM_NCLBUTTONUP",
    "WM_NCMOUSEMOVE",
    "WM_NCPAINT",
    "WM_NOTIFY",
    "WM_PAINT",
    "WM_QUERYDRAGICON",
    "WM_QUERYENDSESSION",
    "WM_QUIT",
    "WM_RBUTTONDBLCLK",
    "WM_RBUTTONDOWN",
    "WM_RBUTTONUP",
    "WM_SETCURSOR",
    "WM_SETFOCUS",
    "WM_SETFONT",
    "WM_SETTEXT",
    "WM_SETTINGCHANGE",
    "WM_SHOWWINDOW",
    "WM_SIZE",
    "WM_SYSCOLORCHANGE",
    "WM_SYSCOMMAND",
    "WM_SYSKEYDOWN",
    "WM_SYSKEYUP",
    "WM_TIMER",
    "WM_USER",
    "WM_VSCROLL",
    "WM_WINDOWPOSCHANGED",
    "WM_WINDOWPOSCHANGING",
    "WM_WININICHANGE",
    "WS_BORDER",
    "WS_CAPTION",
    "WS_CHILD",
    "WS_CLIPCHILDREN",
    "WS_CLIPSIBLINGS",
    "WS_DLGFRAME",
    "WS_EX_CLIENTEDGE",
    "WS_EX_CONTROLPARENT",
    "WS_EX_DLGMODALFRAME",
    "WS_EX_LAYERED",
    "WS_EX_STATICEDGE",
    "WS_EX_TOOLWINDOW",
    "WS_GROUP",
    "WS_HSCROLL",
    "WS_MAXIMIZE",
    "WS_POPUP",
    "WS_POPUPWINDOW",
    "WS_SYSMENU",
    "WS_TABSTOP",
    "WS_THICKFRAME",
    "WS_VISIBLE",
    "WS_VSCROLL",
};

TEST(WinConstants, EveryWin32NameTheProgramUsesIsInTheTables) {
  for (const char* name : kUsedNames) {
    int64_t value;
    EXPECT_TRUE(plat::FindWinConstant(name, &value)) << name;
  }
}

TEST(WinConstants, TablesHoldEachNameOnce) {
  std::set<std::string> seen;
  for (int v = 0; v < static_cast<int>(plat::WinVocabulary::kCount); ++v) {
    const auto table = plat::ConstantTable(static_cast<plat::WinVocabulary>(v));
    EXPECT_FALSE(table.empty()) << v;
    for (const plat::WinConstant& row : table) {
      EXPECT_TRUE(seen.insert(row.name).second) << row.name;
    }
  }
  int64_t value = 7;
  EXPECT_FALSE(plat::FindWinConstant("WM_NO_SUCH_MESSAGE", &value));
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(plat::ConstantTable(plat::WinVocabulary::kCount).empty());
}

TEST(WinConstants, MacrosComputeAsWin32) {
  static_assert(RGB(240, 240, 240) == 0x00F0F0F0);
  static_assert(RGB(1, 2, 3) == 0x00030201);
  static_assert(GetRValue(RGB(1, 2, 3)) == 1 && GetGValue(0x030201) == 2 &&
                GetBValue(0x030201) == 3);
  static_assert(LOWORD(0x12345678) == 0x5678 && HIWORD(0x12345678) == 0x1234);
  static_assert(MAKELPARAM(0xFFFF, 0xFFFE) == 0xFFFEFFFF);
  static_assert(MAKEWPARAM(1, 2) == 0x00020001);
  static_assert(GET_X_LPARAM(MAKELPARAM(static_cast<WORD>(-5), 7)) == -5);
  static_assert(GET_Y_LPARAM(MAKELPARAM(3, static_cast<WORD>(-7))) == -7);
  static_assert(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(0, static_cast<WORD>(-120))) == -120);
  static_assert(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) == E_ACCESSDENIED);
  static_assert(HRESULT_FROM_WIN32(0) == S_OK);
  static_assert(MAKELANGID(9, 1) == 0x0409 && PRIMARYLANGID(0x0804) == 4 && SUBLANGID(0x0804) == 2);
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(129)));
  EXPECT_FALSE(IS_INTRESOURCE(u"NAME"));
  const LPCWSTR type = RT_RCDATA;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(type), 10u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(HKEY_CURRENT_USER), static_cast<intptr_t>(-2147483647));
  EXPECT_EQ(reinterpret_cast<intptr_t>(HKEY_CLASSES_ROOT), static_cast<intptr_t>(INT32_MIN));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HWND_BROADCAST), 0xFFFFu);
}

TEST(WinMessageNames, NamesAndPrivateRanges) {
  struct Case {
    UINT message;
    const char* text;
  };
  const Case cases[] = {
      {0x0000, "WM_NULL"},
      {0x0001, "WM_CREATE"},
      {0x0300, "WM_CUT"},
      {0x001A, "WM_SETTINGCHANGE"},
      {0x0113, "WM_TIMER"},
      {0x0400, "WM_USER+0"},
      {0x0400 + 42, "WM_USER+42"},
      {0x8003, "WM_APP+3"},
      {0xC012, "0xC012"},
      {0x0004, "0x0004"},
      {0x031E, "WM_DWMCOMPOSITIONCHANGED"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::DescribeMessage(c.message), c.text);
  EXPECT_EQ(plat::MessageName(0x0004), nullptr);
  EXPECT_STREQ(plat::MessageName(WM_PAINT), "WM_PAINT");
}

}  // namespace
