#include "pdf/page/cpdf_pageobjectlist.h"

#include <algorithm>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"

CPDF_PageObjectList::CPDF_PageObjectList() = default;

CPDF_PageObjectList::~CPDF_PageObjectList() {
  loader_.reset();
  if (!owns_objects_) return;
  KL_POSITION pos = objects_.GetHeadPosition();
  while (pos) CPDF_PageObject::Release(GetNextObject(pos));
  objects_.RemoveAll();
}

KL_POSITION CPDF_PageObjectList::InsertBefore(KL_POSITION position, CPDF_PageObject* object) {
  if (!object) return nullptr;
  KL_POSITION inserted = nullptr;
  if (!position) {
    inserted = objects_.AddTail(object);
  } else {
    KL_POSITION prev = position;
    objects_.GetPrev(prev);
    inserted = prev ? objects_.InsertAfter(prev, object) : objects_.AddHead(object);
  }
  if (!inserted) CPDF_PageObject::Release(object);
  return inserted;
}

KL_INT32 CPDF_PageObjectList::IndexOf(const CPDF_PageObject* object) const {
  KL_INT32 index = 0;
  for (KL_POSITION pos = objects_.GetHeadPosition(); pos; ++index) {
    if (GetNextObject(pos) == object) return index;
  }
  return -1;
}

CPDF_PageObject* CPDF_PageObjectList::ObjectAt(KL_INT32 index) const {
  if (index < 0) return nullptr;
  KL_POSITION pos = objects_.FindIndex(index);
  return pos ? GetObjectAt(pos) : nullptr;
}

void CPDF_PageObjectList::ReplaceAt(KL_POSITION position, CPDF_PageObject* object) {
  if (!position) return;
  CPDF_PageObject::Release(GetObjectAt(position));
  objects_.SetAt(position, object);
}

void CPDF_PageObjectList::EraseAt(KL_POSITION position) {
  if (!position) return;
  CPDF_PageObject::Release(GetObjectAt(position));
  objects_.RemoveAt(position);
}

KL_POSITION CPDF_PageObjectList::MoveBefore(KL_POSITION position, KL_POSITION other) {
  if (!position || position == other) return position;
  CPDF_PageObject* object = GetObjectAt(position);
  KL_POSITION moved = nullptr;
  if (!other) {
    moved = objects_.AddTail(object);
  } else {
    KL_POSITION prev = other;
    objects_.GetPrev(prev);
    moved = prev ? objects_.InsertAfter(prev, object) : objects_.AddHead(object);
  }
  if (!moved) return position;  // out of memory: the object stays where it was
  objects_.RemoveAt(position);
  return moved;
}

void CPDF_PageObjectList::TransformAll(const CKL_Matrix& matrix) {
  for (KL_POSITION pos = objects_.GetHeadPosition(); pos;) GetNextObject(pos)->Transform(matrix);
}

CKL_FloatRect CPDF_PageObjectList::CalcBoundingBox() const {
  if (objects_.GetCount() == 0) return CKL_FloatRect();
  KL_FLOAT left = 1000000, right = -1000000, bottom = 1000000, top = -1000000;
  for (KL_POSITION pos = objects_.GetHeadPosition(); pos;) {
    const CPDF_PageObject* object = GetNextObject(pos);
    left = std::min(left, object->left_);
    right = std::max(right, object->right_);
    bottom = std::min(bottom, object->bottom_);
    top = std::max(top, object->top_);
  }
  return CKL_FloatRect(left, right, bottom, top);
}

void CPDF_PageObjectList::StartLoader(CPDF_ContentLoader& loader,
                                      const CPDF_ContentParseFlags* flags) {
  // Only pages parse through the base; forms start their own way.
  loader.StartPage(dynamic_cast<CPDF_Page*>(this), flags);
}

KL_INT32 CPDF_PageObjectList::EstimateParseProgress() const {
  if (loader_) return loader_->EstimateProgress();
  return parse_state_ == kParsed ? 100 : 0;
}

void CPDF_PageObjectList::BeginParse(const CPDF_ContentParseFlags* flags) {
  if (parse_state_ == kParsing || parse_state_ == kParsed) return;
  loader_ = std::make_unique<CPDF_ContentLoader>();
  StartLoader(*loader_, flags);
  parse_state_ = kParsing;
}

bool CPDF_PageObjectList::ReleaseParsedObjects() {
  if (parse_state_ != kParsed || !owns_objects_) return false;
  KL_POSITION pos = objects_.GetHeadPosition();
  while (pos) CPDF_PageObject::Release(GetNextObject(pos));
  objects_.RemoveAll();
  // Set again by the next parse when the content still needs it.
  backdrop_needed_ = 0;
  parse_state_ = kNotParsed;
  return true;
}

void CPDF_PageObjectList::ResumeParse(IKL_PauseCheck* pause) {
  if (!loader_) return;
  loader_->Continue(pause);
  if (loader_->GetStatus() == CPDF_ContentLoader::kDone) {
    parse_state_ = kParsed;
    loader_.reset();
  }
}

namespace pageobjectlist_detail {

// The group's kind as CPDF_Object::GetString gives it (a name's or a
// string's bytes, references followed), compared where it lies: one page
// may be bound on two threads at once (the view measures the pages on a
// worker while the interface thread draws them), and a copy of the name
// would count its buffer's users from both threads with a plain integer.
bool IsTransparencyGroup(const CPDF_Dictionary* group) {
  const CPDF_Object* kind = group->GetRawValue("S");
  for (int hops = 0; kind && kind->IsReference(); ++hops) {
    if (hops >= CPDF_Object::kMaxReferenceHops) return false;
    kind = kind->Resolve();
  }
  if (!kind) return false;
  if (kind->IsName()) return kind->AsName()->GetName() == "Transparency";
  // A number's or a boolean's text is never that word.
  return kind->IsString() && kind->AsString()->GetBytes() == "Transparency";
}

}  // namespace pageobjectlist_detail

void CPDF_PageObjectList::LoadTransparency() {
  const CPDF_Dictionary* group = form_dict_ ? form_dict_->GetDict("Group") : nullptr;
  if (!group || !pageobjectlist_detail::IsTransparencyGroup(group)) return;
  transparency_ |= kTransparencyGroup;
  if (group->GetBoolean("I")) transparency_ |= kIsolated;
  if (group->GetBoolean("K")) transparency_ |= kKnockout;
}
