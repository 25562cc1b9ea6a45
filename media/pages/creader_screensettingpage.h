// CReader_ScreenSettingPage: the "Settings" tab of movie Screen
// annotations (template 24704): the title and alternate text, and for each
// of ten trigger events the renditions of the Rendition action bound to
// it, which the user adds, edits in the rendition settings sheet, deletes
// and reorders. Every change is written at once with undo.
#ifndef MEDIA_PAGES_CREADER_SCREENSETTINGPAGE_H_
#define MEDIA_PAGES_CREADER_SCREENSETTINGPAGE_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "media/pages/creader_mediapage.h"

class CPDF_Dictionary;
class CReader_ScreenAnnot;

class CReader_ScreenSettingPage : public CReader_MediaPage {
 public:
  enum : uint32_t {
    kTemplateId = 24704,
    kTitleEdit = 24597,
    kAltTextEdit = 24604,
    kEventList = 24611,
    kRenditionList = 24615,
    kAddButton = 24617,
    kEditButton = 24620,
    kDeleteButton = 24624,
    kUpButton = 24718,
    kDownButton = 24719,
  };
  static constexpr int32_t kEventCount = 10;
  static constexpr int32_t kTriggerMouseUp = 3;

  explicit CReader_ScreenSettingPage(CReader_App* app);

  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Screen setting page"; }
  int32_t GetOrder() override { return 1; }
  // A non-empty selection (kind 0) of movie screens only.
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;

  // The trigger of an event list position (0-9); 3 outside.
  static int32_t TriggerOfPosition(int32_t position);
  // The trigger of an event name, by comparing it with the ten names of
  // the pack in order; 3 when none matches.
  int32_t TriggerOfEventText(const CKL_WideString& text) const;
  // The action of the trigger: the play action for 3 ("A", else "AA"
  // "U"), else the "AA" entry; null when none.
  static CPDF_Dictionary* EventAction(CReader_ScreenAnnot* screen, int32_t trigger);

  // The player rows of the rendition being edited, as (name, status)
  // pairs; the Playback Settings page rewrites them.
  std::vector<CKL_ByteString>& PlayerEntries() { return players_; }

  // Enter runs the focused one of the five rendition buttons.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int32_t CurrentTrigger() const;
  void FillRenditions();
  void UpdateButtons();
  void OnTextLeft(int id);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnMove(int32_t step);
  // The rendition settings sheet over the rendition, and what it changed
  // written back (creader_screensettingpage_edit.cpp).
  void EditRendition(CPDF_Dictionary* rendition, int32_t entry);

  int32_t event_ = 0;
  std::vector<CKL_ByteString> players_;
};

#endif  // MEDIA_PAGES_CREADER_SCREENSETTINGPAGE_H_
