// uiprobe: runs the reader inside the headless test session and drives it
// with commands, for whole-program checks. Usage:
//
//   uiprobe [--settings FILE.reg] [--save-settings FILE.reg] [--screen WxH]
//           [--acp CODEPAGE] (the session's ANSI code page: 1252, 932, 936,
//           949 or 950, for the whole run)
//           [--test-modules] [--marker FILE] COMMAND ...
//           [--machine-settings FILE.reg] [--text-tool-module]
//           [--plugin-tab-module] (the plug-in tab commands: uiprobe_plugtab.h)
//           [--recent-module] (the recent-file commands: uiprobe_recent.h)
//           [--media-module] (a "MediaAnnot" module recording its players;
//           the command "media" lists them)
//           [--session-module MODE] (the history commands: uiprobe_history.h)
//           [--policy-items] (the menu policy commands: uiprobe_policies.h)
//           [--markup-module] (markup base handlers for Square, Circle, Text)
//           [--dock-modules] (three navigation panels, one of the bottom
//           group, and two task pages)
//           (--test-modules' probe module shows a "Probe Module" message box
//           when start-up ends: give "answer 'Probe Module' 1" first, or the
//           run stops there with exit 6, as for any unanswered box)
//           [--action-modules] (a selectable "Link" handler and a "GlobalWnd"
//           dialog service answering web links with http://example.org/x)
//           [--link-module] (the selectable "Link" handler alone, with the
//           program's own dialog service)
//           [--forms-module] (the form items: bench/uimodules/forms_module.cpp)
//           [--trace-transitions FILE] (and the command transitions:
//           uiprobe_transitions.h)
//           [--start-question] (a Cancel/Try Again/Continue box "Try" when
//           start-up ends: bench/uimodules/startquestion_module.cpp)
//           [--script-budget MS] (the script commands js, jsfile: uiprobe_js.h)
//           [--plugins DIR] (plug-ins from DIR; the hft command: uiprobe_hft.h)
//           [--codepage N] (and the commands selection, clip, popup:
//           uiprobe_text.h)
//           [--fake-printer SPEC] (and the commands print, printers, jobs:
//           uiprobe_print.h)
//           [--skins DIR] (and the commands skins, skin: uiprobe_skins.h)
//           [--program-folder DIR] (the folder the reader takes as its own:
//           its "lang" files and "LocalConfig.xml")
//           [--fake-media] (the fake media driver in place of GStreamer:
//           every existing file plays as a 2 s clip of 320 x 240 in virtual
//           time, moved by "advance MS"; a missing or empty file fails to
//           open) [--fake-media-ms MS] (the same with clips MS long, so that
//           a clip outlasts the commands that pause and resume it)
//
// Commands:
//   start [ARG ...] --      start the reader with these arguments and settle
//                           (implied before the first command that needs it)
//   settle | advance MS     let due timers run
//   command ID              WM_COMMAND ID to the main frame, then settle
//   key SPEC | type TEXT    a key (ctrl+, shift+, alt+ and a VK name or
//                           number) or text
//   key SPEC queued         the key left in the queue, not handled: the next
//                           pump that reads the queue gets it, as keys
//                           pressed while a plug-in's work runs reach the
//                           pump of its progress window (uiprobe_hft.h)
//   click X Y [right|middle] [shift] [ctrl] [alt] | dblclick X Y [shift]
//   [ctrl] [alt] | wheel X Y DELTA [ctrl] [shift] | drag X1 Y1 X2 Y2 [shift] [ctrl]
//   [alt]                   input at main-window points, with the keys
//                           named held down around it
//   press X Y | release X Y | hover X Y | ctrlclick X Y | shiftclick X Y
//                           the left button held down, let go, the mouse
//                           moved, or a click with Ctrl or Shift held, at a
//                           main-window point; after "hover" no timer is
//                           run ("advance MS" runs those that fall due)
// Every point a command takes or prints is a main-window point, in the
// coordinates of "shot" (from the window's top-left corner): a point read
// from a picture, "rect" or "pagepoint" is the point "click" takes.
//   respack                 the program's built-in resource set, one line an
//                           entry: "entry ID TYPE SIZE [WxH]" (no reader
//                           is started for it)
//   dlg MATCH ACTIONS       arms a script for the next modal dialog MATCH
//                           names (as for answer); ACTIONS, separated by
//                           ";", run once it is up (uiprobe_dlg.h)
//   dialog MATCH STEP ... end
//                           a script of steps (click, text, pick, dump ...)
//                           for the next dialog MATCH names, modal or
//                           modeless, or at once for an open one; ends with
//                           "end" or "close ID" (bench/uiprobe_dialog.h)
//   answer MATCH ID [TEXT]  answers the next message box or dialog whose
//                           text, caption, template id or program string
//                           ("TEXTn") matches MATCH: TEXT into its edit,
//                           then its button ID pressed; while the dialog
//                           stays open, the next matching answer acts on it
//   menu MATCH              answers the next popup menu: the item whose
//                           command id or text matches MATCH
//   file PATH               answers the next file dialog, or the next
//                           folder browser when PATH is a folder
//   compose TEXT            an input-method result
//   shot FILE.png           the main window's pixels
//   shotwin CAPTION FILE.png
//                           the pixels of the top-level window of that caption
//   winact CAPTION ACTIONS  the actions of "dlg" on the (modeless) top-level
//                           window of that caption, at once
//   tree | menus | app      the window tree (then the message bars,
//                           uiprobe_hft.h); the menu bar object; the
//                           current tool, module names and document count
//   tool [NAME]             selects a tool by name, or prints the current one
//   shell                   the launches the session recorded
//   acc                     the active page window's accessible object
//                           (role, child count, description; none: exit 4)
//   accfields | accdo ...   the form fields' accessible objects
//                           (bench/uiprobe_access.h)
//   book ...                the EPUB module's current book (bench/uiprobe_book.h)
//   waitfile PATH SECONDS [TEXT]
//                           run the session until the file exists (and
//                           holds TEXT when given); exit 4 after SECONDS
//   open PATH               the main frame's open of a file; once its
//                           page-number list is made, settle; prints
//                           "open: RESULT" (0 nothing opened, 1 opened, 2
//                           already open) and each document tab as "tab:
//                           TITLE pages N [active]"
//   page N | zoom Z|fitpage|fitwidth|fitvisible|actual | scroll DX DY
//                           the active view shows page N (1-based), zooms
//                           to Z percent or a fit, scrolls by pixels
//   rect N                  "rect N: L T R B", page N's rectangle in
//                           main-window coordinates (those of "shot": from
//                           the window's top-left corner)
//   state                   view mode, page, page count, zoom factor and
//                           kind, layout and rotation, one per line; then
//                           whether panels are shown ("panels: 0|1"), the
//                           page window's client size, the scroll
//                           position and each bar ("min max page pos arrows
//                           UP DOWN", an arrow 1 while it takes presses)
//   pagepoint N X Y         "point N: X Y", the main-window point of page
//                           point (X, Y) of page N
//   clientpoint X Y         "clientpoint: X Y", the client point of a main-window
//                           point, for the rare check that needs one
//                           (bench/uiprobe_input.h)
//   players                 one line per media player the module reaches:
//                           "player SOURCE KIND STATE WINDOW L T R B PATH"
//                           (SOURCE screen, sound, soundaction or script;
//                           WINDOW indoc, hidden, floating or fullscreen; the
//                           rectangle in main-window points)
//   waitplayers MS          real time, at most MS ms, until what "players"
//                           would print changes (a real media driver's
//                           events come on real time, not the session's)
//   richmedia               the rich media players, the hand and the tip
//                           (bench/uiprobe_richmedia.h)
//   cursor                  "cursor: NAME", the current cursor: annot0 ...
//                           annot11 (the annotation cursor table), an IDC_
//                           name, or other
//   cursorcount             "cursorcount: N", the cursor's display count
//                           (shown while N is 0 or more)
//   pageat X Y              "at: N X Y", the page and page point under a
//                           main-window point, or "at: none"
//   popups N                one line per popup window of page N's comments:
//                           NM, rectangle and size, visible, active,
//                           transparency, connector, then each note item's
//                           header rectangle (bench/uiprobe_popups.h)
//   annots N                one line per annotation object of page N in tab
//                           order: subtype, rectangle, selected, focused
//                           (nothing without the annotation framework)
//                           (no document view or no page N: exit 4)
// MATCH of "menu" is "esc" (the next popup menu is dismissed, so that it
// can be shown and read with "popup"), a command id, an item's text as written ("Mi&nimize")
// or its text without "&" and shortcut ("Minimize"); no such item: exit 4.
//   panel | panels | thumbs | thumbsrender | control | menuitems | rows
//                           the navigation panels, the thumbnail window,
//                           a control of a window, the next popup's items,
//                           a list panel's rows (bench/uiprobe_panels.h)
//   tabitem TAB NAME        an item of the tabbed toolbar's tab TAB with its
//                           drop-down's entries (bench/uiprobe_tabitems.h)
//   bars | barshot NAME FILE.png
//                           the main frame's toolbars and their buttons, the
//                           caption bar's buttons with their hit codes and,
//                           in tabbed mode, the tabbed toolbar's tabs and
//                           side buttons; a toolbar's pixels, or (NAME
//                           "tabbed" or "caption") the top bars' (bench/uiprobe_bars.h)
//   menushot FILE.png       the next popup menu's pixels when it opens; the
//                           menu is then dismissed (bench/uiprobe_bars.h)
//   commentlist             the active document's Comments tree, one line a
//                           node (groups, items, replies; collapsed ones
//                           too): depth, caption or author, subject, date,
//                           the first 40 characters of the contents, and
//                           expanded, visible, selected, marked and state
//   rbm | rbmrects | markers | signin NAME [TOKEN] | signout | waitwin ID S
//                           the reading-bookmark list of the active
//                           document, the page markers of its view, the
//                           main frame's signed-in account, waiting for a
//                           window (bench/uiprobe_rbm.h)
//   outline | bmcommand ID  the active bookmark tree's items, a command to
//                           the bookmark window (bench/uiprobe_outline.h)
//   focus | away | back     which tab holds the focus; another program's
//                           window in front, and gone again
//                           (bench/uiprobe_frame.h)
//   quit                    WM_CLOSE to the main frame, exit with its code
//
// Exit codes: 0 done, 2 usage, 3 no main window, 4 a command needs
// something that is not there, 5 a file could not be written, 6 a modal
// window or popup menu opened without an armed answer, or one that had its
// answer (a script, "answer", "menu", "file") stayed open with nothing left
// to end it (never waits), 8 a run that would otherwise end with 0 during
// which the test session reported a failure (a file the file dialog did
// not take, a missing folder; printed on standard output as it happened).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_menus.h"
#include "base/ckl_bytestring.h"
#include "bench/uimodules/uimodules.h"
#include "bench/uiprobe_access.h"
#include "bench/uiprobe_answer.h"
#include "bench/uiprobe_bars.h"
#include "bench/uiprobe_book.h"
#include "bench/uiprobe_dialog.h"
#include "bench/uiprobe_dlg.h"
#include "bench/uiprobe_frame.h"
#include "bench/uiprobe_hft.h"
#include "bench/uiprobe_history.h"
#include "bench/uiprobe_input.h"
#include "bench/uiprobe_js.h"
#include "bench/uiprobe_outline.h"
#include "bench/uiprobe_panels.h"
#include "bench/uiprobe_plugtab.h"
#include "bench/uiprobe_policies.h"
#include "bench/uiprobe_popups.h"
#include "bench/uiprobe_print.h"
#include "bench/uiprobe_rbm.h"
#include "bench/uiprobe_recent.h"
#include "bench/uiprobe_respack.h"
#include "bench/uiprobe_richmedia.h"
#include "bench/uiprobe_security.h"
#include "bench/uiprobe_skins.h"
#include "bench/uiprobe_tabitems.h"
#include "bench/uiprobe_text.h"
#include "bench/uiprobe_transitions.h"
#include "bench/uiprobe_view.h"
#include "media/players/cymp_rmpwnd.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/com/oleacc_api.h"
#include "platform/com/oleauto_api.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/settings/settings_store.h"
#include "platform/shell/shell_api.h"
#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/folder_dialog_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_seams.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace uiprobe {

