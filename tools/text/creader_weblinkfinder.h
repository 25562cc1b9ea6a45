// CReader_WebLinkFinder: the web and e-mail addresses written as plain text
// on a page, found in the page's text model. The text is cut into tokens
// (at spaces, commas, ")" and line ends); a token longer than five
// characters links when it holds a web prefix ("http://www.", "http://",
// "www.", "https://", "ftp://", the first of them found) or an e-mail
// address. Each link keeps its address and the rectangles of its
// characters in page space.
#ifndef TOOLS_TEXT_CREADER_WEBLINKFINDER_H_
#define TOOLS_TEXT_CREADER_WEBLINKFINDER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Page;
class CReader_PageText;
class IReader_PageText;

// One detected link.
class CReader_WebLink {
 public:
  virtual ~CReader_WebLink() = default;
  static constexpr int32_t kDetected = 0xFFFF;
  int32_t kind = kDetected;
  // -1 inside the finder; the page view sets the page's index.
  int32_t page_index = -1;
  // A web address in the token's own case; an e-mail address lower-cased.
  CKL_WideString address;
  // Page space, one per run piece of the address.
  CKL_RectArray rects;
  // 0 inside the finder; the page view stores the model's change time.
  uint32_t change_time = 0;
};

class CReader_WebLinkFinder {
 public:
  // Borrowed: the page text model, which must outlive the finder; null
  // finds nothing (until Find).
  explicit CReader_WebLinkFinder(IReader_PageText* text = nullptr);
  virtual ~CReader_WebLinkFinder();
  CReader_WebLinkFinder(const CReader_WebLinkFinder&) = delete;
  CReader_WebLinkFinder& operator=(const CReader_WebLinkFinder&) = delete;

  // Reads the page text and finds its links anew: 1 when links were
  // searched, 0 when the page has no text (the earlier state then stays).
  virtual int32_t Detect();
  // Deletes every link.
  virtual void Clear();
  // Cuts the text of the last Detect into tokens and adds their links.
  virtual void Scan();
  virtual int32_t ReservedQuery1() { return 0; }
  virtual int32_t ReservedQuery2() { return 0; }
  // A link over the text range; 1, or 0 when memory runs out.
  virtual int32_t AddLink(int32_t text_index, int32_t length, const CKL_WideString& address);
  // -1 until a Detect has found text.
  virtual int32_t CountLinks() const;
  // Empty out of range or before a Detect.
  virtual void GetLinkAddress(CKL_WideString& address, int32_t index) const;
  // Appends the link's rectangles; nothing out of range.
  virtual void GetLinkRects(int32_t index, CKL_RectArray& rects) const;
  // 1 with the address (the token's tail from the prefix, in its own case)
  // when the token holds a web prefix, else 0.
  virtual int32_t MatchWebAddress(const CKL_WideString& token, CKL_WideString& address) const;
  // 1 with the lower-cased address when the token holds an e-mail address,
  // else 0.
  virtual int32_t MatchEmailAddress(const CKL_WideString& token, CKL_WideString& address) const;

  // For callers without an application page: builds a model of the
  // parsed page (kept with the finder) and detects over it. False for a
  // null page or a page without text. Borrowed: the page, which must stay
  // unchanged while the finder is used.
  bool Find(CPDF_Page* page);
  // GetLinkAddress and GetLinkRects in the forms the page window takes.
  CKL_WideString GetLinkText(int32_t index) const;
  std::vector<CKL_FloatRect> GetLinkRects(int32_t index) const;

 private:
  IReader_PageText* text_;
  std::unique_ptr<CReader_PageText> own_text_;
  std::vector<std::unique_ptr<CReader_WebLink>> links_;
  int32_t detected_ = 0;
  CKL_WideString all_text_;
};

// Returns an owned finder over the model (borrowed); delete it. Null when
// memory runs out.
CReader_WebLinkFinder* Reader_CreateWebLinkDetector(IReader_PageText* text);

#endif  // TOOLS_TEXT_CREADER_WEBLINKFINDER_H_
