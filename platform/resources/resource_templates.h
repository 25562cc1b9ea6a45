// Read-only parsers of the Win32 resource formats a pack carries: dialog
// templates (standard and extended), menu templates (standard and MENUEX),
// accelerator tables, toolbars (type 241), icon and cursor groups, cursor
// images, version blocks, string blocks and dialog initialisation data
// (type 240). Every parser checks bounds: malformed input makes it answer
// false, and nothing past the given bytes is read. Results are copies, so
// they outlive the payload.
#ifndef PLATFORM_RESOURCES_RESOURCE_TEMPLATES_H_
#define PLATFORM_RESOURCES_RESOURCE_TEMPLATES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using ResourceBytes = std::span<const uint8_t>;

// A sz_Or_Ord field: nothing, an ordinal (0xFFFF then a word) or a string.
struct NameOrOrdinal {
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
  bool empty() const { return !is_ordinal && text.empty(); }
};

struct DialogItem {
  uint32_t help_id = 0;  // extended templates only
  uint32_t ex_style = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;             // 16 bits in standard templates
  NameOrOrdinal window_class;  // ordinals 0x80 Button ... 0x85 ComboBox
  NameOrOrdinal title;
  std::vector<uint8_t> creation_data;
};

struct DialogTemplate {
  bool extended = false;
  uint32_t help_id = 0;
  uint32_t ex_style = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal window_class;
  std::u16string title;
  // The font block, present with DS_SETFONT (or DS_SHELLFONT).
  bool has_font = false;
  uint16_t point_size = 0;
  uint16_t weight = 0;  // extended templates only
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
};
bool ParseDialogTemplate(ResourceBytes bytes, DialogTemplate* out);

struct MenuItem {
  // Standard templates: MF_* flags of the item (MF_END cleared). MENUEX:
  // the MFT_* type and MFS_* state.
  uint32_t flags = 0;
  uint32_t type = 0;
  uint32_t state = 0;
  uint32_t id = 0;
  uint32_t help_id = 0;  // MENUEX popups
  bool popup = false;
  std::u16string text;
  std::vector<MenuItem> children;
};
struct MenuTemplate {
  bool extended = false;
  uint32_t help_id = 0;
  std::vector<MenuItem> items;
};
bool ParseMenuTemplate(ResourceBytes bytes, MenuTemplate* out);

struct Accelerator {
  uint16_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT (end flag cleared)
  uint16_t key = 0;
  uint16_t id = 0;
};
// The table ends at the entry with the 0x80 flag (or at the last whole entry).
bool ParseAccelerators(ResourceBytes bytes, std::vector<Accelerator>* out);

struct ToolbarTemplate {
  uint16_t version = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint16_t> ids;  // 0 = separator
};
bool ParseToolbar(ResourceBytes bytes, ToolbarTemplate* out);

struct GroupEntry {
  uint16_t width = 0;   // icons: 0 stands for 256
  uint16_t height = 0;  // cursors: twice the image height, as stored
  uint8_t color_count = 0;
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  uint32_t bytes_in_res = 0;
  uint16_t image_id = 0;
};
struct IconGroup {
  bool cursor = false;  // header type 2
  std::vector<GroupEntry> entries;
};
// Type 14 (icons) and type 12 (cursors): the 6-byte header and 14-byte entries.
bool ParseIconGroup(ResourceBytes bytes, bool cursor, IconGroup* out);

// A cursor image (type 1): the hot spot words, then the image bytes.
struct CursorImage {
  uint16_t hot_x = 0;
  uint16_t hot_y = 0;
  ResourceBytes image;  // Borrowed: points into the given bytes
};
bool ParseCursorImage(ResourceBytes bytes, CursorImage* out);

// VS_FIXEDFILEINFO.
struct FixedFileInfo {
  uint32_t signature = 0;  // 0xFEEF04BD
  uint32_t struc_version = 0;
  uint32_t file_version_ms = 0, file_version_ls = 0;
  uint32_t product_version_ms = 0, product_version_ls = 0;
  uint32_t flags_mask = 0, flags = 0;
  uint32_t os = 0, type = 0, subtype = 0;
  uint32_t date_ms = 0, date_ls = 0;
};
// One node of a version block: wLength/wValueLength/wType, key, value bytes
// and children, each aligned to 4 bytes from the block's start.
struct VersionNode {
  std::u16string key;
  uint16_t type = 0;          // 1 text, 0 binary
  uint16_t value_length = 0;  // as stored: characters for text, bytes otherwise
  size_t value_offset = 0;    // from the start of the block
  size_t value_size = 0;      // bytes actually present
  std::vector<VersionNode> children;
};
struct VersionBlock {
  FixedFileInfo fixed;
  VersionNode root;
  // "StringFileInfo" values as (table, name, text), in order.
  struct Text {
    std::u16string table;  // "<language><code page>", e.g. "040904b0"
    std::u16string name;
    std::u16string value;
  };
  std::vector<Text> texts;
  // "VarFileInfo\Translation" pairs (language, code page).
  std::vector<std::pair<uint16_t, uint16_t>> translations;
};
// The root must be "VS_VERSION_INFO" with a 52-byte VS_FIXEDFILEINFO whose
// signature is 0xFEEF04BD; node lengths are bounded by the bytes given.
bool ParseVersionBlock(ResourceBytes bytes, VersionBlock* out);
// VerQueryValue's walk: "\" (the fixed info), "\VarFileInfo\Translation",
// "\StringFileInfo\<table>\<name>"; keys compare without case. Sets the
// value's offset in the block and its length (bytes, or characters for text
// values, as Win32). False when the path is not there.
bool FindVersionValue(ResourceBytes bytes, std::u16string_view path, size_t* offset,
                      uint32_t* length);

// The 16 counted strings of a string block.
bool ParseStringBlock(ResourceBytes bytes, std::vector<std::u16string>* out);

// DLGINIT (type 240): records {control id, message, byte length, data},
// ending with a zero word.
struct DialogInitEntry {
  uint16_t control = 0;
  uint16_t message = 0;
  std::vector<uint8_t> data;
};
bool ParseDialogInit(ResourceBytes bytes, std::vector<DialogInitEntry>* out);

}  // namespace plat

#endif  // PLATFORM_RESOURCES_RESOURCE_TEMPLATES_H_
