// CReader_StateHistory: the set of annotations a comment command or
// property page addresses, which is every selected markup annotation of the
// document. It answers the values all of them share and gives all of them
// a new value, recording one property undo item per annotation changed.
// A short-lived value: made, used and destroyed within one command.
//
// The list is filled on first use, in selection order, and never refreshed.
// Every getter answers false on an empty set; every setter answers true.
#ifndef MARKUP_COMMENTS_SET_CREADER_STATEHISTORY_H_
#define MARKUP_COMMENTS_SET_CREADER_STATEHISTORY_H_

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_datetime.h"
#include "base/ckl_widestring.h"

class CReader_Annot;
class CReader_DashPattern;
class CReader_Document;
class CReader_MarkupAnnot;
class CReader_MarkupPropUndoItem;
class CReader_Page;
class FwTreeCtrl;
class IReader_App;
struct PlatTreeItem;

// The opacity and modified date of an annotation when the opacity slider
// took the focus.
struct CReader_OpacityRecord {
  int32_t opacity = 100;
  CKL_DateTime modified;
};
using CReader_OpacityMap = std::map<CReader_Annot*, CReader_OpacityRecord>;

class CReader_StateHistory {
 public:
  // Borrowed: the document outlives the set.
  explicit CReader_StateHistory(CReader_Document* document);
  virtual ~CReader_StateHistory() = default;
  CReader_StateHistory(const CReader_StateHistory&) = delete;
  CReader_StateHistory& operator=(const CReader_StateHistory&) = delete;

  int32_t Count();
  // Borrowed: null when i is not below Count.
  CReader_MarkupAnnot* At(int32_t i);
  int32_t CountPages();
  // Refreshes the annotation's row of the Comments panel (relayout for the
  // last one, i >= n - 1).
  void NotifyChanged(CReader_MarkupAnnot* annot, int32_t i, int32_t n);

  // Common values.
  bool GetCommonAuthor(CKL_WideString& out);
  bool GetCommonSubject(CKL_WideString& out);
  bool GetCommonCreationDate(CKL_DateTime& out);
  bool GetCommonModifiedDate(CKL_DateTime& out);
  bool GetCommonColor(uint32_t& out);
  bool GetCommonFillColor(uint32_t& out, int32_t& no_fill);
  bool GetCommonOpacity(int32_t& out);
  bool GetCommonBorderWidth(int32_t& out);
  bool GetCommonBorderStyle(int32_t& out);
  bool GetCommonCloudyStyle(int32_t& out);
  bool GetCommonDashPattern(CReader_DashPattern& out);
  bool GetCommonCloudIntensity(int32_t& out);
  bool GetCommonLineStart(int32_t& out);
  bool GetCommonLineEnd(int32_t& out);
  bool GetCommonShowTextInLine(int32_t& out);
  bool GetCommonLocked(int32_t& out);
  bool GetCommonGroupable(int32_t& out);
  // Placeholders of the General page: true, nothing written or changed.
  bool GetCommonDescription(CKL_WideString& /*out*/) { return true; }
  bool GetCommonName(CKL_ByteString& /*out*/) { return true; }
  bool SetDescription(const CKL_WideString& /*text*/) { return true; }

  // Capabilities.
  bool AllSupportDefaults();
  // The union of the capability bits the annotations lack (bases 0x3FFF,
  // 0x77 and 1).
  int32_t GetUnsupportedMask();
  int32_t GetUnsupportedMask2();
  int32_t GetUnsupportedMask3();
  // False without a settings store.
  bool SaveAsDefaults();

  // Setters.
  bool SetAuthor(const CKL_WideString& text);
  bool SetSubject(const CKL_WideString& text);
  bool SetColor(uint32_t color, bool has_color);
  bool SetFillColor(uint32_t color, bool no_fill);
  // Without record_undo no items are made (the dates still change); the
  // remembered values, when given, are the old values of the items.
  bool SetOpacity(int32_t percent, bool record_undo, const CReader_OpacityMap* remembered);
  bool SetBorderWidth(int32_t width);
  bool SetBorderStyle(int32_t code);
  bool SetCloudyStyle(int32_t style, bool refresh);
  bool SetDashPattern(CReader_DashPattern pattern);
  bool SetCloudIntensity(int32_t value, bool refresh);
  bool SetLineStart(int32_t code);
  bool SetLineEnd(int32_t code);
  bool SetShowTextInLine(int32_t flag);
  // Replaces the map's records with every annotation's current opacity
  // (100 when absent) and modified date (now when absent).
  void RememberOpacities(CReader_OpacityMap& map);
  // Every popup back to 240 x 160 pixels at the right edge of its page,
  // level with its annotation's top.
  bool ResetPopupLocations();

  // Grouping.
  bool IsOneGroup();
  bool GroupUnder(CReader_MarkupAnnot* head);
  bool Ungroup();

  // Review states ("Review" and "Marked" models).
  bool GetCommonReviewState(CKL_ByteString& out);
  bool GetCommonMarkedState(CKL_ByteString& out);
  bool SetReviewState(const CKL_ByteString& state);
  bool SetMarkedState(const CKL_ByteString& state);
  // One line per state reply of the model of the first annotation, under
  // parent, last; true when a line was inserted.
  bool FillHistoryTree(const CKL_ByteString& model, FwTreeCtrl* tree, PlatTreeItem* parent);

  CReader_Document* GetDocument() const { return document_; }

 private:
  using Change = std::function<void(CReader_MarkupAnnot*, CReader_MarkupPropUndoItem*)>;
  void Fill();
  // The setter steps around one change per annotation: views updated
  // before (views_before), the change (which fills the item when one is
  // made), the appearance regenerated and views updated after
  // (appearance), a new modified date, the item added, the panel told.
  void ChangeEach(bool views_before, bool appearance, bool record, const Change& change,
                  const CReader_OpacityMap* remembered = nullptr);
  bool SetState(const CKL_ByteString& model, const CKL_ByteString& state);
  bool CommonState(const CKL_ByteString& model, CKL_ByteString& out);

  IReader_App* app_ = nullptr;
  CReader_Document* document_ = nullptr;
  std::vector<CReader_MarkupAnnot*> annots_;
  std::vector<CReader_Page*> pages_;
  int32_t dirty_ = 1;
};

#endif  // MARKUP_COMMENTS_SET_CREADER_STATEHISTORY_H_
