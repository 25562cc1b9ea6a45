// Filling a document's tree from its pages: the reply chains of each page's
// annotations, then the review and marked states their state replies give.
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_time.h"
#include "platform/win/win.h"

namespace annotlist_load {

// Reply chains read from files may loop; walks along "IRT" stop here.
constexpr int kMaxWalkDepth = 256;

bool IsReviewStateAnnot(const CPDF_Dictionary* dict) {
  return dict && dict->HasKey("IRT") && dict->HasKey("State") &&
         dict->GetString("StateModel") == "Review";
}

// The wait cursor for as long as the scope lives.
class WaitCursor {
 public:
  WaitCursor() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(old_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR old_;
};

// The application's progress bar, released with the scope.
class ProgressScope {
 public:
  ProgressScope(CReader_App* app, bool wanted) {
    ui_ = wanted && app ? app->GetUIManager() : nullptr;
    progress_ = ui_ ? ui_->CreateProgress(app->GetFrameWindowHandle(), 0) : nullptr;
  }
  ~ProgressScope() {
    if (progress_) ui_->DeleteProgress(progress_);
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  CReader_Progress* get() const { return progress_; }

 private:
  CReader_UIManager* ui_ = nullptr;
  CReader_Progress* progress_ = nullptr;
};

// How often a load lets the progress window's messages through. A pump
// walks the whole window tree and paints what changed, which costs more
// than reading a page with a note or two; every few pages, or sooner when
// pages are slow, keeps the bar moving and Cancel answered.
constexpr int32_t kPagesPerPump = 16;
constexpr DWORD kPumpIntervalMs = 50;

class PumpPacer {
 public:
  // True for the first page and then whenever enough pages or time passed.
  bool Due() {
    const DWORD now = GetTickCount();
    if (pages_since_ > 0 && pages_since_ < kPagesPerPump && now - last_ < kPumpIntervalMs) {
      ++pages_since_;
      return false;
    }
    pages_since_ = 1;
    last_ = now;
    return true;
  }

