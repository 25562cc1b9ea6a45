#include "tools/text/creader_weblinkfinder.h"

#include <new>

#include "tools/text/creader_pagetext.h"

namespace weblinks {

bool EndsToken(char16_t unit) {
  return unit == u' ' || unit == u',' || unit == 0xFF0C || unit == u')' || unit == u'\r' ||
         unit == u'\n';
}

bool IsLetter(char16_t unit) { return unit >= u'a' && unit <= u'z'; }
bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The units of an address's local part and domain.
bool IsAddressUnit(char16_t unit) {
  return IsLetter(unit) || IsDigit(unit) || unit == u'.' || unit == u'_' || unit == u'-';
}

bool IsLabelUnit(char16_t unit) {
  return IsLetter(unit) || IsDigit(unit) || unit == u'_' || unit == u'-';
}

// The domain part's checks: something after "@", no leading ".", no empty
// label, only address units. Then the address ends at the last label
// unit of its last label; false when that label is left empty.
bool CheckDomain(CKL_WideString& address) {
  const int at = address.Find(u'@');
  const CKL_WideString domain = address.Mid(at + 1);
  if (domain.IsEmpty() || domain[0] == u'.' || domain.Find(u"..") >= 0) return false;
  for (int i = 0; i < domain.GetLength(); ++i)
    if (!IsAddressUnit(domain[i])) return false;
  int last_dot = -1;
  for (int i = address.GetLength() - 1; i > at; --i) {
    if (address[i] == u'.') {
      last_dot = i;
      break;
    }
  }
  int end = -1;
  for (int i = address.GetLength() - 1; i > last_dot; --i) {
    if (IsLabelUnit(address[i])) {
      end = i;
      break;
    }
  }
  if (end < 0) return false;
  address = address.Left(end + 1);
  return true;
}

}  // namespace weblinks

using namespace weblinks;

CReader_WebLinkFinder::CReader_WebLinkFinder(IReader_PageText* text) : text_(text) {}

CReader_WebLinkFinder::~CReader_WebLinkFinder() = default;

int32_t CReader_WebLinkFinder::Detect() {
  CKL_WideString text = text_ ? text_->GetAllText() : CKL_WideString();
  all_text_ = text;
  Clear();
  if (text.IsEmpty()) return 0;
  Scan();
  detected_ = 1;
  return 1;
}

void CReader_WebLinkFinder::Clear() { links_.clear(); }

void CReader_WebLinkFinder::Scan() {
  const CKL_WideString& text = all_text_;
  const int32_t length = text.GetLength();
  int32_t s = 0;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    const bool last = i == length - 1;
    if (!EndsToken(unit) && !last) continue;
    int32_t n = i - s;
    if (last && unit != u' ') ++n;
    CKL_WideString token = text.Mid(s, n);
    while (!token.IsEmpty()) {
      const char16_t tail = token[token.GetLength() - 1];
      if (tail != u')' && tail != u',' && tail != u'.' && tail != u'>') break;
      token = token.Left(token.GetLength() - 1);
    }
    if (token.GetLength() > 5) {
      CKL_WideString address;
      if (MatchWebAddress(token, address) || MatchEmailAddress(token, address)) {
        const int32_t at = s + token.GetLength() - address.GetLength();
        if (!AddLink(at, address.GetLength(), address)) return;
      }
    }
    s = i + 1;
  }
}

int32_t CReader_WebLinkFinder::MatchWebAddress(const CKL_WideString& token,
                                               CKL_WideString& address) const {
  static constexpr const char16_t* kPrefixes[] = {u"http://www.", u"http://", u"www.", u"https://",
                                                  u"ftp://"};
  CKL_WideString lower = token;
  lower.MakeLower();
  for (const char16_t* prefix : kPrefixes) {
    const int at = lower.Find(prefix);
    if (at < 0) continue;
    address = token.Mid(at);
    return 1;
  }
  return 0;
}

int32_t CReader_WebLinkFinder::MatchEmailAddress(const CKL_WideString& token,
                                                 CKL_WideString& address) const {
  CKL_WideString a = token;
  a.MakeLower();
  int at = a.Find(u'@');
  if (at < 1) return 0;
  const char16_t before = a[at - 1];
  if (before == u'.' || before == u'_' || before == u'-') return 0;
  for (int i = at - 1; i >= 0; --i) {
    if (!IsAddressUnit(a[i])) {
      a = a.Mid(i + 1);
      break;
    }
  }
  at = a.Find(u'@');
  if (at < 1) return 0;
  int first_letter = at;
  for (int i = 0; i < at; ++i) {
    if (IsLetter(a[i])) {
      first_letter = i;
      break;
    }
  }
  a = a.Mid(first_letter);
  at = a.Find(u'@');
  if (at < 1) return 0;
  while (!a.IsEmpty() && a[a.GetLength() - 1] == u'.') a = a.Left(a.GetLength() - 1);
  if (a.Find(u'.') < 0) return 0;
  if (!CheckDomain(a)) return 0;
  address = a;
  return 1;
}

int32_t CReader_WebLinkFinder::AddLink(int32_t text_index, int32_t length,
                                       const CKL_WideString& address) {
  if (!text_ || length <= 0) return 1;
  auto link = std::unique_ptr<CReader_WebLink>(new (std::nothrow) CReader_WebLink);
  if (!link) return 0;
  link->address = address;
  const int32_t first = text_->TextIndexToCharIndex(text_index);
  const int32_t last = text_->TextIndexToCharIndex(text_index + length - 1);
  (void)text_->GetCharRects(first, last - first + 1, link->rects);
  try {
    links_.push_back(std::move(link));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int32_t CReader_WebLinkFinder::CountLinks() const {
  if (!detected_) return -1;
  return static_cast<int32_t>(links_.size());
}

void CReader_WebLinkFinder::GetLinkAddress(CKL_WideString& address, int32_t index) const {
  address.Empty();
  if (!detected_ || index < 0 || index >= static_cast<int32_t>(links_.size())) return;
  address = links_[index]->address;
}

void CReader_WebLinkFinder::GetLinkRects(int32_t index, CKL_RectArray& rects) const {
  if (!detected_ || index < 0 || index >= static_cast<int32_t>(links_.size())) return;
  const CKL_RectArray& own = links_[index]->rects;
  for (int32_t i = 0; i < own.GetSize(); ++i) (void)rects.Add(own[i]);
}

bool CReader_WebLinkFinder::Find(CPDF_Page* page) {
  Clear();
  detected_ = 0;
  text_ = nullptr;
  own_text_.reset();
  if (!page) return false;
  own_text_.reset(Reader_CreatePageText(page));
  text_ = own_text_.get();
  return text_ && Detect() == 1;
}

CKL_WideString CReader_WebLinkFinder::GetLinkText(int32_t index) const {
  CKL_WideString address;
  GetLinkAddress(address, index);
  return address;
}

std::vector<CKL_FloatRect> CReader_WebLinkFinder::GetLinkRects(int32_t index) const {
  CKL_RectArray rects;
  GetLinkRects(index, rects);
  std::vector<CKL_FloatRect> out;
  for (int32_t i = 0; i < rects.GetSize(); ++i) out.push_back(rects[i]);
  return out;
}

CReader_WebLinkFinder* Reader_CreateWebLinkDetector(IReader_PageText* text) {
  return new (std::nothrow) CReader_WebLinkFinder(text);
}
