// CPDF_OCContext: which optional content (layers) is visible for one
// document and one usage (viewing, design, printing, export). The renderer
// asks it for every marked object, form and image; page views, thumbnails,
// print jobs and plug-ins each keep their own, with its own cache of group
// states. State changes can be told to process-wide observers.
#ifndef PDF_INTERACTIVE_CPDF_OCCONTEXT_H_
#define PDF_INTERACTIVE_CPDF_OCCONTEXT_H_

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/page/ipdf_occontext.h"

enum PDF_OCUsageType : KL_INT32 {
  PDF_OCUsageView = 0,
  PDF_OCUsageDesign = 1,
  PDF_OCUsagePrint = 2,
  PDF_OCUsageExport = 3,
};

// "View", "Design", "Print", "Export"; any other value is named "View".
const char* PDF_OCUsageTypeName(KL_INT32 usage);

class IPDF_OCStateObserver {
 public:
  virtual void OnOCGStateChanged(CPDF_Document* document, CPDF_Dictionary* group, bool visible) = 0;

 protected:
  ~IPDF_OCStateObserver() = default;
};

// Registers an observer (not owned) and returns its position; one already
// registered keeps its place. Observers are changed and told on the UI
// thread only.
KL_INT32 PDF_AddOCStateObserver(IPDF_OCStateObserver* observer);
// Removes the first registration; nothing when absent.
void PDF_RemoveOCStateObserver(IPDF_OCStateObserver* observer);

// The configuration that decides a group's state: none unless the catalog's
// "OCGs" lists the group; the default "D" when it is a dictionary, else the
// first "Configs" dictionary meant for viewing.
CPDF_Dictionary* PDF_FindOCConfigForGroup(CPDF_Document* document, const CPDF_Dictionary* group);

// The dictionary that gives the group an explicit state for the usage (its
// usage entry holding "<usage>State", or a usage-application entry of its
// configuration that yields a state); null when only the configuration's
// base, ON and OFF decide.
const CPDF_Dictionary* PDF_FindExplicitOCUsage(CPDF_Document* document,
                                               const CPDF_Dictionary* group,
                                               const CKL_ByteStringView& usage);

class CPDF_OCContext : public IPDF_OCContext {
 public:
  // Borrowed: the document must outlive the context.
  CPDF_OCContext(CPDF_Document* document, KL_INT32 usage);
  ~CPDF_OCContext() override;
  CPDF_OCContext(const CPDF_OCContext&) = delete;
  CPDF_OCContext& operator=(const CPDF_OCContext&) = delete;

  bool CheckOCGVisible(const CPDF_Dictionary* oc) override;

  CPDF_Document* GetDocument() const { return document_; }
  KL_INT32 GetUsage() const { return usage_; }

  // The cached state of a group, evaluated on first use and never again.
  bool GetOCGVisible(const CPDF_Dictionary* group);
  // Stores a new state; with notify, every registered observer is told.
  // Nothing happens, and nobody is told, when the state does not change.
  void SetOCGState(CPDF_Dictionary* group, bool visible, bool notify);
  // Forgets every cached state: the next question evaluates again.
  void ResetOCContext() { states_.RemoveAll(); }
  // Replaces this cache by a copy of the other context's.
  void CopyStates(const CPDF_OCContext& other);
  // Takes the other context's states for every group this usage gives no
  // explicit state (a print context following the view the user set up).
  void MergeStates(CPDF_OCContext& other);

  // The steps of the evaluation, uncached.
  bool EvaluateOCGState(const CPDF_Dictionary* group) const;
  bool StateFromConfig(const CKL_ByteStringView& usage, const CPDF_Dictionary* group) const;
  bool EvaluateOCMD(const CPDF_Dictionary* membership);
  bool EvaluateVE(const CPDF_Array* expression, KL_INT32 depth);

  // Expressions nested deeper are hidden.
  static constexpr KL_INT32 kMaxExpressionDepth = 32;

 private:
  bool LookupState(const CPDF_Dictionary* group, bool& visible) const;
  void StoreState(const CPDF_Dictionary* group, bool visible);

  CPDF_Document* document_;
  KL_INT32 usage_;
  CKL_MapPtrToPtr states_{10};
};

#endif  // PDF_INTERACTIVE_CPDF_OCCONTEXT_H_
