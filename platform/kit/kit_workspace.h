// The application's second base: where the kit keeps its settings, the
// managers it offers, and the saved state of a frame and its bars.
//
// Section paths: "SOFTWARE\" + the application's registry key + "\" (when
// set) + its profile name + "\" + the registry base + "\" (when set) + the
// section. A non-empty explicit prefix replaces everything before the
// section.
//
// A frame's state under the section path: the value "WindowPlacement"
// (REG_BINARY, the 44 bytes of WINDOWPLACEMENT) and the key
// "ControlBars-Summary" whose value "Bars" (REG_BINARY, 32-bit control
// ids) lists the bars that saved their own keys (see kit_control_bar.h).
// Without the summary no bar state is loaded and the bars keep their
// defaults.
#ifndef PLATFORM_KIT_KIT_WORKSPACE_H_
#define PLATFORM_KIT_KIT_WORKSPACE_H_

#include <memory>
#include <string>

#include "platform/kit/kit_managers.h"
#include "platform/win/win_window.h"

class FwFrameWnd;
class KitControlBar;

inline constexpr const char16_t* kKitWindowPlacementValue = u"WindowPlacement";
inline constexpr const char16_t* kKitBarsSummaryKey = u"ControlBars-Summary";
inline constexpr const char16_t* kKitBarsSummaryValue = u"Bars";
// At most this many bars are listed in a summary.
inline constexpr size_t kKitMaxSavedBars = 1024;

class KitWorkspace {
 public:
  KitWorkspace();
  virtual ~KitWorkspace();
  KitWorkspace(const KitWorkspace&) = delete;
  KitWorkspace& operator=(const KitWorkspace&) = delete;

  // The workspace of the process (the last one made), or null.
  static KitWorkspace* GetInstance();

  void SetRegistryBase(const char16_t* base);
  const std::u16string& GetRegistryBase() const { return base_; }
  // Off: state is neither read nor written.
  void SetUseRegistry(bool use) { use_registry_ = use; }
  bool IsUsingRegistry() const { return use_registry_; }

  // The registry path (under HKEY_CURRENT_USER) of section, ending in "\"
  // when section is empty.
  std::u16string GetRegSectionPath(const char16_t* section = u"",
                                   const char16_t* prefix = nullptr) const;

  // The frame's placement and the state of each of its kit bars (direct
  // children of kind KitControlBar, and bars other than panes floating in
  // frames it owns). Load answers FALSE when registry use is off or no
  // placement was saved (the caller then chooses its own first-start
  // placement); the bars are loaded when the summary lists them, and a bar
  // saved floating floats again at its saved place.
  virtual BOOL LoadState(FwFrameWnd* frame, const char16_t* prefix = nullptr);
  virtual BOOL SaveState(FwFrameWnd* frame, const char16_t* prefix = nullptr);

  // The managers, each made on the first request (the application asks
  // for mouse, context-menu and keyboard managers, then the tooltip
  // manager) and kept until CleanUp. Init answers FALSE when the manager
  // already exists.
  BOOL InitMouseManager();
  BOOL InitContextMenuManager();
  BOOL InitKeyboardManager();
  // The tooltip manager with params for the kinds in mask (kKitTooltip*).
  // Tooltips show through the framework's tooltip control.
  BOOL InitTooltipManager(UINT mask, const KitTooltipParams& params);
  // Borrowed; null before the Init call.
  KitMouseManager* GetMouseManager() const { return mouse_.get(); }
  KitContextMenuManager* GetContextMenuManager() const { return context_menu_.get(); }
  KitKeyboardManager* GetKeyboardManager() const { return keyboard_.get(); }
  KitTooltipManager* GetTooltipManager() const { return tooltip_.get(); }

  // The DPI step at start-up: the layer's screen has a fixed 96 dpi, so
  // this only refreshes the kit's global data.
  void SetDpiAware();

  // Clean-up at exit: releases the managers and forgets the process-wide
  // pointer.
  virtual void CleanUp();

 protected:
  // The placement as loaded, made safe: a show command other than
  // maximised becomes normal, the normal rectangle ordered and moved into
  // the work area of its monitor.
  static void SanitizePlacement(WINDOWPLACEMENT& placement);

  std::u16string base_;
  bool use_registry_ = true;
  std::unique_ptr<KitMouseManager> mouse_;
  std::unique_ptr<KitContextMenuManager> context_menu_;
  std::unique_ptr<KitKeyboardManager> keyboard_;
  std::unique_ptr<KitTooltipManager> tooltip_;
};

// The workspace's section path, or the path without a base when the
// process has no workspace.
std::u16string KitGetRegSectionPath(const char16_t* section, const char16_t* prefix);
// Moves rect (screen coordinates, ordered) so that its top strip of
// strip_height pixels lies in the work area of the monitor nearest to it;
// sizes beyond the work area are cut to it.
void KitClampRectToWorkArea(RECT& rect, LONG strip_height);

#endif  // PLATFORM_KIT_KIT_WORKSPACE_H_
