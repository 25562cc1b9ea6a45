#include "platform/system/win_module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_encoding.h"
#include "platform/system/handle_table.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace module_detail {

constexpr char kSelf[] = "libplat_system.so";
constexpr char kResources[] = "libplat_resources.so";
constexpr char kGdi[] = "libplat_gdi.so";
constexpr char kShell[] = "libplat_shell.so";

// The kernel32 functions of the layer: this library's and the resource calls.
constexpr PseudoExport kKernel32[] = {
    {"AttachConsole", kSelf},
    {"CloseHandle", kSelf},
    {"CommandLineToArgvW", kSelf},
    {"CompareFileTime", kSelf},
    {"CreateEventW", kSelf},
    {"CreateMutexW", kSelf},
    {"CreateSemaphoreW", kSelf},
    {"CreateThread", kSelf},
    {"DeleteCriticalSection", kSelf},
    {"DosDateTimeToFileTime", kSelf},
    {"EnterCriticalSection", kSelf},
    {"EnumResourceNamesW", kResources},
    {"EnumResourceTypesW", kResources},
    {"FindResourceExW", kResources},
    {"FindResourceW", kResources},
    {"FreeResource", kResources},
    {"LoadResource", kResources},
    {"LockResource", kResources},
    {"SizeofResource", kResources},
    {"ExitThread", kSelf},
    {"ExpandEnvironmentStringsW", kSelf},
    {"FileTimeToDosDateTime", kSelf},
    {"FileTimeToLocalFileTime", kSelf},
    {"FileTimeToSystemTime", kSelf},
    {"FormatMessageW", kSelf},
    {"FreeLibrary", kSelf},
    {"GetACP", kSelf},
    {"GetCommandLineW", kSelf},
    {"GetComputerNameW", kSelf},
    {"GetCPInfo", kSelf},
    {"GetCurrentProcess", kSelf},
    {"GetCurrentProcessId", kSelf},
    {"GetCurrentThread", kSelf},
    {"GetCurrentThreadId", kSelf},
    {"GetEnvironmentVariableW", kSelf},
    {"GetExitCodeThread", kSelf},
    {"GetLastError", kSelf},
    {"GetLocalTime", kSelf},
    {"GetLocaleInfoW", kSelf},
    {"GetModuleFileNameW", kSelf},
    {"GetModuleHandleExW", kSelf},
    {"GetModuleHandleW", kSelf},
    {"GetOEMCP", kSelf},
    {"GetProcAddress", kSelf},
    {"GetSystemDirectoryW", kSelf},
    {"GetSystemInfo", kSelf},
    {"GetSystemTime", kSelf},
    {"GetSystemTimeAsFileTime", kSelf},
    {"GetThreadPriority", kSelf},
    {"GetTickCount", kSelf},
    {"GetTickCount64", kSelf},
    {"GetTimeZoneInformation", kSelf},
    {"GetUserDefaultLCID", kSelf},
    {"GetUserDefaultUILanguage", kSelf},
    {"GetVersion", kSelf},
    {"GetVersionExW", kSelf},
    {"GetWindowsDirectoryW", kSelf},
    {"GlobalAlloc", kSelf},
    {"GlobalFree", kSelf},
    {"GlobalLock", kSelf},
    {"GlobalMemoryStatus", kSelf},
    {"GlobalMemoryStatusEx", kSelf},
    {"GlobalSize", kSelf},
    {"GlobalUnlock", kSelf},
    {"InitializeCriticalSection", kSelf},
    {"IsDebuggerPresent", kSelf},
    {"LeaveCriticalSection", kSelf},
    {"LoadLibraryExW", kSelf},
    {"LoadLibraryW", kSelf},
    {"LocalFree", kSelf},
    {"MultiByteToWideChar", kSelf},
    {"OpenEventW", kSelf},
    {"OpenMutexW", kSelf},
    {"OutputDebugStringW", kSelf},
    {"QueryPerformanceCounter", kSelf},
    {"QueryPerformanceFrequency", kSelf},
    {"ReleaseMutex", kSelf},
    {"ReleaseSemaphore", kSelf},
    {"ResetEvent", kSelf},
    {"ResumeThread", kSelf},
    {"SetEnvironmentVariableW", kSelf},
    {"SetEvent", kSelf},
    {"SetLastError", kSelf},
    {"SetThreadPriority", kSelf},
    {"SetUnhandledExceptionFilter", kSelf},
    {"Sleep", kSelf},
    {"SystemTimeToFileTime", kSelf},
    {"TlsAlloc", kSelf},
    {"TlsFree", kSelf},
    {"TlsGetValue", kSelf},
    {"TlsSetValue", kSelf},
    {"VirtualAlloc", kSelf},
    {"VirtualFree", kSelf},
    {"VirtualProtect", kSelf},
    {"VirtualQuery", kSelf},
    {"WaitForMultipleObjects", kSelf},
    {"WaitForSingleObject", kSelf},
    {"WideCharToMultiByte", kSelf},
    // Files.
    {"CreateFileW", kSelf},
    {"ReadFile", kSelf},
    {"WriteFile", kSelf},
    {"SetFilePointerEx", kSelf},
    {"GetFileSizeEx", kSelf},
    {"SetEndOfFile", kSelf},
    {"FlushFileBuffers", kSelf},
    {"GetFileTime", kSelf},
    {"SetFileTime", kSelf},
    {"FindFirstFileW", kSelf},
    {"FindNextFileW", kSelf},
    {"FindClose", kSelf},
    {"GetFileAttributesW", kSelf},
    {"GetFileAttributesExW", kSelf},
    {"SetFileAttributesW", kSelf},
    {"DeleteFileW", kSelf},
    {"CreateDirectoryW", kSelf},
    {"RemoveDirectoryW", kSelf},
    {"MoveFileW", kSelf},
    {"MoveFileExW", kSelf},
    {"GetFullPathNameW", kSelf},
    {"GetCurrentDirectoryW", kSelf},
    {"SetCurrentDirectoryW", kSelf},
    {"DeviceIoControl", kSelf},
    // Copies, temporary files, volumes and processes of the shell library.
    {"CopyFileExW", kShell},
    {"CopyFileW", kShell},
    {"CreateProcessW", kShell},
    {"GetDriveTypeW", kShell},
    {"GetExitCodeProcess", kShell},
    {"GetLogicalDriveStringsW", kShell},
    {"GetProcessId", kShell},
    {"GetTempFileNameW", kShell},
    {"GetTempPathW", kShell},
    {"TerminateProcess", kShell},
};

