#include "forms/creader_appearancerefs.h"

#include <set>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace {

// What the index learns besides the counts: the objects the walk read are
// marked so that their edits count, and a reference the walk could not
// follow is noted, since an object added later under its number would
// change what it leads to.
struct WalkWatch {
  bool mark = false;
  bool unresolved = false;

  const CPDF_Object* Resolve(const CPDF_Object* entry) {
    const CPDF_Object* resolved = entry->Resolve();
    if (!resolved && entry->IsReference()) unresolved = true;
    return resolved;
  }
};

// Calls visit with the object number of each reference in an appearance
// dictionary: its "N", "R" and "D" entries and, when one of them is a
// state dictionary, that dictionary's entries. An appearance dictionary has
// no deeper levels, so the search goes no deeper, and a state dictionary met
// twice (one that refers back to "AP" or to itself) is read once.
template <typename Visit>
void ForEachAppearanceReference(const CPDF_Dictionary* ap, WalkWatch& watch, Visit&& visit) {
  std::set<const CPDF_Object*> visited{ap};
  for (const char* key : {"N", "R", "D"}) {
    const CPDF_Object* entry = ap->GetRawValue(key);
    if (!entry) continue;
    if (entry->IsReference()) visit(entry->AsReference()->GetRefObjNum());
    const CPDF_Object* resolved = watch.Resolve(entry);
    if (!resolved || !resolved->IsDictionary() || !visited.insert(resolved).second) continue;
    const CPDF_Dictionary* states = resolved->AsDictionary();
    if (watch.mark) states->WatchLinks(CPDF_Object::kWatchAllEntries);
    KL_POSITION position = states->FirstPosition();
    while (position) {
      CKL_ByteStringView state;
      const CPDF_Object* value = states->NextEntry(position, state);
      if (value && value->IsReference()) visit(value->AsReference()->GetRefObjNum());
    }
  }
}

// Calls visit with the appearance dictionary of each control of the form.
template <typename Visit>
void ForEachControlAppearance(CPDF_InteractiveForm* core, WalkWatch& watch, Visit&& visit) {
  const int32_t fields = core->CountFields();
  for (int32_t i = 0; i < fields; ++i) {
    CPDF_Field* field = core->GetField(i);
    const int32_t controls = field ? field->CountControls() : 0;
    for (int32_t j = 0; j < controls; ++j) {
      CPDF_FormControl* control = field->GetControl(j);
      CPDF_Dictionary* widget = control ? control->GetWidget() : nullptr;
      if (!widget) continue;
      if (watch.mark) {
        widget->WatchLinks(CPDF_Object::kWatchAPEntry);
        const CPDF_Object* raw = widget->GetRawValue("AP");
        // An "AP" naming a stream is read through the stream's dictionary.
        if (const CPDF_Object* resolved = raw ? watch.Resolve(raw) : nullptr)
          resolved->WatchLinks(CPDF_Object::kWatchAllEntries);
      }
      CPDF_Dictionary* ap = widget->GetDict("AP");
      if (!ap) continue;
      if (watch.mark) ap->WatchLinks(CPDF_Object::kWatchAllEntries);
      visit(ap);
    }
  }
}

}  // namespace

int32_t Reader_CountAppearanceReferences(CPDF_InteractiveForm* core, uint32_t objnum) {
  int32_t count = 0;
  if (!core) return count;
  WalkWatch plain;
  ForEachControlAppearance(core, plain, [&](const CPDF_Dictionary* ap) {
    ForEachAppearanceReference(ap, plain,
                               [&](uint32_t found) { count += found == objnum ? 1 : 0; });
  });
  return count;
}

bool CReader_AppearanceRefs::IsShared(CPDF_InteractiveForm* core, uint32_t objnum) {
  if (!core || objnum == 0) return false;
  if (!valid_ || core != core_ || link_edits_ != PDF_AppearanceLinkEditCount() ||
      structure_ != core->GetStructureGeneration()) {
    Build(core);
  }
  // A reference the walk could not follow may lead to an object added since
  // under its number, which no stamp tells: such a form is walked again.
  if (unresolved_) return Reader_CountAppearanceReferences(core, objnum) > 1;
  const auto found = counts_.find(objnum);
  return found != counts_.end() && found->second > 1;
}

void CReader_AppearanceRefs::Build(CPDF_InteractiveForm* core) {
  ++builds_;
  counts_.clear();
  // Walking the form may load objects, which is no edit, so the stamps are
  // taken before it: an edit made meanwhile (another document's, on another
  // thread) only makes the index again for nothing.
  link_edits_ = PDF_AppearanceLinkEditCount();
  structure_ = core->GetStructureGeneration();
  WalkWatch watch;
  watch.mark = true;
  ForEachControlAppearance(core, watch, [&](const CPDF_Dictionary* ap) {
    ForEachAppearanceReference(ap, watch, [&](uint32_t found) { ++counts_[found]; });
  });
  unresolved_ = watch.unresolved;
  core_ = core;
  valid_ = true;
}
