// CReader_MarkupPopup: the popup part of one markup annotation. It makes and
// edits the "Popup" annotation dictionary, computes the popup's default
// place beside the annotation, and keeps one popup window per page view in
// step with the annotation. The windows belong to the comments module and
// are driven through its controllers; without the module no window is made
// and the window operations do nothing.
//
// Window operations take a page view, or null for every page view of the
// page (in the page's order); each change is bracketed by the windows'
// notify flag off and on (SetWndRedraw), so that the windows do not write
// the values they are given back into the annotation.
#ifndef MARKUP_BASE_CREADER_MARKUPPOPUP_H_
#define MARKUP_BASE_CREADER_MARKUPPOPUP_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_systemtime.h"

class CKL_DateTime;
class CPDF_Dictionary;
class CPWL_NoteItemAccess;
class CPWL_NoteNotify;
class CReader_Annot;
class CReader_Document;
class CReader_FormFontResolver;
class CReader_MarkupAnnot;
class CReader_Page;
class CReader_PageView;
class CReader_PopupWndController;
class IReader_App;

// The width and height of a new popup window in screen pixels.
inline constexpr int32_t kPopupDefaultWidth = 240;
inline constexpr int32_t kPopupDefaultHeight = 160;
// The "F" of popup annotations: print, no zoom, no rotate.
inline constexpr int32_t kPopupFlags = 28;

// The index a popup window shows for a "Review" state: "None" 0,
// "Accepted" 1, "Rejected" 2, "Cancelled" 3, "Completed" 4, else 0.
int32_t Reader_GetReviewStateIndex(const CKL_ByteString& state);

class CReader_MarkupPopup {
 public:
  // One page view's window: its controller and its notify object, both the
  // comments module's, destroyed with the record.
  struct WindowRecord {
    CReader_PopupWndController* controller = nullptr;
    CPWL_NoteNotify* notify = nullptr;
  };

  // Borrowed: the page and the annotation dictionary outlive the part; the
  // popup dictionary may be null (CreatePopupDict makes one).
  CReader_MarkupPopup(CReader_Page* page, CPDF_Dictionary* annot_dict, CPDF_Dictionary* popup_dict);
  // Destroys every window and the font resolver.
  ~CReader_MarkupPopup();
  CReader_MarkupPopup(const CReader_MarkupPopup&) = delete;
  CReader_MarkupPopup& operator=(const CReader_MarkupPopup&) = delete;

  // Dictionary operations.
  // With no popup dictionary, the page creates the "Popup" annotation and
  // the markup's "Popup" names it; nothing when the page makes none.
  void CreatePopupDict();
  // The popup annotation leaves the page; the dictionary is forgotten.
  void RemovePopupAnnot();
  // Both write only when the document allows modifying annotations.
  void SetRect(const CKL_FloatRect& rect);
  void SetOpen(bool open);
  // Zeros / false when absent.
  CKL_FloatRect GetRect() const;
  bool GetOpen() const;
  // Writes the default "Rect" for the current view's page view of the page
  // (no permission test: callers are gated); nothing without one.
  void PlaceDefault();
  // The default rectangle of the last page view that shows the page, zeros
  // without one.
  CKL_FloatRect GetDefaultRect();
  // Borrowed: the popup annotation's object on the page, or null.
  CReader_Annot* GetPopupAnnot() const;
  // Moves the popup annotation along with the markup annotation.
  void MovePopupAnnot(CReader_Page* source, CReader_Page* target);
  CPDF_Dictionary* GetPopupDict() const { return popup_dict_; }
  void ForgetPopupDict() { popup_dict_ = nullptr; }
  CReader_Page* GetPage() const { return page_; }
  void SetPage(CReader_Page* page) { page_ = page; }
  bool IsFilled() const { return filled_; }

