// The undo steps of a screen's renditions: one added to, removed from or
// moved in a Rendition action's list, and the edit of one rendition's
// settings.
#ifndef MEDIA_SCREEN_CREADER_RENDITIONUNDOITEM_H_
#define MEDIA_SCREEN_CREADER_RENDITIONUNDOITEM_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "media/screen/creader_mediaundoitem.h"
#include "platform/system/win_types.h"

class CPDF_Dictionary;
class CPDF_Object;

class CReader_RenditionListUndoItem final : public CReader_MediaUndoItem {
 public:
  // Borrowed: the Rendition action. Takes the rendition at the index and
  // the trigger key the action hangs under in its annotation ("AN"; empty
  // for "A"). A direct action or rendition becomes an indirect object in
  // its place (the same object, so callers' pointers stay good), so that
  // it outlives its removal.
  CReader_RenditionListUndoItem(CReader_Page* page, CPDF_Dictionary* action, int32_t index,
                                const CKL_WideString& caption);
  void MarkAdded() { kind_ = kAdded; }
  void MarkRemoved() { kind_ = kRemoved; }
  void MarkMovedUp() { kind_ = kMovedUp; }
  void MarkMovedDown() { kind_ = kMovedDown; }

 private:
  enum : int32_t { kAdded = 0, kRemoved = 1, kMovedUp = 2, kMovedDown = 3 };
  ~CReader_RenditionListUndoItem() override = default;
  void Apply(bool undo) override;
  void Remove();
  void Insert();
  void Move(int32_t step);

  CKL_ByteString trigger_;
  CPDF_Dictionary* action_;
  int32_t index_;
  CPDF_Dictionary* rendition_ = nullptr;
  int32_t kind_ = -1;
};

// The properties of one rendition an edit may change, each with its
// changed flag and the values before and after. The four on/off
// properties keep one value, the current one, which every step inverts.
struct CReader_RenditionChanges {
  template <typename T>
  struct Change {
    bool changed = false;
    T old_value{};
    T new_value{};
  };
  struct Toggle {
    bool changed = false;
    bool value = false;
  };
  struct Size {
    int32_t width = 0;
    int32_t height = 0;
  };
  Change<CKL_WideString> name;
  // Borrowed: file specifications that are indirect objects of the
  // document.
  Change<CPDF_Object*> clip_file;
  Change<CKL_ByteString> content_type;
  Change<int32_t> permission;
  Change<std::vector<CKL_WideString>> alt_texts;
  Change<int32_t> duration;
  Change<int32_t> volume;
  Toggle named;
  Toggle show_controls;
  Change<int32_t> repeat_count;
  Change<int32_t> window_type;
  Change<DWORD> background_color;
  Toggle title_bar;
  Toggle user_may_close;
  Change<std::vector<CKL_WideString>> title_texts;
  Change<int32_t> resize;
  Change<int32_t> position;
  Change<int32_t> relative_to;
  Change<int32_t> offscreen;
  Change<Size> dimensions;
};

class CReader_RenditionSettingsUndoItem final : public CReader_MediaUndoItem {
 public:
  // Borrowed: the rendition, an indirect object of the document.
  CReader_RenditionSettingsUndoItem(CReader_Page* page, CPDF_Dictionary* rendition,
                                    const CKL_WideString& caption);
  // The changes to write back, filled by the maker.
  CReader_RenditionChanges& Changes() { return changes_; }

 private:
  ~CReader_RenditionSettingsUndoItem() override = default;
  void Apply(bool undo) override;

  CPDF_Dictionary* rendition_;
  CReader_RenditionChanges changes_;
};

#endif  // MEDIA_SCREEN_CREADER_RENDITIONUNDOITEM_H_
