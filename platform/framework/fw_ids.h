// The framework's command ids, window ids and frame styles. Their numbers
// are protocol: menus, accelerators and toolbars of the program and its
// modules carry them.
#ifndef PLATFORM_FRAMEWORK_FW_IDS_H_
#define PLATFORM_FRAMEWORK_FW_IDS_H_

#include "platform/system/win_types.h"

// Command routing codes (OnCmdMsg's code argument).
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Commands.
inline constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_CLOSE = 57602,
                      ID_FILE_SAVE = 57603, ID_FILE_SAVE_AS = 57604, ID_FILE_PRINT_SETUP = 57606,
                      ID_FILE_PRINT = 57607, ID_FILE_PRINT_DIRECT = 57608,
                      ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616, ID_FILE_MRU_FILE16 = 57631;
inline constexpr UINT ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_FIND = 57636,
                      ID_EDIT_PASTE = 57637, ID_EDIT_SELECT_ALL = 57642;
inline constexpr UINT ID_WINDOW_NEW = 57648;
inline constexpr UINT ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665;

// Window ids of the frame's parts.
inline constexpr UINT FW_IDW_TOOLBAR = 0xE800, FW_IDW_STATUS_BAR = 0xE801, FW_IDW_MENU_BAR = 0xE806,
                      FW_IDW_DOCKBAR_TOP = 0xE81B, FW_IDW_PANE_FIRST = 0xE900,
                      FW_IDW_HSCROLL_FIRST = 0xEA00, FW_IDW_VSCROLL_FIRST = 0xEA10;

// Frame styles.
inline constexpr DWORD FWS_ADDTOTITLE = 0x8000, FWS_PREFIXTITLE = 0x4000;

// The framework's own strings (its resource pack; a module's entry with the
// same id wins).
inline constexpr UINT FW_IDP_FAILED_TO_OPEN_DOC = 61697, FW_IDP_FAILED_TO_SAVE_DOC = 61698,
                      FW_IDP_ASK_TO_SAVE = 61699;
inline constexpr UINT FW_IDP_FAILED_TO_CREATE_DOC = 61700;
// Data exchange: a text that is not a number, or out of range (%1, %2), or
// too long (%1).
inline constexpr UINT FW_IDP_PARSE_INT = 61712, FW_IDP_PARSE_REAL = 61713,
                      FW_IDP_PARSE_INT_RANGE = 61714, FW_IDP_PARSE_REAL_RANGE = 61715,
                      FW_IDP_PARSE_STRING_SIZE = 61716;
inline constexpr UINT FW_IDS_IDLEMESSAGE = 57345, FW_IDS_UNTITLED = 61440, FW_IDS_ALLFILTER = 61441;
// The framework's "New" chooser of document types (a list box and OK,
// Cancel).
inline constexpr UINT FW_IDD_NEWTYPEDLG = 30721, FW_IDC_NEWTYPE_LIST = 0x3000;
inline constexpr UINT FW_IDP_FAILED_MAPI_LOAD = 61840, FW_IDP_INVALID_MAPI_DLL = 61841,
                      FW_IDP_FAILED_MAPI_SEND = 61842;

#endif  // PLATFORM_FRAMEWORK_FW_IDS_H_