// The user32 functions of the libraries above this one.
constexpr char kWin[] = "libplat_win.so";
constexpr char kControls[] = "libplat_controls.so";
constexpr PseudoExport kUser32[] = {
    {"SetWindowContextHelpId", kWin},
    {"GetWindowContextHelpId", kWin},
    {"DefFrameProcW", kWin},
    {"DefMDIChildProcW", kWin},
    {"TranslateMDISysAccel", kWin},
    {"CreateMDIWindowW", kWin},
    {"BeginDeferWindowPos", kWin},
    {"DeferWindowPos", kWin},
    {"EndDeferWindowPos", kWin},
    {"NotifyWinEvent", kWin},
    {"SetLayeredWindowAttributes", kWin},
    {"CreateDialogParamW", kControls},
    {"CreateDialogIndirectParamW", kControls},
    {"DialogBoxParamW", kControls},
    {"DialogBoxIndirectParamW", kControls},
    {"EndDialog", kControls},
    {"DefDlgProcW", kControls},
    {"IsDialogMessageW", kControls},
    {"GetNextDlgTabItem", kControls},
    {"GetNextDlgGroupItem", kControls},
    {"SetDlgItemTextW", kControls},
    {"GetDlgItemTextW", kControls},
    {"SetDlgItemInt", kControls},
    {"GetDlgItemInt", kControls},
    {"GetComboBoxInfo", kControls},
    {"CheckDlgButton", kControls},
    {"IsDlgButtonChecked", kControls},
    {"CheckRadioButton", kControls},
    {"SendDlgItemMessageW", kControls},
    {"MapDialogRect", kControls},
    {"GetDialogBaseUnits", kControls},
    {"MessageBoxW", kControls},
    {"MessageBoxExW", kControls},
    {"MessageBoxIndirectW", kControls},
    // The common dialogs' file dialog.
    {"GetOpenFileNameW", "libplat_commdlg.so"},
    {"GetSaveFileNameW", "libplat_commdlg.so"},
    {"CommDlgExtendedError", "libplat_commdlg.so"},
    {"InitCommonControls", kControls},
    {"InitCommonControlsEx", kControls},
    {"ImageList_Create", kControls},
    {"ImageList_Destroy", kControls},
    {"ImageList_GetImageCount", kControls},
    {"ImageList_SetImageCount", kControls},
    {"ImageList_Add", kControls},
    {"ImageList_AddMasked", kControls},
    {"ImageList_ReplaceIcon", kControls},
    {"ImageList_Replace", kControls},
    {"ImageList_Remove", kControls},
    {"ImageList_Draw", kControls},
    {"ImageList_DrawEx", kControls},
    {"ImageList_DrawIndirect", kControls},
    {"ImageList_GetIconSize", kControls},
    {"ImageList_SetIconSize", kControls},
    {"ImageList_SetBkColor", kControls},
    {"ImageList_GetBkColor", kControls},
    {"ImageList_SetOverlayImage", kControls},
    {"ImageList_Duplicate", kControls},
    {"ImageList_Copy", kControls},
    {"ImageList_GetIcon", kControls},
    {"ImageList_GetImageInfo", kControls},
    {"ImageList_Merge", kControls},
    {"ImageList_LoadImageW", kControls},
    {"LoadStringW", kResources},
    // The colour and font dialogs.
    {"ChooseColorW", "libplat_commdlg.so"},
    {"ChooseFontW", "libplat_commdlg.so"},
    {"DrawTextExW", kGdi},
    {"DrawTextW", kGdi},
    {"CopyIcon", kGdi},
    {"CopyImage", kGdi},
    {"CreateIconFromResource", kGdi},
    {"CreateIconFromResourceEx", kGdi},
    {"CreateIconIndirect", kGdi},
    {"DestroyCursor", kGdi},
    {"DestroyIcon", kGdi},
    {"DrawIcon", kGdi},
    {"DrawIconEx", kGdi},
    {"GetIconInfo", kGdi},
    {"LoadBitmapW", kGdi},
    {"LoadCursorW", kGdi},
    {"LoadIconW", kGdi},
    {"LoadImageW", kGdi},
    {"LookupIconIdFromDirectory", kGdi},
    {"LookupIconIdFromDirectoryEx", kGdi},
    {"InvertRect", kGdi},
    {"FrameRect", kGdi},
    {"FillRect", kGdi},
    {"DrawFocusRect", kGdi},
    // Menus, accelerators, monitors and placement.
    {"CreateMenu", kWin},
    {"CreatePopupMenu", kWin},
    {"DestroyMenu", kWin},
    {"IsMenu", kWin},
    {"AppendMenuW", kWin},
    {"InsertMenuW", kWin},
    {"ModifyMenuW", kWin},
    {"InsertMenuItemW", kWin},
    {"GetMenuItemInfoW", kWin},
    {"SetMenuItemInfoW", kWin},
    {"RemoveMenu", kWin},
    {"DeleteMenu", kWin},
    {"GetMenuItemCount", kWin},
    {"GetMenuItemID", kWin},
    {"GetSubMenu", kWin},
    {"GetMenuStringW", kWin},
    {"GetMenuState", kWin},
    {"EnableMenuItem", kWin},
    {"CheckMenuItem", kWin},
    {"CheckMenuRadioItem", kWin},
    {"HiliteMenuItem", kWin},
    {"SetMenuDefaultItem", kWin},
    {"GetMenuDefaultItem", kWin},
    {"SetMenuItemBitmaps", kWin},
    {"GetMenuCheckMarkDimensions", kWin},
    {"SetMenuInfo", kWin},
    {"GetMenuInfo", kWin},
    {"SetMenuContextHelpId", kWin},
    {"GetMenuContextHelpId", kWin},
    {"GetMenuItemRect", kWin},
    {"MenuItemFromPoint", kWin},
    {"LoadMenuW", kWin},
    {"LoadMenuIndirectW", kWin},
    {"TrackPopupMenu", kWin},
    {"TrackPopupMenuEx", kWin},
    {"EndMenu", kWin},
    {"SetMenu", kWin},
    {"GetMenu", kWin},
    {"DrawMenuBar", kWin},
    {"GetMenuBarInfo", kWin},
    {"GetSystemMenu", kWin},
    {"LoadAcceleratorsW", kWin},
    {"CreateAcceleratorTableW", kWin},
    {"CopyAcceleratorTableW", kWin},
    {"DestroyAcceleratorTable", kWin},
    {"TranslateAcceleratorW", kWin},
    {"MonitorFromPoint", kWin},
    {"MonitorFromRect", kWin},
    {"MonitorFromWindow", kWin},
    {"GetMonitorInfoW", kWin},
    {"EnumDisplayMonitors", kWin},
    {"GetWindowPlacement", kWin},
    {"SetWindowPlacement", kWin},
    {"ShowWindowAsync", kWin},
    {"AddAtomW", kWin},
    {"AdjustWindowRect", kWin},
    {"AdjustWindowRectEx", kWin},
    {"CallMsgFilterW", kWin},
    {"CallNextHookEx", kWin},
    {"CallWindowProcW", kWin},
    {"ClientToScreen", kWin},
    {"CreateWindowExW", kWin},
    {"DefWindowProcW", kWin},
    {"DeleteAtom", kWin},
    {"DestroyWindow", kWin},
    {"DispatchMessageW", kWin},
    {"EnableWindow", kWin},
    {"EnumChildWindows", kWin},
    {"EnumPropsExW", kWin},
    {"EnumThreadWindows", kWin},
    {"EnumWindows", kWin},
    {"FindAtomW", kWin},
    {"FindWindowExW", kWin},
    {"FindWindowW", kWin},
    {"GetAncestor", kWin},
    {"GetAtomNameW", kWin},
    {"GetClassInfoExW", kWin},
    {"GetClassInfoW", kWin},
    {"GetClassLongPtrW", kWin},
    {"GetClassLongW", kWin},
    {"GetClassNameW", kWin},
    {"GetClientRect", kWin},
    {"GetDesktopWindow", kWin},
    {"GetDlgCtrlID", kWin},
    {"GetDlgItem", kWin},
    {"GetInputState", kWin},
    {"GetLastActivePopup", kWin},
    {"GetMessagePos", kWin},
    {"GetMessageTime", kWin},
    {"GetMessageW", kWin},
    {"GetParent", kWin},
    {"GetPropW", kWin},
    {"GetQueueStatus", kWin},
    {"GetScrollInfo", kWin},
    {"GetScrollPos", kWin},
    {"GetScrollRange", kWin},
    {"GetSysColor", kWin},
    {"GetSystemMetrics", kWin},
    {"GetTopWindow", kWin},
    {"GetWindow", kWin},
    {"GetWindowLongPtrW", kWin},
    {"GetWindowLongW", kWin},
    {"GetWindowRect", kWin},
    {"GetWindowTextLengthW", kWin},
    {"GetWindowTextW", kWin},
    {"GetWindowThreadProcessId", kWin},
    {"GlobalAddAtomW", kWin},
    {"GlobalDeleteAtom", kWin},
    {"GlobalFindAtomW", kWin},
    {"GlobalGetAtomNameW", kWin},
    {"InSendMessage", kWin},
    {"InSendMessageEx", kWin},
    {"IsChild", kWin},
    {"IsIconic", kWin},
    {"IsWindow", kWin},
    {"IsWindowEnabled", kWin},
    {"IsWindowVisible", kWin},
    {"IsZoomed", kWin},
    {"KillTimer", kWin},
    {"MapWindowPoints", kWin},
    {"MoveWindow", kWin},
    {"MsgWaitForMultipleObjects", kWin},
    {"MsgWaitForMultipleObjectsEx", kWin},
    {"PeekMessageW", kWin},
    {"PostMessageOwnedW", kWin},
    {"PostMessageW", kWin},
    {"PostQuitMessage", kWin},
    {"PostThreadMessageW", kWin},
    {"RegisterClassExW", kWin},
    {"RegisterClassW", kWin},
    {"RegisterWindowMessageW", kWin},
    {"RemovePropW", kWin},
    {"ReplyMessage", kWin},
    {"ScreenToClient", kWin},
    {"SendMessageCallbackW", kWin},
    {"SendMessageTimeoutW", kWin},
    {"SendMessageW", kWin},
    {"SendNotifyMessageW", kWin},
    {"SetClassLongPtrW", kWin},
    {"SetClassLongW", kWin},
    {"SetParent", kWin},
    {"SetPropW", kWin},
    {"SetScrollInfo", kWin},
    {"SetScrollPos", kWin},
    {"SetScrollRange", kWin},
    {"SetTimer", kWin},
    {"SetWindowLongPtrW", kWin},
    {"SetWindowLongW", kWin},
    {"SetWindowPos", kWin},
    {"SetWindowTextW", kWin},
    {"SetWindowsHookExW", kWin},
    {"ShowScrollBar", kWin},
    {"ShowWindow", kWin},
    {"SystemParametersInfoW", kWin},
    {"TranslateMessage", kWin},
    {"UnhookWindowsHookEx", kWin},
    {"UnregisterClassW", kWin},
    {"WaitMessage", kWin},
    // Scroll bars and state drawing, shared by the window bars and controls.
    {"DrawStateW", kWin},
    {"EnableScrollBar", kWin},
    {"GetScrollBarInfo", kWin},
    // The find and replace dialogs.
    {"FindTextW", "libplat_commdlg.so"},
    {"ReplaceTextW", "libplat_commdlg.so"},
};

