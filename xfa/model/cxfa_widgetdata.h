// The value, choice and check accessors of one XFA field as the forms of
// open documents read and write them. The XFA model implements it: one
// widget data per shown or scripted container (field, draw, exclGroup,
// subform) of the form packet, which resolves the container's widget kind,
// answers its attributes with their defaults, finds its property children
// and keeps its typed value.
#ifndef XFA_MODEL_CXFA_WIDGETDATA_H_
#define XFA_MODEL_CXFA_WIDGETDATA_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"

class CKL_TextFont;
struct CKL_RectF;
struct CKL_SizeF;
class CXFA_DocView;
struct CXFA_EventParam;
class CXFA_ImageData;
class CXFA_Widget;
class CXFA_FormDocument;
class CXFA_LocaleValue;
class CXFA_Node;
class CXFA_TextLayout;
class CXFA_TextProvider;
class IXFA_Locale;

// Value forms of GetFormattedValue and GetChoiceListItem.
enum : int32_t {
  kXFAValueRaw = 0,
  kXFAValueDisplay = 1,
  kXFAValueEdit = 2,
};
// The data picture (value written to and read from the form's data).
inline constexpr int32_t kXFAValueData = 3;

// Widget events the host hears of for the widgets of a laid-out static
// form: an item added (label and value, as CKL_WideString pointers
// borrowed for the call) and an item removed (its index and 0).
inline constexpr uint32_t kXFAWidgetEventItemRemoved = 8;
inline constexpr uint32_t kXFAWidgetEventItemAdded = 9;
// Around a widget's rectangle update, its coming into view (made, or
// shown) and its leaving the view (its piece removed, or hidden): before
// and after each.
inline constexpr uint32_t kXFAWidgetEventUpdating = 0;
inline constexpr uint32_t kXFAWidgetEventUpdated = 1;
inline constexpr uint32_t kXFAWidgetEventShowing = 2;
inline constexpr uint32_t kXFAWidgetEventShown = 3;
inline constexpr uint32_t kXFAWidgetEventHiding = 4;
inline constexpr uint32_t kXFAWidgetEventHidden = 5;
// Around a value set on a static form: before and after.
inline constexpr uint32_t kXFAWidgetEventValueChanging = 6;
inline constexpr uint32_t kXFAWidgetEventValueChanged = 7;

// The sizing state a container keeps for the layout, by kind: every
// container has the widget height (-1 until measured); fields (and text
// edits, a kind of their own) also keep their caption's size.
enum class XFA_WidgetLayoutKind { kWidget, kText, kField, kTextEdit };
struct CXFA_WidgetLayoutData {
  CXFA_WidgetLayoutData();
  ~CXFA_WidgetLayoutData();
  CXFA_WidgetLayoutData(const CXFA_WidgetLayoutData&) = delete;
  CXFA_WidgetLayoutData& operator=(const CXFA_WidgetLayoutData&) = delete;

  XFA_WidgetLayoutKind kind = XFA_WidgetLayoutKind::kWidget;
  float widget_height = -1;
  float caption_width = -1;
  float caption_height = -1;
  // A text draw's text, or a field's caption, and where it comes from;
  // null until needed.
  std::unique_ptr<CXFA_TextProvider> text_provider;
  std::unique_ptr<CXFA_TextLayout> text_layout;
};

class CXFA_WidgetData {
 public:
  // Borrowed: view (may be null) and node, which outlive the widget data.
  CXFA_WidgetData(CXFA_DocView* view, CXFA_Node* node);
  virtual ~CXFA_WidgetData();
  CXFA_WidgetData(const CXFA_WidgetData&) = delete;
  CXFA_WidgetData& operator=(const CXFA_WidgetData&) = delete;

  // The value in the form; false (text untouched) when the field has none.
  virtual bool GetFormattedValue(CKL_WideString& text, int32_t form);
  // index -1 sets the whole value.
  virtual bool SetValueText(const CKL_WideString& text, bool notify, int32_t index);
  // After a change of the value: validation queued, dependent
  // calculations run, the value handed to the other members of its global
  // or binding group, queued validations run.
  virtual void NotifyValueChanged();
  // 0 is on, 1 off, 2 neutral.
  virtual int32_t GetCheckState();
  virtual void SetCheckState(int32_t state, bool notify);
  virtual int32_t CountChoiceListItems();
  // form kXFAValueRaw gives the display text, other forms the save value.
  // False (text untouched) for an index out of range.
  virtual bool GetChoiceListItem(CKL_WideString& text, int32_t index, int32_t form);
  virtual int32_t CountSelectedItems();
  // The item index of the n-th selection, -1 when none.
  virtual int32_t GetSelectedItem(int32_t n);
  // False for an index out of range.
  virtual bool GetItemState(int32_t index);
  virtual void SetItemState(int32_t index, bool selected, bool notify);
  virtual void ClearAllSelections();

