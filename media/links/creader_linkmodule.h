// CReader_LinkModule: the "LinkAnnot" module. It registers the link
// annotation handler, listens for deactivated document views and for a
// switch of the interface language, and carries the link family's
// resource pack. It creates and registers the Rectangle Link Tool and
// appends its item "RectLink" to the "Edit" menu; the Quadrilateral Link
// Tool and the appearance page are not built yet (its pointer stays null),
// and no tabbed-toolbar items are added.
//
// CReader_BasePanelModule: the "BasePanel" module, which creates, registers
// and owns nothing.
#ifndef MEDIA_LINKS_CREADER_LINKMODULE_H_
#define MEDIA_LINKS_CREADER_LINKMODULE_H_

#include <memory>
#include <vector>

#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_App;
class CReader_LinkAnnotHandler;
class CReader_Tool;

// The client data of a menu or toolbar item that selects a link tool; the
// item frees it through Reader_FreeLinkToolCommand.
struct CReader_LinkToolCommand {
  CReader_App* app;
  CReader_Tool* tool;
};

class CReader_LinkModule final : public CReader_Module {
 public:
  // Returns an owned module (ended through Release), or null when out of
  // memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  CReader_LinkModule(HINSTANCE instance, CReader_App* app);
  ~CReader_LinkModule() override;
  CReader_LinkModule(const CReader_LinkModule&) = delete;
  void AddMenuItems();
  CReader_LinkModule& operator=(const CReader_LinkModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("LinkAnnot"); }
  // Retitles the link tools' menu and tabbed-toolbar items from the active
  // language; nothing while the tools do not exist.
  void RefreshTexts();

  // Borrowed: valid while the module lives.
  CReader_LinkAnnotHandler* GetHandler() const { return handler_.get(); }
  // Borrowed; null until link creation brings the tools.
  CReader_Tool* GetQuadTool() const { return quad_tool_; }
  CReader_Tool* GetRectTool() const { return rect_tool_.get(); }

 private:
  class DocEvents;
  class AppEvents;

  CReader_Tool* quad_tool_ = nullptr;
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_LinkAnnotHandler> handler_;
  std::unique_ptr<CReader_Tool> rect_tool_;
  std::unique_ptr<DocEvents> doc_events_;
  // The menu item's pictures, which must outlive the item.
  std::vector<std::unique_ptr<CKL_Bitmap>> bitmaps_;
  std::unique_ptr<AppEvents> app_events_;
};

class CReader_BasePanelModule final : public CReader_Module {
 public:
  // Returns an owned module (ended through Release), or null when out of
  // memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("BasePanel"); }
};

// The item callbacks of the link tools: make the tool current; whether it
// can be used (a current document not in mode 1 that may be modified);
// whether it is the current tool.
void Reader_SelectLinkTool(void* command);
int32_t Reader_CanUseLinkTool(void* command);
int32_t Reader_IsLinkToolCurrent(void* command);
void Reader_FreeLinkToolCommand(void* command);

#endif  // MEDIA_LINKS_CREADER_LINKMODULE_H_