// The gdi32 functions of the drawing library (AlphaBlend, GradientFill and
// TransparentBlt included, which Win32 also exports from gdi32).
constexpr PseudoExport kGdi32[] = {
    {"StartDocW", "libplat_print.so"},
    {"StartPage", "libplat_print.so"},
    {"EndPage", "libplat_print.so"},
    {"EndDoc", "libplat_print.so"},
    {"AbortDoc", "libplat_print.so"},
    {"SetAbortProc", "libplat_print.so"},
    {"ResetDCW", "libplat_print.so"},
    {"GetCharABCWidthsW", kGdi},
    {"GetTextCharset", kGdi},
    {"GetTextCharsetInfo", kGdi},
    {"EnumFontFamiliesExW", kGdi},
    {"EnumFontFamiliesW", kGdi},
    {"EnumFontsW", kGdi},
    {"GetFontData", kGdi},
    {"ExtTextOutW", kGdi},
    {"GetCharWidth32W", kGdi},
    {"GetTextAlign", kGdi},
    {"GetTextCharacterExtra", kGdi},
    {"GetTextExtentExPointW", kGdi},
    {"GetTextExtentPoint32W", kGdi},
    {"GetTextFaceW", kGdi},
    {"GetTextMetricsW", kGdi},
    {"SetTextAlign", kGdi},
    {"SetTextCharacterExtra", kGdi},
    {"TextOutW", kGdi},
    {"CreateFontA", kGdi},
    {"CreateFontIndirectA", kGdi},
    {"CreateFontIndirectW", kGdi},
    {"CreateFontW", kGdi},
    {"TranslateCharsetInfo", kGdi},
    {"AbortPath", kGdi},
    {"AlphaBlend", kGdi},
    {"AngleArc", kGdi},
    {"Arc", kGdi},
    {"ArcTo", kGdi},
    {"BeginPath", kGdi},
    {"BitBlt", kGdi},
    {"Chord", kGdi},
    {"CloseFigure", kGdi},
    {"CombineRgn", kGdi},
    {"CreateBitmap", kGdi},
    {"CreateBitmapIndirect", kGdi},
    {"CreateBrushIndirect", kGdi},
    {"CreateCompatibleBitmap", kGdi},
    {"CreateCompatibleDC", kGdi},
    {"CreateDCW", kGdi},
    {"CreateDIBPatternBrushPt", kGdi},
    {"CreateDIBSection", kGdi},
    {"CreateDIBitmap", kGdi},
    {"CreateEllipticRgn", kGdi},
    {"CreateEllipticRgnIndirect", kGdi},
    {"CreateHatchBrush", kGdi},
    {"CreatePalette", kGdi},
    {"CreatePatternBrush", kGdi},
    {"CreatePen", kGdi},
    {"CreatePenIndirect", kGdi},
    {"CreatePolyPolygonRgn", kGdi},
    {"CreatePolygonRgn", kGdi},
    {"CreateRectRgn", kGdi},
    {"CreateRectRgnIndirect", kGdi},
    {"CreateRoundRectRgn", kGdi},
    {"CreateSolidBrush", kGdi},
    {"DPtoLP", kGdi},
    {"DeleteDC", kGdi},
    {"DeleteObject", kGdi},
    {"Ellipse", kGdi},
    {"EndPath", kGdi},
    {"EqualRgn", kGdi},
    {"ExcludeClipRect", kGdi},
    {"ExtCreatePen", kGdi},
    {"ExtCreateRegion", kGdi},
    {"ExtEscape", kGdi},
    {"ExtSelectClipRgn", kGdi},
    {"FillPath", kGdi},
    {"FillRgn", kGdi},
    {"FlattenPath", kGdi},
    {"FrameRgn", kGdi},
    {"GdiFlush", kGdi},
    {"GetArcDirection", kGdi},
    {"GetBitmapBits", kGdi},
    {"GetBkColor", kGdi},
    {"GetBkMode", kGdi},
    {"GetBrushOrgEx", kGdi},
    {"GetClipBox", kGdi},
    {"GetClipRgn", kGdi},
    {"GetCurrentObject", kGdi},
    {"GetCurrentPositionEx", kGdi},
    {"GetDCBrushColor", kGdi},
    {"GetDCPenColor", kGdi},
    {"GetDIBits", kGdi},
    {"GetDeviceCaps", kGdi},
    {"GetGraphicsMode", kGdi},
    {"GetMapMode", kGdi},
    {"GetMiterLimit", kGdi},
    {"GetNearestColor", kGdi},
    {"GetObjectType", kGdi},
    {"GetObjectW", kGdi},
    {"GetPath", kGdi},
    {"GetPixel", kGdi},
    {"GetPolyFillMode", kGdi},
    {"GetROP2", kGdi},
    {"GetRegionData", kGdi},
    {"GetRgnBox", kGdi},
    {"GetStockObject", kGdi},
    {"GetStretchBltMode", kGdi},
    {"GetTextColor", kGdi},
    {"GetViewportExtEx", kGdi},
    {"GetViewportOrgEx", kGdi},
    {"GetWindowExtEx", kGdi},
    {"GetWindowOrgEx", kGdi},
    {"GetWorldTransform", kGdi},
    {"GradientFill", kGdi},
    {"IntersectClipRect", kGdi},
    {"InvertRgn", kGdi},
    {"LPtoDP", kGdi},
    {"LineTo", kGdi},
    {"ModifyWorldTransform", kGdi},
    {"MoveToEx", kGdi},
    {"OffsetClipRgn", kGdi},
    {"OffsetRgn", kGdi},
    {"OffsetViewportOrgEx", kGdi},
    {"OffsetWindowOrgEx", kGdi},
    {"PaintRgn", kGdi},
    {"PatBlt", kGdi},
    {"PathToRegion", kGdi},
    {"Pie", kGdi},
    {"PolyBezier", kGdi},
    {"PolyBezierTo", kGdi},
    {"PolyPolygon", kGdi},
    {"PolyPolyline", kGdi},
    {"Polygon", kGdi},
    {"Polyline", kGdi},
    {"PolylineTo", kGdi},
    {"PtInRegion", kGdi},
    {"PtVisible", kGdi},
    {"RealizePalette", kGdi},
    {"RectInRegion", kGdi},
    {"RectVisible", kGdi},
    {"Rectangle", kGdi},
    {"RestoreDC", kGdi},
    {"RoundRect", kGdi},
    {"SaveDC", kGdi},
    {"ScaleViewportExtEx", kGdi},
    {"ScaleWindowExtEx", kGdi},
    {"SelectClipPath", kGdi},
    {"SelectClipRgn", kGdi},
    {"SelectObject", kGdi},
    {"SelectPalette", kGdi},
    {"SetArcDirection", kGdi},
    {"SetBitmapBits", kGdi},
    {"SetBkColor", kGdi},
    {"SetBkMode", kGdi},
    {"SetBrushOrgEx", kGdi},
    {"SetDCBrushColor", kGdi},
    {"SetDCPenColor", kGdi},
    {"SetDIBits", kGdi},
    {"SetDIBitsToDevice", kGdi},
    {"SetGraphicsMode", kGdi},
    {"SetMapMode", kGdi},
    {"SetMiterLimit", kGdi},
    {"SetPixel", kGdi},
    {"SetPixelV", kGdi},
    {"SetPolyFillMode", kGdi},
    {"SetROP2", kGdi},
    {"SetRectRgn", kGdi},
    {"SetStretchBltMode", kGdi},
    {"SetTextColor", kGdi},
    {"SetViewportExtEx", kGdi},
    {"SetViewportOrgEx", kGdi},
    {"SetWindowExtEx", kGdi},
    {"SetWindowOrgEx", kGdi},
    {"SetWorldTransform", kGdi},
    {"StretchBlt", kGdi},
    {"StretchDIBits", kGdi},
    {"StrokeAndFillPath", kGdi},
    {"StrokePath", kGdi},
    {"TransparentBlt", kGdi},
    {"WidenPath", kGdi},
};