  // Window operations.
  // Borrowed: the page view's controller, made on first use; null when none
  // can be made.
  CReader_PopupWndController* GetWnd(CReader_PageView* page_view);
  // Borrowed: the stored record, or null; makes nothing.
  WindowRecord* GetWndRecord(CReader_PageView* page_view) const;
  void DestroyWnd(CReader_PageView* page_view);
  void DestroyAllWnds();
  void UpdateWnd(CReader_PageView* page_view);
  void FillWnd(CReader_PageView* page_view);
  void RebuildWndItems(CReader_PageView* page_view);
  void RebuildReplyItems(CReader_PageView* page_view);
  // Fills the item from the annotation, with one sub-item per reply, down
  // the reply tree (each annotation once, at most kMaxRelationDepth deep).
  void FillItem(CReader_PopupWndController* window, CPWL_NoteItemAccess* item,
                CReader_MarkupAnnot* annot);
  void SetWndEditable(bool editable, CReader_PageView* page_view);
  void SetWndRedraw(bool redraw, CReader_PageView* page_view);
  // Whether the window is shown; for null, whether every window is (false
  // without page views).
  bool GetWndValue(CReader_PageView* page_view);
  // none 1 changes nothing.
  void SetWndColor(uint32_t color, int32_t none, CReader_PageView* page_view);
  void SetWndState(const CKL_ByteString& state, CReader_PageView* page_view);
  void SetWndSubject(const CKL_WideString& text, CReader_PageView* page_view);
  void SetWndAuthor(const CKL_WideString& text, CReader_PageView* page_view);
  void SetWndDate(const SYSTEMTIME& date, CReader_PageView* page_view);
  void RefreshWndDate(CReader_PageView* page_view);
  void SetWndContents(const CKL_WideString& text, CReader_PageView* page_view);
  void SetWndIcon(int32_t icon, CReader_PageView* page_view);
  // Null takes the focus away from the items.
  void FocusWndItem(CPWL_NoteItemAccess* item, CReader_PageView* page_view);
  void RaiseWnd(CReader_PageView* page_view);
  // The window keeps its size in screen pixels at every zoom.
  void SetWndRect(const CKL_FloatRect& rect, CReader_PageView* page_view);
  void SetWndAnchor(const CKL_PointF& point, CReader_PageView* page_view);
  // Showing is refused in full-screen mode.
  void ShowWnd(bool show, CReader_PageView* page_view);
  void ShowWndConnector(bool show, CReader_PageView* page_view);
  void PlaceWndDefault(CReader_PageView* page_view);
  void RepaintVisibleWnd(CReader_PageView* page_view);
  // The note item tree of from is copied into to.
  void CopyWndItems(CReader_PopupWndController* to, CReader_PopupWndController* from);
  void SyncWndsFrom(CReader_PageView* page_view);
  // A new reply item in every window (the page view's edited), the reply
  // annotation it makes, its create undo item (added, not performed) and
  // its panel entry.
  void AddReplyItem(CReader_PageView* page_view);

 private:
  // The page view's window (made when needed) or every page view's.
  std::vector<CReader_PopupWndController*> Windows(CReader_PageView* page_view);
  std::vector<CReader_PageView*> PageViews(CReader_PageView* page_view) const;
  CReader_MarkupAnnot* GetAnnot() const;
  bool CanModify() const;
  IReader_App* GetApp() const;
  // The default window rectangle (pixels) in the page view; false when the
  // page view gives no page rectangle.
  bool DefaultWindowRect(CReader_PageView* page_view, KL_RECT& out);
  // The page rectangle of a window rectangle in the page view.
  CKL_FloatRect WindowToPageRect(CReader_PageView* page_view, const KL_RECT& rect);
  void FillItemBounded(CReader_PopupWndController* window, CPWL_NoteItemAccess* item,
                       CReader_MarkupAnnot* annot, std::set<const CPDF_Dictionary*>& visited,
                       int32_t depth);
  void CopyItemBounded(CPWL_NoteItemAccess* to, CPWL_NoteItemAccess* from, int32_t depth);
  void SetItemDate(CPWL_NoteItemAccess* item, const SYSTEMTIME& date);
  // Nested brackets of a window's notify flag: off at the first Freeze, on
  // again at the matching last Thaw.
  void Freeze(CReader_PopupWndController* window);
  void Thaw(CReader_PopupWndController* window);
  template <typename Change>
  void ForEachOwnItem(CReader_PageView* page_view, Change change);

  IReader_App* app_;
  CReader_Document* document_;
  CKL_MapPtrToPtr windows_{10};  // page view -> owned WindowRecord
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  CReader_Page* page_;
  CPDF_Dictionary* annot_dict_;
  CPDF_Dictionary* popup_dict_;
  bool filled_ = false;
  std::map<CReader_PopupWndController*, int32_t> freeze_counts_;
};

// The screen's resolution in dots per inch (96 when it gives none).
void Reader_GetScreenDpi(int32_t* x, int32_t* y);

#endif  // MARKUP_BASE_CREADER_MARKUPPOPUP_H_
