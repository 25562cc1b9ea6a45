// Web and e-mail addresses written as plain text on a page, made into URLs
// with the rectangles of their characters.
#ifndef PDF_PAGE_CPDF_PAGECHARSLINKS_H_
#define PDF_PAGE_CPDF_PAGECHARSLINKS_H_

#include <memory>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class IPDF_PageChars;

class PDF_WebLink {
 public:
  virtual ~PDF_WebLink() = default;
  CKL_WideString url_;
  CKL_RectArray rects_;
};

class IPDF_PageCharsLinks {
 public:
  virtual ~IPDF_PageCharsLinks() = default;
  // False for a null or unparsed text page or an empty page text. Borrowed:
  // the text page is read during the call only.
  virtual bool ExtractLinks(IPDF_PageChars* chars) = 0;
  // -1 before a successful extraction.
  virtual KL_INT32 CountLinks() const = 0;
  // Empty when not extracted or out of range.
  virtual CKL_WideString GetLinkURL(KL_INT32 index) const = 0;
  // Copies the link's rectangles; nothing when not extracted or out of range.
  virtual void GetLinkRects(KL_INT32 index, CKL_RectArray& rects) const = 0;
  virtual bool IsExtracted() const = 0;
};

class CPDF_PageCharsLinks final : public IPDF_PageCharsLinks {
 public:
  CPDF_PageCharsLinks();
  ~CPDF_PageCharsLinks() override;

  bool ExtractLinks(IPDF_PageChars* chars) override;
  KL_INT32 CountLinks() const override;
  CKL_WideString GetLinkURL(KL_INT32 index) const override;
  void GetLinkRects(KL_INT32 index, CKL_RectArray& rects) const override;
  bool IsExtracted() const override { return extracted_; }

  // The candidate from "https://", "http://" or "www." on ("http://" put in
  // front of "www."); false when it holds none.
  static bool CheckWebLink(CKL_WideString& text);
  // The candidate as a lower-cased "mailto:" address; false when it is none.
  static bool CheckMailLink(CKL_WideString& text);

 private:
  void FindLinks();
  bool AppendLink(KL_INT32 first, KL_INT32 count, const CKL_WideString& url);

  std::vector<std::unique_ptr<PDF_WebLink>> links_;
  IPDF_PageChars* chars_ = nullptr;
  CKL_WideString page_text_;
  bool extracted_ = false;
};

#endif  // PDF_PAGE_CPDF_PAGECHARSLINKS_H_
