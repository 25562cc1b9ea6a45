// CReader_MediaPage: what the four media tabs of the property box share.
// A page is a modeless child dialog over a template of the media pack,
// made the first time the box shows it and kept; at each update it
// collects the annotations it edits from the active document's selection,
// and every change goes to all of them at once with undo.
#ifndef MEDIA_PAGES_CREADER_MEDIAPAGE_H_
#define MEDIA_PAGES_CREADER_MEDIAPAGE_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_Annot;
class CReader_App;
class CReader_BaseAnnot;
class CReader_Document;
class CReader_UndoItem;

class CReader_MediaPage : public FwDialog, public CReader_PropertyPage {
 public:
  // Borrowed: app outlives the page. The template is copied from the pack
  // here, so a page whose template is missing never makes a window.
  CReader_MediaPage(CReader_App* app, uint32_t template_id);
  ~CReader_MediaPage() override;

  // CReader_PropertyPage: the parts every media page shares.
  void SetHost(CReader_PropertyBox* box) override { box_ = box; }
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  BOOL PreTranslateMessage(MSG* msg) override;

  const std::vector<CReader_Annot*>& Collected() const { return collected_; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape do not close a page.
  void OnOK() override {}
  void OnCancel() override {}

  // The active document as the program's document; null without one.
  CReader_Document* ActiveDocument() const;

  // One change to every collected annotation: an undo group under the
  // caption for more than one; for each, change writes the new value and
  // answers the undo item of that write (null for none), then the
  // annotation's appearance is rebuilt and redrawn and the item pushed
  // (released without an undo manager). The document is marked modified
  // when anything is collected.
  using Change = std::function<CReader_UndoItem*(CReader_BaseAnnot* annot)>;
  void ApplyToCollected(const CKL_WideString& caption, const Change& change);
  // The annotation's cached appearance dropped, its appearance rebuilt and
  // its rectangle repainted in every view of its page.
  static void Refresh(CReader_BaseAnnot* annot);
  // Pushes the item for the document, or releases it without an undo
  // manager.
  void PushItem(CReader_UndoItem* item);

  // Fills the combo box or list box with the lines of the pack's text.
  void FillList(int id, uint32_t string_id, size_t max_lines = 64);
  CKL_WideString Text(uint32_t id) const;
  void WriteSetting(const char16_t* section, const char16_t* name, uint32_t value);

  CReader_App* app_;
  CReader_PropertyBox* box_ = nullptr;
  CReader_Document* document_ = nullptr;
  std::vector<CReader_Annot*> collected_;

 private:
  uint32_t template_id_;
  std::vector<uint8_t> template_;
};

// The colour swatch of the media pages' colour buttons: a push-button frame
// (pressed while down, flat while disabled) and, when color is given, the
// 20-pixel square at the border metrics, one pixel further in when pressed
// or flat.
void Media_DrawColorSwatch(const DRAWITEMSTRUCT& item, const COLORREF* color);
// Sizes the swatch button to the square and twice the border metrics.
void Media_SizeColorSwatch(HWND button);

// The lines of a text split at "\n", at most max_lines.
std::vector<CKL_WideString> Media_SplitLines(const CKL_WideString& text, size_t max_lines = 64);

#endif  // MEDIA_PAGES_CREADER_MEDIAPAGE_H_