using plat::test::UiSession;

constexpr int kUsage = 2, kNoWindow = 3, kMissing = 4, kWriteFailed = 5, kUnanswered = 6,
              kSessionFailed = 8;

struct Answer {
  std::string match;
  int id = 0;
  std::u16string text;
};

std::u16string Wide(const std::string& s) {
  return std::u16string(CKL_WideString::FromUTF8(s.c_str()));
}
std::string Narrow(const char16_t* s) {
  return std::string(
      static_cast<const char*>(CKL_WideString::UTF8EncodeToBytes(CKL_WideString(s))));
}

std::string WindowText(HWND hwnd) {
  char16_t buffer[512] = {};
  GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 512);
  return Narrow(buffer);
}

// One line per item: indentation, name, command id and title.
void PrintMenuItem(CReader_MenuItem* item, int depth) {
  if (!item) return;
  if (item->IsSeparator()) {
    std::printf("%*s-\n", depth * 2, "");
    return;
  }
  std::printf("%*s%s [%d] %s%s\n", depth * 2, "", static_cast<const char*>(item->GetName()),
              item->GetCommandId(), Narrow(item->GetTitle()).c_str(),
              item->IsVisible() ? "" : " (hidden)");
  if (CReader_Menu* sub = item->GetSubMenu())
    for (int32_t i = 0; i < sub->GetItemCount(); ++i) PrintMenuItem(sub->GetItem(i), depth + 1);
}