  // Identity and widget kind.
  CXFA_Node* GetNode() const { return node_; }
  CXFA_DocView* GetDocView() const { return view_; }
  // Borrowed: the view's form document; null without one.
  CXFA_FormDocument* GetFormDocument() const;
  // The widget kind: an element id (194 while a draw's value is empty).
  uint32_t GetUIType();
  void ResolveUIType();
  // Borrowed: the child of the ui element that selects the kind, or null.
  CXFA_Node* GetUINode() {
    ResolveUIType();
    return ui_node_;
  }
  bool IsInExclGroup() const;
  // Borrowed: the widget data of the exclusion group the button is in, or
  // null.
  CXFA_WidgetData* GetExclGroup() const;
  // On an exclusion group whose value was set from outside its buttons:
  // each member button takes the value when it is its on value and is off
  // otherwise (with change notifications, so their widgets follow).
  void SetExclGroupMembers(const CKL_WideString& value);

  // Widget data live as user data of their nodes (the views share one
  // key): Attach hands this object to the node, which destroys it with
  // itself; FromNode finds it (null without one).
  void Attach();
  static CXFA_WidgetData* FromNode(CXFA_Node* node);

  // Attribute readers; enumerated values answer 148 (unknown) when the
  // element cannot carry the attribute.
  uint32_t GetEffectiveAccess() const;
  void GetAccessKey(CKL_WideString& key) const;
  uint32_t GetAnchorType() const;
  int32_t GetColSpan() const;
  uint32_t GetPresence() const;
  bool PresenceTakesSpace() const;
  // Degrees, a multiple of 90 in 0..270.
  int32_t GetRotate() const;
  void GetRelevant(CKL_WideString& relevant) const;
  // 0x230 shown and printed, 0x220 printed only, 0x210 not printed.
  uint32_t GetRelevantFlags() const;
  // Points; false (out untouched) unless the node or its prototype has it.
  bool GetWidth(float& value) const;
  bool GetHeight(float& value) const;
  bool GetMinWidth(float& value) const;
  bool GetMinHeight(float& value) const;
  bool GetMaxWidth(float& value) const;
  bool GetMaxHeight(float& value) const;
  // Borrowed from the form document's locales: the node's named locale,
  // else the default one; null without a form document.
  IXFA_Locale* GetLocale() const;

  // Attribute writers (with change notification).
  bool SetPresence(uint32_t presence);
  bool SetAccess(uint32_t access);
  bool SetRotate(int32_t degrees);
  bool SetWidth(float points);
  bool SetHeight(float points);
  bool SetAccessKey(const CKL_WideString& key);
  bool SetAnchorType(uint32_t anchor);
  bool SetColSpan(int32_t span);
  bool SetRelevant(const CKL_WideString& relevant);
  // Points.
  bool SetMinWidth(float points);
  bool SetMinHeight(float points);
  bool SetMaxWidth(float points);
  bool SetMaxHeight(float points);
  // True only when both x and y were stored.
  bool SetPosition(float x, float y);
  bool SetName(const CKL_WideString& name);
  // On the ui element; false without one.
  bool SetButtonHighlight(uint32_t highlight);
  bool SetCheckButtonShape(uint32_t shape);
  bool SetCheckButtonMark(uint32_t mark);
  bool SetCheckButtonSize(float points);

  // Borrowed property children (created where asked).
  CXFA_Node* GetValue(bool create) const;
  CXFA_Node* GetBind(bool create) const;
  CXFA_Node* GetValidate() const;
  CXFA_Node* GetCalculate(bool create) const;
  CXFA_Node* GetBorder() const;
  CXFA_Node* GetCaption(bool create) const;
  // Always made when missing (null only without a node).
  CXFA_Node* GetFont() const;
  CXFA_Node* GetMargin(bool create) const;
  CXFA_Node* GetPara(bool create) const;
  CXFA_Node* GetKeep(bool create) const;
  CXFA_Node* GetVariables(bool create) const;
  CXFA_Node* GetAssist(bool create) const;
  CXFA_Node* GetBindItems(bool create) const;
  // The border and margin of the ui element; null without one.
  CXFA_Node* GetUIBorder(bool create);
  CXFA_Node* GetUIMargin(bool create);
  // Appends the event children in order; answers the list's length.
  int32_t GetEventList(std::vector<CXFA_Node*>& events) const;
  // Owned by the node: a new child of that element appended last.
  CXFA_Node* AddChildElement(uint32_t element);

  // mode 0: the name attribute; true when non-empty.
  bool GetName(CKL_WideString& name, int32_t mode) const;
  // Whether the container makes its own data node in the merge (never a
  // button of an exclusion group, whose group's data holds its value).
  bool IsNormallyBound();
  // Borrowed: the bound data node, made when missing (a named container's
  // own, else a private "udt" node that dies with the container); null for
  // a subform.
  CXFA_Node* GetBoundDataNode();

