// The "OCG" script class: one optional content group (a layer) of a
// document as one document view shows it. Scripts read and change the
// group's name and visibility and attach a script that runs whenever a
// notifying change of optional-content states happens. Objects are made by
// the Document method getOCGs through JSApi_NewOCGObject.
#ifndef SCRIPTING_ANNOTATION_CJS_OCG_H_
#define SCRIPTING_ANNOTATION_CJS_OCG_H_

#include <memory>
#include <span>
#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_documentbinding.h"
#include "js/api/cjs_objectholder.h"
#include "pdf/interactive/cpdf_occontext.h"

class CPDF_Dictionary;
class CReader_DocView;
class CReader_Document;
class CJS_OCGImpl;
class CJS_ScriptRuntime;
class CJS_TypedValue;
class JSEngineRuntime;

class CJS_OCG : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

// One registration of an OCG object's action: told of every notifying
// state change, it runs its object's current action script.
class CJS_OCGActionObserver final : public IPDF_OCStateObserver {
 public:
  explicit CJS_OCGActionObserver(CJS_OCGImpl* owner) : owner_(owner) {}
  ~CJS_OCGActionObserver() = default;
  void OnOCGStateChanged(CPDF_Document* document, CPDF_Dictionary* group, bool visible) override;

 private:
  CJS_OCGImpl* owner_;
};

class CJS_OCGImpl : public CJS_EmbedObj,
                    public CJS_DocumentBinding,
                    public CJS_ImplClassSteps<CJS_OCG, CJS_OCGImpl> {
 public:
  static constexpr char16_t kClassName[] = u"OCG";
  explicit CJS_OCGImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}
  // Unregisters and deletes every observer of this object.
  ~CJS_OCGImpl() override;

  // All borrowed: the document, the view showing the group and the group
  // dictionary (one of the document's objects).
  void Bind(CReader_Document* document, CReader_DocView* view, CPDF_Dictionary* group);
  // Runs the action script in a new context of the action runtime; nothing
  // without a script runtime or once that runtime has ended.
  void RunAction();
  int32_t CountObservers() const { return static_cast<int32_t>(observers_.size()); }

  // CJS_DocumentBinding.
  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override;

  bool constants(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool state(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool getIntent(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);
  bool setAction(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                 CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  // Borrowed: the group while its document is open, else null.
  CPDF_Dictionary* LiveGroup() const;
  // Borrowed: the view while it is still one of the document's, else null.
  CReader_DocView* LiveView() const;
  // Repaints the shown pages of the view whose resources use the group.
  void RepaintPagesOfGroup(CReader_DocView* view);

  CReader_Document* document_ = nullptr;
  CReader_DocView* view_ = nullptr;
  CPDF_Dictionary* group_ = nullptr;
  CKL_WideString script_;
  CJS_ScriptRuntime* runtime_ = nullptr;
  // The engine's record of runtime_ when the action was set: a runtime
  // destroyed since has no record, so its action no longer runs.
  JSEngineRuntime* runtimeRecord_ = nullptr;
  std::vector<std::unique_ptr<CJS_OCGActionObserver>> observers_;
};

// Makes an OCG object of the context's runtime bound to the document, the
// view and the group, and puts it into result; false when no object can be
// made.
bool JSApi_NewOCGObject(CJS_ContextKey* context_key, CReader_Document* document,
                        CReader_DocView* view, CPDF_Dictionary* group, CJS_TypedValue& result);

#endif  // SCRIPTING_ANNOTATION_CJS_OCG_H_
