// The attachments panel's test host: an application with the program's UI
// manager, the undo and base annotation modules and a stand-in for the
// file attachment module that makes the panel, its notification object
// and listeners; a document over a file, with its list view made under a
// pane window; and a child document that records what the panel asks of
// an attachment opened in the viewer.
#ifndef MARKUP_TYPES_TESTS_ATTACHMENTS_PANEL_HOST_H_
#define MARKUP_TYPES_TESTS_ATTACHMENTS_PANEL_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/tests/view_test_fakes.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

namespace attachhost {

// Makes CReader_FileAttachmentAnnot objects and removes deleted ones from
// their page, telling the attachments panel first.
class AttachmentHandler : public markup_test::MarkupHandler {
 public:
  AttachmentHandler() : MarkupHandler("FileAttachment", true) {}
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override;
  void OnWillDelete(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* annot) override;
  int32_t deleted = 0;
};

// Permissions from the file's own; saves write the core document to
// save_path between the application's will-save and saved events.
class HostOwner : public view_test::Owner {
 public:
  uint32_t CheckPermission(uint32_t mask) override;
  int32_t Save(IReader_Document::SaveDoneProc callback, void* user_data) override;
  CReader_Document* document = nullptr;
  std::string save_path;
  int32_t saves = 0;
};

// A document of the viewer opened from an attachment: its file is the
// copy; Save writes replacement bytes over it.
class ChildDocument : public app_test::FakeDocument {
 public:
  int32_t IsModified() override { return modified; }
  void SetChangeMark() override;
  int32_t Save(SaveDoneProc callback, void* user_data) override;
  void SetPrivateData(void* key, void* data, FreeProc free) override;
  void* GetPrivateData(void* key) override;
  ~ChildDocument();
  CReader_App* app = nullptr;
  std::string path;
  std::string new_bytes;
  int32_t modified = 0;
  int32_t saves = 0;
  std::map<void*, std::pair<void*, FreeProc>> data;
};

struct PanelHost : app_test::UiFixture {
  // Opens the file (null parser when it does not open); the panel's list
  // view is made but not shown.
  PanelHost(plat::test::UiSession& session, const std::string& file);
  ~PanelHost();
  // The first showing of the view (the list is filled).
  void Show();
  // The cells of every row, "|"-joined, one string per row.
  std::vector<std::string> Rows() const;
  CReader_ListPanelRow* Row(int index) const;
  // Selects the list item of the row as a click does.
  void Select(int index);
  // Whether the button is enabled.
  bool Enabled(uint32_t id) const;
  CReader_UndoManager* Undo() const;
  bool Saved(const std::string& path);

  plat::test::UiSession& ui;
  FwApp program{u"Pagory"};
  CReader_AttachmentsPanel panel{&app};
  CReader_AttachmentsNotify notify{&app, &panel};
  CReader_AttachmentDocListener listener{&app, &notify};
  CReader_AttachmentAnnotListener annot_listener{&notify};
  AttachmentHandler handler;
  markup_test::MarkupHandler text{"Text", true};
  markup_test::MarkupHandler popup{"Popup", false};
  std::unique_ptr<CPDF_Parser> parser;
  HostOwner owner;
  std::unique_ptr<CReader_Document> document;
  CPDF_Document* core = nullptr;
  HWND pane = nullptr;
  CReader_ListPanelView* view = nullptr;
  ChildDocument child;
};

std::string Utf8(const CKL_WideString& text);
CKL_WideString Wide(const std::string& text);

}  // namespace attachhost

#endif  // MARKUP_TYPES_TESTS_ATTACHMENTS_PANEL_HOST_H_
