// What printing needs of the application: the print source answers the
// print job's questions about the view being printed, and the print glue
// functions below reach the application object, the settings, the
// printer selection and the UI manager's message box.
#ifndef APP_OBJECTS_UI_CREADER_PRINTSOURCE_H_
#define APP_OBJECTS_UI_CREADER_PRINTSOURCE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CReader_Object;
class CReader_ResourcePack;
class IReader_Document;
struct DEVMODEW;

// The view side a print source describes; the document view window
// implements it. "The document" is the application-model document of the
// view's framework document.
class IReader_PrintView {
 public:
  // Null without framework document or without document.
  virtual IReader_Document* GetPrintDocument() = 0;
  // The framework document's path as its document operations give it
  // (flag 1); false without framework document.
  virtual bool GetDocumentPath(CKL_WideString& path) = 0;
  virtual int32_t GetCurrentPageIndex() = 0;
  // The part of the page the current view shows, in page space; false
  // when the page has no page view.
  virtual bool GetPageViewRect(int32_t page_index, CKL_FloatRect* rect) = 0;
  // The first and third values of the page layout engine's state record;
  // false without page window.
  virtual bool GetLayoutValues(int32_t* first, int32_t* third) = 0;
  // The page window's optional-content context (a CPDF_OCContext), which
  // printing merges into its own; null without page window.
  virtual void* GetPageWindowData() = 0;

 protected:
  ~IReader_PrintView() = default;
};

// A counted reference to a document, released by its user.
class CReader_DocumentRef {
 public:
  explicit CReader_DocumentRef(IReader_Document* document) : document_(document) {}
  virtual ~CReader_DocumentRef() = default;
  virtual CPDF_Document* GetPDFDocument();
  virtual IReader_Document* GetDocument() { return document_; }
  virtual void Release() { delete this; }

 private:
  IReader_Document* document_;
};

// The print job's questions. Base bodies answer 0, empty or a zeroed
// rectangle.
class CReader_PrintSource {
 public:
  virtual ~CReader_PrintSource() = default;
  virtual CReader_DocumentRef* OpenDocumentRef() { return nullptr; }
  virtual void GetPrinterName(CKL_WideString& name) { name.Empty(); }
  virtual int32_t GetCurrentPageIndex() { return 0; }
  // The visible rectangle of the page in page space.
  virtual void GetPageRect(CKL_FloatRect* rect, int32_t /*page_index*/) { *rect = CKL_FloatRect(); }
  virtual int32_t HasSnapshotRegion() { return 0; }
  virtual void GetDocumentPath(CKL_WideString& path) { path.Empty(); }
  virtual int32_t GetLayoutValueB() { return 0; }
  virtual void Reserved1() {}
  virtual int32_t GetLayoutValueA() { return 0; }
  virtual int32_t GetSnapshotRegion(CKL_FloatRect* /*rect*/, int32_t* /*page_index*/) { return 0; }
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void* GetPageWindowData() { return nullptr; }
  virtual int32_t IsStaticXFA() { return 0; }
  virtual int32_t IsDynamicXFA() { return 0; }
  virtual void* GetXFAPage(int32_t /*page_index*/) { return nullptr; }
  virtual void* GetXFADocView() { return nullptr; }
  virtual int32_t GetOwnedObjectCount() { return 0; }
  virtual CReader_Object* GetOwnedObject(int32_t /*index*/) { return nullptr; }
  virtual int32_t GetActiveXFAType() { return 0; }
  virtual int32_t HasView() { return 0; }
};

// The program's print source over a view (null for command-line printing).
class CReader_ViewPrintSource : public CReader_PrintSource {
 public:
  explicit CReader_ViewPrintSource(IReader_PrintView* view) : view_(view) {}

  CReader_DocumentRef* OpenDocumentRef() override;
  void GetPrinterName(CKL_WideString& name) override;
  int32_t GetCurrentPageIndex() override;
  void GetPageRect(CKL_FloatRect* rect, int32_t page_index) override;
  int32_t HasSnapshotRegion() override;
  void GetDocumentPath(CKL_WideString& path) override;
  int32_t GetLayoutValueB() override;
  int32_t GetLayoutValueA() override;
  int32_t GetSnapshotRegion(CKL_FloatRect* rect, int32_t* page_index) override;
  void* GetPageWindowData() override;
  int32_t IsStaticXFA() override;
  int32_t IsDynamicXFA() override;
  void* GetXFAPage(int32_t page_index) override;
  void* GetXFADocView() override;
  int32_t GetOwnedObjectCount() override;
  // Outside the application's list: null.
  CReader_Object* GetOwnedObject(int32_t index) override;
  int32_t GetActiveXFAType() override;
  int32_t HasView() override { return view_ ? 1 : 0; }

 private:
  IReader_Document* Document() const;

  IReader_PrintView* view_;
};

// --- Print glue ------------------------------------------------------------------

int32_t Reader_PrintTranslateWindow(HWND window, CReader_ResourcePack* pack, uint32_t id);
CKL_WideString& Reader_PrintLoadString(CKL_WideString& out, CReader_ResourcePack* pack,
                                       uint32_t id);
int32_t Reader_PrintGetSetting(const char16_t* section, const char16_t* entry,
                               int32_t default_value);
CKL_WideString& Reader_PrintGetSettingString(CKL_WideString& out, const char16_t* section,
                                             const char16_t* entry, const char16_t* default_value);
// 0 points, 1 inches, 2 centimetres, 3 picas.
int32_t Reader_PrintGetUnit();
CKL_WideString& Reader_PrintGetUnitName(CKL_WideString& out, int32_t code);
void Reader_PrintLocalizeNumber(CKL_WideString& text, int32_t flag);
// The device name of the application's printer; empty when none is chosen.
CKL_WideString& Reader_PrintGetPrinterName(CKL_WideString& out);
// Locks the application's device mode (the caller unlocks it with
// GlobalUnlock); null when none is chosen.
DEVMODEW* Reader_PrintLockDevMode();
// Makes the blocks the application's printer and frees the old ones.
void Reader_PrintSelectPrinter(HGLOBAL dev_names, HGLOBAL dev_mode);
int32_t Reader_PrintGetPreference();
void Reader_PrintApplyTheme(HWND window);
int32_t Reader_PrintRemoveTheme(HWND window);
// The UI manager's box with that caption, no check box, no owner.
int32_t Reader_PrintMessageBox(const CKL_WideString& text, uint32_t style,
                               const CKL_WideString& caption);

#endif  // APP_OBJECTS_UI_CREADER_PRINTSOURCE_H_
