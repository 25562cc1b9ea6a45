// Preferences page "General" (dialog 300): snapshots, links, the tray,
// printing, the tab bar, the menu and status bars and the start page.
#ifndef DIALOGS_CPDF_DLGPREFGENERAL_H_
#define DIALOGS_CPDF_DLGPREFGENERAL_H_

#include "dialogs/cpdf_dlgprefpage.h"

class IPDF_PreferencesHost;
class CReader_ProfStore;

class CPDF_DlgPrefGeneral : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 300;
  static constexpr int kFixedSnapshot = 1109;
  static constexpr int kSnapshotDpi = 1547;
  static constexpr int kMinimizeToTray = 1345;
  static constexpr int kTabWidth = 1087;
  static constexpr int kMenuExclusiveRow = 1539;
  static constexpr int kAutoHideStatus = 1546;
  static constexpr int kShowStartPage = 1477;
  static constexpr int kStartupGroup = 1377;
  static constexpr int32_t kMinStoredTabWidth = 140;
  static constexpr UINT kStatusBarAutoHideOn = 33268;
  static constexpr UINT kStatusBarAutoHideOff = 33262;

  // host and policies are borrowed; policies may be null (no start-page
  // policy).
  CPDF_DlgPrefGeneral(CReader_Preferences* preferences, IPDF_PreferencesHost* host,
                      CReader_ProfStore* policies)
      : CPDF_DlgPrefPage(kTemplateId, preferences), host_(host), policies_(policies) {}

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  IPDF_PreferencesHost* host_;
  CReader_ProfStore* policies_;
};

#endif  // DIALOGS_CPDF_DLGPREFGENERAL_H_
