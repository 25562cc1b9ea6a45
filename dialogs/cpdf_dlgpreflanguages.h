// Preferences page "Languages" (dialog 938): the default language or one
// chosen from the program's language table.
#ifndef DIALOGS_CPDF_DLGPREFLANGUAGES_H_
#define DIALOGS_CPDF_DLGPREFLANGUAGES_H_

#include <cstdint>

#include "dialogs/cpdf_dlgprefpage.h"

class IPDF_PreferencesHost;

class CPDF_DlgPrefLanguages : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 938;
  static constexpr int kDefaultLanguage = 1417;
  static constexpr int kCustomLanguage = 1419;
  static constexpr int kList = 1167;
  // The pack's picture every row shows, in colour on the current
  // language's row and grey on the others.
  static constexpr uint32_t kPicture = 940;

  // host is borrowed.
  CPDF_DlgPrefLanguages(CReader_Preferences* preferences, IPDF_PreferencesHost* host)
      : CPDF_DlgPrefPage(kTemplateId, preferences), host_(host) {}

  // Switches the language on every save, changed or not.
  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  uint16_t GetSelectedLanguage() const { return selected_; }

 protected:
  void Fill() override;

 private:
  IPDF_PreferencesHost* host_;
  uint16_t selected_ = 0;
  int32_t choose_ = 0;
  // Rows selected while the list is filled are not the user's choice.
  bool filling_ = false;
};

#endif  // DIALOGS_CPDF_DLGPREFLANGUAGES_H_