// The token queries of the shell library (elevation answers "elevated"),
// and the providers, hashes and random bytes of the certificate library.
constexpr char kCrypt[] = "libplat_crypt.so";
constexpr PseudoExport kAdvapi32[] = {
    {"CryptAcquireContextA", kCrypt}, {"CryptAcquireContextW", kCrypt},
    {"CryptCreateHash", kCrypt},      {"CryptDestroyHash", kCrypt},
    {"CryptGenRandom", kCrypt},       {"CryptGetHashParam", kCrypt},
    {"CryptHashData", kCrypt},        {"CryptReleaseContext", kCrypt},
    {"GetTokenInformation", kShell},  {"OpenProcessToken", kShell},
};

// Certificate stores and contexts, messages, Base64 and data protection.
constexpr PseudoExport kCrypt32[] = {
    {"CertAddCertificateContextToStore", kCrypt},
    {"CertCloseStore", kCrypt},
    {"CertCompareCertificate", kCrypt},
    {"CertCreateCertificateContext", kCrypt},
    {"CertDeleteCertificateFromStore", kCrypt},
    {"CertDuplicateCertificateContext", kCrypt},
    {"CertEnumCertificatesInStore", kCrypt},
    {"CertFindCertificateInStore", kCrypt},
    {"CertFreeCertificateContext", kCrypt},
    {"CertGetIntendedKeyUsage", kCrypt},
    {"CertGetNameStringA", kCrypt},
    {"CertGetSubjectCertificateFromStore", kCrypt},
    {"CertOpenStore", kCrypt},
    {"CertOpenSystemStoreA", kCrypt},
    {"CertSaveStore", kCrypt},
    {"CryptAcquireCertificatePrivateKey", kCrypt},
    {"CryptBinaryToStringA", kCrypt},
    {"CryptEncryptMessage", kCrypt},
    {"CryptMsgCalculateEncodedLength", kCrypt},
    {"CryptMsgClose", kCrypt},
    {"CryptMsgControl", kCrypt},
    {"CryptMsgGetParam", kCrypt},
    {"CryptMsgOpenToDecode", kCrypt},
    {"CryptMsgOpenToEncode", kCrypt},
    {"CryptMsgUpdate", kCrypt},
    {"CryptProtectData", kCrypt},
    {"CryptStringToBinaryA", kCrypt},
    {"CryptUnprotectData", kCrypt},
};

