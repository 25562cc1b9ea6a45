#include "pdf/page/content/cpdf_contentloader.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "pdf/codecs/kl_flate.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/content/cpdf_contentbudget.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_type3char.h"

namespace contentloader_detail {

std::atomic<KL_UINT64> g_join_limit{KL_MAX_DECODED_SIZE};

// Whether the clip is one axis-parallel rectangle holding the box.
bool ClipHoldsBox(const CPDF_ClipPath& clip, const CKL_FloatRect& object_box) {
  if (clip.GetPathCount() != 1 || clip.GetTextCount() != 0) return false;
  const CKL_PathData* path = clip.GetPath(0).GetObject();
  if (!path || !path->IsRect() || path->GetPointCount() < 3) return false;
  const KL_PATHPOINT* points = path->GetPoints();
  CKL_FloatRect rect(points[0].x, points[2].x, points[0].y, points[2].y);
  rect.Normalize();
  CKL_FloatRect box = object_box;
  box.Normalize();
  return rect.Contains(box);
}

}  // namespace contentloader_detail

CPDF_ContentLoader::CPDF_ContentLoader() = default;

CPDF_ContentLoader::~CPDF_ContentLoader() { Clear(); }

void CPDF_ContentLoader::SetJoinLimitForTesting(KL_UINT64 limit) {
  contentloader_detail::g_join_limit = limit ? limit : KL_MAX_DECODED_SIZE;
}

void CPDF_ContentLoader::Clear() {
  interpreter_.reset();
  single_stream_.reset();
  streams_.clear();
  stream_count_ = 0;
  if (joined_) KL_Free(joined_);
  joined_ = nullptr;
  data_ = nullptr;
  size_ = 0;
  status_ = kReady;
}

void CPDF_ContentLoader::StartPage(CPDF_Page* page, const CPDF_ContentParseFlags* flags) {
  if (status_ != kReady || !page || !page->document_ || !page->GetPageDict()) {
    status_ = kDone;
    return;
  }
  list_ = page;
  is_form_ = 0;
  if (flags) flags_ = *flags;
  status_ = kToBeContinued;
  stage_ = kGetContent;
  index_ = 0;
  CPDF_Object* contents = page->GetPageDict()->GetValue("Contents");
  if (CPDF_Stream* stream = contents ? contents->AsStream() : nullptr) {
    stream_count_ = 0;
    single_stream_ = std::make_unique<CPDF_StreamAccessor>();
    single_stream_->Load(stream);
    return;
  }
  CPDF_Array* array = contents ? contents->AsArray() : nullptr;
  if (!array || array->GetCount() == 0) {
    status_ = kDone;
    return;
  }
  stream_count_ = static_cast<KL_UINT32>(array->GetCount());
  streams_.resize(stream_count_);
}

void CPDF_ContentLoader::StartForm(CPDF_FormXObject* form, CPDF_AllStates* states,
                                   const CKL_Matrix* parent_matrix, CPDF_Type3Char* type3_char,
                                   const CPDF_ContentParseFlags* flags, KL_INT32 level) {
  type3_char_ = type3_char;
  list_ = form;
  is_form_ = 1;
  if (flags) flags_ = *flags;
  CPDF_Dictionary* dict = form ? form->form_dict_ : nullptr;
  CKL_Matrix form_matrix = dict ? dict->GetMatrix("Matrix") : CKL_Matrix();
  if (states) form_matrix.Concat(states->ctm_);
  CPDF_Path clip;
  CKL_FloatRect box;
  if (dict && dict->GetArray("BBox")) {
    box = dict->GetRect("BBox");
    // The list keeps the form's own BBox (readers of the list, such as the
    // object dump, report it).
    if (form) form->bbox_ = box;
    clip = CPDF_ContentInterpreter::MakeBBoxClip(box, form_matrix);
    if (parent_matrix && !clip.IsNull()) {
      if (CKL_PathData* data = clip.GetModify()) data->Transform(parent_matrix);
    }
    box.Transform(form_matrix);
  }
  CPDF_Dictionary* resources = dict ? dict->GetDict("Resources") : nullptr;
  interpreter_ = std::make_unique<CPDF_ContentInterpreter>();
  interpreter_->Initialize(form ? form->document_ : nullptr, form ? form->page_resources_ : nullptr,
                           parent_matrix, form, resources, &box, flags ? flags : &flags_, states,
                           level);
  interpreter_->GetCurrentStates()->ctm_ = form_matrix;
  interpreter_->IntersectClip(clip);
  if (form && (form->transparency_ & CPDF_PageObjectList::kTransparencyGroup)) {
    // The renderer applies the group's own blend, mask and alphas once.
    if (CPDF_ExtGStateParams* general =
            interpreter_->GetCurrentStates()->general_state_.GetModify()) {
      general->SetBlendMode("Normal");
      general->soft_mask_ = nullptr;
      general->stroke_alpha_ = 1;
      general->fill_alpha_ = 1;
    }
  }
  single_stream_ = std::make_unique<CPDF_StreamAccessor>();
  form_stream_ = form ? form->form_stream_ : nullptr;
  single_stream_->Load(form_stream_);
  data_ = single_stream_->GetData();
  size_ = data_ ? single_stream_->GetSize() : 0;
  // Inside a running parse a form's content counts against its budget.
  charge_form_ = CPDF_ContentBudget::Current() ? 1 : 0;
  status_ = kToBeContinued;
  stage_ = kParse;
  index_ = 0;
}

