// CReader_LinkModule: the "LinkAnnot" module. It registers the link
// annotation handler, listens for deactivated document views and for a
// switch of the interface language, and carries the link family's
// resource pack. It creates and registers the Rectangle and Quadrilateral
// Link Tools and appends their items "RectLink" and "QuadLink" to the
// "Edit" menu and, in the tabbed layout, a "Link" drop-down of the two to
// the "Edit" tab; it adds the link appearance page to the property box.
//
// CReader_BasePanelModule: the "BasePanel" module, which creates, registers
// and owns nothing.
#ifndef MEDIA_LINKS_CREADER_LINKMODULE_H_
#define MEDIA_LINKS_CREADER_LINKMODULE_H_

#include <memory>
#include <vector>

#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_Menu;
class CReader_ResourcePack;
class CReader_LinkAnnotHandler;
class CReader_LinkAppearancePage;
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
  CReader_LinkModule& operator=(const CReader_LinkModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("LinkAnnot"); }
  // Retitles the link tools' menu and tabbed-toolbar items from the active
  // language; nothing while the tools do not exist.
  void RefreshTexts();

  // Borrowed: valid while the module lives.
  CReader_LinkAnnotHandler* GetHandler() const { return handler_.get(); }
  // Borrowed: valid while the module lives; null when out of memory.
  CReader_Tool* GetQuadTool() const { return quad_tool_.get(); }
  CReader_Tool* GetRectTool() const { return rect_tool_.get(); }
  CReader_LinkAppearancePage* GetAppearancePage() const { return page_.get(); }

 private:
  class DocEvents;
  class AppEvents;

  // The "Edit" menu's items, then the tabbed toolbar's "Link" drop-down.
  void AddMenuItems();
  // Borrowed: the pack's picture, kept by the module; null when missing.
  CKL_DIBSource* LoadImage(CReader_ResourcePack* pack, uint32_t id);
  // An item selecting tool appended to menu; marked adds the mark of the
  // current tool.
  void AddToolItem(CReader_ResourcePack* pack, CReader_Menu* menu, const char* name,
                   CReader_Tool* tool, uint32_t title, uint32_t tooltip, CKL_DIBSource* image,
                   bool marked);

  std::unique_ptr<CReader_Tool> quad_tool_;
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_LinkAnnotHandler> handler_;
  std::unique_ptr<CReader_Tool> rect_tool_;
  // Its window goes with it.
  std::unique_ptr<CReader_LinkAppearancePage> page_;
  std::unique_ptr<DocEvents> doc_events_;
  // The items' pictures, which must outlive the items.
  std::vector<std::unique_ptr<CKL_DIBSource>> bitmaps_;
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