// The certificate dialogs.
constexpr PseudoExport kCryptui[] = {
    {"CryptUIDlgSelectCertificateFromStore", kCrypt},
    {"CryptUIDlgViewContext", kCrypt},
};

// Simple mail.
constexpr PseudoExport kMapi32[] = {
    {"MAPILogoff", kShell},
    {"MAPILogon", kShell},
    {"MAPISendMail", kShell},
};

// The shell's folders, file information, launching, tray and drops.
constexpr PseudoExport kShell32[] = {
    {"DragAcceptFiles", kShell},
    {"DragFinish", kShell},
    {"DragQueryFileW", kShell},
    {"DragQueryPoint", kShell},
    {"ILClone", kShell},
    {"ILFree", kShell},
    {"ILGetSize", kShell},
    {"ILIsEqual", kShell},
    {"IsUserAnAdmin", kShell},
    {"SHChangeNotify", kShell},
    {"SHGetFileInfoW", kShell},
    {"SHGetFolderLocation", kShell},
    {"SHGetFolderPathW", kShell},
    {"SHGetPathFromIDListW", kShell},
    {"SHGetSpecialFolderLocation", kShell},
    {"SHGetSpecialFolderPathW", kShell},
    {"SHParseDisplayName", kShell},
    {"ShellExecuteExW", kShell},
    {"ShellExecuteW", kShell},
    {"Shell_NotifyIconW", kShell},
    // The folder browser is one of the common dialogs.
    {"SHBrowseForFolderW", "libplat_commdlg.so"},
};

