// Test modules for whole-program runs of uiprobe: they are added to the
// application object's factories before start-up with --test-modules.
#ifndef BENCH_UIMODULES_UIMODULES_H_
#define BENCH_UIMODULES_UIMODULES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CReader_App;

// Adds every test module's factory (Reader_AddTestModuleFactory).
void UiModules_Install();
// Adds the module whose Tools item "DialogProbe" opens a dialog with one
// control of each of the dialogs' building blocks (called by
// UiModules_Install): bench/uimodules/dialogprobe_module.cpp.
void UiModules_InstallDialogProbeModule();
// Adds the module that registers a selectable annotation handler for
// "Square" with the annotation framework (called by UiModules_Install).
void UiModules_InstallAnnotHandler();
// Adds the module that registers the same selectable handler for "Link"
// (called by UiModules_InstallActionModules).
void UiModules_InstallLinkHandler();
// The markup handler base's handlers for "Square", "Circle" and "Text"
// (--markup-module); after UiModules_Install they replace its "Square".
void UiModules_InstallMarkupModule();
// Adds the "Link" handler and a "GlobalWnd" module whose dialog service
// answers every web-link dialog with "http://example.org/x" (uiprobe's
// --action-modules).
void UiModules_InstallActionModules();
// Adds the module whose tool is named "Select Text" (uiprobe's
// --text-tool-module); kept apart so that other runs keep Hand as the only
// start-up tool.
void UiModules_InstallTextTool();
// Adds the module whose page input listener writes each left press on a
// page to the marker file (called by UiModules_Install).
void UiModules_InstallInputListener();
// Adds the module with the document-view items: recording page actions and
// going to page 3 fitted to the width (called by UiModules_Install).
void UiModules_InstallViewModule();
// Adds the module whose item "ServicesOpenURL" opens "www.example.org/a"
// through the application (called by UiModules_Install).
void UiModules_InstallServicesModule();
// Adds the module with the saving items: an annotation added, pages
// inserted and deleted, incremental saves, a save to a missing folder
// (called by UiModules_Install).
void UiModules_InstallSaveModule();
// Adds the module whose Tools items "Form Link 1" to "Form Link 5" run the
// first page's link actions (called by UiModules_Install).
void UiModules_InstallFormActionsModule();
// Adds the module whose item "CommentsProbe" writes the comments module's
// default author, a fixed date's text and a popup's window size to the
// marker file (called by UiModules_Install).
void UiModules_InstallCommentsModule();
// The comment set items: bench/uimodules/commentset_module.cpp.
void UiModules_InstallCommentSetModule();
// Adds the module with the test navigation panels "TestPanelA" and
// "TestPanelB" and the page organizer service that logs its calls to
// KELST_ORGANIZER_LOG (called by UiModules_Install).
void UiModules_InstallPanelsModule();
// Adds the docking module: navigation panels "DockPanelA", "DockPanelB" and
// "DockPanelLow" (bottom group) and the task pages "DockTaskOne" and
// "DockTaskTwo" (uiprobe's --dock-modules).
void UiModules_InstallDockModule();

// A find toolbar with two buttons and a Tools item hiding View's RotateCW
// (bench/uimodules/toolbars_module.cpp); installed before the probe module.
void UiModules_InstallToolbarsModule();
// Adds the module that asks, when start-up ends, through the UI manager's
// message box with Cancel, Try Again and Continue (caption "Try") and
// writes the answer's number to the marker file (uiprobe's
// --start-question).
void UiModules_InstallStartQuestion();
// Adds the module whose print handler stamps a red "STAMP" and a green
// square on every printed page and refuses files named "*refuse*"
// (called by UiModules_Install).
void UiModules_InstallPrintModule();
// Adds the module whose documents' bookmark link writes "bookmark select
// N" to the marker file for each bookmark the find commands select (called
// by UiModules_Install).
void UiModules_InstallFindLinkModule();
// Appends a line to the marker file (nothing without one).
void UiModules_AppendMarker(const char* line);
// Appends an item NAME with the caption to the menu bar's "Tools" menu that
// runs proc; false when there is no such menu or the item is not added.
bool UiModules_AddToolsItem(CReader_App* app, const char* name, const char16_t* caption,
                            int (*proc)(void*));
// The file the probe module's menu item writes, and its caption at the
// end of start-up.
void UiModules_SetMarkerPath(const std::string& path);
inline constexpr const char16_t* kProbeBoxCaption = u"Probe Module";

// Adds the module with the form items: widget ages and message bars, a save
// for modules, the password field's value (uiprobe's --forms-module).
void UiModules_InstallFormsModule();

// Adds the module with the items the menu policies act on: a "Help" menu
// with their names, the File menu's e-mail item and the "Basic" toolbar's
// "Email" button (uiprobe's --policy-items).
void UiModules_InstallPolicyItems();

// Adds the module that opens plug-in tabs through the application object's
// two entries (uiprobe's --plugin-tab-module).
void UiModules_InstallPluginTabs();
// A tab with a close record of size bytes (negative: no record) whose
// callback logs and answers answer; or a tab with a logging window handler
// and path (empty: none). The view's window, or null.
HWND UiModules_OpenPluginTabWithRecord(const CKL_WideString& title, int32_t size, int32_t answer);
HWND UiModules_OpenPluginTabWithHandler(const CKL_WideString& title, const CKL_WideString& path);
// The calls logged since the last take ("NAME OnSize 0 0 R B view",
// "callback NAME view" ...).
std::vector<std::string> UiModules_TakePluginTabLog();

// Adds the module with a document-type handler that takes every ".rtest"
// file and a listener of the recent-file event (uiprobe's --recent-module).
void UiModules_InstallRecentModule();
// What reached them since the last take ("handler open PATH", "event 6").
std::vector<std::string> UiModules_TakeRecentLog();
// Adds the "MediaAnnot" module whose players record what they were opened
// with (uiprobe's --media-module).
void UiModules_InstallMediaModule();
// One line per listed player: its document's file name, windowType, page,
// floating rectangle, visible and open state.
std::vector<std::string> UiModules_MediaPlayerLines(CReader_App* app);
// One line per player the real media module reaches ("players").
std::vector<std::string> UiModules_MediaPlayersReport(CReader_App* app, HWND main);
// Adds the module that answers the session events (uiprobe's
// --session-module MODE): "accept" describes every plug-in tab as the path
// "plugin-tab" on page 7, any other mode declines; each reopen of such an
// entry writes "reopen plugin-tab PAGE" to the marker file.
void UiModules_InstallSessionModule(const std::string& mode);
// Through the application object's reading history: frame's view state of
// path (position 10.5, 20.25) remembered, after the UI manager was given a
// docking state of the frame with panels panels (at most 2; -1: none kept).
// AddToHistory's answer, -1 without the module.
intptr_t UiModules_RememberView(HWND frame, const CKL_WideString& path, int32_t page, float scale,
                                int panels);
// QueryHistory's answer with state filled; -1 without the module.
struct CReader_ViewState;
intptr_t UiModules_QueryView(const CKL_WideString& path, CReader_ViewState* state);

#endif  // BENCH_UIMODULES_UIMODULES_H_
