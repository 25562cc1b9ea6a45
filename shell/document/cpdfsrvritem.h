// CPDFSrvrItem: what a container stores and draws for an embedded PDF. It
// stores the whole document, reports a fixed extent, draws the first page
// for the container's picture and opens the document on the verbs a
// container sends.
#ifndef SHELL_DOCUMENT_CPDFSRVRITEM_H_
#define SHELL_DOCUMENT_CPDFSRVRITEM_H_

#include "platform/framework/fw_ole_server.h"

class CPDFDoc;

class CPDFSrvrItem : public FwDocObjectServerItem {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  // The document's item, deleted with the document.
  explicit CPDFSrvrItem(CPDFDoc* doc);

  // The object's extent in HIMETRIC units, whatever the page size.
  static constexpr LONG kExtent = 3000;
  // The size OnDrawEx reports for the first page's picture.
  static constexpr LONG kDrawnSize = -600;

  // Borrowed: the document, null once it is gone.
  CPDFDoc* GetPDFDocument() const;

  // Only the embedded item stores anything: the document itself.
  void Serialize(FwArchive& archive) override;
  // An anisotropic mapping of 3000 x 3000 from (0, 0); nothing drawn.
  BOOL OnDraw(FwDC* dc, SIZE& size) override;
  // 3000 x 3000 for the content aspect; other aspects as the base.
  BOOL OnGetExtent(DWORD aspect, SIZE& size) override;
  // While the document is open: its first page at one pixel per point at
  // (0, 0) of dc, and size set to -600 x -600. Nothing for a document that
  // is not open. Always TRUE.
  BOOL OnDrawEx(FwDC* dc, DWORD aspect, SIZE& size) override;
  // With a document-object site, -5 and -1 show the document in the site;
  // otherwise 0 and -1 open it in the program's window; every other verb
  // as the base server item.
  LONG OnDoVerb(LONG verb) override;

 private:
  void DrawFirstPage(FwDC* dc);
};

#endif  // SHELL_DOCUMENT_CPDFSRVRITEM_H_