// The path helpers.
constexpr PseudoExport kShlwapi[] = {
    {"PathAddBackslashW", kShell},    {"PathAppendW", kShell},
    {"PathCanonicalizeW", kShell},    {"PathCombineW", kShell},
    {"PathCompactPathExW", kShell},   {"PathCreateFromUrlW", kShell},
    {"PathFileExistsW", kShell},      {"PathFindExtensionW", kShell},
    {"PathFindFileNameW", kShell},    {"PathIsDirectoryW", kShell},
    {"PathIsRelativeW", kShell},      {"PathIsRootW", kShell},
    {"PathIsURLW", kShell},           {"PathRelativePathToW", kShell},
    {"PathRemoveBackslashW", kShell}, {"PathRemoveExtensionW", kShell},
    {"PathRemoveFileSpecW", kShell},  {"PathRenameExtensionW", kShell},
    {"PathStripPathW", kShell},       {"UrlCreateFromPathW", kShell},
};

// The libraries above this one fill these as they land.
constexpr std::span<const PseudoExport> kEmpty{};

struct PseudoModule {
  const char* name;
  std::span<const PseudoExport> exports;
};

constexpr PseudoModule kPseudoModules[] = {
    {"kernel32.dll", kKernel32}, {"user32.dll", kUser32},   {"advapi32.dll", kAdvapi32},
    {"gdiplus.dll", kEmpty},     {"crypt32.dll", kCrypt32}, {"cryptui.dll", kCryptui},
    {"mapi32.dll", kMapi32},     {"gdi32.dll", kGdi32},     {"shell32.dll", kShell32},
    {"shlwapi.dll", kShlwapi},
};

class Module : public HandleObject {
 public:
  std::string path;         // full POSIX path; the pseudo-module's name for those
  std::string folded_path;  // lower-case, for comparisons
  void* library = nullptr;  // dlopen handle
  // For a library the process loaded by other means, the handle is taken
  // on its first GetProcAddress: opening it binds the library again, and
  // most such modules are only asked for their resources.
  bool open_on_lookup = false;
  int references = 0;
  bool pseudo = false;
  bool program = false;
  bool pinned = false;
};