  // Choice lists and check buttons.
  void GetChoiceListItems(std::vector<CKL_WideString>& items, bool save_value);
  void GetSelectedItemsValue(std::vector<CKL_WideString>& values);
  void GetSelectedItems(std::vector<int32_t>& indexes);
  // An empty value takes the label; index -1 appends.
  void InsertItem(const CKL_WideString& label, const CKL_WideString& value, int32_t index,
                  bool notify);
  // index -1 deletes every item; false when there is nothing to delete.
  bool DeleteItem(int32_t index, bool notify);
  // The save value of the display text; out untouched when none matches.
  void GetBoundItem(const CKL_WideString& display, CKL_WideString& out);
  void InsertItemText(CXFA_Node* items, const CKL_WideString& text, int32_t index);
  bool GetRolloverCaption(CKL_WideString& caption, bool& is_rich);
  bool GetDownCaption(CKL_WideString& caption, bool& is_rich);

  // Font and text. Borrowed from the application's font manager (valid
  // while the form document is open): the font's typeface ("Courier"
  // without one) in its weight and posture; null when no font is found.
  CKL_TextFont* GetRenderFont();
  // Points; 10 without a size.
  float GetFontSize() const;
  // The para's lineHeight when at least 1 point, else 1.2 x the font size.
  float GetLineHeight() const;
  // ARGB; opaque black without a fill.
  uint32_t GetTextColor() const;

  // ui attributes, with the defaults of a container without ui node;
  // enumerated values answer 148 (unknown) when the ui element cannot
  // carry the attribute.
  uint32_t GetButtonHighlight();
  uint32_t GetCheckButtonShape();
  uint32_t GetCheckButtonMark();
  // Points: 10 without ui node, 0 when the ui element cannot carry it.
  float GetCheckButtonSize();
  bool IsAllowNeutral();
  uint32_t GetChoiceListCommitOn();
  bool IsChoiceListAllowTextEntry();
  uint32_t GetHorizontalScrollPolicy();
  uint32_t GetVerticalScrollPolicy();
  // allowRichText set on the ui element itself, else whether the value is
  // exData.
  bool IsAllowRichText();
  // The insets of the widget area inside a visible ui border: left and top
  // in left and top, right in width, bottom in height; all 0 unless the ui
  // element has both a border and a margin.
  void GetUIMarginRect(CKL_RectF& insets);
  uint32_t GetChoiceListOpen();
  bool IsListBox();
  bool IsMultiLine();
  void GetPasswordChar(CKL_WideString& text);
  int32_t GetNumberOfCells();

  // Page widgets. Borrowed (valid while the layout keeps the piece): with
  // null the widget of the container's first layout piece, else the
  // widget of the piece after the previous widget's; null at the end.
  CXFA_Widget* GetNextWidget(CXFA_Widget* previous);
  // Hands the event and its two arguments to the host for the widget, or
  // for each widget of the container when widget is null.
  void NotifyWidgets(uint32_t event, intptr_t a, intptr_t b, CXFA_Widget* widget);
  // On a static form, NotifyWidgets(event) for every widget; nothing on a
  // dynamic one.
  void NotifyStaticWidgets(uint32_t event);
  // Refreshes every loaded widget of the container but except (null: all)
  // from the data and asks for it to be drawn again.
  void InvalidateOtherWidgets(CXFA_Widget* except);

  // Layout and automatic sizing. Sizes are in points; a component of 0 or
  // less is still to be computed.
  // Makes the layout record of the container's kind (once).
  void CreateLayoutData();
  // Borrowed: the record, made on first use; valid while the widget data
  // lives.
  CXFA_WidgetLayoutData* GetLayoutData();
  // Borrowed (valid while the widget data lives): the text layout of a
  // text draw or the caption text layout of a field; null before it is
  // made.
  CXFA_TextLayout* GetTextLayout();
  // Text draws: makes the text layout when missing; true when it exists.
  bool EnsureTextLayout();
  // Fields: makes the caption text layout for a caption that is not
  // hidden; true when it exists.
  bool EnsureCaptionTextLayout();
  // The layout's size request: answers the width (width below 0 when not
  // given) and leaves the height in the record's widget height.
  float CalculateWidthAndHeight(float width);
  // The layout's split request: position enters as the height already
  // placed and leaves as the height of the piece. 0 split at position, 1
  // the rest fits (or no split was asked), 2 nothing fits here.
  int32_t FindSplitPos(float& position, float available, uint32_t flags);
  void CalculateWidgetAutoSize(CKL_SizeF& size);
  void CalculateFieldAutoSize(CKL_SizeF& size);
  void CalculateTextEditAutoSize(CKL_SizeF& size);
  void CalculateCheckButtonAutoSize(CKL_SizeF& size);
  void CalculatePushButtonAutoSize(CKL_SizeF& size);
  void CalculateTextContentSize(CKL_SizeF& size);
  void CalcCaptionSize(CKL_SizeF& size);
  float CalculateTextDrawWidth(float width);
  void CalculateTextDrawAutoSize(CKL_SizeF& size);
  // Insets of the container's margin, then minW/maxW (minH/maxH).
  float AddWidthMargins(float width);
  float RemoveWidthMargins(float width);
  float AddHeightMargins(float height);
  float RemoveHeightMargins(float height);

