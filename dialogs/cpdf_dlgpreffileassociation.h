// Preferences page "File Associations" (dialog 1047): the start-up check,
// display in the browser, making the program the default viewer and
// putting earlier associations back.
#ifndef DIALOGS_CPDF_DLGPREFFILEASSOCIATION_H_
#define DIALOGS_CPDF_DLGPREFFILEASSOCIATION_H_

#include "dialogs/cpdf_dlgprefpage.h"

class IPDF_PreferencesHost;

class CPDF_DlgPrefFileAssociation : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 1047;
  static constexpr int kCheckAtStart = 1485;
  static constexpr int kDisplayInBrowser = 1349;
  static constexpr int kMakeDefault = 1421;
  static constexpr int kRestoreLabel = 1483;
  static constexpr int kRestore = 1484;
  static constexpr UINT kAlreadyDefault = 2017;

  // host is borrowed; the browser display state is read here.
  CPDF_DlgPrefFileAssociation(CReader_Preferences* preferences, IPDF_PreferencesHost* host);

  // Runs the program elevated only when the browser display changed.
  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void Fill() override;

 private:
  void MoveOnto(int id, int place, bool keep_size);

  IPDF_PreferencesHost* host_;
  bool browser_display_;
};

#endif  // DIALOGS_CPDF_DLGPREFFILEASSOCIATION_H_
