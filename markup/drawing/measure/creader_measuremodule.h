// CReader_MeasureModule, the module "MeasureAnnot": it owns the Distance,
// Perimeter and Area tools, registers them, adds a button for each to the
// comments module's "Drawing" toolbar and a "Measure" submenu to the
// "Comments" menu, and passes document and application events on to the
// current measuring tool.
#ifndef MARKUP_DRAWING_MEASURE_CREADER_MEASUREMODULE_H_
#define MARKUP_DRAWING_MEASURE_CREADER_MEASUREMODULE_H_

#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "markup/drawing/measure/creader_measuretools.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_ResourcePack;
class IReader_App;

inline constexpr char kMeasureModuleName[] = "MeasureAnnot";

// What a measuring button or menu item carries; made with it, freed by
// Reader_FreeMeasureCommandData.
struct CReader_MeasureCommandData {
  IReader_App* app;
  CReader_Tool* tool;  // borrowed from the module
};
void Reader_FreeMeasureCommandData(void* data);
// Makes the item's tool current at once. Answers 1 (0 without a record).
int Reader_MeasureCommandExecute(void* data);
// 1 with a current document that is no dynamic XFA form and lets
// annotations be changed.
int Reader_MeasureCommandEnabled(void* data);
// 1 when the item's tool is the current tool.
int Reader_MeasureCommandMarked(void* data);

class CReader_MeasureDocEventHandler : public CReader_DocEventHandler {
 public:
  explicit CReader_MeasureDocEventHandler(CReader_App* app) : app_(app) {}
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnDocumentDeactivated(IReader_Document* document) override;

 private:
  CReader_App* app_;
};

class CReader_MeasureAppEventHandler : public CReader_AppEventHandler {
 public:
  explicit CReader_MeasureAppEventHandler(CReader_App* app) : app_(app) {}
  void OnActivateApp(int32_t active) override;
  // The menus and toolbars were made again in the interface language.
  void OnUILanguageChanged() override;

 private:
  CReader_App* app_;
};

class CReader_MeasureModule : public CReader_Module {
 public:
  // Borrowed: the application outlives the module.
  CReader_MeasureModule(HINSTANCE instance, CReader_App* app);
  // Unregisters its two listeners; the tools the application forgets at
  // shutdown before the modules go.
  ~CReader_MeasureModule() override;
  CReader_MeasureModule(const CReader_MeasureModule&) = delete;
  CReader_MeasureModule& operator=(const CReader_MeasureModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMeasureModuleName; }
  void BuildMenu(CReader_ResourcePack* pack);
  void RefreshTexts();

  // Borrowed: the module's tool of that name ("Distance", "Perimeter",
  // "Area"), else null.
  CReader_MeasureTool* GetToolByName(const CKL_ByteString& name) const;
  CReader_MeasureTool* GetTool(int index) const;

 private:
  void BuildButtons(CReader_ResourcePack* pack);

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_DistanceTool> distance_;
  std::unique_ptr<CReader_PerimeterTool> perimeter_;
  std::unique_ptr<CReader_AreaTool> area_;
  std::unique_ptr<CReader_MeasureDocEventHandler> doc_handler_;
  std::unique_ptr<CReader_MeasureAppEventHandler> app_handler_;
};

// The factory table's entry. Null when memory runs out.
CReader_Module* Reader_CreateMeasureModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the application's measuring module, or null.
CReader_MeasureModule* Reader_GetMeasureModule(IReader_App* app);

#endif  // MARKUP_DRAWING_MEASURE_CREADER_MEASUREMODULE_H_
