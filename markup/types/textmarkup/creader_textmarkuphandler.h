// CReader_TextMarkupHandler: the handler of the text markups, one instance
// per subtype ("Underline", "Highlight", "Squiggly", "StrikeOut", "Caret",
// "Replace"). It decides which tool's events reach which markup, makes the
// annotation objects, and hit-tests over the quads; the rest is the markup
// handler base's.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPHANDLER_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPHANDLER_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CPDF_Array;

// Whether the handler of handler_subtype takes the events of a markup of
// annot_subtype (flags its "F", grouped when it has "RT" /Group or group
// members) under the current tool (null for none).
int32_t Reader_TextMarkupAnswers(const CKL_ByteString& handler_subtype,
                                 const CKL_ByteString& annot_subtype, int32_t flags, bool grouped,
                                 const CKL_ByteString* tool_name);

// Whether page point (x, y) lies in one of the complete quads of quads
// (each the ring upper-left, upper-right, lower-right, lower-left); a null
// array is hit everywhere, since the rectangle was tested already.
bool Reader_TextMarkupHitQuads(CPDF_Array* quads, float x, float y);

class CReader_TextMarkupHandler final : public CReader_MarkupHandler {
 public:
  // The handler name is derived: "Strikeout tool" for StrikeOut, "Insert
  // tool" for Caret, else "<subtype> tool".
  CReader_TextMarkupHandler(CReader_App* app, const CKL_ByteString& subtype);
  ~CReader_TextMarkupHandler() override;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 0; }
  int32_t CanMove(const CKL_ByteString&) override { return 0; }
  CKL_ByteString GetType() override { return subtype_; }
  CKL_ByteString GetName() override { return name_; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  // The rectangle in device space, 3 pixels larger on every side.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  // The appearance; a selected markup gets its quads (or its rectangle)
  // inverted, outlined in red when it has the focus.
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  // The module's properties follow the markup, then the base.
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  // Cursor 1 of the handler manager, then the base.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  // Scrolls the markup into view in the active view, refreshes the
  // module's properties, then the base.
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  // Properties and Delete only.
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  int32_t CanCopy(const CKL_ByteString&) override { return 0; }
  int32_t CanCut(const CKL_ByteString&) override { return 0; }
  int32_t CanPaste(const CKL_ByteString&) override { return 0; }
  // "<type name> Properties" from the module's texts.
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;
  // The inverted selection mark of one markup: each complete quad of
  // quads (or rect without quads) in device points of the page view.
  static void DrawSelectionMark(CReader_PageView* page_view, HDC dc, CPDF_Array* quads,
                                const CKL_FloatRect& rect, uint32_t color, bool focused);

 private:
  CKL_ByteString subtype_;
  CKL_ByteString name_;
};

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPHANDLER_H_