// TEXT of "answer" is optional: a following word that names a command
// starts the next command.
bool IsCommand(const std::string& word) {
  static const char* const kCommands[] = {
      "start",   "settle", "advance", "command", "key",   "type", "click",   "dblclick",
      "wheel",   "drag",   "answer",  "dlg",     "menu",  "file", "compose", "shot",
      "shotwin", "winact", "tree",    "menus",   "app",   "open", "page",    "zoom",
      "scroll",  "rect",   "state",   "tool",    "shell", "quit", "respack", "transitions"};
  for (const char* c : kCommands)
    if (word == c) return true;
  // Holding the left button: form fields that look pressed.
  if (word == "press" || word == "release" || word == "hover" || word == "ctrlclick" ||
      word == "shiftclick")
    return true;
  if (word == "commentlist" || word == "media" || word == "players" || word == "waitplayers")
    return true;
  if (word == "dialog") return true;
  // Files the session writes: waiting for one.
  if (word == "waitfile") return true;
  if (UiProbe_IsSkinsCommand(word)) return true;
  return word == "acc" || word == "frame" || word == "focus" || word == "away" || word == "back" ||
         word == "history" || word == "clientpoint" || word == "cursor" || word == "cursorcount" ||
         UiProbe_IsViewCommand(word) || UiProbe_IsPlugTabCommand(word) ||
         UiProbe_IsRecentCommand(word) || UiProbe_IsBookCommand(word) ||
         UiProbe_IsPolicyCommand(word) || UiProbe_IsJsCommand(word) ||
         UiProbe_IsAccessCommand(word) || UiProbe_IsHftCommand(word) ||
         UiProbe_IsPopupsCommand(word) || UiProbe_IsPanelCommand(word) ||
         UiProbe_IsBarsCommand(word) || UiProbe_IsTextCommand(word) ||
         UiProbe_IsPrintCommand(word) || UiProbe_IsReadingBookmarkCommand(word) ||
         UiProbe_IsOutlineCommand(word) ||
         // The security module.
         UiProbe_IsSecurityCommand(word) ||
         // The items on the tabbed toolbar's tabs.
         UiProbe_IsTabItemCommand(word) ||
         // The rich media players.
         UiProbe_IsRichMediaCommand(word);
}

// "acc": asks the active document's page window for its client object, as an
// accessibility client does, and prints its role, child count and description.
int PrintAccessibility(CReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  if (!window) {
    std::fprintf(stderr, "uiprobe: acc needs an open document\n");
    return kMissing;
  }
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      !object) {
    std::fprintf(stderr, "uiprobe: the page window has no accessible object\n");
    return kMissing;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  LONG children = 0;
  BSTR description = nullptr;
  object->get_accRole(self, &role);
  object->get_accChildCount(&children);
  object->get_accDescription(self, &description);
  std::printf("role: %ld\nchildren: %ld\ndescription: %s\n",
              static_cast<long>(role.vt == VT_I4 ? role.lVal : 0), static_cast<long>(children),
              description ? Narrow(description).c_str() : "");
  SysFreeString(description);
  VariantClear(&role);
  object->Release();
  return 0;
}

class Probe {
 public:
  int Run(int argc, char** argv);
  // Ends a reader that was not quit, so the session ends clean. The
  // document frames go before the main frame, in the order the reader's
  // own close takes them (without its prompts and saved state): a
  // document frame's teardown stores the dock layout, whose panes the
  // main frame's teardown frees (a floated pane among them).
  void Finish() {
    if (!app_) return;
    if (HWND main = Main()) {
      for (HWND frame : app_->GetMainFrame()->TabFrames())
        if (IsWindow(frame)) DestroyWindow(frame);
      if (IsWindow(main)) DestroyWindow(main);
    }
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }

 private:
  int Start(const std::vector<std::string>& args);
  int EnsureStarted();
  void OnModal(HWND window);
  int Quit();
  HWND Main() const {
    return app_ && app_->GetMainFrame() ? app_->GetMainFrame()->m_hWnd : nullptr;
  }
  int SaveSettings();
  bool InputCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                    int* rc);
  bool HandledElsewhere(HWND window);
  int Open(const std::string& path);
  void PrintTabs();
  void AnswerMenuText(const std::u16string& match);

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  std::vector<Answer> answers_;
  // Armed dialog scripts: the match and the actions.
  std::vector<std::pair<std::string, std::string>> scripts_;
  // Armed "dialog" scripts, and the run of those whose dialog is open.
  std::vector<UiProbe_DialogScript> dialog_scripts_;
  int RunOpenDialogScripts();
  // The command words and the next one: a dialog that opens during a
  // command is taken by a "dialog" command right after it, as an open one.
  const std::vector<std::string>* words_ = nullptr;
  size_t* next_word_ = nullptr;
  bool TakeFollowingDialogScript(HWND window);
  std::string program_;
  std::string save_settings_;
  bool started_ = false;
  // Menus and file dialogs armed with the session's own answers, and the
  // one being answered: the probe's catch-all leaves those (and what they
  // open) to the session's responders.
  int armed_menus_ = 0, armed_files_ = 0, armed_folders_ = 0;
  HWND answering_ = nullptr;
  // The modal windows that had their answer (those still there), by whom
  // (for the message when one stays open), and whether the armed answers
  // may still act on it (a dialog "answer" presses buttons of) before it
  // counts as left open.
  struct AnsweredWindow {
    HWND window;
    std::string by;
    bool answers_may_follow;
    uint64_t at_ms;  // the session's clock at the answer
  };
  std::vector<AnsweredWindow> answered_;
  const AnsweredWindow* FindAnswered(HWND window);
  void Answered(HWND window, const std::string& by, bool answers_may_follow = false);
  // Runs a dialog script on a modal window's target (exits on a failed step).
  void RunScript(HWND window, HWND target, const UiProbe_DialogScript& script);
  void FailIfStillOpen(HWND window);
  void WakeIfStillOpen(HWND window);
};

bool ParseKey(const std::string& spec, UINT* vk, UINT* modifiers);
std::u16string ClassOf(HWND hwnd);

void Probe::OnModal(HWND window) {
  const bool message_box = UiProbe_IsMessageBox(window);
  const std::string caption = WindowText(window);
  for (size_t i = 0; i < dialog_scripts_.size(); ++i) {
    HWND target = nullptr;
    if (!UiProbe_DialogMatches(dialog_scripts_[i].match, window, &target)) continue;
    const UiProbe_DialogScript script = dialog_scripts_[i];
    dialog_scripts_.erase(dialog_scripts_.begin() + static_cast<long>(i));
    RunScript(window, target, script);
    return;
  }
  for (size_t i = 0; i < scripts_.size(); ++i) {
    if (message_box || !UiProbe_AnswerMatches(scripts_[i].first, window)) continue;
    const std::string actions = scripts_[i].second;
    scripts_.erase(scripts_.begin() + static_cast<long>(i));
    Answered(window, "its dlg script");
    if (UiProbe_RunDlgScript(*ui_, window, actions, &ParseKey) != 0) _exit(kUnanswered);
    WakeIfStillOpen(window);
    return;
  }
  // A scripted (or menu or file) answer given and the loop about to wait
  // again: only another thread (a progress dialog's job) can still end it.
  if (const AnsweredWindow* a = FindAnswered(window); a && !a->answers_may_follow) {
    FailIfStillOpen(window);
    return;
  }
  if (TakeFollowingDialogScript(window)) return;
  bool answered = false;
  for (size_t i = 0; i < answers_.size();) {
    if (!UiProbe_AnswerMatches(answers_[i].match, window)) {
      ++i;
      continue;
    }
    const Answer answer = answers_[i];
    answers_.erase(answers_.begin() + static_cast<long>(i));
    Answered(window, "its answer", true);
    UiProbe_Answer(window, answer.id, answer.text);
    answered = true;
    // A button that leaves the dialog open (Up, Down ...) lets the next
    // matching answer act on the same dialog. A message box ends with any
    // of its buttons, though its window stays up until its loop returns:
    // it takes one answer, and the next is left for the next box.
    if (message_box || !::IsWindow(window) || !::IsWindowVisible(window)) return;
    i = 0;
  }
  if (answered) {
    WakeIfStillOpen(window);
    return;
  }
  if (FindAnswered(window)) {
    FailIfStillOpen(window);
    return;
  }
  std::fprintf(stderr, "unanswered: %s %s\n", message_box ? "messagebox" : "dialog",
               caption.c_str());
  if (message_box)
    std::fprintf(stderr, "text: %s\n", Narrow(UiProbe_MessageString(window).c_str()).c_str());
  std::fflush(stdout);
  _exit(kUnanswered);
}

