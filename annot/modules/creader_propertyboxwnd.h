// The floating properties panel: a popup owned by the main frame with a
// tab control of property pages, the "&Locked" box and "&Close". It is
// made on first use and afterwards only shown and hidden; while shown, a
// message hook of its thread gives it dialog keyboard navigation.
#ifndef ANNOT_MODULES_CREADER_PROPERTYBOXWND_H_
#define ANNOT_MODULES_CREADER_PROPERTYBOXWND_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "annot/modules/creader_propertybox.h"

class CReader_App;

class CReader_PropertyBoxWnd : public CReader_PropertyBox {
 public:
  // Control ids and the panel's own messages.
  static constexpr int kTabId = 12320;
  static constexpr int kLockedId = 21000;
  static constexpr int kCloseId = 21001;
  static constexpr UINT kMsgTabNavigate = 0x401;  // wParam: the target window
  static constexpr UINT kMsgMnemonic = 0x402;     // wParam: the character
  static constexpr int kWidth = 500;
  static constexpr int kHeight = 200;

  // texts: the module's pack texts by id (language file first).
  CReader_PropertyBoxWnd(CReader_App* app, std::function<CKL_WideString(uint32_t)> texts);
  ~CReader_PropertyBoxWnd() override;
  CReader_PropertyBoxWnd(const CReader_PropertyBoxWnd&) = delete;
  CReader_PropertyBoxWnd& operator=(const CReader_PropertyBoxWnd&) = delete;

  // CReader_PropertyBox.
  void AddPage(CReader_PropertyPage* page) override;
  void AddSource(int32_t kind, int32_t show_lock_box, CReader_PropertySource* source,
                 CReader_LockProperty* lock) override;
  int32_t GetCurrentKind() override { return current_kind_; }
  CReader_PropertySource* GetSource(int32_t kind) override;
  void Update(int32_t kind) override;
  void Show(int32_t kind) override;
  void Hide() override;
  int32_t IsVisible() override;
  HWND GetWindow() override { return hwnd_; }
  CReader_PropertyPage* FindPage(const CKL_WideString& name) override;
  void ActivatePage(CReader_PropertyPage* page) override;

  // The panel's window with its texts read again (language change).
  void ReloadTexts();
  void Repaint();
  // Makes the window when it does not exist; false when it cannot.
  bool EnsureWindow();
  CReader_PropertyPage* GetCurrentPage() const { return current_page_; }
  const std::vector<CReader_PropertyPage*>& GetTabPages() const { return tab_pages_; }
  // Destroys the window (the module's end); the pages' windows go first
  // when they are the panel's children.
  void DestroyWindow();
  // The application's shutdown: the window goes and the pages and sources
  // are forgotten, before the modules that own the pages end in any order.
  void Shutdown();

 private:
  struct SourceRecord {
    int32_t kind;
    int32_t show_lock_box;
    std::unique_ptr<CReader_PropertySource> source;
    std::unique_ptr<CReader_LockProperty> lock;
  };

  static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  SourceRecord* FindSource(int32_t kind);
  void RebuildTabs(int32_t kind, CReader_PropertySource* source);
  void ForgetPageUnlessTab();
  void SetTitleFrom(CReader_PropertySource* source);
  void SelectTab(int index);
  void ApplyEditRule(CReader_PropertySource* source);
  void OnLockedClicked();
  void OnClose();
  void Layout();
  LRESULT NavigateTab(HWND from);
  LRESULT Mnemonic(WPARAM character);
  int TabIndexOf(CReader_PropertyPage* page) const;
  void InstallHook();
  void RemoveHook();

  CReader_App* app_;
  std::function<CKL_WideString(uint32_t)> texts_;
  std::vector<CReader_PropertyPage*> pages_;
  std::vector<CReader_PropertyPage*> tab_pages_;
  std::vector<SourceRecord> sources_;
  CReader_PropertyPage* current_page_ = nullptr;
  int32_t current_kind_ = -1;
  int32_t locked_ = 0;
  std::vector<CKL_WideString> current_kinds_;
  HWND hwnd_ = nullptr;
  HWND tab_ = nullptr;
  HWND locked_box_ = nullptr;
  HWND close_button_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH brush_ = nullptr;
};

#endif  // ANNOT_MODULES_CREADER_PROPERTYBOXWND_H_
