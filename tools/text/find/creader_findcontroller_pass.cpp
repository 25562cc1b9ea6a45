// The worker's side of the find controller: one step of the search pass.
// Everything here runs on the worker thread, which owns the pass fields
// while it runs; it reaches the interface thread only by sending messages
// to the message window.
#include <cwctype>
#include <string>

#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_progress.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_page.h"
#include "platform/system/win_time.h"
#include "platform/win/win_message.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/model/creader_bookmarksearch.h"
#include "tools/text/model/creader_commentsearch.h"

namespace findpass {

bool IsTrimmedBlank(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

CKL_WideString TrimBlanks(const CKL_WideString& text) {
  int32_t first = 0;
  int32_t last = text.GetLength() - 1;
  while (first <= last && IsTrimmedBlank(text[first])) ++first;
  while (last >= first && IsTrimmedBlank(text[last])) --last;
  return first > last ? CKL_WideString() : text.Mid(first, last - first + 1);
}

// The progress shows only after this many milliseconds of a step.
constexpr uint64_t kProgressDelayMs = 1000;

}  // namespace findpass

DWORD CReader_FindController::ThreadProc(LPVOID parameter) {
  auto* self = static_cast<CReader_FindController*>(parameter);
  if (self->requested_dir_ == kBackward)
    self->SearchBackward();
  else
    self->SearchForward();
  int32_t cancelled = kCancelled;
  self->state_.compare_exchange_strong(cancelled, kIdle);
  return 0;
}

bool CReader_FindController::PrepareStep() {
  spec_.pattern = findpass::TrimBlanks(step_text_);
  spec_.x = 0;
  spec_.y = 0;
  spec_.flags = step_flags_;
  if (!searched_doc_ || !core_doc_) return false;
  // A new pass: the document changed, or another file, options or text,
  // or the last result lies outside the document.
  bool new_pass = doc_modified_.exchange(false);
  new_pass = new_pass || step_path_ != pass_path_;
  new_pass = new_pass || spec_.flags != pass_flags_;
  new_pass = new_pass || spec_.pattern != pass_pattern_;
  new_pass = new_pass || last_result_page_ < 0 || last_result_page_ >= core_doc_->PageCount();
  if (new_pass) StartPass();
  ChangeDirection();
  return true;
}

void CReader_FindController::StartPass() {
  cur_page_ = start_page_;
  last_result_page_ = start_page_;
  phase_ = 0;
  pages_searched_ = 0;
  any_match_ = false;
  result_kind_ = kResultNone;
  bm_visited_ = 0;
  pass_path_ = step_path_;
  pass_pattern_ = spec_.pattern;
  pass_flags_ = spec_.flags;
  page_count_ = core_doc_->PageCount();
  // The direction of this pass is the requested one: no turn to undo.
  prev_dir_ = requested_dir_;

  bookmark_search_.reset();
  bookmark_hits_.clear();
  if (spec_.flags & kFlagBookmarks) {
    bookmark_search_.reset(Reader_CreateBookmarkSearch(core_doc_));
    if (bookmark_search_) {
      std::vector<CPDF_Dictionary*> items;
      bookmark_search_->Collect(items);
      bookmark_search_->Search(spec_.pattern, spec_.flags);
      for (int32_t i = 0; i < bookmark_search_->CountHits(); ++i) {
        CKL_WideString title;
        int32_t index = -1;
        if (bookmark_search_->GetHit(i, title, index)) bookmark_hits_.push_back(index);
      }
    }
  }
  bm_total_ = static_cast<int32_t>(bookmark_hits_.size());
  bm_cursor_ = requested_dir_ == kForward ? -1 : bm_total_;
  LoadPage();
}

void CReader_FindController::ClosePage() {
  if (find_state_ && page_text_) page_text_->FindClose(find_state_);
  find_state_ = nullptr;
  if (page_text_) page_text_->Release();
  page_text_ = nullptr;
  page_.reset();
}

void CReader_FindController::LoadPage() {
  ClosePage();
  comment_hits_.clear();
  CPDF_Dictionary* dict = core_doc_ && cur_page_ >= 0 && cur_page_ < page_count_
                              ? core_doc_->PageDictAt(cur_page_)
                              : nullptr;
  const bool forward = requested_dir_ == kForward;
  if (dict) {
    page_ = std::make_unique<CPDF_Page>();
    {
      KL_ScopedLock lock(page_->GetLock());
      page_->Bind(core_doc_, dict, true);
      CPDF_ContentParseFlags flags;
      flags.text_only = 1;
      page_->ParseAll(&flags);
    }
    page_text_ = Reader_CreatePageText(page_.get());
    if (page_text_) {
      find_state_ = page_text_->FindStart(&spec_);
      if (find_state_) {
        if (forward)
          page_text_->SetFindStartAtBegin(find_state_);
        else
          page_text_->SetFindStartAtEnd(find_state_);
      }
    }
    if (spec_.flags & kFlagComments) {
      if (CReader_CommentSearch* search = Reader_CreateCommentSearch()) {
        CKL_WideStringArray snippets;
        CKL_DWordArray objnums;
        search->SearchPage(dict, &spec_, snippets, objnums);
        for (int32_t i = 0; i < objnums.GetSize(); ++i) comment_hits_.push_back(objnums[i]);
        search->Release();
      }
    }
  }
  const int32_t count = static_cast<int32_t>(comment_hits_.size());
  cm_cursor_ = forward ? -1 : count;
  cur_comment_ = -1;
  page_changed_ = false;
}

void CReader_FindController::ChangeDirection() {
  const int32_t comments = static_cast<int32_t>(comment_hits_.size());
  if (prev_dir_ == kForward && requested_dir_ == kBackward) {
    pages_searched_ = 0;
    bm_visited_ = 0;
    if (bm_cursor_ == -1) bm_cursor_ = bm_total_;
    if (cm_cursor_ == -1) cm_cursor_ = comments;
    if (phase_ == 1) bm_visited_ = 1;
    // A forward step stops in the comment phase only once the page's text
    // found nothing more, which leaves the find state just after the last
    // text match; a backward search from there cannot reach that match,
    // whose end lies further on, so the text is searched again from its end.
    if (phase_ == 2 && !page_changed_ && page_text_ && find_state_)
      page_text_->SetFindStartAtEnd(find_state_);
  } else if (prev_dir_ == kBackward && requested_dir_ == kForward) {
    pages_searched_ = 0;
    bm_visited_ = 0;
    if (bm_cursor_ == bm_total_) bm_cursor_ = -1;
    if (cm_cursor_ == comments) cm_cursor_ = -1;
    if (phase_ == 1) bm_visited_ = 1;
  }
  prev_dir_ = requested_dir_;
}

bool CReader_FindController::CheckProgress() {
  if (state_.load() == kCancelled) return false;
  if (!progress_ && GetTickCount64() - loop_start_ > findpass::kProgressDelayMs)
    SendMessageW(msg_wnd_, kMsgShowProgress, 0, 0);
  if (progress_) {
    const std::string head = static_cast<const char*>(searching_text_.UTF8Encode());
    const std::string text =
        head + " " + std::to_string(cur_page_ + 1) + "/" + std::to_string(page_count_);
    progress_->SetText(CKL_WideString::FromUTF8(text.c_str()));
    progress_->SetPos(pages_searched_ * 100);
    if (progress_->IsCancelled() || user_cancel_.load()) {
      state_.store(kCancelled);
      return false;
    }
  }
  return state_.load() != kCancelled;
}

bool CReader_FindController::EndOfCycle() {
  if (pages_searched_ != page_count_ || bm_visited_ != bm_total_) return false;
  state_.store(any_match_ ? kNoMoreMatch : kNoMatch);
  pages_searched_ = 0;
  bm_visited_ = 0;
  result_kind_ = kResultNone;
  return true;
}

void CReader_FindController::SearchForward() {
  if (!PrepareStep()) {
    state_.store(kNoMatch);
    EndStep();
    return;
  }
  loop_start_ = GetTickCount64();
  for (;;) {
    if (!CheckProgress()) break;
    if (EndOfCycle()) break;
    // Bookmark hits, on entering the first page.
    if (!(spec_.flags & kFlagBookmarks))
      phase_ = 4;
    else if (phase_ == 0 && cur_page_ == 0)
      phase_ = 1;
    if (phase_ == 1 && cur_page_ == 0) {
      ++bm_cursor_;
      if (bm_cursor_ >= static_cast<int32_t>(bookmark_hits_.size())) {
        bm_cursor_ = -1;
      } else {
        ++bm_visited_;
        cur_bookmark_ = bookmark_hits_[static_cast<size_t>(bm_cursor_)];
        result_kind_ = kResultBookmark;
        state_.store(kFound);
        break;
      }
    }
    // Page text.
    phase_ = 4;
    if (page_changed_) LoadPage();
    CReader_CharRange match{-1, -1};
    if (page_text_ && find_state_ && page_text_->FindNext(find_state_, match)) {
      if (match.first >= 0) {
        match_first_ = match.first;
        match_last_ = match.last;
      }
      result_kind_ = kResultText;
      state_.store(kFound);
      break;
    }
    // Comment hits of the page.
    phase_ = 2;
    const int32_t comments = static_cast<int32_t>(comment_hits_.size());
    if (comments > 0) {
      ++cm_cursor_;
      if (cm_cursor_ < comments) {
        cur_comment_ = static_cast<int32_t>(comment_hits_[static_cast<size_t>(cm_cursor_)]);
        result_kind_ = kResultComment;
        state_.store(kFound);
        break;
      }
      cm_cursor_ = -1;
    }
    // The next page.
    cur_page_ = cur_page_ + 1 >= page_count_ ? 0 : cur_page_ + 1;
    phase_ = 0;
    page_changed_ = true;
    ++pages_searched_;
  }
  EndStep();
}

void CReader_FindController::SearchBackward() {
  if (!PrepareStep()) {
    state_.store(kNoMatch);
    EndStep();
    return;
  }
  loop_start_ = GetTickCount64();
  for (;;) {
    if (!CheckProgress()) break;
    if (EndOfCycle()) break;
    // Comment hits of the page, last first.
    if (phase_ == 0) phase_ = 2;
    if (phase_ == 2) {
      if (page_changed_) LoadPage();
      --cm_cursor_;
      if (cm_cursor_ >= 0 && cm_cursor_ < static_cast<int32_t>(comment_hits_.size())) {
        cur_comment_ = static_cast<int32_t>(comment_hits_[static_cast<size_t>(cm_cursor_)]);
        result_kind_ = kResultComment;
        state_.store(kFound);
        break;
      }
      cm_cursor_ = static_cast<int32_t>(comment_hits_.size());
    }
    // Page text, backward.
    if (phase_ == 2) phase_ = 4;
    CReader_CharRange match{-1, -1};
    if (page_text_ && find_state_ && page_text_->FindPrev(find_state_, match)) {
      if (match.first >= 0) {
        match_first_ = match.first;
        match_last_ = match.last;
      }
      result_kind_ = kResultText;
      state_.store(kFound);
      break;
    }
    // Bookmark hits, after the first page's text.
    phase_ = cur_page_ == 0 ? 1 : 2;
    if (phase_ == 1 && !bookmark_hits_.empty()) {
      --bm_cursor_;
      if (bm_cursor_ >= 0 && bm_cursor_ < static_cast<int32_t>(bookmark_hits_.size())) {
        ++bm_visited_;
        cur_bookmark_ = bookmark_hits_[static_cast<size_t>(bm_cursor_)];
        result_kind_ = kResultBookmark;
        state_.store(kFound);
        break;
      }
      bm_cursor_ = static_cast<int32_t>(bookmark_hits_.size());
    }
    // The previous page.
    cur_page_ = cur_page_ - 1 < 0 ? page_count_ - 1 : cur_page_ - 1;
    phase_ = 0;
    page_changed_ = true;
    ++pages_searched_;
  }
  EndStep();
}

void CReader_FindController::EndStep() {
  SendMessageW(msg_wnd_, kMsgRemoveProgress, 0, 0);
  SendMessageW(msg_wnd_, kMsgStepEnded, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
}
