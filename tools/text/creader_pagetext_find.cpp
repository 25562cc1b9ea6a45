// The find facility of the page text model: find states, the search step
// and the context of a match.
#include <new>

#include "tools/text/creader_pagetext.h"
#include "tools/text/model/reader_textfind.h"
#include "tools/text/model/reader_wordchars.h"

namespace pagetextfind {

// The state's prepared texts, made again only when the page text or what
// they were made from changed since the last step. The change time is read
// before the text, so a rebuild in between only makes them again later.
const CReader_TextFindState::Prepared& Prepare(const CReader_PageText& model,
                                               CReader_TextFindState& state) {
  CReader_TextFindState::Prepared& prepared = state.prepared;
  const uint32_t time = model.GetChangeTime();
  if (prepared.model == &model && prepared.change_time == time &&
      prepared.match_case == state.match_case && prepared.whole_words == state.whole_words &&
      prepared.pattern == state.pattern)
    return prepared;
  prepared.model = &model;
  prepared.change_time = time;
  prepared.pattern = state.pattern;
  prepared.match_case = state.match_case;
  prepared.whole_words = state.whole_words;
  const CKL_WideString all = model.GetAllText();
  prepared.context = all;
  prepared.has_context = false;
  prepared.text = all;
  if (!state.match_case) prepared.text.MakeLower();
  prepared.needle = Reader_PrepareFindPattern(state.pattern, state.match_case != 0);
  if (state.whole_words && !prepared.text.IsEmpty() && !prepared.needle.IsEmpty()) {
    prepared.needle = CKL_WideString(u" ") + prepared.needle + u" ";
    prepared.text = CKL_WideString(u" ") + prepared.text + u" ";
  }
  return prepared;
}

}  // namespace pagetextfind

CReader_TextFindState* CReader_PageText::FindStart(const CReader_TextSearchSpec* spec) {
  if (!spec) return nullptr;
  auto* state = new (std::nothrow) CReader_TextFindState;
  if (!state) return nullptr;
  state->pattern = spec->pattern;
  state->match_case = (spec->flags & kReaderFindMatchCase) ? 1 : 0;
  state->whole_words = (spec->flags & kReaderFindWholeWords) ? 1 : 0;
  SetFindStartAtPoint(state, spec->x, spec->y);
  return state;
}

int32_t CReader_PageText::SetFindStartAtPoint(CReader_TextFindState* state, float x, float y) {
  if (!state) return -1;
  int32_t index = GetCharIndexAtPoint(x, y);
  if (index < 0) index = 0;
  state->start = CharIndexToTextIndex(index, true);
  return state->start;
}

void CReader_PageText::SetFindStartAtBegin(CReader_TextFindState* state) {
  if (state) state->start = 0;
}

int32_t CReader_PageText::SetFindStartAtEnd(CReader_TextFindState* state) {
  if (!state) return -1;
  state->start = GetTextLength() - 1;
  return state->start;
}

int32_t CReader_PageText::SetFindAnchorAtPoint(CReader_TextFindState* state, float x, float y) {
  int32_t index = GetCharIndexAtPoint(x, y);
  if (index < 0) index = 0;
  if (state) state->anchor = index;
  return index;
}

void CReader_PageText::FindClose(CReader_TextFindState* state) { delete state; }

bool CReader_PageText::Step(CReader_TextFindState* state, CReader_CharRange& match, bool forward) {
  if (!state) return false;
  state->rects.RemoveAll();
  if (state->match_text != -1) state->start = state->match_text + (forward ? 1 : -1);
  state->match_first = -1;
  state->match_last = -1;
  state->forward = forward ? 1 : 0;
  const bool found = Search(*state);
  if (found) {
    match.first = state->match_first;
    match.last = state->match_last;
  }
  state->found = found ? 1 : 0;
  return found;
}

bool CReader_PageText::FindPrev(CReader_TextFindState* state, CReader_CharRange& match) {
  return Step(state, match, false);
}

bool CReader_PageText::FindNext(CReader_TextFindState* state, CReader_CharRange& match) {
  return Step(state, match, true);
}

bool CReader_PageText::Search(CReader_TextFindState& state) {
  state.match_text = -1;
  state.match_first = -1;
  state.match_last = -1;
  const CReader_TextFindState::Prepared& prepared = pagetextfind::Prepare(*this, state);
  const CKL_WideString& text = prepared.text;
  const CKL_WideString& pattern = prepared.needle;
  if (text.IsEmpty() || pattern.IsEmpty()) return false;
  int32_t start = state.start;
  // The padded text is one unit ahead: going backward, the scan reaches
  // the unit at the start and the boundary after it.
  if (state.whole_words && !state.forward) start += 2;
  int32_t first = -1, last = -1;
  const bool found = state.forward
                         ? Reader_TolerantMatchForward(pattern, text, start, first, last)
                         : Reader_TolerantMatchBackward(pattern, text, start, first, last);
  if (!found) return false;
  // The padding put the match's leading boundary where its first letter
  // is in the page text; its trailing boundary lies two units on.
  if (state.whole_words) last -= 2;
  if (last < first) return false;
  state.match_text = first;
  state.match_first = TextIndexToCharIndex(first);
  state.match_last = TextIndexToCharIndex(last);
  (void)GetCharRects(state.match_first, state.match_last - state.match_first + 1, state.rects);
  return true;
}

CKL_WideString CReader_PageText::GetFindContext(CReader_TextFindState* state) {
  if (!state || !state->found || state->match_text < 0) return CKL_WideString();
  CReader_TextFindState::Prepared& prepared = state->prepared;
  CKL_WideString fresh;
  const CKL_WideString* source = &fresh;
  if (prepared.model == this && prepared.change_time == GetChangeTime()) {
    if (!prepared.has_context) {
      prepared.context.Replace(u"\r\n", u"  ");
      prepared.has_context = true;
    }
    source = &prepared.context;
  } else {
    fresh = GetAllText();
    fresh.Replace(u"\r\n", u"  ");
  }
  const CKL_WideString& text = *source;
  const int32_t length = text.GetLength();
  const int32_t b = state->match_text;
  if (b >= length) return CKL_WideString();
  // A dozen words of any real text lie well within these reaches; a page
  // that is one long word would otherwise give every match the whole page.
  constexpr int32_t kReachBack = 256;
  constexpr int32_t kReachOn = 512;
  const int32_t lowest = b > kReachBack ? b - kReachBack : 0;
  int32_t start = lowest;
  for (int32_t i = b; i >= lowest; --i) {
    if (!Reader_IsWordChar(text[i])) {
      start = i;
      break;
    }
  }
  const int32_t highest = length - 1 - b > kReachOn ? b + kReachOn : length - 1;
  int32_t end = highest;
  int32_t breaks = 0;
  for (int32_t i = b; i <= highest; ++i) {
    if (!Reader_IsWordChar(text[i]) && ++breaks == 12) {
      end = i;
      break;
    }
  }
  CKL_WideString context = text.Mid(start, end - start + 1);
  context.TrimLeft();
  context.TrimRight();
  CKL_WideString out;
  out.Reserve(context.GetLength());
  for (int i = 0; i < context.GetLength(); ++i) {
    if (context[i] == u' ' && i + 1 < context.GetLength() && context[i + 1] == u' ') continue;
    out += context[i];
  }
  return out;
}
