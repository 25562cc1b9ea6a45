// CReader_TextAnnotHandler: the handler of notes ("Text"). It draws the
// icon with an unfilled selection frame, toggles the note's own popup on a
// double click, and moves notes (by a drag, by a new rectangle or to
// another page) with one undo step each; notes are never resized. The
// rest is the markup handler base's.
#ifndef MARKUP_TYPES_NOTE_CREADER_TEXTANNOTHANDLER_H_
#define MARKUP_TYPES_NOTE_CREADER_TEXTANNOTHANDLER_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "markup/base/creader_markuphandler.h"

class CReader_TextAnnot;

class CReader_TextAnnotHandler final : public CReader_MarkupHandler {
 public:
  explicit CReader_TextAnnotHandler(CReader_App* app);
  ~CReader_TextAnnotHandler() override;

  // Under the tools "TextAnnot Tool", "Hand" and "Annot" only; never
  // without a current tool.
  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 0; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  CKL_ByteString GetType() override { return "Text"; }
  CKL_ByteString GetName() override { return "TextAnnotHandler"; }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }
  // Drawing is the base's: the appearance, then for a selected note a
  // one-pixel unfilled frame over "Rect", red for the focus annotation.
  // The note tool makes the appearance and the popup itself.
  void OnCreated(CReader_Annot*) override {}
  // Moves go through the framework's drag: a press touches nothing.
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  // Opens or closes the popup of the note (of its group's head) in every
  // view; neither makes the head the focus nor moves the popup's anchor.
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  // Cursor 1 of the handler manager, then the base's hover.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  // Known for an icon the reader made and draws from its twin: it stays
  // inside "Rect", and its sheet is opaque unless the note is translucent.
  bool GetOpaqueBox(CReader_PageView* page_view, CReader_Annot* annot, const CKL_Matrix& matrix,
                    KL_RECT& opaque) override;
  // The base's, then the popup windows show the note's icon.
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  // A press anywhere on a note drags it.
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResizing(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&,
                  const POINT&, int32_t) override {}
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override {
    MoveNoteToPage(page_view, target, annot, old_rect, new_rect);
  }
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // Every group but the "Si&ze" entries.
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  // "Note Properties".
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;
  // A pasted note's popup windows show its icon.
  void AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) override;

  // The move of a dragged note on its page: old and new rectangles in
  // client pixels (the view box, 5 pixels beyond "Rect").
  void MoveNote(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
                const KL_RECT& new_rect);
  // The drag of a note onto another page.
  void MoveNoteToPage(CReader_PageView* source, CReader_PageView* target, CReader_Annot* annot,
                      const KL_RECT& old_rect, const KL_RECT& new_rect);
};

#endif  // MARKUP_TYPES_NOTE_CREADER_TEXTANNOTHANDLER_H_
