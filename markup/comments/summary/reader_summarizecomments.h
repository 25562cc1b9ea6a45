// The "Summarize Comments" command after its settings are chosen: the
// summary writer run over the document with the UI manager's progress
// window, the frame window disabled meanwhile (so that nothing can close
// the document while the progress window pumps messages), and the outcome
// shown: the written summary opened as a document, "No comments found!",
// or the system's text for a failed write.
#ifndef MARKUP_COMMENTS_SUMMARY_READER_SUMMARIZECOMMENTS_H_
#define MARKUP_COMMENTS_SUMMARY_READER_SUMMARIZECOMMENTS_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Document;
class IReader_App;

// What the settings dialog hands over; sizes in points.
struct Reader_SummaryRequest {
  int32_t first_page = -1;  // -1 and -1: every page
  int32_t last_page = -1;
  CKL_FloatRect page_rect{0, 595, 0, 842};
  float left = 0, top = 0, right = 0, bottom = 0;
  float font_size = 10;
  int32_t sort_kind = 0;
  CKL_WideString output_path;
};

// Runs the summary (borrowed app and source; source_path names the
// source's file for the title) and answers Generate's result.
int32_t Reader_RunCommentSummary(IReader_App* app, CPDF_Document* source,
                                 const CKL_WideString& source_path,
                                 const Reader_SummaryRequest& request);

// The whole "Summarize Comments" command over the app's current document:
// the settings dialog owned by the frame window, then the run. Nothing
// happens without a current document; answers the run's result, or -1
// when the dialog did not end with a file.
int32_t Reader_SummarizeComments(IReader_App* app);

// The system's text for a Win32 error code; empty when it has none.
CKL_WideString Reader_SystemErrorText(uint32_t code);

#endif  // MARKUP_COMMENTS_SUMMARY_READER_SUMMARIZECOMMENTS_H_