struct ModuleTable {
  std::recursive_mutex mutex;  // held across attach and detach calls of one module
  std::vector<std::pair<uintptr_t, std::shared_ptr<Module>>> modules;
  std::vector<void (*)(HMODULE)> detach_hooks;
};

ModuleTable& Modules() {
  static ModuleTable* table = new ModuleTable();
  return *table;
}

std::string Fold(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// The path the program was started from, read once: module lookups ask
// for it again and again, and a module's path is the one it was loaded from.
const std::string& ProgramPath() {
  static const std::string path = [] {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const PseudoModule* FindPseudo(const std::string& folded_base) {
  for (const PseudoModule& p : kPseudoModules) {
    if (folded_base == p.name) return &p;
  }
  return nullptr;
}

bool StartsWithFolder(const std::string& folded_path, const char16_t* folder) {
  const std::string f = Fold(FileNameFromUtf16(folder)) + "/";
  return folded_path.compare(0, f.size(), f) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a name stands for: the file itself, or one whose name differs
// only in case in the same folder.
std::string FindFile(const std::string& path) {
  if (Exists(path)) return path;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string wanted = Fold(path.substr(slash + 1));
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (Fold(entry->d_name) == wanted) {
      found = folder + "/" + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

struct Resolved {
  const PseudoModule* pseudo = nullptr;
  bool windows_library = false;  // a Windows library name that is absent here
  std::string path;              // for real modules
};

Resolved Resolve(const char16_t* name) {
  Resolved r;
  std::string path = FileNameFromUtf16(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  const size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool in_windows_folder =
      slash != std::string::npos && (StartsWithFolder(Fold(path), WindowsDirectory()));
  if (base.find('.') == std::string::npos) {
    base += ".dll";
    path += ".dll";
  }
  const std::string folded = Fold(base);
  if ((r.pseudo = FindPseudo(folded)) && (slash == std::string::npos || in_windows_folder)) {
    return r;
  }
  r.pseudo = nullptr;
  if (in_windows_folder) {
    r.windows_library = true;
    return r;
  }
  if (folded.size() > 4 && folded.compare(folded.size() - 4, 4, ".dll") == 0) {
    path.replace(path.size() - 4, 4, ".so");
  }
  if (path.empty() || path[0] != '/') path = ProgramFolder() + "/" + path;
  r.path = path;
  return r;
}

std::shared_ptr<Module> FindModule(uintptr_t handle) {
  for (auto& [h, m] : Modules().modules) {
    if (h == handle) return m;
  }
  return nullptr;
}

HMODULE Register(std::shared_ptr<Module> module) {
  const uintptr_t handle = AllocateHandle(HandleKind::kModule, module);
  if (!handle) return nullptr;
  Modules().modules.emplace_back(handle, std::move(module));
  return reinterpret_cast<HMODULE>(handle);
}

HMODULE FindLoaded(const std::string& folded_path) {
  for (auto& [h, m] : Modules().modules) {
    if (m->folded_path == folded_path) return reinterpret_cast<HMODULE>(h);
  }
  return nullptr;
}

HMODULE PseudoHandle(const PseudoModule& p) {
  if (HMODULE h = FindLoaded(p.name)) return h;
  auto module = std::make_shared<Module>();
  module->path = p.name;
  module->folded_path = p.name;
  module->pseudo = true;
  module->pinned = true;
  module->references = 1;
  return Register(module);
}

HMODULE ProgramHandle() {
  for (auto& [h, m] : Modules().modules) {
    if (m->program) return reinterpret_cast<HMODULE>(h);
  }
  auto module = std::make_shared<Module>();
  module->path = ProgramPath();
  module->folded_path = Fold(module->path);
  module->library = dlopen(nullptr, RTLD_NOW);
  module->program = true;
  module->pinned = true;
  module->references = 1;
  return Register(module);
}

void* LayerLibrary(const char* file) {
  if (void* h = dlopen(file, RTLD_NOW | RTLD_NOLOAD)) return h;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PseudoModuleExports), &info) && info.dli_fname) {
    std::string folder = info.dli_fname;
    folder = folder.substr(0, folder.rfind('/') + 1);
    return dlopen((folder + file).c_str(), RTLD_NOW);
  }
  return nullptr;
}

void Unload(uintptr_t handle, const std::shared_ptr<Module>& module) {
  auto entry = reinterpret_cast<PLAT_MODULE_MAIN>(dlsym(module->library, "plat_module_main"));
  if (entry) entry(reinterpret_cast<HMODULE>(handle), DLL_PROCESS_DETACH);
  for (auto hook : Modules().detach_hooks) hook(reinterpret_cast<HMODULE>(handle));
  auto& list = Modules().modules;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.first == handle; }),
             list.end());
  ReleaseHandle(handle, HandleKind::kModule);
  dlclose(module->library);
}

}  // namespace module_detail

std::span<const PseudoExport> PseudoModuleExports(const char* module_name) {
  const module_detail::PseudoModule* p =
      module_detail::FindPseudo(module_detail::Fold(module_name ? module_name : ""));
  return p ? p->exports : std::span<const PseudoExport>();
}

void AddModuleDetachHook(void (*hook)(HMODULE module)) {
  std::lock_guard<std::recursive_mutex> lock(module_detail::Modules().mutex);
  module_detail::Modules().detach_hooks.push_back(hook);
}