 private:
  int32_t pages_since_ = 0;
  DWORD last_ = 0;
};

}  // namespace annotlist_load

void CReader_AnnotListModel::LoadPages(CPDF_Document* document, int32_t first, int32_t last,
                                       int32_t with_progress) {
  using namespace annotlist_load;
  CPDF_Document* key = ResolveKey(document);
  CReader_AnnotListView* view = FindView(key);
  CReader_AnnotListLoader* loader = FindLoader(view);
  // A list the panel never showed stays empty until its loader runs.
  if (!view || !key || !loader || !loader->IsBuilt()) return;
  const int32_t count = key->PageCount();
  if (last == -1) last = count - 1;
  if (first < 0) first = 0;
  if (last > count - 1) last = count - 1;
  if (last < first) std::swap(first, last);
  // Without pages the clamped range still names page 0 or -1: nothing to
  // read.
  if (count <= 0) return;
  first = std::max(first, 0);

  WaitCursor cursor;
  ProgressScope progress(app_, with_progress != 0);
  if (CReader_Progress* bar = progress.get()) {
    bar->SetRange(0, 100);
    bar->SetText(GetText(kAnnotListTextLoading));
  }
  // While the progress bar lets messages through, changes to this tree
  // wait until the pages are read.
  view->BeginWalk();
  std::unordered_set<const CPDF_Dictionary*> listed;
  // Dictionaries whose walk up the reply links meets only listed ones: a
  // walk that reaches one of them stops there, as nothing above it would
  // be added, so a thread of n replies is walked in time linear in n.
  std::unordered_set<const CPDF_Dictionary*> settled;
  std::vector<CPDF_Dictionary*> chain;
  std::vector<const CPDF_Dictionary*> walked;
  std::unordered_set<const CPDF_Dictionary*> on_walk;
  // Every page's annotations, gathered the first time a reply's target is
  // neither listed nor settled: a target on no page is no comment of the
  // document, and its reply is listed as a comment of its own.
  std::unordered_set<const CPDF_Dictionary*> on_pages;
  bool on_pages_read = false;
  const auto on_a_page = [&](const CPDF_Dictionary* dict) {
    if (!on_pages_read) {
      on_pages_read = true;
      for (int32_t p = 0; p < count; ++p) {
        CPDF_Dictionary* page_dict = key->PageDictAt(p);
        const CPDF_Array* page_annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
        for (KL_INT32 a = 0; page_annots && a < page_annots->GetCount(); ++a)
          if (const CPDF_Dictionary* annot = page_annots->GetDict(a)) on_pages.insert(annot);
      }
    }
    return on_pages.count(dict) != 0;
  };
  // The groups' texts are kept for all the pages read (a load nested in the
  // progress bar's messages leaves them to the outer one).
  const bool group_index_was_live = group_index_live_;
  group_index_live_ = true;
  PumpPacer pacer;
  // The buttons follow the comments listed whenever messages may come in
  // and at the end, not after each page.
  bool buttons_stale = false;
  int32_t shown_pos = -1;
  for (int32_t i = first; i <= last; ++i) {
    if (CReader_Progress* bar = progress.get()) {
      if (pacer.Due()) {
        // What the user may see and click while the pump runs.
        if (buttons_stale) UpdateButtons(view);
        buttons_stale = false;
        bar->PumpMessages();
      }
      if (bar->IsCancelled() || view->IsClosing()) break;
      const int32_t pos = (i - first) * 100 / (last - first + 1);
      if (pos != shown_pos) bar->SetPos(pos);
      shown_pos = pos;
    }
    CPDF_Dictionary* page = key->PageDictAt(i);
    CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    add_index_.emplace();
    add_index_->view = view;
    for (KL_INT32 a = 0; a < annots->GetCount(); ++a) {
      CPDF_Dictionary* start = annots->GetDict(a);
      if (!start) continue;
      chain.clear();
      walked.clear();
      on_walk.clear();
      // A walk cut by the depth cap may leave unlisted dictionaries above.
      bool ended = false;
      for (CPDF_Dictionary* at = start; at && chain.size() < kMaxWalkDepth;) {
        if (settled.count(at) || !on_walk.insert(at).second) {
          ended = true;
          break;
        }
        walked.push_back(at);
        if (!listed.count(at)) chain.push_back(at);
        CPDF_Dictionary* up = at->GetDict("IRT");
        if (!up || at->GetString("RT") == "Group") {
          ended = true;
          break;
        }
        if (!listed.count(up) && !settled.count(up) && !on_a_page(up)) {
          add_index_->off_page_targets.insert(up);
          ended = true;
          break;
        }
        at = up;
      }
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        AddAnnotNow(view, *it, i, 0, 0, 1);
        listed.insert(*it);
      }
      if (ended) settled.insert(walked.begin(), walked.end());
    }
    if (add_index_->added) buttons_stale = true;
    // The state passes find their targets through the page's index too,
    // rather than walking the whole tree for each state.
    ReviewStatePass(view, page);
    MarkedPass(view, page);
    add_index_.reset();
  }
  // A view that closed during a pump is left as the pump found it.
  if (buttons_stale && !view->IsClosing()) UpdateButtons(view);
  group_index_live_ = group_index_was_live;
  if (!group_index_live_) group_index_.reset();
  view->EndWalk();
  FreeClosedViews();
}

void CReader_AnnotListModel::ReviewStatePass(CReader_AnnotListView* view, CPDF_Dictionary* page) {
  using namespace annotlist_load;
  CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return;
  // target -> its state annotation, in the order first recorded.
  std::vector<std::pair<CPDF_Dictionary*, CPDF_Dictionary*>> records;
  std::map<const CPDF_Dictionary*, size_t> by_target;
  std::map<const CPDF_Dictionary*, size_t> by_state;
  std::set<const CPDF_Dictionary*> visited;
  auto record = [&](CPDF_Dictionary* target, CPDF_Dictionary* state) {
    auto found = by_target.find(target);
    if (found != by_target.end()) {
      by_state.erase(records[found->second].second);
      records[found->second].second = state;
      by_state[state] = found->second;
      return;
    }
    by_target[target] = records.size();
    by_state[state] = records.size();
    records.emplace_back(target, state);
  };
  for (KL_INT32 a = 0; a < annots->GetCount(); ++a) {
    CPDF_Dictionary* start = annots->GetDict(a);
    if (!IsReviewStateAnnot(start) || !visited.insert(start).second) continue;
    CPDF_Dictionary* at = start;
    std::set<const CPDF_Dictionary*> on_walk{start};
    bool done = false;
    for (int depth = 0; IsReviewStateAnnot(at) && depth < kMaxWalkDepth; ++depth) {
      CPDF_Dictionary* up = at->GetDict("IRT");
      // A state reply that names itself, or a loop of them, has no target.
      if (!up || !on_walk.insert(up).second) {
        done = true;
        break;
      }
      visited.insert(up);
      auto owner = by_state.find(up);
      if (owner != by_state.end()) {
        record(records[owner->second].first, start);
        done = true;
        break;
      }
      at = up;
    }
    if (!done && !IsReviewStateAnnot(at)) record(at, start);
  }
  for (const auto& [target, state] : records) {
    if (state->GetString("StateModel") == "Review") SetReviewStateNow(view, target, state, 0);
  }
}

void CReader_AnnotListModel::MarkedPass(CReader_AnnotListView* view, CPDF_Dictionary* page) {
  CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  if (!annots) return;
  std::set<const CPDF_Dictionary*> seen;
  for (KL_INT32 a = 0; a < annots->GetCount(); ++a) {
    CPDF_Dictionary* dict = annots->GetDict(a);
    if (!dict || !seen.insert(dict).second) continue;
    if (dict->HasKey("IRT") && dict->HasKey("State") && dict->GetString("StateModel") == "Marked" &&
        dict->GetString("State") == "Marked") {
      SetMarkedNow(view, dict->GetDict("IRT"), 1, 0);
    }
  }
}
