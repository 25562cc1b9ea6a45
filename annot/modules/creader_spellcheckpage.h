// The "Spelling" page of the preferences: one check box that switches the
// checking of typed words on and off ("SpellCheck"/"Enabled", default on).
// The setting is written only by Apply, and only when the box was changed.
// CReader_SpellingPageProvider adds the page to the preferences dialog.
#ifndef ANNOT_MODULES_CREADER_SPELLCHECKPAGE_H_
#define ANNOT_MODULES_CREADER_SPELLCHECKPAGE_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "app/objects/application/creader_dialoglisteners.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class IReader_ResourceData;
class CReader_ResourcePack;
class IReader_App;

class CReader_SpellCheckPage : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 20037;
  static constexpr int kGroupBoxId = 20003;
  static constexpr int kCheckBoxId = 20004;

  // res_data: the "BaseAnnot" module's resources, which hold the template
  // (borrowed; outlives the page).
  CReader_SpellCheckPage(IReader_App* app, IReader_ResourceData* res_data);
  ~CReader_SpellCheckPage() override;

  // Makes the page window inside parent when it has none; FALSE when it
  // could not be made.
  BOOL CreatePage(FwWnd* parent);
  BOOL OnInitDialog() override;
  // Writes the box's state to the setting when it changed since the last
  // Apply.
  void Apply();
  // Enter and Escape stay with the focused control: they do not close the
  // sheet the page sits in.
  BOOL PreTranslateMessage(MSG* msg) override;

  int32_t checked() const { return checked_; }
  bool changed() const { return changed_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  IReader_App* app_;
  IReader_ResourceData* res_data_;
  // Only while the window is being made: its texts are translated from it.
  CReader_ResourcePack* pack_ = nullptr;
  int32_t checked_ = 1;
  bool changed_ = false;
};

// Adds the "Spelling" page to the preferences dialog each time it is made;
// the page object is made the first time and kept.
class CReader_SpellingPageProvider : public CReader_PreferencePageListener {
 public:
  static constexpr uint32_t kTitleText = 20095;  // "Spelling"

  // load_text gives a text of the module's resources.
  CReader_SpellingPageProvider(IReader_App* app, IReader_ResourceData* res_data,
                               std::function<CKL_WideString(uint32_t)> load_text);
  ~CReader_SpellingPageProvider() override;

  void OnCreate(HWND window) override;
  void OnDestroy() override;
  void OnOK() override;

  CReader_SpellCheckPage* page() const { return page_.get(); }

 private:
  IReader_App* app_;
  IReader_ResourceData* res_data_;
  std::function<CKL_WideString(uint32_t)> load_text_;
  std::unique_ptr<CReader_SpellCheckPage> page_;
};

#endif  // ANNOT_MODULES_CREADER_SPELLCHECKPAGE_H_
