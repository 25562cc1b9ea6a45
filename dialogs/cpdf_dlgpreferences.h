// Dialog 275 "Preferences": the page list on the left, the chosen page on
// the right over the hidden static 1104. Eleven pages are the program's
// own; modules add theirs while the dialog is made. Nothing reaches the
// record or the settings until OK, which validates first and then saves
// every page in a fixed order.
#ifndef DIALOGS_CPDF_DLGPREFERENCES_H_
#define DIALOGS_CPDF_DLGPREFERENCES_H_

#include <array>
#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "dialogs/creader_preflistbox.h"
#include "platform/framework/fw_dialog.h"

class CPDF_DlgPrefPage;
class CPDF_DlgPrefGeneral;
class CPDF_DlgPrefPageDisplay;
class CPDF_DlgPrefHistory;
class CReader_Preferences;
class CReader_SettingsStore;

// What the dialog asks of the main frame, which sits above the dialogs.
// The defaults do nothing (no main frame).
class IPDF_PreferencesHost {
 public:
  virtual ~IPDF_PreferencesHost() = default;
  virtual bool IsInPlace() { return false; }
  // Both policy modes (default reader, browser display) equal 1.
  virtual bool BothPolicyModesSet() { return false; }
  virtual void RemoveTrayIcon() {}
  virtual void SetTabMaxWidth(int32_t /*width*/) {}
  virtual void ApplyMenuExclusiveRow(bool /*on*/) {}
  virtual void SetHandToolSelectsText(bool /*on*/) {}
  // Posted to the main frame (the status bar's auto-hide commands).
  virtual void PostFrameCommand(UINT /*command*/) {}
  // Every view lays its pages out again from the record, given the facing
  // count and margin they had.
  virtual void RelayoutViews(int32_t /*old_facing*/, int32_t /*old_margin*/) {}
  virtual void RefreshPageNumbers() {}
  virtual void RefreshAccessibility() {}
  virtual void ResizeRecentList(int32_t /*size*/) {}
  virtual void RefreshLayout() {}
  // File associations. A policy mode is -1 when that policy is absent.
  virtual int32_t DefaultReaderPolicyMode() { return -1; }
  virtual int32_t EmbedReaderPolicyMode() { return -1; }
  // Whether the browser control library handles PDF content now.
  virtual bool IsBrowserDisplayOn() { return false; }
  virtual bool IsDefaultReader() { return false; }
  virtual void RegisterAsDefault() {}
  virtual void RestoreAssociations() {}
  // Runs the program elevated with the command line parameters.
  virtual void RunElevated(const CKL_WideString& /*parameters*/) {}
  // The main frame's language command for that language id.
  virtual void SwitchLanguage(uint16_t /*id*/) {}
};

class CPDF_DlgPreferences : public FwDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr UINT kTemplateId = 275;
  static constexpr int kPageList = 1073;
  static constexpr int kPageArea = 1104;
  static constexpr int kMaxPages = 23;

  // The built-in pages in the order they are made.
  enum BuiltinPage : int {
    kDocuments,
    kAccessibility,
    kPageDisplay,
    kGeneral,
    kFullScreen,
    kFileAssociation,
    kJavaScript,
    kHistory,
    kLanguages,
    kReading,
    kTrustManager,
    kBuiltinCount
  };

  // preferences, settings and host are borrowed for the dialog's life; null
  // preferences or settings take the program's own, a null host the
  // default one.
  explicit CPDF_DlgPreferences(FwWnd* owner = nullptr, CReader_Preferences* preferences = nullptr,
                               CReader_SettingsStore* settings = nullptr,
                               IPDF_PreferencesHost* host = nullptr);
  ~CPDF_DlgPreferences() override;

  // Appends a page made by a module; 1 when added, 0 when 23 pages are
  // listed already or the window is null.
  int32_t AddPage(HWND page, const CKL_WideString& name);
  int32_t GetPageCount() const { return count_; }
  // Borrowed: null when that page was not made.
  CPDF_DlgPrefPage* GetBuiltinPage(BuiltinPage which) const { return builtin_[which].get(); }
  HWND GetShownPage() const { return shown_; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The modules hear of the end before the window tree starts to go, so
  // that their pages can still be destroyed one by one.
  BOOL DestroyWindow() override;
  void OnDestroy() override;

 private:
  void CreatePages();
  void ShowSelectedPage();
  void OnDestroyWindow();

  CReader_Preferences* preferences_;
  CReader_SettingsStore* settings_;
  IPDF_PreferencesHost default_host_;
  IPDF_PreferencesHost* host_;
  std::array<std::unique_ptr<CPDF_DlgPrefPage>, kBuiltinCount> builtin_;
  std::array<HWND, kMaxPages> pages_{};
  std::array<CKL_WideString, kMaxPages> names_;
  std::array<int, kMaxPages> builtin_of_{};
  int32_t count_ = 0;
  HWND shown_ = nullptr;
  CReader_PrefListBox list_;
  bool destroy_notified_ = false;
};

#endif  // DIALOGS_CPDF_DLGPREFERENCES_H_
