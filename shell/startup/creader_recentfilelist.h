// The File menu's list of recently opened files: the framework's list with
// the program's settings, whose items live in the program's own menu bar
// (the "RecentFile" item) and whose empty form shows a translated
// placeholder.
#ifndef SHELL_STARTUP_CREADER_RECENTFILELIST_H_
#define SHELL_STARTUP_CREADER_RECENTFILELIST_H_

#include "platform/framework/fw_recent_file_list.h"

class CMainFrame;
class CReader_MenuItem;

// The command range of the entries: the first entry's command stands for
// the whole list in the menu.
inline constexpr UINT kReaderRecentFileFirstCommand = 57616;
inline constexpr UINT kReaderRecentFileLastCommand = 57631;
// Registry section and value names ("File1", "File2", ...).
inline constexpr const char16_t* kReaderRecentFileSection = u"Recent File List";
inline constexpr const char16_t* kReaderRecentFileEntry = u"File%d";
// Longest name shown in the menu, in characters.
inline constexpr int kReaderRecentFileDisplayLength = 30;
// The placeholder text of an empty list.
inline constexpr UINT kReaderRecentFileEmptyString = 63717;

class CReader_RecentFileList : public FwRecentFileList {
 public:
  // size is clamped to the framework's 1..16.
  explicit CReader_RecentFileList(int size);
  ~CReader_RecentFileList() override = default;

  // Rebuilds the list's items in the state's menu (its sub-menu when the
  // state stands for an item opening one): "&N name" with the tenth entry
  // numbered 0, ampersands of names doubled, names relative to the current
  // folder. Then the menu bar's "RecentFile" item shows the rebuilt menu.
  // With an empty first entry instead, the entries after the first go, the
  // main frame's automatic menu enabling is switched off and the item is
  // disabled.
  void UpdateMenu(FwCmdUI* state) override;
  // The empty list: item 57616 of the state's menu reads the translated
  // placeholder, and the menu bar's "RecentFile" item shows it.
  void ShowEmptyMenu(FwCmdUI* state);
};

// The menu item that holds the list: the tabbed menu's "RecentFile" in the
// tabbed-toolbar mode, otherwise "RecentFile" inside the menu bar's "File".
// Borrowed: valid while the frame's menus are; null when there is none.
CReader_MenuItem* Reader_FindRecentFileMenuItem(CMainFrame* frame);
// The popup menu the item shows, kept by its kit button (null when it has
// none).
HMENU Reader_GetRecentFileMenu(CMainFrame* frame);
// The entries of the menu bar's "RecentFile" item, and of the tabbed
// menu's when there is one, made again from menu, which the items then
// keep (menu must outlive them, as the frame's own menus do).
void Reader_AttachRecentFileMenu(CMainFrame* frame, HMENU menu);

#endif  // SHELL_STARTUP_CREADER_RECENTFILELIST_H_