void Probe::Answered(HWND window, const std::string& by, bool answers_may_follow) {
  std::erase_if(answered_, [window](const AnsweredWindow& a) { return a.window == window; });
  answered_.push_back(AnsweredWindow{window, by, answers_may_follow, ui_->Clock().MonotonicMs()});
}

const Probe::AnsweredWindow* Probe::FindAnswered(HWND window) {
  std::erase_if(answered_, [](const AnsweredWindow& a) { return !IsWindow(a.window); });
  for (const AnsweredWindow& a : answered_)
    if (a.window == window) return &a;
  return nullptr;
}

void Probe::RunScript(HWND window, HWND target, const UiProbe_DialogScript& script) {
  const bool closes = !script.steps.empty() && script.steps.back()[0] == "close";
  Answered(window, closes ? "its script's close" : "its script");
  if (const int rc = UiProbe_RunDialogScript(*ui_, target, script, &ParseKey)) {
    std::fflush(stdout);
    _exit(rc);
  }
  WakeIfStillOpen(window);
}

// A loop asks once a wait and then waits without asking again: a message
// to the answered window wakes it, so that a window its answer did not end
// comes back to OnModal (and FailIfStillOpen) instead of waiting unseen.
// The session's file and folder answers wake theirs the same way; its menu
// answers end their loop (save one that finds no menu presenting itself).
void Probe::WakeIfStillOpen(HWND window) {
  if (IsWindow(window)) PostMessageW(window, WM_NULL, 0, 0);
}

// The answered window's loop is about to wait again. A timer of this
// thread still moves the session's clock on, and with it the jobs that
// sleep on it (a wait dialog's worker), for up to a minute of that clock;
// without one, what another thread sends it (a job its button started) may
// still end it within 5 s. Else it would wait for ever, so the run ends as
// an unanswered one.
void Probe::FailIfStillOpen(HWND window) {
  constexpr uint64_t kTimedLoopMs = 60'000;
  if (const AnsweredWindow* a = FindAnswered(window);
      a && plat::NextTimerDue(GetCurrentThreadId()) != UINT64_MAX &&
      ui_->Clock().MonotonicMs() - a->at_ms < kTimedLoopMs)
    return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if ((GetQueueStatus(QS_ALLINPUT) & 0xFFFF) != 0 || !IsWindow(window)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const char* kind = UiProbe_IsMessageBox(window)              ? "messagebox"
                     : ClassOf(window) == plat::kMenuClassName ? "popup menu"
                     : plat::test::IsFileDialog(window)        ? "file dialog"
                                                               : "dialog";
  const AnsweredWindow* answered = FindAnswered(window);
  std::fprintf(stderr, "uiprobe: %s %s stayed open after %s\n", kind, WindowText(window).c_str(),
               answered ? answered->by.c_str() : "its answer");
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(kUnanswered);
}

int Probe::Start(const std::vector<std::string>& args) {
  std::vector<const char*> argv{program_.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  plat::SetCommandLineArguments(static_cast<int>(argv.size()), argv.data());
  app_ = std::make_unique<CReaderWinApp>();
  started_ = true;
  const BOOL ok = app_->InitInstance();
  if (!ok || !Main()) {
    app_->ExitInstance();
    return kNoWindow;
  }
  UiProbe_ApplyScriptBudget(app_.get());
  ui_->Settle();
  return 0;
}

// "command ID dialog MATCH ...": the dialog the command opened is open when
// the next command names it.
bool Probe::TakeFollowingDialogScript(HWND window) {
  if (!words_ || !next_word_ || *next_word_ >= words_->size() || (*words_)[*next_word_] != "dialog")
    return false;
  size_t after = *next_word_ + 1;
  UiProbe_DialogScript script;
  HWND target = nullptr;
  if (!UiProbe_ParseDialogScript(*words_, after, &script) ||
      !UiProbe_DialogMatches(script.match, window, &target))
    return false;
  *next_word_ = after;
  RunScript(window, target, script);
  return true;
}

// Modeless dialogs (and pages) that an armed "dialog" script names.
int Probe::RunOpenDialogScripts() {
  for (size_t i = 0; i < dialog_scripts_.size();) {
    HWND open = UiProbe_FindOpenDialog(dialog_scripts_[i].match);
    if (!open) {
      ++i;
      continue;
    }
    const UiProbe_DialogScript script = dialog_scripts_[i];
    dialog_scripts_.erase(dialog_scripts_.begin() + static_cast<long>(i));
    if (const int rc = UiProbe_RunDialogScript(*ui_, open, script, &ParseKey)) return rc;
    i = 0;
  }
  return 0;
}

int Probe::EnsureStarted() { return started_ ? (Main() ? 0 : kNoWindow) : Start({}); }

int Probe::SaveSettings() {
  if (save_settings_.empty()) return 0;
  std::ofstream out(save_settings_);
  out << ui_->Settings().Dump(plat::SettingsRoot::kCurrentUser);
  // The stream holds a small dump until it is closed: only then does a full
  // disk show.
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "uiprobe: the settings could not be written to %s\n",
               save_settings_.c_str());
  return kWriteFailed;
}

int Probe::Quit() {
  if (int rc = EnsureStarted()) return rc;
  PostMessageW(Main(), WM_CLOSE, 0, 0);
  ui_->Settle();
  const int code = app_->ExitInstance();
  app_.reset();
  if (int rc = SaveSettings()) return rc;
  return code;
}

// A key SPEC: modifiers "ctrl+", "shift+", "alt+" before a key name
// ("enter", "f5", "a", "7" ...) or a virtual-key number. False when the
// name is unknown.
bool ParseKey(const std::string& spec, UINT* vk, UINT* modifiers) {
  std::string rest = spec;
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  *modifiers = 0;
  static const std::pair<const char*, UINT> kModifiers[] = {
      {"ctrl+", UiSession::kCtrl}, {"shift+", UiSession::kShift}, {"alt+", UiSession::kAlt}};
  for (bool again = true; again;) {
    again = false;
    for (const auto& [prefix, flag] : kModifiers) {
      const size_t n = std::strlen(prefix);
      if (rest.size() > n && rest.compare(0, n, prefix) == 0) {
        *modifiers |= flag;
        rest.erase(0, n);
        again = true;
      }
    }
  }
  static const std::pair<const char*, UINT> kNames[] = {
      {"enter", VK_RETURN},  {"return", VK_RETURN}, {"esc", VK_ESCAPE},      {"escape", VK_ESCAPE},
      {"tab", VK_TAB},       {"space", VK_SPACE},   {"back", VK_BACK},       {"backspace", VK_BACK},
      {"delete", VK_DELETE}, {"del", VK_DELETE},    {"insert", VK_INSERT},   {"home", VK_HOME},
      {"end", VK_END},       {"pgup", VK_PRIOR},    {"prior", VK_PRIOR},     {"pgdn", VK_NEXT},
      {"next", VK_NEXT},     {"left", VK_LEFT},     {"right", VK_RIGHT},     {"up", VK_UP},
      {"down", VK_DOWN},     {"plus", VK_OEM_PLUS}, {"minus", VK_OEM_MINUS}, {"apps", VK_APPS}};
  for (const auto& [name, code] : kNames)
    if (rest == name) return *vk = code, true;
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(rest[0])));
    return true;
  }
  if (rest.size() >= 2 && rest[0] == 'f' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
    const int n = std::atoi(rest.c_str() + 1);
    if (n < 1 || n > 24) return false;
    *vk = static_cast<UINT>(VK_F1 + n - 1);
    return true;
  }
  char* end = nullptr;
  const unsigned long number = std::strtoul(rest.c_str(), &end, 0);
  if (rest.empty() || *end || number == 0 || number > 0xFE) return false;
  *vk = static_cast<UINT>(number);
  return true;
}

