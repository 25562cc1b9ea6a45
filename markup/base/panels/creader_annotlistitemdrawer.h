// Drawing one node of a Comments tree into the list window's memory context
// (a group header: expand box and caption; an item: author, marked box,
// subject and date when expanded, the wrapped contents in the annotation's
// own size and colour, and the review-state line), and the clicks and keys
// on nodes. One drawer serves every view of the module.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTITEMDRAWER_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTITEMDRAWER_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_AnnotListModel;
class CReader_AnnotListNode;
struct CReader_AnnotListRecord;
class CPDF_Document;
class CReader_FormFontResolver;
struct CReader_AnnotListStandardFont;
class CReader_AnnotListView;
class CReader_App;

// The width the author and subject lines are cut to.
inline constexpr int kAnnotListTextWidth = 140;

// The longest start of text that fits width with "..." appended (the
// whole text when it fits; empty when nothing fits).
CKL_WideString Reader_FitTextWithEllipsis(const CKL_WideString& text, HDC dc, int width);

class CReader_AnnotListItemDrawer {
 public:
  // All borrowed and outliving the drawer; font may be null (the context's
  // font is used).
  CReader_AnnotListItemDrawer(CReader_App* app, CReader_AnnotListModel* model, HFONT font)
      : app_(app), model_(model), font_(font) {}
  virtual ~CReader_AnnotListItemDrawer() = default;
  CReader_AnnotListItemDrawer(const CReader_AnnotListItemDrawer&) = delete;
  CReader_AnnotListItemDrawer& operator=(const CReader_AnnotListItemDrawer&) = delete;

  // Lays the node out at rect (its bottom grows), draws it when `paint`,
  // and returns the node's bottom. Without `paint` nothing is drawn, for a
  // node out of the window's sight; its geometry is the same either way.
  // depth: the node's GetDepth, when the caller knows it (a layout walking
  // down a thread thousands deep would count it again for every node), or
  // -1.
  virtual int32_t Draw(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint,
                       int32_t depth = -1);
  // Gives a node laid out by Draw at another width the new width, where
  // that changes nothing else of its geometry (a group: one line beside
  // its box, whatever the width), and returns true; false for a node that
  // must be laid out again.
  virtual bool Refit(CReader_AnnotListNode* node, int32_t width);
  // Non-zero when the window must be repainted.
  virtual int32_t OnClick(CReader_AnnotListNode* node, int32_t x, int32_t y, HDC dc);
  virtual void OnKey(UINT key, UINT repeat, UINT flags);

  // The contents' size: measured, and drawn unless measure_only.
  SIZE DrawContents(HDC dc, CReader_AnnotListRecord* record, const RECT& rect, bool measure_only,
                    int32_t list_height);

  // Whether the standard font the contents start with is kept.
  bool KeepsStandardFont() const;

 private:
  int32_t DrawGroup(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint, int32_t depth);
  int32_t DrawItem(CReader_AnnotListNode* node, RECT& rect, HDC dc, bool paint, int32_t depth);
  void ComputeTextStyle(CReader_AnnotListRecord* record);

  CReader_App* app_;
  CReader_AnnotListModel* model_;
  HFONT font_;
  // Helvetica, made once for the drawer instead of once per item or per
  // document: it lives in a document of its own, so it serves the items of
  // every list alike, and its glyphs stay rasterised from one document's
  // list to the next. Each item's resolver shares it.
  std::shared_ptr<CReader_AnnotListStandardFont> standard_font_;
  // Per document, the resolver of the items whose annotations offer no
  // fonts of their own: theirs reads only the document, so each would be
  // the same, and one serves them all. Held by the items, which die with
  // their document's list.
  std::map<CPDF_Document*, std::weak_ptr<CReader_FormFontResolver>> document_resolvers_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTITEMDRAWER_H_
