// The "General" tab of the property box for comments: author and subject
// edits (empty when the selected comments differ), the description and
// name rows no comment type supports, and the creation and modification
// dates. Leaving an edit with a new text sets it on every selected
// comment as one undo step.
#ifndef MARKUP_COMMENTS_PAGES_CREADER_GENERALPROPPAGE_H_
#define MARKUP_COMMENTS_PAGES_CREADER_GENERALPROPPAGE_H_

#include <cstdint>

#include "dialogs/creader_contextedit.h"
#include "markup/comments/pages/creader_commentproppage.h"

class CKL_DateTime;

class CReader_GeneralPropPage : public CReader_CommentPropPage {
 public:
  enum : int {
    kDialogId = 22527,
    kAuthorLabel = 22528,
    kAuthorEdit = 22529,
    kSubjectLabel = 22530,
    kSubjectEdit = 22531,
    kDescriptionLabel = 22532,
    kDescriptionEdit = 22533,
    kNameLabel = 22534,
    kNameText = 22535,
    kCreatedLabel = 22536,
    kCreatedText = 22537,
    kModifiedLabel = 22538,
    kModifiedText = 22539,
  };
  static constexpr int32_t kAllRows = 0x77;

  CReader_GeneralPropPage(CReader_App* app, IReader_ResourceData* res_data);

  void Update() override;
  // The rows of the last Update (0x01 author, 0x02 subject, 0x04
  // description, 0x10 name, 0x20 created, 0x40 modified).
  int32_t GetFieldMask() const { return field_mask_; }

  // What the edits' focus loss does; public for the page's callers.
  void LeaveAuthor();
  void LeaveSubject();
  void LeaveDescription();

 protected:
  void SetUpControls() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CKL_WideString DateText(bool ok, const CKL_DateTime& date) const;
  void RefreshModified();

  int32_t field_mask_ = 0;
  int32_t updating_ = 0;
  int32_t author_identical_ = 0;
  int32_t subject_identical_ = 0;
  int32_t description_identical_ = 0;
  CReader_ContextEdit author_;
  CReader_ContextEdit subject_;
  CReader_ContextEdit description_;
};

#endif  // MARKUP_COMMENTS_PAGES_CREADER_GENERALPROPPAGE_H_