std::u16string ClassOf(HWND hwnd) {
  char16_t buffer[64] = {};
  GetClassNameW(hwnd, reinterpret_cast<LPWSTR>(buffer), 64);
  return buffer;
}

bool ParseInt(const std::string& word, int* value) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end) return false;
  *value = static_cast<int>(v);
  return true;
}

// An item's text as written, or without "&" and the shortcut after a tab.
bool MenuTextMatches(const std::u16string& text, const std::u16string& match) {
  if (text == match) return true;
  std::u16string plain;
  for (char16_t c : text.substr(0, text.find(u'\t')))
    if (c != u'&') plain += c;
  return plain == match;
}

// Chooses the first enabled command item whose text matches, in open menu
// `level` or below (each sub-menu opened on the way, as a user would).
bool ChooseMenuText(plat::MenuPresenter* menus, size_t level, const std::u16string& match) {
  const std::vector<plat::PresentedMenu> open = menus->OpenMenus();
  if (level >= open.size()) return false;
  const std::vector<plat::PresentedItem> items = open[level].items;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].popup && MenuTextMatches(items[i].text, match) &&
        menus->Choose(static_cast<int>(level), static_cast<int>(i)))
      return true;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].popup && menus->OpenSubMenu(static_cast<int>(level), static_cast<int>(i)) &&
        ChooseMenuText(menus, level + 1, match))
      return true;
  return false;
}

// The next menu loop chooses the item by its text; without one the run
// ends with the open menus on standard error.
void Probe::AnswerMenuText(const std::u16string& match) {
  plat::test::WindowMatch menu_window;
  menu_window.class_name = plat::kMenuClassName;
  ui_->OnModal(menu_window, [this, match](UiSession&, HWND window) {
    plat::MenuPresenter* menus = plat::ActiveMenuPresenter();
    if (menus && ChooseMenuText(menus, 0, match)) {
      WakeIfStillOpen(window);
      return;
    }
    std::fprintf(stderr, "uiprobe: no menu item matches %s; the menu shows:\n",
                 Narrow(match.c_str()).c_str());
    if (menus)
      for (const plat::PresentedMenu& open : menus->OpenMenus())
        for (const plat::PresentedItem& item : open.items)
          std::fprintf(stderr, "  %s [%u]\n", Narrow(item.text.c_str()).c_str(), item.id);
    std::fflush(stdout);
    _exit(kMissing);
  });
}

bool Probe::HandledElsewhere(HWND window) {
  if (answering_ && !IsWindow(answering_)) answering_ = nullptr;
  // The answered window waiting again had its answer: the probe's check
  // takes it. What it opens is the session's responders'.
  if (answering_ && answering_ == window && FindAnswered(window)) return false;
  if (answering_) return true;
  const bool menu = armed_menus_ > 0 && ClassOf(window) == plat::kMenuClassName;
  const bool file = !menu && armed_files_ > 0 && plat::test::IsFileDialog(window);
  const bool folder =
      !menu && !file && armed_folders_ > 0 && plat::test::FolderDialogMatch().Matches(window);
  if (folder) {
    --armed_folders_;
    answering_ = window;
    Answered(window, "its folder answer");
    return true;
  }
  if (!menu && !file) {
    if (!UiProbe_TakeArmedPrintDialog(window)) return false;
    answering_ = window;
    Answered(window, "its printsetup answer");
    return true;
  }
  --(menu ? armed_menus_ : armed_files_);
  answering_ = window;
  Answered(window, menu ? "its menu answer" : "its file answer");
  return true;
}

// A main-window point (from the window's top-left corner, as "shot" saves
// it) as the main window's client point, the point the input path takes.
POINT MainToClient(HWND main, int x, int y) {
  RECT frame{};
  ::GetWindowRect(main, &frame);
  POINT origin{0, 0};
  ::ClientToScreen(main, &origin);
  return POINT{x - (origin.x - frame.left), y - (origin.y - frame.top)};
}

