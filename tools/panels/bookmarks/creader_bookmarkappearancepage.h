// "Bookmark Properties" in the property box (kind 1) and its "Appearance"
// page: the style (plain, italic, bold, bold and italic) and the colour of
// the bookmark selected in the current document's tree. A change writes
// the item's "F" or "C", updates the tree item, records one undo step and
// marks the document modified.
#ifndef TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKAPPEARANCEPAGE_H_
#define TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKAPPEARANCEPAGE_H_

#include <cstdint>

#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undoitem.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CPDF_Document;
class CReader_App;
class CReader_BookmarkPanel;
class CReader_BookmarkPanelView;

inline constexpr int32_t kBookmarkPropertyKind = 1;
inline constexpr int kBmStyleList = 19211;
inline constexpr int kBmColorButton = 19212;

class CReader_BookmarkPropertySource : public CReader_PropertySource {
 public:
  CReader_BookmarkPropertySource(CReader_BookmarkPanel* panel, CReader_App* app)
      : panel_(panel), app_(app) {}
  IReader_Document* GetDocument() override;
  int32_t CountSelected() override { return changed_; }
  void* GetSelected(int32_t index) override;
  void GetKinds(std::vector<CKL_WideString>* kinds) override;
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString& kind) override;
  CKL_WideString GetTitle(const CKL_WideString& kind) override;
  void SetChanged(int32_t changed) { changed_ = changed; }

 private:
  CReader_BookmarkPanel* panel_;
  CReader_App* app_;
  int32_t changed_ = 1;
};

// One style or colour change of a bookmark: Undo and Redo both store the
// other value and swap the pair.
class CReader_BookmarkStyleUndoItem : public CReader_UndoItem {
 public:
  enum Kind : int32_t { kStyle = 0, kColor = 1 };
  CReader_BookmarkStyleUndoItem(CReader_BookmarkPanel* panel, CReader_BookmarkPanelView* view,
                                CPDF_Dictionary* dict, Kind kind, uint32_t now, uint32_t other,
                                const CKL_WideString& caption)
      : panel_(panel),
        view_(view),
        dict_(dict),
        kind_(kind),
        now_(now),
        other_(other),
        caption_(caption) {}
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  void Swap();
  CReader_BookmarkPanel* panel_;
  CReader_BookmarkPanelView* view_;
  CPDF_Dictionary* dict_;
  Kind kind_;
  uint32_t now_;
  uint32_t other_;
  CKL_WideString caption_;
};

class CReader_BookmarkAppearancePage : public FwDialog, public CReader_PropertyPage {
 public:
  CReader_BookmarkAppearancePage(CReader_BookmarkPanel* panel, CReader_App* app);
  ~CReader_BookmarkAppearancePage() override;

  // CReader_PropertyPage.
  void SetHost(CReader_PropertyBox* box) override { box_ = box; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Appearance"; }
  int32_t GetOrder() override { return 0; }
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // Whether the property box shows the bookmark source now.
  virtual int32_t ShowsBookmarkProperties();
  // Reads the panel's current bookmark of the document.
  void SetSource(CReader_BookmarkPanel* panel, CPDF_Document* document);
  int32_t GetStyle() const { return style_; }
  uint32_t GetColor() const { return color_; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

 private:
  void FillStyles();
  void OnStyleChanged();
  void OnColorClicked();

  CReader_BookmarkPanel* panel_;
  CReader_App* app_;
  CReader_PropertyBox* box_ = nullptr;
  CPDF_Document* document_ = nullptr;
  int32_t style_ = 0;
  uint32_t color_ = 0;
  int32_t showSwatch_ = 0;
  bool filling_ = false;
};

#endif  // TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKAPPEARANCEPAGE_H_
