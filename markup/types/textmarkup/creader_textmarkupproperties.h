// The text markups on the comment property toolbar: the sink that turns a
// colour or opacity chosen there into undoable changes of the selected
// markups (or the current tool's stored default), and the application and
// document listeners that show, enable and relabel.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPPROPERTIES_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPPROPERTIES_H_

#include <cstdint>
#include <map>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_datetime.h"
#include "markup/base/toolbar/creader_textformatstate.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_Annot;
class CReader_Tool;
class CReader_TextMarkupModule;
class IReader_Document;

// Subtypes Underline, Highlight, Squiggly, StrikeOut and Caret.
bool Reader_IsTextMarkupAnnot(CReader_Annot* annot);
// A tool named by one of those subtypes or "Replace".
bool Reader_IsTextMarkupTool(CReader_Tool* tool);

class CReader_TextMarkupPropertySink : public CReader_CommentPropertySink {
 public:
  // Borrowed: the module owns the sink.
  explicit CReader_TextMarkupPropertySink(CReader_TextMarkupModule* module) : module_(module) {}

  void Color(uint32_t color) override { ColorChanged(color); }
  void Opacity(int32_t percent) override { OpacityChanged(percent); }
  void OpacityEditBegin() override { DragBegin(); }
  void OpacityEditEnd() override { DragEnd(); }

  void ColorChanged(uint32_t color);
  void OpacityChanged(int32_t percent);
  // The number of selected annotations.
  int32_t DragBegin();
  void DragEnd();
  bool IsDragging() const { return dragging_; }

 private:
  struct Snapshot {
    int32_t opacity = 100;
    bool had_date = false;
    CKL_DateTime date;
  };

  CReader_TextMarkupModule* module_;
  bool dragging_ = false;
  IReader_Document* drag_document_ = nullptr;
  // Keyed by the annotation's dictionary, which outlives a rebuilt object.
  std::map<CPDF_Dictionary*, Snapshot> snapshot_;
};

class CReader_TextMarkupAppEvents : public CReader_AppEventHandler {
 public:
  explicit CReader_TextMarkupAppEvents(CReader_TextMarkupModule* module) : module_(module) {}
  void OnUILanguageChanged() override;
  void OnResetToolbars() override;
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;

 private:
  CReader_TextMarkupModule* module_;
  int32_t saved_enabled_ = 0;
  int32_t saved_visible_ = 0;
};

class CReader_TextMarkupDocEvents : public CReader_DocEventHandler {
 public:
  explicit CReader_TextMarkupDocEvents(CReader_TextMarkupModule* module) : module_(module) {}
  void OnDocumentWillClose(IReader_Document* document) override;
  void OnDocumentActivated(IReader_Document* document) override;
  void OnDocumentDeactivated(IReader_Document* document) override;

 private:
  CReader_TextMarkupModule* module_;
};

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPPROPERTIES_H_