// The input commands (through the layer's input path, at main-window
// points) and the answers armed for menus and file dialogs. False when CMD
// is none of them; *RC gets the command's exit code.
bool Probe::InputCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         int* rc) {
  auto take_ints = [&](std::initializer_list<int*> out) {
    if (i + out.size() > words.size()) return false;
    for (int* v : out)
      if (!ParseInt(words[i++], v)) return false;
    return true;
  };
  const HWND main = Main();
  int x = 0, y = 0, x2 = 0, y2 = 0, delta = 0;
  // The words "shift" and "ctrl" after an input's points: the keys are
  // held down around the input, so its key flags and GetKeyState see them.
  auto take_held = [&]() {
    std::vector<UINT> held;
    static const std::pair<const char*, UINT> kHeld[] = {
        {"shift", VK_SHIFT}, {"ctrl", VK_CONTROL}, {"alt", VK_MENU}};
    for (bool more = true; more && i < words.size();) {
      more = false;
      for (const auto& [word, vk] : kHeld) {
        if (words[i] != word) continue;
        held.push_back(vk);
        ++i;
        more = true;
        break;
      }
    }
    return held;
  };
  auto hold = [&](const std::vector<UINT>& held, bool down) {
    if (down) {
      for (UINT vk : held) ui_->InjectKey(vk, true);
      return;
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      // As on screen, Alt pressed around an input is no lone Alt press: its
      // release must not open the menu bar.
      if (*it == VK_MENU) plat::ForgetMenuKeyPresses();
      ui_->InjectKey(*it, false);
    }
    if (!held.empty()) ui_->RunUntilIdle();
  };
  if (cmd == "key") {
    UINT vk = 0, modifiers = 0;
    if (i >= words.size() || !ParseKey(words[i++], &vk, &modifiers)) return *rc = kUsage, true;
    if (i < words.size() && words[i] == "queued") {
      ++i;
      UiProbe_QueueKey(*ui_, vk, modifiers);
      return true;
    }
    ui_->Key(vk, modifiers);
  } else if (cmd == "type" || cmd == "compose") {
    if (i >= words.size()) return *rc = kUsage, true;
    const std::u16string text = Wide(words[i++]);
    if (cmd == "type")
      ui_->Type(text);
    else
      ui_->Compose(u"", text);
  } else if (cmd == "click" || cmd == "dblclick") {
    if (!take_ints({&x, &y})) return *rc = kUsage, true;
    UINT button = VK_LBUTTON;
    if (cmd == "click" && i < words.size() && (words[i] == "right" || words[i] == "middle"))
      button = words[i++] == "right" ? VK_RBUTTON : VK_MBUTTON;
    const std::vector<UINT> held = take_held();
    hold(held, true);
    if (cmd == "click")
      ui_->Click(main, MainToClient(main, x, y), button);
    else
      ui_->DoubleClick(main, MainToClient(main, x, y), button);
    hold(held, false);
  } else if (cmd == "wheel") {
    if (!take_ints({&x, &y, &delta})) return *rc = kUsage, true;
    // Modifiers held while the wheel turns: ctrl, shift, or both.
    bool ctrl = false, shift = false;
    while (i < words.size() && (words[i] == "ctrl" || words[i] == "shift")) {
      (words[i] == "ctrl" ? ctrl : shift) = true;
      ++i;
    }
    if (ctrl) ui_->InjectKey(VK_CONTROL, true);
    if (shift) ui_->InjectKey(VK_SHIFT, true);
    ui_->Wheel(main, MainToClient(main, x, y), delta);
    if (shift) ui_->InjectKey(VK_SHIFT, false);
    if (ctrl) ui_->InjectKey(VK_CONTROL, false);
    if (ctrl || shift) ui_->RunUntilIdle();
  } else if (cmd == "drag") {
    if (!take_ints({&x, &y, &x2, &y2})) return *rc = kUsage, true;
    const std::vector<UINT> held = take_held();
    hold(held, true);
    ui_->Drag(main, MainToClient(main, x, y), MainToClient(main, x2, y2));
    hold(held, false);
  } else if (cmd == "ctrlclick" || cmd == "shiftclick") {
    // A left click with Ctrl or Shift held (selections in lists).
    if (!take_ints({&x, &y})) return *rc = kUsage, true;
    const UINT vk = cmd == "ctrlclick" ? VK_CONTROL : VK_SHIFT;
    ui_->InjectKey(vk, true);
    ui_->Click(main, MainToClient(main, x, y));
    ui_->InjectKey(vk, false);
    ui_->RunUntilIdle();
  } else if (cmd == "press" || cmd == "release" || cmd == "hover") {
    // The left button held down or let go at a point (a "shot" in between
    // sees the pressed look), or the mouse moved there.
    if (!take_ints({&x, &y})) return *rc = kUsage, true;
    if (cmd == "hover") {
      // Only what the move itself sets off runs: timers it starts (a hover
      // tooltip's delay) wait for "advance" or "settle", so that what shows
      // before they fall due can be seen.
      ui_->MoveTo(main, MainToClient(main, x, y));
      return true;
    } else {
      POINT screen = MainToClient(main, x, y);
      ::ClientToScreen(main, &screen);
      ui_->InjectPointer(screen, 0);
      ui_->InjectPointer(screen, cmd == "press" ? MK_LBUTTON : 0);
      ui_->RunUntilIdle();
    }
  } else if (cmd == "menu") {
    if (i >= words.size() || words[i].empty()) return *rc = kUsage, true;
    int command = 0;
    if (words[i] == "esc")
      ui_->AnswerMenuCancel();
    else if (!ParseInt(words[i], &command))
      AnswerMenuText(Wide(words[i]));
    else if (command > 0)
      ui_->AnswerMenu(static_cast<UINT>(command));
    else
      return *rc = kUsage, true;
    ++i;
    ++armed_menus_;
    return true;
  } else if (cmd == "menuitems") {
    UiProbe_ArmMenuItems(*ui_);
    ++armed_menus_;
    return true;
  } else if (cmd == "menushot") {
    if (i >= words.size()) return *rc = kUsage, true;
    UiProbe_ArmMenuShot(*ui_, words[i++]);
    ++armed_menus_;
    return true;
  } else if (cmd == "file") {
    if (i >= words.size()) return *rc = kUsage, true;
    if (PathIsDirectoryW(Wide(words[i]).c_str())) {
      plat::test::AnswerFolderDialog(*ui_, Wide(words[i++]));
      ++armed_folders_;
      return true;
    }
    plat::test::AnswerFileDialog(*ui_, {Wide(words[i++])});
    ++armed_files_;
    return true;
  } else if (cmd == "shell") {
    for (const std::string& line : ui_->ShellCalls()) std::printf("%s\n", line.c_str());
    return true;
  } else {
    return false;
  }
  ui_->Settle();
  return true;
}

int Probe::Open(const std::string& path) {
  FwDocument* document = nullptr;
  const int result =
      app_->GetMainFrame()->OpenFile(CKL_WideString::FromUTF8(path.c_str()), &document, 1, 1, 0);
  // The page-number box takes the document's list from a worker thread:
  // what later commands do and print must not hang on when that thread
  // ends. The view is looked up each time, in case the document went.
  ui_->RunUntil(
      [] {
        auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
        return !view || !view->IsPageListWorkerRunning();
      },
      std::chrono::seconds(10));
  ui_->Settle();
  std::printf("open: %d\n", result);
  PrintTabs();
  return 0;
}

void Probe::PrintTabs() {
  const FwFrameWnd* active = app_->GetMainFrame()->GetActiveFrame();
  for (CPDFChildFrame* frame : CPDFChildFrame::GetFrames()) {
    FwDocument* document = frame->GetActiveDocument();
    int32_t pages = 0;
    if (document && document->IsKindOf(&CPDFDoc::kClass))
      if (CReader_Document* reader = static_cast<CPDFDoc*>(document)->GetReaderDocument())
        pages = reader->GetPageCount();
    std::printf("tab: %s pages %d%s\n", Narrow(frame->GetFrameText().c_str()).c_str(), pages,
                frame == active ? " active" : "");
  }
}

