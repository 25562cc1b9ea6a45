// CMA_AddRenditionMenu: the small popup under the Screen setting page's
// "Add..." button with the three ways to add a rendition to a trigger
// event: from a file, from a URL, or as a copy of another rendition. The
// chosen way runs its dialog, finds or makes the event's Rendition action,
// appends the new media rendition and records an "Add Rendition" step.
#ifndef MEDIA_PAGES_CMA_ADDRENDITIONMENU_H_
#define MEDIA_PAGES_CMA_ADDRENDITIONMENU_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CReader_App;

class CMA_AddRenditionMenu : public FwDialog {
 public:
  enum : uint32_t { kTemplateId = 24705 };
  enum : int32_t { kNone = -1, kFile = 0, kURL = 1, kCopy = 2 };

  // The anchor is the caller's button on the screen; the menu opens at its
  // bottom left. Borrowed: app and parent outlive the menu.
  CMA_AddRenditionMenu(CReader_App* app, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       FwWnd* parent);
  ~CMA_AddRenditionMenu() override;

  void SetTrigger(int32_t trigger) { trigger_ = trigger; }
  INT_PTR DoModal() override;

  // After IDOK: the new rendition's name and dictionary (null when none
  // was made).
  const CKL_WideString& GetName() const { return name_; }
  CPDF_Dictionary* GetRendition() const { return rendition_; }
  int32_t GetHighlight() const { return highlight_; }

  // Runs the highlighted way.
  void RunItem();
  // The Rendition action of the trigger on the active document's focus
  // Screen annotation, made when there is none; null without either.
  CPDF_Dictionary* AddRenditionAction();
  // The content types the available players take, joined; a file's type
  // is accepted when it occurs in it.
  CKL_ByteString GetSupportedContentTypes();

  // The client rectangle of an item (0-2) for a menu of the width.
  static RECT ItemRect(int32_t item, int32_t width);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { RunItem(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  void OnPaint() override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnDestroy() override;

 private:
  void SetHighlight(int32_t item);
  int32_t ItemAt(POINT point) const;
  // The file way; false when nothing was chosen.
  bool AddFromFile(CKL_WideString& location, CKL_ByteString& type, bool& embed);
  // Appends a new media rendition with an indirect clip to the action;
  // null when it cannot be made.
  CPDF_Dictionary* AppendRendition(CPDF_Dictionary* action);
  void RecordAdded(CPDF_Dictionary* action);

  CReader_App* app_;
  RECT anchor_;
  HWND parent_window_;
  int32_t trigger_ = 3;
  int32_t highlight_ = kNone;
  HFONT font_ = nullptr;
  CKL_WideString name_;
  CPDF_Dictionary* rendition_ = nullptr;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_PAGES_CMA_ADDRENDITIONMENU_H_
