#include "pdf/page/cpdf_clippath.h"

#include "base/ckl_matrix.h"
#include "pdf/page/cpdf_textobject.h"

namespace clippath_detail {

KL_INT32 RoundUpToStep(KL_INT32 n) {
  const KL_INT32 step = CPDF_ClipPathData::kGrowStep;
  return (n + step - 1) / step * step;
}

}  // namespace clippath_detail

CPDF_ClipPathData::CPDF_ClipPathData(const CPDF_ClipPathData& src)
    : path_count_(src.path_count_), text_count_(src.text_count_) {
  const KL_INT32 capacity = clippath_detail::RoundUpToStep(path_count_);
  paths_.reserve(capacity);
  types_.reserve(capacity);
  paths_ = src.paths_;
  types_ = src.types_;
  texts_.reserve(src.texts_.size());
  for (CPDF_TextObject* text : src.texts_) {
    texts_.push_back(text ? static_cast<CPDF_TextObject*>(text->Clone()) : nullptr);
  }
}

CPDF_ClipPathData::~CPDF_ClipPathData() {
  for (CPDF_TextObject* text : texts_) delete text;
}

void CPDF_ClipPathData::SetCount(KL_INT32 paths, KL_INT32 texts) {
  for (CPDF_TextObject* text : texts_) delete text;
  texts_.clear();
  paths_.clear();
  types_.clear();
  paths = std::max(paths, 0);
  paths_.reserve(clippath_detail::RoundUpToStep(paths));
  types_.reserve(clippath_detail::RoundUpToStep(paths));
  paths_.resize(paths);
  types_.resize(paths, 0);
  path_count_ = paths;
  text_count_ = texts > 0 ? texts : 0;
  texts_.assign(text_count_, nullptr);
}

void CPDF_ClipPath::AppendPath(const CPDF_Path& path, KL_BYTE type, bool merge) {
  CPDF_ClipPathData* data = GetModify();
  if (!data) return;
  if (merge && data->path_count_ > 0) {
    const CKL_PathData* last = data->paths_[data->path_count_ - 1].GetObject();
    const CKL_PathData* added = path.GetObject();
    if (last && added && last->IsRect()) {
      const CKL_FloatRect rect(last->GetPointX(0), last->GetPointX(2), last->GetPointY(0),
                               last->GetPointY(2));
      if (rect.Contains(added->GetBoundingBox())) {
        data->paths_.pop_back();
        data->types_.pop_back();
        --data->path_count_;
      }
    }
  }
  if (data->path_count_ % CPDF_ClipPathData::kGrowStep == 0) {
    data->paths_.reserve(data->path_count_ + CPDF_ClipPathData::kGrowStep);
    data->types_.reserve(data->path_count_ + CPDF_ClipPathData::kGrowStep);
  }
  data->paths_.push_back(path);
  data->types_.push_back(type);
  ++data->path_count_;
}

void CPDF_ClipPath::DeletePath(KL_INT32 index) {
  CPDF_ClipPathData* data = GetModify();
  if (!data || index < 0 || index >= data->path_count_) return;
  data->paths_.erase(data->paths_.begin() + index);
  data->types_.erase(data->types_.begin() + index);
  --data->path_count_;
}

void CPDF_ClipPath::AppendTexts(CPDF_TextObject** texts, KL_INT32 count) {
  CPDF_ClipPathData* data = GetModify();
  if (!data || data->text_count_ + count > CPDF_ClipPathData::kMaxTextEntries) {
    for (KL_INT32 i = 0; i < count; ++i) delete texts[i];
    return;
  }
  for (KL_INT32 i = 0; i < count; ++i) data->texts_.push_back(texts[i]);
  data->texts_.push_back(nullptr);
  data->text_count_ += count + 1;
}

void CPDF_ClipPath::Transform(const CKL_Matrix& matrix) {
  CPDF_ClipPathData* data = GetModify();
  if (!data) return;
  for (CPDF_Path& path : data->paths_) {
    if (CKL_PathData* points = path.GetModify()) points->Transform(&matrix);
  }
  for (CPDF_TextObject* text : data->texts_) {
    if (text) text->Transform(matrix);
  }
}

CKL_FloatRect CPDF_ClipPath::GetClipBox() const {
  CKL_FloatRect box;
  const CPDF_ClipPathData* data = GetObject();
  if (!data) return box;
  bool have_box = false;
  for (KL_INT32 i = 0; i < data->path_count_; ++i) {
    const CKL_PathData* path = data->paths_[i].GetObject();
    if (!path) continue;
    const CKL_FloatRect path_box = path->GetBoundingBox();
    if (have_box) {
      box.Intersect(path_box);
    } else {
      box = path_box;
      have_box = true;
    }
  }
  CKL_FloatRect group;
  bool in_group = false;
  for (const CPDF_TextObject* text : data->texts_) {
    if (!text) {
      if (!in_group) continue;
      if (have_box) {
        box.Intersect(group);
      } else {
        box = group;
        have_box = true;
      }
      in_group = false;
      continue;
    }
    const CKL_FloatRect text_box(text->GetDeviceBox(nullptr));
    if (in_group) {
      group.Union(text_box);
    } else {
      group = text_box;
      in_group = true;
    }
  }
  return box;
}
