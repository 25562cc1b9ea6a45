// CReader_FormHighlight: the user's field-highlight preferences (section
// "GlobalData\Widget" of the settings store) and the message bars that tell
// the user a document has form fields, each with a "Highlight Fields"
// toggle. The forms module owns one; widget drawing reads its colours and
// flag through the module.
#ifndef FORMS_CREADER_FORMHIGHLIGHT_H_
#define FORMS_CREADER_FORMHIGHLIGHT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_FormHighlight;
class CReader_MessageBar;
class CReader_ResourcePack;
class IReader_App;
class IReader_Document;

// Default colours (0x00BBGGRR).
inline constexpr uint32_t kFormHighlightColor = 1040639;
inline constexpr uint32_t kFormRequiredColor = 36351;

// One message bar of one document window. The bar is ours, made and ended
// through the UI manager; the record is the data of its button's click.
struct CReader_FormMessageBarEntry {
  CReader_FormHighlight* owner = nullptr;
  IReader_Document* document = nullptr;
  HWND window = nullptr;
  CReader_MessageBar* bar = nullptr;
};

class CReader_FormHighlight {
 public:
  // Borrowed: the application, for the object's life; may be null (then
  // the defaults stay and nothing is stored or shown).
  explicit CReader_FormHighlight(IReader_App* app);
  // Saves the settings, then ends the bars still shown and frees their
  // image and records.
  ~CReader_FormHighlight();
  CReader_FormHighlight(const CReader_FormHighlight&) = delete;
  CReader_FormHighlight& operator=(const CReader_FormHighlight&) = delete;

  void LoadSettings();
  void SaveSettings();

  bool GetShowMessageBar() const { return show_message_bar_ != 0; }
  bool GetHighlight() const { return highlight_ != 0; }
  uint32_t GetHighlightColor() const { return highlight_color_; }
  uint32_t GetRequiredColor() const { return required_color_; }
  // Stores the flag and shows or hides every open document's bars.
  void SetShowMessageBar(bool show);
  // Only stores the flag; callers repaint.
  void SetHighlight(bool highlight);
  // Store the colour and repaint every open document.
  void SetHighlightColor(uint32_t color);
  void SetRequiredColor(uint32_t color);

  // A bar for the document's window, visible when the setting, the
  // document's fields and its fill-in permission all allow it. Nothing
  // when the user interface makes no bar.
  void AddMessageBar(IReader_Document* document, HWND window);
  void RemoveMessageBar(IReader_Document* document, HWND window);
  void ShowMessageBar(IReader_Document* document, bool visible);
  // Asks the document's first bar; false when it has none.
  bool IsMessageBarVisible(IReader_Document* document);
  void RepaintDocuments();
  // Gives every bar's button the highlight flag; answers the bar count.
  int32_t SyncHighlightButtons();
  // The click of a bar's "Highlight Fields" button: toggles the flag,
  // repaints and presses or releases that bar's button only.
  static void OnHighlightButton(CReader_FormMessageBarEntry* entry);

  bool HasFormFields(IReader_Document* document);
  bool MayFillForms(IReader_Document* document);

  // Borrowed: the bar records in order, valid until bars change.
  const std::vector<std::unique_ptr<CReader_FormMessageBarEntry>>& GetBars() const { return bars_; }

 private:
  struct PackRelease {
    void operator()(CReader_ResourcePack* pack) const;
  };

  // Made with the first bar and kept.
  void EnsureBarImage();
  static void SetButtonPressed(CReader_MessageBar* bar, bool pressed);
  // Ends the bar through the UI manager, or at once without one.
  void DestroyBar(CReader_MessageBar* bar);

  IReader_App* app_;
  std::unique_ptr<CKL_Bitmap> bar_image_;
  std::vector<std::unique_ptr<CReader_FormMessageBarEntry>> bars_;
  int32_t show_message_bar_ = 1;
  int32_t highlight_ = 0;
  uint32_t highlight_color_ = 0;
  uint32_t required_color_ = 0;
};

#endif  // FORMS_CREADER_FORMHIGHLIGHT_H_
