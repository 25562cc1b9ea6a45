// The comment summary writer: collects the comments of a page range of a
// document, keys and orders them by page, author, type or date, and lays
// them out, replies indented under what they answer, as a new plain PDF
// document written to a file.
#ifndef MARKUP_COMMENTS_SUMMARY_CREADER_COMMENTSUMMARY_H_
#define MARKUP_COMMENTS_SUMMARY_CREADER_COMMENTSUMMARY_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Font;
class CPDF_Object;
class CPDF_Page;
class CPWL_FontProvider;
class CReader_SummaryFontProvider;
class IKL_FileWrite;
class IReader_App;
class CReader_Progress;

// One comment of the summary.
struct CReader_SummaryItem {
  int32_t page_number = 0;  // 1-based page of the source document
  CPDF_Dictionary* annot = nullptr;
  CReader_SummaryItem* parent = nullptr;
  std::vector<CReader_SummaryItem*> replies;  // not owned
  CKL_ByteString sort_key;
  CKL_ByteString group_label;
};

class CReader_CommentSummary {
 public:
  enum SortKind : int32_t { kSortPage = 0, kSortAuthor = 1, kSortType = 2, kSortDate = 3 };
  // Results of Generate.
  static constexpr int32_t kNoComments = 0;
  static constexpr int32_t kWritten = 1;
  static constexpr int32_t kCancelled = 2;
  static constexpr int32_t kWriteFailed = 3;

  // Borrowed: app (may be null: the built-in texts) and source must outlive
  // the writer. -1 for either index means every page.
  CReader_CommentSummary(IReader_App* app, CPDF_Document* source, int32_t first_page,
                         int32_t last_page);
  virtual ~CReader_CommentSummary();
  CReader_CommentSummary(const CReader_CommentSummary&) = delete;
  CReader_CommentSummary& operator=(const CReader_CommentSummary&) = delete;

  void CollectComments();
  void SetPageRect(const CKL_FloatRect& rect);
  void SetMargins(float left, float top, float right, float bottom);
  void SetFontSize(float size) { font_size_ = size; }
  void Sort(int32_t kind, bool ascending);

  // Borrowed: the progress window (null: none) for the next Generate; the
  // UI manager's in the program.
  void SetProgress(CReader_Progress* progress) { progress_ = progress; }
  // The file name the title falls back to when the source has no Info
  // "Title" (folder and extension are dropped).
  void SetSourcePath(const CKL_WideString& path) { source_path_ = path; }

  // kWritten, kNoComments, kCancelled (nothing written) or kWriteFailed
  // (the file writer failed; errno_out, when given, holds its error code).
  int32_t Generate(const CKL_WideString& path, int* errno_out = nullptr);
  // The same into an output stream (borrowed).
  int32_t GenerateTo(IKL_FileWrite* output);

  // The display name of the annotation's "Subtype", "Unknow" for others.
  CKL_ByteString GetTypeName(const CPDF_Dictionary* annot) const;

  // Inspection.
  int32_t FirstPage() const { return first_page_; }
  int32_t LastPage() const { return last_page_; }
  const std::vector<std::unique_ptr<CReader_SummaryItem>>& Items() const { return items_; }
  const CKL_FloatRect& ContentRect() const { return content_; }
  const CKL_FloatRect& PageRect() const { return page_rect_; }
  CPDF_Document* SummaryDocument() const { return summary_.get(); }

  // Layout (creader_commentsummary_layout.cpp).
  bool CreateDocument();
  CPDF_Object* CopyObject(CPDF_Object* source);
  void AddPage();
  void WriteItem(CReader_SummaryItem* item);
  CKL_FloatRect LayoutText(const CKL_WideString& text, float x, float y,
                           CReader_SummaryFontProvider* provider, float size);
  CKL_FloatRect DrawRule(float x1, float y1, float x2, float y2, float width);
  CKL_ByteString EncodeChar(CPWL_FontProvider* provider, int32_t font_index, uint16_t character);
  CKL_ByteString GetAPFontName(CPDF_Dictionary* annot);
  CKL_ByteString GetDAFontName(CPDF_Dictionary* annot);
  CPDF_Font* FindSourceFont(CPDF_Dictionary* annot, const CKL_ByteString& name);
  CPDF_Font* MapFont(CPDF_Font* source_font);

  // The date reshaping of the keys: a 23-byte PDF date becomes
  // "yyyy-mm-dd hh:mm:ss+hh"; any other text is returned unchanged.
  static CKL_ByteString ReshapeDate(const CKL_ByteString& raw);

 private:
  int32_t Run(int32_t* left_behind);
  void GenerateCurrentContent();
  CKL_ByteString Text(uint32_t id) const;
  void ComputeKey(CReader_SummaryItem* item, int32_t kind);
  void SortReplies(CReader_SummaryItem* item);
  CPDF_Object* DeepCopyStream(CPDF_Object* source, int depth);

  IReader_App* app_ = nullptr;
  int32_t first_page_ = 0;
  int32_t last_page_ = -1;
  CKL_FloatRect content_{30, 501, 30, 636};
  CKL_FloatRect page_rect_{0, 531, 0, 666};
  const float spacing_a_ = 10.0f;
  const float spacing_b_ = 5.0f;
  float font_size_ = 14.0f;
  CKL_FloatRect cursor_{30, 30, 636, 636};
  CPDF_Document* source_ = nullptr;
  std::unique_ptr<CPDF_Document> summary_;
  std::unique_ptr<CPDF_Page> page_;
  int32_t title_pending_ = 1;
  std::vector<std::unique_ptr<CReader_SummaryItem>> items_;
  CKL_ByteString last_group_label_;
  CKL_ByteString date_label_;
  CKL_ByteString page_format_;
  CKL_ByteString author_label_;
  CKL_ByteString type_label_;
  CPDF_Font* default_font_ = nullptr;
  CPDF_Font* charset_font_ = nullptr;
  std::unordered_map<const CPDF_Object*, CPDF_Object*> memo_;
  CReader_Progress* progress_ = nullptr;
  CKL_WideString source_path_;
};

#endif  // MARKUP_COMMENTS_SUMMARY_CREADER_COMMENTSUMMARY_H_
