// CReader_FreeTextEditHost: one windowless edit over one free text
// annotation. An editing host (with a page view) serves the in-place
// editors: input, painting, text, selection and clipboard. A layout host
// (without one) lays the text out for the appearance generation, which
// reads the text matrix, the origin, the content rectangle and the text's
// content-stream operators.
//
// Text space is page space turned by the annotation's "Rotate" and moved
// so that the text origin is at (0, 0); the text matrix maps it to page
// space.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTEDITHOST_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTEDITHOST_H_

#include <cstdint>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "widgets/cpwl_wnd.h"

class CKL_RenderDevice;
class CPWL_Edit;
class CPWL_EditEventSink;
class CReader_FormFontResolver;
class CReader_PWLEditIMEHandler;
class CReader_SpellCheckAdapter;
class IReader_InputPanel;
class CReader_FreeTextAnnot;
class CReader_PageView;

// Style bits of the edit.
inline constexpr uint32_t kFreeTextEditStyle = 0x4000421;
inline constexpr uint32_t kFreeTextEditStyleEditing = 0x4000621;
inline constexpr uint32_t kFreeTextEditStyleLeft = 0x4;
inline constexpr uint32_t kFreeTextEditStyleCenter = 0x10;
inline constexpr uint32_t kFreeTextEditStyleRight = 0x8;
inline constexpr uint32_t kFreeTextEditStyleWithView = 0x2800;
// The size text is laid out at when "DA" gives none (or no positive one):
// a size of 0 would lay the text out without a font and draw nothing.
inline constexpr float kFreeTextFallbackFontSize = 9.0f;

// The text matrix without its origin: the turn of "Rotate" 90, 180 or 270,
// the identity for any other value.
CKL_Matrix Reader_GetFreeTextRotation(int32_t rotate);
// The point of the text box the text hangs from, by rotation and
// alignment; (0, 0) for other values.
CKL_PointF Reader_GetFreeTextOrigin(const CKL_FloatRect& text_box, int32_t rotate,
                                    int32_t quadding);

class CReader_FreeTextEditHost : public CPWL_Provider, public CPWL_FocusHandler {
 public:
  // An editing host. Borrowed: both outlive the host.
  CReader_FreeTextEditHost(CReader_PageView* page_view, CReader_FreeTextAnnot* annot);
  // A layout host; editing selects the growing edit rectangle of a host
  // being edited. Borrowed: the annotation outlives the host.
  CReader_FreeTextEditHost(CReader_FreeTextAnnot* annot, int32_t editing);
  virtual ~CReader_FreeTextEditHost();
  CReader_FreeTextEditHost(const CReader_FreeTextEditHost&) = delete;
  CReader_FreeTextEditHost& operator=(const CReader_FreeTextEditHost&) = delete;

  // False when the edit could not be made: nothing else answers then.
  bool IsUsable() const { return edit_ != nullptr; }

  // Geometry.
  CKL_Matrix GetTextMatrix() const { return matrix_; }
  CKL_PointF GetTextOrigin() const { return CKL_PointF{matrix_.e, matrix_.f}; }
  // The edit's rectangle in text space as it was created.
  CKL_FloatRect GetEditRect() const { return edit_rect_; }
  uint32_t GetStyle() const { return style_; }
  // The rectangle the laid-out text needs, in page space.
  CKL_FloatRect GetContentRect();
  // The laid-out text's operators at (0, 0) of text space, without "BT"
  // and "ET".
  CKL_ByteString GetTextContent();
  // The edit's window rectangle in page space.
  CKL_FloatRect GetWindowRect();
  // Draws with the text matrix followed by the user matrix.
  void Draw(CKL_RenderDevice* device, const CKL_Matrix& user_matrix);

  // Input in page space.
  bool OnKeyDown(uint16_t key_code);
  bool OnKeyUp(uint16_t key_code);
  bool OnChar(uint16_t character);
  bool OnLButtonDblClk(const CKL_PointF& point);
  bool OnLButtonDown(const CKL_PointF& point);
  bool OnLButtonUp(const CKL_PointF& point);
  bool OnMButtonDblClk(const CKL_PointF& point);
  bool OnMButtonDown(const CKL_PointF& point);
  bool OnMButtonUp(const CKL_PointF& point);
  bool OnRButtonDblClk(const CKL_PointF& point);
  bool OnRButtonDown(const CKL_PointF& point);
  bool OnRButtonUp(const CKL_PointF& point);
  bool OnMouseMove(const CKL_PointF& point);
  bool OnMouseWheel(int16_t delta, const CKL_PointF& point);
  void SetFocus();
  void KillFocus();
  void SetVisible(bool visible);
  bool IsFocused();

  // Text and selection.
  CKL_WideString GetText();
  void GetSel(int32_t& start, int32_t& end);
  void SetSel(int32_t start, int32_t end);
  void SelectAll();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  bool CanSelectAll();
  bool CanClear();
  bool CanCopy();
  bool CanCut();
  bool CanPaste();
  // Paragraph breaks count one each; 0 without an edit.
  int32_t GetCharCount();
  // -1 without an edit.
  int32_t GetCaret();
  void SetCaret(int32_t index);
  // Borrowed: the object the edit tells of its changes (null for none).
  void SetObserver(CPWL_EditEventSink* observer);
  CReader_PageView* GetPageView() const { return page_view_; }
  CReader_FreeTextAnnot* GetAnnot() const { return annot_; }
  // Borrowed: null when the edit could not be made.
  CPWL_Edit* GetEdit() const { return edit_.get(); }

  // CPWL_Provider.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd* widget, KL_INT32 item_index) override;
  bool CanUndo(CPWL_EditEngine* edit) override;
  bool CanRedo(CPWL_EditEngine* edit) override;
  bool Undo(CPWL_EditEngine* edit) override;
  bool Redo(CPWL_EditEngine* edit) override;
  // CPWL_FocusHandler: while the edit has the focus the page window's
  // input method composes into it and the document's secondary undo
  // history is on; an undo step of the main history then ends the
  // document's selection first.
  void OnSetFocus(CPWL_Wnd* widget) override;
  void OnKillFocus(CPWL_Wnd* widget) override;

 private:
  void Build(int32_t editing);
  void EndFocus();
  CKL_FloatRect ComputeEditRect(int32_t editing);
  CKL_PointF ToTextSpace(const CKL_PointF& point) const;

  CReader_PageView* page_view_ = nullptr;
  CReader_FreeTextAnnot* annot_;
  CKL_Matrix matrix_;
  CKL_FloatRect edit_rect_;
  uint32_t style_ = 0;
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  std::unique_ptr<CReader_SpellCheckAdapter> spell_check_;
  // Borrowed from the page view; editing hosts only.
  IReader_InputPanel* input_panel_ = nullptr;
  std::unique_ptr<CReader_PWLEditIMEHandler> ime_handler_;
  // This host's token for the secondary history's callback while the edit
  // has the focus; 0 otherwise.
  uint32_t undo_token_ = 0;
  bool has_focus_ = false;
  std::unique_ptr<CPWL_Edit> edit_;
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTEDITHOST_H_
