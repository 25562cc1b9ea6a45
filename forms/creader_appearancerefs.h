// How many appearance slots of a form's controls refer to each object: the
// "N", "R" and "D" entries of each control's appearance dictionary and the
// entries of the state dictionaries they lead to. Writing a widget's
// appearance asks whether its old stream is shared before rewriting it in
// place; a reset, an import or a calculation run writes every widget's, so
// the question must not cost the size of the form.
#ifndef FORMS_CREADER_APPEARANCEREFS_H_
#define FORMS_CREADER_APPEARANCEREFS_H_

#include <cstdint>
#include <unordered_map>

class CPDF_InteractiveForm;

// The references to the object from the appearance dictionaries of the
// form's controls, counted by walking them all.
int32_t Reader_CountAppearanceReferences(CPDF_InteractiveForm* core, uint32_t objnum);

// An index of those counts for one form. It is made on the first question
// and again only when the form has gained or lost a field or a control, or
// an edit may have changed where an appearance dictionary leads (the walk
// marks what it reads; see PDF_AppearanceLinkEditCount); rewriting a
// stream's data, bounding box or resources keeps it.
class CReader_AppearanceRefs {
 public:
  // Whether more than one slot refers to the object; never for 0.
  bool IsShared(CPDF_InteractiveForm* core, uint32_t objnum);
  // How many times the index was made.
  int32_t GetBuildCount() const { return builds_; }

 private:
  void Build(CPDF_InteractiveForm* core);

  const CPDF_InteractiveForm* core_ = nullptr;
  bool valid_ = false;
  bool unresolved_ = false;
  uint64_t link_edits_ = 0;
  uint64_t structure_ = 0;
  std::unordered_map<uint32_t, int32_t> counts_;
  int32_t builds_ = 0;
};

#endif  // FORMS_CREADER_APPEARANCEREFS_H_
