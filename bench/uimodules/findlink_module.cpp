// The find link module: documents get a bookmark link that writes
// "bookmark select N" to the marker file for each bookmark the find
// commands select (then goes on as the bookmark panel's link does).
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/reader_docservices.h"
#include "bench/uimodules/uimodules.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"

namespace findlink_module {

class RecordingLink : public CReader_BookmarkLink {
 public:
  void SelectOrdered(int32_t index) override {
    UiModules_AppendMarker(("bookmark select " + std::to_string(index)).c_str());
    CReader_BookmarkLink::SelectOrdered(index);
  }
};

CReader_DocService* MakeRecordingLink(IReader_Document*) { return new RecordingLink(); }

// Made after the built-in modules, so that its link replaces the bookmark
// panel's for the documents opened later.
class FindLinkModule : public CReader_Module {
 public:
  FindLinkModule() { Reader_SetBookmarkStateFactory(MakeRecordingLink); }
  void Release() override {
    Reader_SetBookmarkStateFactory(nullptr);
    delete this;
  }
  CKL_ByteString GetName() override { return CKL_ByteString("FindLink"); }
};

CReader_Module* MakeFindLinkModule(HINSTANCE, CReader_App*) { return new FindLinkModule(); }

}  // namespace findlink_module

void UiModules_InstallFindLinkModule() {
  Reader_AddTestModuleFactory(findlink_module::MakeFindLinkModule);
}