  // Events. ProcessEvent combines the results of the activity's events:
  // 1 when any succeeded, else the first one's, -1 without events or for a
  // draw.
  int32_t GetEventByActivity(uint32_t activity, std::vector<CXFA_Node*>& events);
  int32_t ProcessEvent(uint32_t activity, CXFA_EventParam* param);
  // -1 for no event node or an action that runs nothing here; a submit
  // goes to the host's SubmitData (1 when it submitted, else 0).
  int32_t ExecuteEvent(CXFA_Node* event, CXFA_EventParam* param);
  // 1 when the calculate script gave a new value, else -1.
  int32_t ProcessCalculate();
  // Runs the validate's script test and checks the value against its
  // picture, telling the user of a mismatch; -1 for a draw or without a
  // validate, else 1 (the value stays as entered).
  int32_t ProcessValidate();
  // Shows the message through the host's message box (an error box for
  // the level error, a warning otherwise); false without a host.
  bool ShowValidationMessage(uint32_t level, const CKL_WideString& message);

  // Values.
  // The cache's value type (XFA_VT_*).
  int GetValueType() const;
  // Borrowed: the typed value; valid while the widget data lives.
  const CXFA_LocaleValue& GetValueCache() const { return *value_; }
  // Fills the cache from the template value (data binding fills it from
  // the data node once the form is merged). Returns true.
  bool SyncValue(bool create_data);
  // Parses text typed under the picture of that type into the cache and
  // stores the cache text as the node's content; flags bit 1 (value 2)
  // also writes it to the data.
  bool SetValueText(const CKL_WideString& text, int32_t picture_type, int32_t flags);
  // Writes the cache into the bound data node (made when missing), by the
  // data picture when there is one. A password field writes nothing and
  // empties a data node that still holds an older value: its value stays
  // in the field.
  void WriteValueToData();
  // For a dataRef bind: the value becomes the content of the one node its
  // ref finds; false when it finds none or several. A password writes
  // nothing (false).
  bool WriteValueThroughDataRef();
  // An image over the bound data node (made when missing) in data form;
  // without one, over the template value's image (template form), which
  // may be empty.
  CXFA_ImageData GetImageData();
  // The value takes the template's default again.
  void ResetToDefault();
  // The image of the template value (empty without one) becomes the value.
  void ResetImageValue();
  // Stores the image as the node's and the bound data node's content.
  void SetImageEditValue(const CKL_WideString& content_type, const CKL_WideString& href,
                         const CKL_WideString& data);
  // The bind's match is global: the value is re-read on every sync.
  bool IsGloballyBound() const;
  bool UpdateValueFromText(const std::u16string& text, int32_t picture_type);
  // The picture of the type (1 display, 2 edit, 3 data); false when the
  // element or the locale it needs is missing.
  bool GetPictureContent(std::u16string& picture, int32_t picture_type);
  // The first "|" alternative of the picture list the text matches.
  static bool MatchPicture(const std::u16string& text, const std::u16string& pictures,
                           const IXFA_Locale* locale, int type, bool is_edit,
                           std::u16string& matched);
  int32_t GetFracDigits() const;
  int32_t GetLeadDigits() const;
  int32_t GetMaxChars() const;

 protected:
  // Only for stand-ins of the interface: no view, no node.
  CXFA_WidgetData();

 private:
  // The first two items lists: display and save (one list is both).
  void GetItemsLists(CXFA_Node*& display, CXFA_Node*& save);
  bool GetNamedCaption(const char16_t* name, CKL_WideString& caption, bool& is_rich);
  bool IsMultiSelect();
  // The caption that takes space (visible), or null.
  CXFA_Node* GetVisibleCaption() const;
  int32_t FindTextSplitPos(float& position, float available, uint32_t flags);

  CXFA_Node* node_ = nullptr;
  CXFA_Node* ui_node_ = nullptr;
  uint32_t ui_kind_ = 194;
  CXFA_DocView* view_ = nullptr;
  std::unique_ptr<CXFA_LocaleValue> value_;
  std::unique_ptr<CXFA_WidgetLayoutData> layout_data_;
};

#endif  // XFA_MODEL_CXFA_WIDGETDATA_H_
