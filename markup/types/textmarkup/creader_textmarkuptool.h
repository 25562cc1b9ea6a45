// CReader_TextMarkupTool: the tool behind one text markup command, named
// by the subtype it makes ("Highlight", "Underline", "StrikeOut",
// "Squiggly", "Replace", "Caret"). A drag selects text through the
// document's text selection; at button up the selection becomes one
// annotation per page holding that page's quads (one undo step). The Caret
// tool places a caret at the clicked character instead, and the Replace
// tool strikes the text out and puts a caret grouped with it at its start.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPTOOL_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPTOOL_H_

#include <cstdint>
#include <vector>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Array;
class CPDF_TextObject;
class CReader_Annot;
class CReader_App;
class CReader_Page;
class CReader_TextMarkupAnnot;
class CReader_TextMarkupModule;
class CReader_TextSelectToolBase;
class IReader_Document;

// One quad of selected text: x1 y1 ... x4 y4, lower-left, lower-right,
// upper-right, upper-left for upright text.
struct CReader_TextMarkupQuad {
  float points[8];
};

// What the text selection reports of the character at the insertion point.
struct CReader_TextMarkupCaretRecord {
  CKL_FloatRect box;
  CPDF_TextObject* text_object = nullptr;  // borrowed for the call
  int32_t char_index = -1;
};

// Borrowed: the document's text selection, or null.
CReader_TextSelectToolBase* Reader_GetTextMarkupSelection(IReader_Document* document);

class CReader_TextMarkupTool : public CReader_Tool {
 public:
  // Both borrowed; the module owns the tool and outlives it.
  CReader_TextMarkupTool(CReader_App* app, CReader_TextMarkupModule* module,
                         const CKL_ByteString& name);
  ~CReader_TextMarkupTool() override;

  CKL_ByteString GetName() override { return name_; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  // An active document that is no dynamic XFA form and lets annotations
  // be changed.
  virtual int32_t IsEnabled();
  int32_t IsCapturing() override { return dragging_ ? 1 : 0; }
  int32_t TakesAllInput() { return IsCapturing(); }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView* page_view, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // A markup of the tool's subtype over the quads on the page view's page;
  // 1 when made (out receives it), 0 for no quads or when the page refuses.
  virtual int32_t CreateMarkup(CReader_PageView* page_view, CReader_Annot** out,
                               const std::vector<CReader_TextMarkupQuad>& quads);
  // The document's (null: the active document's) text selection made into
  // markups in one undo step; 1 when something was tried.
  virtual int32_t ApplyToSelection(IReader_Document* document);
  // A caret at the character box; out_objnum receives its dictionary's
  // object number. 1 when made.
  virtual int32_t CreateCaret(CReader_PageView* page_view, const CKL_FloatRect& box, uint32_t color,
                              int32_t opacity, const CKL_Matrix& orientation, uint32_t* out_objnum);
  // The Caret tool's click; 1 when a caret was made.
  virtual int32_t CaretAtClick(CReader_PageView* page_view, uint32_t flags, const POINT& point);
  // A strike-out over the quads and a caret grouped with it; 1 when made.
  virtual int32_t CreateReplace(CReader_PageView* page_view, CReader_Annot** out,
                                const std::vector<CReader_TextMarkupQuad>& quads);
  // Called after a creation; does nothing here.
  virtual void OnAfterCreate() {}
  virtual void QuadsToQuadPoints(CKL_FloatRect& rect,
                                 const std::vector<CReader_TextMarkupQuad>& quads,
                                 CPDF_Array* array);
  virtual void SetDefaultBorder(CReader_TextMarkupAnnot* annot);
  // The display name of the tool's type; empty for another name.
  virtual CKL_WideString GetTypeTitle();
  virtual bool InRange(double value, double centre, double tolerance);
  virtual float Truncate(float value, int32_t n);

  // The undo-caption name of the type.
  CKL_WideString GetCaptionName();
  // The page count of the last ApplyToSelection.
  int32_t GetLastPageCount() const { return last_page_count_; }
  const CReader_TextMarkupCaretRecord& GetCaretRecord() const { return caret_; }
  bool IsDragging() const { return dragging_; }

 private:
  IReader_Document* ActiveDocument();
  // The creations on a page: the page views only give the page and the
  // view's rotation step, so a page of the selection that no view shows
  // gets its marks as well.
  int32_t MakeMarkup(CReader_Page* page, CReader_Annot** out,
                     const std::vector<CReader_TextMarkupQuad>& quads);
  int32_t MakeCaret(CReader_Page* page, int32_t view_step, const CKL_FloatRect& box, uint32_t color,
                    int32_t opacity, const CKL_Matrix& orientation, uint32_t* out_objnum);
  int32_t MakeReplace(CReader_Page* page, int32_t view_step, CReader_Annot** out,
                      const std::vector<CReader_TextMarkupQuad>& quads);
  // The caret's orientation from the record's text object (identity
  // without one).
  CKL_Matrix OrientationFromRecord(const CReader_TextMarkupCaretRecord& record);
  bool ReadCaretRecord(CReader_TextSelectToolBase* selection);
  void ShowPopups(const std::vector<CReader_Annot*>& created, IReader_Document* document);

  CReader_App* app_;
  CReader_TextMarkupModule* module_;
  CKL_ByteString name_;
  bool dragging_ = false;
  CReader_TextSelectToolBase* selection_ = nullptr;
  int32_t last_page_count_ = 0;
  int32_t last_result_ = 0;
  CReader_TextMarkupCaretRecord caret_;
};

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPTOOL_H_