void CPDF_ContentLoader::JoinStreams() {
  // Each stream and its space, in 64 bits, up to the limit.
  const KL_UINT64 limit = contentloader_detail::g_join_limit.load();
  KL_UINT64 total = 0;
  for (const auto& stream : streams_) {
    const KL_UINT64 size = (stream ? stream->GetSize() : 0) + 1;
    if (total + size > limit) break;
    total += size;
  }
  joined_ = total ? static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(total))) : nullptr;
  KL_UINT64 pos = 0;
  for (auto& stream : streams_) {
    const KL_UINT64 size = stream ? stream->GetSize() : 0;
    if (joined_ && pos + size + 1 <= total) {
      if (size) memcpy(joined_ + pos, stream->GetData(), static_cast<size_t>(size));
      joined_[pos + size] = ' ';
      pos += size + 1;
    }
    stream.reset();
  }
  streams_.clear();
  data_ = joined_;
  size_ = static_cast<KL_UINT32>(pos);
}

void CPDF_ContentLoader::Continue(IKL_PauseCheck* pause) {
  if (status_ != kToBeContinued) return;
  if (!CPDF_ContentBudget::Current() && !budget_) budget_ = std::make_unique<CPDF_ContentBudget>();
  CPDF_ContentBudget::Scope scope(budget_.get());
  while (status_ == kToBeContinued) {
    if (stage_ == kGetContent) {
      if (index_ >= stream_count_) {
        if (stream_count_) {
          JoinStreams();
        } else {
          data_ = single_stream_ ? single_stream_->GetData() : nullptr;
          size_ = data_ ? single_stream_->GetSize() : 0;
        }
        stage_ = kParse;
        index_ = 0;
      } else {
        CPDF_Dictionary* page_dict = list_ ? list_->form_dict_ : nullptr;
        CPDF_Array* array = page_dict ? page_dict->GetArray("Contents") : nullptr;
        CPDF_Object* element = array ? array->GetValue(static_cast<KL_INT32>(index_)) : nullptr;
        if (CPDF_Stream* stream = element ? element->AsStream() : nullptr) {
          auto accessor = std::make_unique<CPDF_StreamAccessor>();
          accessor->Load(stream);
          streams_[index_] = std::move(accessor);
        }
        ++index_;
      }
    } else if (stage_ == kParse) {
      ParseStep();
    }
    if (stage_ == kFinish) {
      Finish();
      return;
    }
    if (pause && pause->ShouldPause()) return;
  }
}

void CPDF_ContentLoader::ParseStep() {
  CPDF_ContentBudget* budget = CPDF_ContentBudget::Current();
  if (!interpreter_) {
    interpreter_ = std::make_unique<CPDF_ContentInterpreter>();
    CPDF_Dictionary* page_resources =
        list_->page_resources_ ? list_->page_resources_ : list_->resources_;
    interpreter_->Initialize(list_->document_, page_resources, nullptr, list_, list_->resources_,
                             &list_->bbox_, &flags_, nullptr, 0);
    if (CPDF_ColorParams* color = interpreter_->GetCurrentStates()->color_state_.GetModify())
      color->SetDefault();
  }
  if (charge_form_) {
    charge_form_ = 0;
    if (budget && !budget->ChargeFormBytes(size_)) {
      stage_ = kFinish;
      return;
    }
  }
  if (index_ < size_) {
    if (budget && form_stream_) budget->PushForm(form_stream_);
    const KL_UINT32 consumed = interpreter_->Parse(data_ + index_, size_ - index_, kObjectsPerStep);
    if (budget && form_stream_) budget->PopForm();
    index_ += consumed;
    if (interpreter_->IsAborted()) {
      stage_ = kFinish;
      return;
    }
  }
  if (index_ >= size_) stage_ = kFinish;
}

void CPDF_ContentLoader::Finish() {
  if (type3_char_ && interpreter_) {
    const KL_FLOAT* metrics = interpreter_->GetType3Metrics();
    type3_char_->colored_ = interpreter_->GetType3Colored();
    type3_char_->width_ = KL_Round(metrics[0] * 1000);
    type3_char_->bbox_.left = KL_Round(metrics[2] * 1000);
    type3_char_->bbox_.top = KL_Round(metrics[5] * 1000);
    type3_char_->bbox_.right = KL_Round(metrics[4] * 1000);
    type3_char_->bbox_.bottom = KL_Round(metrics[3] * 1000);
    type3_char_->resource_missing_ = interpreter_->IsResourceMissing() ? 1 : 0;
  }
  if (list_) {
    for (KL_POSITION pos = list_->GetFirstObjectPosition(); pos;) {
      CPDF_PageObject* object = list_->GetNextObject(pos);
      if (object->GetType() == CPDF_PageObject::kShading || object->clip_path_.IsNull()) continue;
      if (contentloader_detail::ClipHoldsBox(object->clip_path_, object->GetBBox()))
        object->clip_path_ = CPDF_ClipPath();
    }
  }
  status_ = kDone;
}

KL_INT32 CPDF_ContentLoader::EstimateProgress() const {
  if (status_ == kReady) return 0;
  if (status_ == kDone) return 100;
  if (stage_ == kGetContent) return 10;
  if (stage_ == kFinish) return 90;
  // Empty content has nothing left to parse.
  if (size_ == 0) return 90;
  return static_cast<KL_INT32>(10 + static_cast<KL_UINT64>(index_) * 80 / size_);
}