int Probe::Run(int argc, char** argv) {
  program_ = argc > 0 ? argv[0] : "uiprobe";
  std::vector<std::string> words(argv + 1, argv + argc);
  size_t i = 0;
  std::string settings;
  std::string machine_settings;
  bool text_tool_module = false;
  int width = 1280, height = 1024;
  int ansi_code_page = 0;
  bool test_modules = false;
  bool markup_module = false;
  bool fake_media = false;
  int64_t fake_media_ms = plat::test::FakeClipScript{}.duration_ms;
  std::string marker;
  for (; i < words.size() && words[i].rfind("--", 0) == 0 && words[i] != "--"; ++i) {
    const std::string& w = words[i];
    const bool has_value = i + 1 < words.size();
    if (w == "--settings" && has_value) {
      settings = words[++i];
    } else if (w == "--trace-transitions" && has_value) {
      if (!UiProbe_TraceTransitions(words[++i])) return kUsage;
    } else if (w == "--save-settings" && has_value) {
      save_settings_ = words[++i];
    } else if (w == "--screen" && has_value) {
      if (std::sscanf(words[++i].c_str(), "%dx%d", &width, &height) != 2) return kUsage;
    } else if (w == "--acp" && has_value) {
      ansi_code_page = std::atoi(words[++i].c_str());
      if (ansi_code_page <= 0) return kUsage;
    } else if (w == "--marker" && has_value) {
      marker = words[++i];
    } else if (w == "--test-modules") {
      test_modules = true;
    } else if (w == "--machine-settings" && has_value) {
      machine_settings = words[++i];
    } else if (w == "--text-tool-module") {
      text_tool_module = true;
    } else if (w == "--dock-modules") {
      UiModules_InstallDockModule();
    } else if (w == "--plugin-tab-module") {
      UiModules_InstallPluginTabs();
    } else if (w == "--recent-module") {
      UiModules_InstallRecentModule();
    } else if (w == "--fake-media") {
      fake_media = true;
    } else if (w == "--fake-media-ms" && has_value) {
      fake_media = true;
      fake_media_ms = std::max<int64_t>(1, std::strtoll(words[++i].c_str(), nullptr, 10));
    } else if (w == "--media-module") {
      UiModules_InstallMediaModule();
    } else if (w == "--session-module" && has_value) {
      UiModules_InstallSessionModule(words[++i]);
    } else if (w == "--start-question") {
      UiModules_InstallStartQuestion();
    } else if (w == "--action-modules") {
      UiModules_InstallActionModules();
    } else if (w == "--link-module") {
      UiModules_InstallLinkHandler();
    } else if (w == "--markup-module") {
      markup_module = true;
    } else if (w == "--forms-module") {
      UiModules_InstallFormsModule();
    } else if (w == "--program-folder" && has_value) {
      Reader_SetProgramFolder(CKL_WideString::FromUTF8(words[++i].c_str()));
    } else if (w == "--plugins" && has_value) {
      UiProbe_SetPluginFolder(words[++i]);
    } else if (w == "--script-budget" && has_value) {
      if (!UiProbe_SetScriptBudget(words[++i])) return kUsage;
    } else if (int text_rc = 0; UiProbe_TextOption(words, i, &text_rc)) {
      if (text_rc) return text_rc;
    } else if (UiProbe_PolicyOption(w)) {
    } else if (UiProbe_SkinsOption(words, i)) {
    } else if (int print_rc = 0; UiProbe_PrintOption(words, i, &print_rc)) {
      if (print_rc) return print_rc;
    } else {
      std::fprintf(stderr, "uiprobe: unknown option %s\n", w.c_str());
      return kUsage;
    }
  }

  // The run-time block (with its font) lives for the process: made before
  // the session counts what a run leaves behind.
  Reader_GetRuntimeState();
  ui_ = std::make_unique<UiSession>();
  // So do the system image lists of the file dialogs, made by the first
  // dialog (making them for every run was a tenth of a plain start's work).
  ui_->SetLastingImageLists([] {
    std::vector<uintptr_t> lists;
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      lists.push_back(static_cast<uintptr_t>(SHGetFileInfoW(
          u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES)));
    }
    return lists;
  });
  // No command reads the message trace.
  ui_->SetTraceRecording(false);
  plat::ScreenInfo screen;
  screen.width = width;
  screen.height = height;
  screen.work_area = RECT{0, 0, width, height - 40};
  ui_->SetScreen(screen);
  if (ansi_code_page && !ui_->SetAnsiCodePage(ansi_code_page)) return kUsage;
  const std::pair<plat::SettingsRoot, const std::string*> hives[] = {
      {plat::SettingsRoot::kCurrentUser, &settings},
      {plat::SettingsRoot::kLocalMachine, &machine_settings}};
  for (const auto& [root, path] : hives) {
    if (path->empty()) continue;
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || !ui_->Settings().Load(root, text.str())) {
      std::fprintf(stderr, "uiprobe: cannot read %s\n", path->c_str());
      return kUsage;
    }
  }
  // The media driver is chosen before start-up, as the program's own
  // start registers the emulated player controls over it.
  if (fake_media) {
    static plat::test::FakeMediaDriver media;
    plat::test::FakeClipScript clip;  // 320 x 240
    clip.duration_ms = fake_media_ms;
    media.SetDefault(clip);
    plat::SetMediaDriver(&media);
  }
  plat::RegisterMediaControlsOnDemand();
  Media_RegisterPlayerClasses();
  Reader_RegisterProgramResources();
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  if (test_modules) UiModules_Install();
  // After the test modules: the later "Square" handler is the one kept.
  if (markup_module) UiModules_InstallMarkupModule();
  if (text_tool_module) UiModules_InstallTextTool();
  UiModules_SetMarkerPath(marker);
  plat::test::WindowMatch every;
  every.predicate = [this](HWND w) { return !HandledElsewhere(w); };
  ui_->OnModal(
      every, [this](UiSession&, HWND w) { OnModal(w); }, false);

  words_ = &words;
  next_word_ = &i;
  while (i < words.size()) {
    const std::string cmd = words[i++];
    auto need = [&](size_t n) { return i + n <= words.size(); };
    int rc = 0;
    if (cmd == "start") {
      std::vector<std::string> args;
      while (i < words.size() && words[i] != "--") args.push_back(words[i++]);
      const bool ended = i < words.size();
      if (ended) ++i;
      if (started_) return kUsage;
      // Without "--" every later word is the reader's: commands there would
      // silently never run.
      for (const std::string& arg : args) {
        if (ended || !IsCommand(arg)) continue;
        std::fprintf(stderr,
                     "uiprobe: start takes the reader's arguments up to \"--\", and \"%s\" "
                     "is a command; write \"start [ARG ...] -- %s ...\"\n",
                     arg.c_str(), arg.c_str());
        return kUsage;
      }
      rc = Start(args);
      // The print switches end the reader once they printed; what they
      // printed can still be read.
      if (rc == kNoWindow && UiProbe_PrintSwitchesGiven(args)) rc = 0;
    } else if (cmd == "answer" && need(2)) {
      Answer a{words[i], std::atoi(words[i + 1].c_str()), {}};
      i += 2;
      if (i < words.size() && !IsCommand(words[i])) a.text = Wide(words[i++]);
      answers_.push_back(a);
    } else if (cmd == "dialog") {
      UiProbe_DialogScript script;
      if (!UiProbe_ParseDialogScript(words, i, &script)) return kUsage;
      dialog_scripts_.push_back(script);
    } else if (cmd == "dlg" && need(2)) {
      scripts_.emplace_back(words[i], words[i + 1]);
      i += 2;
    } else if (cmd == "quit") {
      return Quit();
    } else if (cmd == "respack") {
      if ((rc = UiProbe_PrintResourcePack()) != 0) return rc;
    } else if (UiProbe_PrintListCommand(cmd, words, i, &rc)) {
    } else if ((rc = EnsureStarted()) != 0) {
      return rc;
    } else if (cmd == "settle") {
      ui_->Settle();
    } else if (cmd == "advance" && need(1)) {
      ui_->Advance(std::strtoull(words[i++].c_str(), nullptr, 10));
    } else if (cmd == "command" && need(1)) {
      PostMessageW(Main(), WM_COMMAND, std::strtoul(words[i++].c_str(), nullptr, 10), 0);
      ui_->Settle();
    } else if (cmd == "tree") {
      std::printf("%s", ui_->TreeText().c_str());
      UiProbe_PrintMessageBars(Main());
    } else if (cmd == "acc") {
      rc = PrintAccessibility(app_->GetReaderApp());
    } else if (cmd == "shot" && need(1)) {
      if (!UiSession::SavePng(ui_->Capture(Main(), UiSession::kWindow), words[i++]))
        return kWriteFailed;
    } else if (cmd == "shotwin" && need(2)) {
      const std::u16string caption = Wide(words[i++]);
      HWND window = FindWindowW(nullptr, caption.c_str());
      if (!window) return kMissing;
      if (!UiSession::SavePng(ui_->Capture(window, UiSession::kWindow), words[i++]))
        return kWriteFailed;
    } else if (cmd == "winact" && need(2)) {
      // The actions of a dialog script on a modeless top-level window.
      const std::u16string caption = Wide(words[i++]);
      HWND window = FindWindowW(nullptr, caption.c_str());
      if (!window) return kMissing;
      if (UiProbe_RunDlgScript(*ui_, window, words[i++], &ParseKey) != 0) return kUnanswered;
    } else if (cmd == "menus") {
      CReader_MenuBar* bar = app_->GetMainFrame()->GetMenuBar();
      if (!bar) return kMissing;
      for (int32_t m = 0; m < bar->GetItemCount(); ++m) PrintMenuItem(bar->GetItem(m), 0);
    } else if (cmd == "app") {
      CReader_App* app = app_->GetReaderApp();
      CReader_Tool* tool = app->GetCurrentTool();
      std::printf("tool: %s\n", tool ? static_cast<const char*>(tool->GetName()) : "");
      for (const CKL_ByteString& name : app->GetModuleNames())
        std::printf("module: %s\n", static_cast<const char*>(name));
      std::printf("documents: %d\n", app->GetDocumentCount());
    } else if (cmd == "media") {
      for (const std::string& line : UiModules_MediaPlayerLines(app_->GetReaderApp()))
        std::printf("%s\n", line.c_str());
    } else if (cmd == "players") {
      for (const std::string& line : UiModules_MediaPlayersReport(app_->GetReaderApp(), Main()))
        std::printf("%s\n", line.c_str());
    } else if (cmd == "waitplayers" && need(1)) {
      const auto report = [this] {
        return UiModules_MediaPlayersReport(app_->GetReaderApp(), Main());
      };
      const std::vector<std::string> before = report();
      ui_->RunUntil([&] { return report() != before; },
                    std::chrono::milliseconds(std::strtoul(words[i++].c_str(), nullptr, 10)));
    } else if (cmd == "tool") {
      CReader_App* app = app_->GetReaderApp();
      if (i < words.size() && words[i] != "quit") {
        app->SelectToolByName(CKL_ByteString(words[i++].c_str()), 0);
        ui_->Settle();
      } else {
        CReader_Tool* tool = app->GetCurrentTool();
        std::printf("tool: %s\n", tool ? static_cast<const char*>(tool->GetName()) : "");
      }
    } else if (cmd == "open" && need(1)) {
      rc = Open(words[i++]);
    } else if (cmd == "waitfile" && need(2)) {
      // The session runs until the file exists (and holds TEXT when given);
      // 4 when the seconds pass first.
      const std::string path = words[i++];
      const double seconds = std::strtod(words[i++].c_str(), nullptr);
      std::string text;
      if (i < words.size() && !IsCommand(words[i])) text = words[i++];
      const auto ready = [&path, &text] {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        if (text.empty()) return true;
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str().find(text) != std::string::npos;
      };
      if (!ui_->RunUntil(ready, std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000))))
        return kMissing;
    } else if (InputCommand(cmd, words, i, &rc)) {
    } else if (UiProbe_ViewCommand(cmd, words, i, *ui_, Main(), &rc)) {
    } else if (UiProbe_InputHelperCommand(cmd, words, i, Main(), &rc)) {
    } else if (UiProbe_FrameCommand(cmd, *ui_)) {
    } else if (UiProbe_PlugTabCommand(cmd, words, i, *ui_, app_.get(), &rc)) {
    } else if (UiProbe_RecentCommand(cmd, words, i, app_.get(), &rc)) {
    } else if (UiProbe_HistoryCommand(cmd, words, i, Main(), &rc)) {
    } else if (UiProbe_BookCommand(cmd, words, i, app_->GetReaderApp(), *ui_, &rc)) {
    } else if (UiProbe_PolicyCommand(cmd, words, i, app_.get(), &rc)) {
    } else if (UiProbe_JsCommand(cmd, words, i, app_.get(), &rc)) {
    } else if (UiProbe_AccessCommand(cmd, words, i, app_->GetReaderApp(), &rc)) {
    } else if (UiProbe_HftCommand(cmd, words, i, IsCommand, &rc)) {
    } else if (UiProbe_PopupsCommand(cmd, words, i, Main(), &rc)) {
    } else if (UiProbe_PanelCommand(cmd, words, i, *ui_, app_->GetReaderApp(), Main(), &rc)) {
    } else if (UiProbe_BarsCommand(cmd, words, i, *ui_, app_->GetReaderApp(), Main(), &rc)) {
    } else if (UiProbe_TextCommand(cmd, words, i, *ui_, app_->GetReaderApp(), &rc)) {
    } else if (UiProbe_PrintCommand(cmd, words, i, *ui_, &rc)) {
    } else if (UiProbe_ReadingBookmarkCommand(cmd, words, i, app_->GetReaderApp(), Main(), *ui_,
                                              IsCommand, &rc)) {
    } else if (UiProbe_OutlineCommand(cmd, words, i, *ui_, app_->GetReaderApp(), Main(), &rc)) {
    } else if (UiProbe_SecurityCommand(cmd, app_->GetReaderApp(), &rc)) {
    } else if (UiProbe_SecurityPoliciesCommand(cmd, words, i, app_->GetReaderApp(), &rc)) {
    } else if (UiProbe_SkinsCommand(cmd, words, i, *ui_, &rc)) {
    } else if (UiProbe_TabItemCommand(cmd, words, i, app_->GetReaderApp(), Main(), &rc)) {
    } else if (UiProbe_RichMediaCommand(cmd, app_->GetReaderApp(), Main(), &rc)) {
    } else if (UiProbe_TransitionsCommand(cmd, app_->GetReaderApp(), &rc)) {
    } else {
      std::fprintf(stderr, "uiprobe: %s is not available\n", cmd.c_str());
      return kMissing;
    }
    if (rc) return rc;
    if (started_ && !dialog_scripts_.empty() && (rc = RunOpenDialogScripts()) != 0) return rc;
  }
  return 0;
}

}  // namespace uiprobe

int main(int argc, char** argv) {
  uiprobe::Probe probe;
  int rc = probe.Run(argc, argv);
  probe.Finish();
  // The session's helpers report what went wrong as test failures, and no
  // test runs here to count them: the run must not end as done.
  if (rc == 0 && testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) {
    std::fprintf(stderr, "uiprobe: the test session reported a failure (on standard output)\n");
    rc = uiprobe::kSessionFailed;
  }
  std::fflush(stdout);
  return rc;
}