void* MapLibraryAhead(LPCWSTR name) {
  if (!name || !*name) return nullptr;
  const module_detail::Resolved r = module_detail::Resolve(name);
  if (r.pseudo || r.windows_library) return nullptr;
  const std::string path = module_detail::FindFile(r.path);
  if (path.empty()) return nullptr;
  // Not under the module list's lock: the load may take a while, and the
  // loader's own lock orders it against LoadLibraryExW's dlopen.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return library;
}

void ReleaseMappedLibrary(void* token) {
  if (token) dlclose(token);
}

}  // namespace plat

using namespace plat::module_detail;

extern "C" {

HMODULE LoadLibraryExW(LPCWSTR name, HANDLE, DWORD) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const Resolved r = Resolve(name);
  std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
  if (r.pseudo) return PseudoHandle(*r.pseudo);
  if (r.windows_library) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::string path = FindFile(r.path);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (HMODULE loaded = FindLoaded(Fold(path))) {
    ++FindModule(plat::HandleValue(loaded))->references;
    return loaded;
  }
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    std::fprintf(stderr, "plat: cannot load %s: %s\n", path.c_str(), why ? why : "?");
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  auto module = std::make_shared<Module>();
  module->path = path;
  module->folded_path = Fold(path);
  module->library = library;
  module->references = 1;
  HMODULE handle = Register(module);
  if (!handle) {
    dlclose(library);
    return nullptr;
  }
  auto entry = reinterpret_cast<PLAT_MODULE_MAIN>(dlsym(library, "plat_module_main"));
  if (entry && !entry(handle, DLL_PROCESS_ATTACH)) {
    auto& list = Modules().modules;
    const uintptr_t value = plat::HandleValue(handle);
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.first == value; }),
               list.end());
    plat::ReleaseHandle(value, plat::HandleKind::kModule);
    dlclose(library);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return handle;
}

HMODULE LoadLibraryW(LPCWSTR name) { return LoadLibraryExW(name, nullptr, 0); }

BOOL FreeLibrary(HMODULE handle) {
  std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
  std::shared_ptr<Module> module = FindModule(plat::HandleValue(handle));
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (module->pseudo || module->program || module->pinned) return TRUE;
  if (--module->references == 0) Unload(plat::HandleValue(handle), module);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name) {
  if (!name || (reinterpret_cast<uintptr_t>(name) >> 16) == 0) {
    SetLastError(ERROR_PROC_NOT_FOUND);  // no ordinals here
    return nullptr;
  }
  std::shared_ptr<Module> module;
  void* library = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
    module = handle ? FindModule(plat::HandleValue(handle))
                    : FindModule(plat::HandleValue(ProgramHandle()));
    if (module && module->open_on_lookup) {
      module->library = dlopen(module->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
      module->open_on_lookup = false;
    }
    if (module) library = module->library;
  }
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = nullptr;
  if (module->pseudo) {
    for (const plat::PseudoExport& e : plat::PseudoModuleExports(module->path.c_str())) {
      if (std::strcmp(e.name, name) == 0) {
        if (void* library = LayerLibrary(e.library)) symbol = dlsym(library, name);
        break;
      }
    }
  } else {
    symbol = dlsym(library, name);
  }
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
  if (!name) return ProgramHandle();
  const Resolved r = Resolve(name);
  if (r.pseudo) return PseudoHandle(*r.pseudo);
  if (!r.windows_library) {
    // A full path, or the file name of a loaded module.
    if (HMODULE h = FindLoaded(Fold(r.path))) return h;
    const std::string base = Fold(r.path.substr(r.path.rfind('/') + 1));
    for (auto& [h, m] : Modules().modules) {
      if (!m->pseudo && Fold(m->path.substr(m->path.rfind('/') + 1)) == base) {
        return reinterpret_cast<HMODULE>(h);
      }
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* result) {
  if (!result) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *result = nullptr;
  std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
  HMODULE handle = nullptr;
  if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(name), &info) || !info.dli_fname) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    char real[4096];
    const std::string path = realpath(info.dli_fname, real) ? real : info.dli_fname;
    if (Fold(path) == Fold(ProgramPath())) {
      handle = ProgramHandle();
    } else if (!(handle = FindLoaded(Fold(path)))) {
      // A library the process loaded by other means: entered as a module.
      auto module = std::make_shared<Module>();
      module->path = path;
      module->folded_path = Fold(path);
      module->open_on_lookup = true;
      module->references = 1;
      module->pinned = true;
      handle = Register(module);
    }
  } else {
    handle = GetModuleHandleW(name);
  }
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  std::shared_ptr<Module> module = FindModule(plat::HandleValue(handle));
  if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) {
    module->pinned = true;
  } else if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    ++module->references;
  }
  *result = handle;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE handle, LPWSTR buffer, DWORD size) {
  std::u16string path;
  {
    std::lock_guard<std::recursive_mutex> lock(Modules().mutex);
    std::shared_ptr<Module> module =
        FindModule(plat::HandleValue(handle ? handle : ProgramHandle()));
    if (!module) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = module->pseudo
               ? std::u16string(plat::SystemDirectory()) + u"/" + plat::Utf8ToUtf16(module->path)
               : plat::FileNameToUtf16(module->path);
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(buffer, path.data(), (size - 1) * sizeof(char16_t));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), (path.size() + 1) * sizeof(char16_t));
  return static_cast<DWORD>(path.size());
}

BOOL AttachConsole(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // extern "C"
