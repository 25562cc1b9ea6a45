// The content loader: parses a page's or form's content into its object
// list a step at a time. A page's streams are loaded one per step and
// joined; the joined content is then parsed 100 objects per step, with the
// caller's pause check after every step. When the content is done, a glyph
// procedure's metrics go to its Type 3 record and clips that cannot clip
// anything are dropped.
#ifndef PDF_PAGE_CONTENT_CPDF_CONTENTLOADER_H_
#define PDF_PAGE_CONTENT_CPDF_CONTENTLOADER_H_

#include <memory>
#include <vector>

#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_AllStates;
class CPDF_ContentBudget;
class CPDF_ContentInterpreter;
class CPDF_FormXObject;
class CPDF_Page;
class CPDF_PageObjectList;
class CPDF_StreamAccessor;
class CPDF_Type3Char;
class CKL_Matrix;

// The parser's options: text only, keep marked content, forms as objects,
// decode inline images.
struct CPDF_ContentParseFlags {
  KL_INT32 text_only = 0;
  KL_INT32 keep_marked_content = 1;
  KL_INT32 forms_as_objects = 1;
  KL_INT32 decode_inline_images = 0;
};

class CPDF_ContentLoader {
 public:
  // Status values.
  static constexpr KL_INT32 kReady = 0;
  static constexpr KL_INT32 kToBeContinued = 1;
  static constexpr KL_INT32 kDone = 2;
  // Stages.
  static constexpr KL_INT32 kGetContent = 1;
  static constexpr KL_INT32 kParse = 2;
  static constexpr KL_INT32 kFinish = 3;
  // New objects per parse step.
  static constexpr KL_UINT32 kObjectsPerStep = 100;

  CPDF_ContentLoader();
  ~CPDF_ContentLoader();
  CPDF_ContentLoader(const CPDF_ContentLoader&) = delete;
  CPDF_ContentLoader& operator=(const CPDF_ContentLoader&) = delete;

  // Destroys the interpreter and every loaded stream and buffer; status 0.
  void Clear();
  // Begins on a page's content. Borrowed: the page and the flags (may be
  // null; copied) must outlive the loader.
  void StartPage(CPDF_Page* page, const CPDF_ContentParseFlags* flags);
  // Begins on a form drawn with the graphic states, the parent matrix and,
  // for a Type 3 glyph procedure, its record (each may be null), level
  // forms deep.
  void StartForm(CPDF_FormXObject* form, CPDF_AllStates* states, const CKL_Matrix* parent_matrix,
                 CPDF_Type3Char* type3_char, const CPDF_ContentParseFlags* flags, KL_INT32 level);
  // Steps on until done or until the pause check (may be null) asks to stop.
  void Continue(IKL_PauseCheck* pause);
  // 0 to 100.
  KL_INT32 EstimateProgress() const;
  KL_INT32 GetStatus() const { return status_; }
  KL_INT32 GetStage() const { return stage_; }
  // The joined (or single) content: valid from the parse stage on.
  KL_UINT32 GetContentSize() const { return size_; }

  // The largest joined content of a "Contents" array; streams that no
  // longer fit are left out. Lowered by tests (0 restores the default).
  static void SetJoinLimitForTesting(KL_UINT64 limit);

 private:
  // Joins the loaded streams of a "Contents" array.
  void JoinStreams();
  void ParseStep();
  void Finish();

  KL_INT32 status_ = kReady;
  CPDF_PageObjectList* list_ = nullptr;
  KL_BOOL is_form_ = 0;
  CPDF_ContentParseFlags flags_;
  CPDF_Type3Char* type3_char_ = nullptr;
  KL_INT32 stage_ = 0;
  std::unique_ptr<CPDF_StreamAccessor> single_stream_;
  std::vector<std::unique_ptr<CPDF_StreamAccessor>> streams_;
  KL_UINT32 stream_count_ = 0;
  const KL_BYTE* data_ = nullptr;
  KL_UINT32 size_ = 0;
  KL_BYTE* joined_ = nullptr;
  std::unique_ptr<CPDF_ContentInterpreter> interpreter_;
  KL_UINT32 index_ = 0;
  // What the whole parse (nested forms included) may still spend.
  std::unique_ptr<CPDF_ContentBudget> budget_;
  // A form's stream, on the nesting chain while it is parsed.
  const CPDF_Stream* form_stream_ = nullptr;
  // Whether a form's content is still to be charged to a running parse.
  KL_BOOL charge_form_ = 0;
};

#endif  // PDF_PAGE_CONTENT_CPDF_CONTENTLOADER_H_
