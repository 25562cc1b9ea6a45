// The Initial View page of the document properties: how the document opens
// (navigation panel, page layout, page and magnification, window and
// interface options). Apply writes what changed into the catalog, marks the
// document changed and pushes one undo item.
#ifndef SCRIPTING_DOCPROCESS_CREADER_DOCINITIALVIEWPAGE_H_
#define SCRIPTING_DOCPROCESS_CREADER_DOCINITIALVIEWPAGE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "dialogs/creader_numberedit.h"
#include "scripting/docprocess/creader_docpropertypage.h"
#include "scripting/docprocess/creader_docvalueundo.h"

class CPDF_Document;
class CReader_App;
class CReader_Document;

enum DocInitialViewPageId : uint32_t {
  kInitialViewPage = 20513,
  kInitialViewPageMode = 20683,
  kInitialViewLayout = 20684,
  kInitialViewZoom = 20685,
  kInitialViewOpenPage = 20686,
  kInitialViewFitWindow = 20687,
  kInitialViewCenter = 20688,
  kInitialViewFullScreen = 20689,
  kInitialViewTitle = 20690,
  kInitialViewHideMenubar = 20691,
  kInitialViewHideToolbar = 20692,
  kInitialViewHideWindowUI = 20693,
  kInitialViewPageCount = 20694,
  kInitialViewNote = 20701,
};

struct CReader_InitialViewSettings {
  int32_t fullScreen = 0;
  CKL_ByteString pageLayout;
  CKL_ByteString pageMode;
  int32_t fitWindow = 0;
  int32_t centerWindow = 0;
  int32_t displayDocTitle = 0;
  int32_t hideMenubar = 0;
  int32_t hideToolbar = 0;
  int32_t hideWindowUI = 0;
  int32_t openPage = 0;
  // -1 explicit percentage, 0 default, 1 actual size, 2 fit page, 3 fit
  // width, 4 fit height, 5 fit visible; 6..18 are list percentages.
  int32_t zoomKind = 0;
  int32_t zoomPercent = 0;

  bool operator==(const CReader_InitialViewSettings&) const = default;

  static constexpr int kPageModeCount = 5;
  static const char* const kPageModes[kPageModeCount];
  static constexpr int kLayoutCount = 7;
  static const char* const kLayouts[kLayoutCount];
  // The coordinate that leaves the viewer's position as it is.
  static constexpr int32_t kUnchanged = -32768;

  // Everything zero and empty without a catalog.
  static void Read(CPDF_Document* document, CReader_InitialViewSettings& out);
  static void Write(CPDF_Document* document, const CReader_InitialViewSettings& settings);
  // Write into the document's file; nothing without a document.
  static void WriteTo(CReader_Document* document, const CReader_InitialViewSettings& settings);
};

// Undoes an applied initial view by writing the settings before it back.
using CReader_DocInitialViewUndoItem =
    CReader_DocValueUndoItem<CReader_InitialViewSettings, &CReader_InitialViewSettings::WriteTo>;

class CReader_DocInitialViewPage : public CReader_DocPropertyPage {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Borrowed: the application outlives the page.
  explicit CReader_DocInitialViewPage(CReader_App* app);
  ~CReader_DocInitialViewPage() override;

  void Apply();
  void OnHideBarsClicked();
  void FillLists();
  void ShowSettings();

  CReader_NumberEdit& ZoomEdit() { return zoom_edit_; }
  CReader_NumberEdit& PageEdit() { return page_edit_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  CReader_NumberEdit zoom_edit_;
  CReader_NumberEdit page_edit_;
};

#endif  // SCRIPTING_DOCPROCESS_CREADER_DOCINITIALVIEWPAGE_H_
