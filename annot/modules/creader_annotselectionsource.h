// The annotation selection as the property box sees it (source kind 0),
// and its "&Locked" box, which sets or clears the Locked flag of every
// selected annotation as one undo step.
#ifndef ANNOT_MODULES_CREADER_ANNOTSELECTIONSOURCE_H_
#define ANNOT_MODULES_CREADER_ANNOTSELECTIONSOURCE_H_

#include <functional>

#include "annot/modules/creader_propertybox.h"

class CReader_Annot;
class CReader_AnnotCapture;
class CReader_Page;

// Bit of "F" that locks an annotation.
inline constexpr int32_t kReaderAnnotFlagLocked = 0x80;

class CReader_AnnotSelectionSource : public CReader_PropertySource {
 public:
  // texts: the module's texts by id.
  CReader_AnnotSelectionSource(IReader_App* app, CReader_AnnotCapture* router,
                               std::function<CKL_WideString(uint32_t)> texts);

  IReader_Document* GetDocument() override;
  int32_t CountSelected() override;
  void* GetSelected(int32_t index) override;
  // The selection's distinct kind names: each object's subtype, followed by
  // a blank and its tool name when it has one ("Square", "FreeText
  // TypeWriter").
  void GetKinds(std::vector<CKL_WideString>* kinds) override;
  int32_t IsAnyLocked() override;
  int32_t CanEditKind(const CKL_WideString& kind) override;
  CKL_WideString GetTitle(const CKL_WideString& kind) override;

 private:
  IReader_App* app_;
  CReader_AnnotCapture* router_;
  std::function<CKL_WideString(uint32_t)> texts_;
};

class CReader_AnnotLockProperty : public CReader_LockProperty {
 public:
  CReader_AnnotLockProperty(IReader_App* app, CReader_AnnotCapture* router,
                            CReader_PropertySource* source,
                            std::function<CKL_WideString(uint32_t)> texts);
  void SetLocked(int32_t locked) override;

 private:
  IReader_App* app_;
  CReader_AnnotCapture* router_;
  CReader_PropertySource* source_;
  std::function<CKL_WideString(uint32_t)> texts_;
};

// The annotation of the page whose "NM" is name, or null.
CReader_Annot* Reader_FindAnnotByName(CReader_Page* page, const CKL_ByteString& name);
// Writes the Locked bit, keeping the other flags.
void Reader_SetAnnotLocked(CReader_Annot* annot, int32_t locked);

#endif  // ANNOT_MODULES_CREADER_ANNOTSELECTIONSOURCE_H_
