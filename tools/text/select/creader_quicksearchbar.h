// CReader_QuickSearchBar: the pop-up window "Popup" (66 x 30) that offers
// a web search of the selected text, translucent until the pointer enters
// its tool bar. CReader_QuickSearchToolBar: its bar of two 24 x 24 buttons
// (toolbar 5007: search, preferences) drawn by itself over the
// framework's control bar.
#ifndef TOOLS_TEXT_SELECT_CREADER_QUICKSEARCHBAR_H_
#define TOOLS_TEXT_SELECT_CREADER_QUICKSEARCHBAR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_control_bar.h"

class CReader_InternetSearch;

class CReader_QuickSearchToolBar : public FwControlBar {
 public:
  static constexpr UINT kControlId = 0xE800;
  static constexpr uint32_t kToolbarId = 5007;
  static constexpr uint32_t kCommandSearch = 10006;
  static constexpr uint32_t kCommandPreferences = 10007;
  static constexpr int32_t kButtonWidth = 31;
  // At most this many characters of a tooltip.
  static constexpr int32_t kMaxTipWide = 160;
  static constexpr int32_t kMaxTipNarrow = 80;

  explicit CReader_QuickSearchToolBar(CReader_InternetSearch* search) : search_(search) {}
  ~CReader_QuickSearchToolBar() override;
  CReader_QuickSearchToolBar(const CReader_QuickSearchToolBar&) = delete;
  CReader_QuickSearchToolBar& operator=(const CReader_QuickSearchToolBar&) = delete;

  // Reads the buttons of toolbar 5007 from the module's package and makes
  // the window filling the bar; false when either fails.
  bool Create(HWND bar);
  // The button commands in order (0 for a separator).
  const std::vector<uint16_t>& GetCommands() const { return commands_; }
  // The button under a client point, or -1.
  int32_t ButtonAt(POINT point) const;
  RECT ButtonRect(int32_t index) const;
  // The tooltip text of a command, cut to the request's size.
  CKL_WideString TooltipText(uint32_t command, bool wide) const;

  BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
  // Kept by the bar window that owns it.
  void PostNcDestroy() override {}

 private:
  void Paint(HDC dc);
  void DrawPicture(HDC dc, uint32_t id, const RECT& cell, bool stretch);
  void AddTooltips();

  CReader_InternetSearch* search_;
  std::vector<uint16_t> commands_;
  int32_t hot_ = -1;
  int32_t pressed_ = -1;
  bool tracking_ = false;
  HWND tooltip_ = nullptr;
  // The text the last tooltip request points at.
  std::u16string tip_text_;
};

class CReader_QuickSearchBar {
 public:
  // Borrowed: the search service, which owns the bar.
  explicit CReader_QuickSearchBar(CReader_InternetSearch* search)
      : search_(search), tool_bar_(search) {}
  ~CReader_QuickSearchBar();
  CReader_QuickSearchBar(const CReader_QuickSearchBar&) = delete;
  CReader_QuickSearchBar& operator=(const CReader_QuickSearchBar&) = delete;

  // Makes the hidden, translucent pop-up owned by `owner`; false when the
  // window cannot be made.
  bool Create(HWND owner, const CKL_WideString& text);
  HWND GetWindow() const { return window_; }
  const CKL_WideString& GetText() const { return text_; }
  CReader_QuickSearchToolBar& GetToolBar() { return tool_bar_; }
  // A button's command.
  void RunCommand(uint32_t command);

 private:
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  CReader_InternetSearch* search_;
  CReader_QuickSearchToolBar tool_bar_;
  CKL_WideString text_;
  HWND window_ = nullptr;
};

#endif  // TOOLS_TEXT_SELECT_CREADER_QUICKSEARCHBAR_H_
