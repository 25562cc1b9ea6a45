// The Edit command of the Screen setting page: the rendition settings
// sheet over the selected rendition, and what it changed written back
// with one undo step.
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "media/core/media_document.h"
#include "media/core/media_files.h"
#include "media/core/media_renditions.h"
#include "media/core/media_strings.h"
#include "media/pages/cma_mediasettingspage.h"
#include "media/pages/cma_playbacklocationpage.h"
#include "media/pages/cma_playbacksettingspage.h"
#include "media/pages/cma_tabsheetdlg.h"
#include "media/pages/creader_screensettingpage.h"
#include "media/screen/creader_renditionundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/screen_create.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/win/win.h"

namespace screen_setting_edit {

constexpr bool kBestEffort = true;

// The clip's data entry as an indirect object, so that an undo step can
// put it back after it was replaced; null when there is none.
CPDF_Object* IndirectClipFile(CPDF_Document* document, CPDF_Dictionary* clip) {
  CPDF_Object* value = clip ? clip->GetValue("D") : nullptr;
  if (!value || value->GetObjNum()) return value;
  CPDF_Object* copy = value->Clone(false);
  if (!copy) return nullptr;
  const KL_UINT32 number = document->GetObjectTable()->AddObject(copy);
  if (!number) {
    copy->Release();
    return nullptr;
  }
  clip->PutReference("D", document->GetObjectTable(), number);
  return clip->GetValue("D");
}

}  // namespace screen_setting_edit

namespace sse = screen_setting_edit;

void CReader_ScreenSettingPage::EditRendition(CPDF_Dictionary* dict, int32_t entry) {
  CPDF_Document* pdf = document_ ? document_->GetPDFDocument() : nullptr;
  if (!pdf || !dict) return;
  CMA_MediaSettingsPage media(app_, dict);
  CMA_PlaybackSettingsPage playback(app_, dict, &players_);
  CMA_PlaybackLocationPage location(app_, dict);
  CMA_TabSheetDlg sheet(Text(kMediaStringRenditionSettings), app_, this);
  sheet.AddPage(Text(kMediaStringMediaSettings), &media);
  sheet.AddPage(Text(kMediaStringPlaybackSettings), &playback);
  sheet.AddPage(Text(kMediaStringPlaybackLocation), &location);
  players_.clear();
  if (sheet.DoModal() != IDOK) return;

  CReader_ScreenAnnot* screen = collected_.empty() ? nullptr : Media_AsScreenAnnot(collected_[0]);
  auto* item = new CReader_RenditionSettingsUndoItem(screen ? screen->GetOwnerPage() : nullptr,
                                                     dict, Text(kMediaStringEditRendition));
  CReader_RenditionChanges& changes = item->Changes();
  CPDF_Rendition rendition(dict);
  bool changed = false;

  // 1. The name, also in the list.
  const CKL_WideString old_name = rendition.GetName();
  if (media.name != old_name) {
    CKL_ByteString bytes;
    PDF_WideToTextString(bytes, media.name, media.name.GetLength());
    dict->PutString("N", bytes);
    changed = true;
    changes.name = {true, old_name, media.name};
    HWND list = ::GetDlgItem(m_hWnd, kRenditionList);
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(entry), 0);
    const LRESULT at =
        ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(entry),
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(media.name)));
    if (at >= 0) {
      ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(dict));
      ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
  }

  // 2. The location: any text but "<Embedded Content>" counts as a change.
  if (media.location != Text(kMediaStringEmbeddedContent)) {
    changed = true;
    CPDF_Dictionary* clip = dict->GetDict("C");
    if (clip && clip->HasKey("D")) {
      CPDF_Object* old_file = sse::IndirectClipFile(pdf, clip);
      CPDF_Object* new_file = old_file;
      const CKL_WideString resolved = Media_ResolveRelativePath(document_, media.location);
      CKL_WideString current;
      CPDF_FileSpec(old_file).GetFileName(current);
      // The location the page showed, left as it was, keeps its clip: a
      // relative file name must not turn into a URL on OK.
      if (media.location != current && resolved != Media_ResolveRelativePath(document_, current)) {
        CPDF_FileSpec spec;
        if (CPDF_Object* object = spec.GetObject()) {
          const bool file = Media_IsFileLocation(media.location);
          CKL_WideString document_path;
          document_->GetFilePath(document_path, 0);
          const CKL_WideString relative = file && !document_path.IsEmpty()
                                              ? Media_RelativeToDocument(document_, resolved)
                                              : CKL_WideString();
          if (!relative.IsEmpty())
            spec.SetFileName(relative, false);
          else
            spec.SetFileName(media.location, !file);
          if (file && media.embed)
            if (CPDF_Dictionary* spec_dict = object->AsDictionary())
              Media_EmbedFile(pdf, spec_dict, resolved);
          rendition.SetMediaClipFile(pdf, object);
          new_file = clip->GetValue("D");
        }
      }
      changes.clip_file = {true, old_file, new_file};
    }
  }

  // 3. The content type.
  const CKL_ByteString type = media.content_type.UTF8Encode();
  const CKL_ByteString old_type = rendition.GetContentType();
  if (type != old_type) {
    rendition.SetMediaClipContentType(type);
    changed = true;
    changes.content_type = {true, old_type, type};
  }

  // 4. When the clip may go to a temporary file.
  const int old_permission = rendition.GetPermission();
  if (media.permission >= 0 && media.permission != old_permission) {
    rendition.SetPermission(media.permission);
    changed = true;
    changes.permission = {true, old_permission, media.permission};
  }

  // 5. The alternate texts.
  const std::vector<CKL_WideString> texts = {u"en", media.alt_text};
  std::vector<CKL_WideString> old_texts;
  rendition.GetMediaClipAltTexts(old_texts);
  // No text where there was none is no change.
  const bool both_empty = media.alt_text.IsEmpty() && old_texts.empty();
  if (!both_empty && texts != old_texts) {
    rendition.SetMediaClipAltTexts(texts);
    changed = true;
    changes.alt_texts = {true, old_texts, texts};
  }

  // 6. Script access: the rendition's name in the Renditions tree.
  const bool named = Media_IsRenditionNamed(pdf, rendition) != 0;
  if (media.javascript != named) {
    Media_SetRenditionNamed(pdf, rendition, media.javascript);
    changed = true;
    changes.named = {true, media.javascript};
  }

  // 7. Playback, when its page was shown.
  if (playback.WasShown()) {
    if (playback.keep_open >= 0) {
      const int duration = playback.keep_open - 2;
      const int old_duration = rendition.GetDuration();
      if (duration != old_duration) {
        rendition.SetDuration(duration, sse::kBestEffort);
        changed = true;
        changes.duration = {true, old_duration, duration};
      }
    }
    const int stored_volume = rendition.GetVolume();
    const int old_volume = stored_volume < 0 ? 100 : stored_volume;
    if (playback.volume != old_volume) {
      rendition.SetVolume(playback.volume, sse::kBestEffort);
      changed = true;
      changes.volume = {true, old_volume, playback.volume};
    }
    if (playback.show_controls != rendition.IsControlBarVisible()) {
      rendition.SetControlBarVisible(playback.show_controls, sse::kBestEffort);
      changed = true;
      changes.show_controls = {true, playback.show_controls};
    }
    const int repeat = !playback.repeat ? 1 : playback.continuous ? 0 : playback.count;
    const int old_repeat = rendition.GetRepeatCount();
    if (repeat != old_repeat) {
      rendition.SetRepeatCount(repeat, sse::kBestEffort);
      changed = true;
      changes.repeat_count = {true, old_repeat, repeat};
    }
    // The player lists are rebuilt from the rows only when the user changed
    // them, so players the list cannot name are kept otherwise.
    if (playback.PlayersChanged()) {
      CPDF_Dictionary* params = rendition.EnsurePlayParams();
      if (params) params->Remove("PL");
      const std::vector<CKL_WideString> statuses =
          Media_SplitLines(Text(kMediaStringPlayerStatuses), 3);
      for (size_t i = 0; params && i + 1 < players_.size(); i += 2) {
        const CKL_ByteString software =
            CMA_PlaybackSettingsPage::SoftwareOfName(app_, CKL_WideString::FromUTF8(players_[i]));
        const CKL_WideString status = CKL_WideString::FromUTF8(players_[i + 1]);
        int kind = -1;
        for (size_t s = 0; s < statuses.size(); ++s)
          if (statuses[s] == status) kind = static_cast<int>(s);
        if (software.IsEmpty() || kind < 0) continue;
        CPDF_Dictionary* player = CPDF_Dictionary::Create();
        if (!player) continue;
        player->PutName("Type", "MediaPlayerInfo");
        CPDF_MediaPlayerInfo(player).SetSoftwareURI(software);
        if (rendition.AddMediaPlayer(kind, player) < 0) player->Release();
      }
      changed = true;
    }
  }

  // 8. Where it plays, when its page was shown.
  if (location.WasShown()) {
    const int type = CMA_PlaybackLocationPage::WindowTypeOfEntry(location.location);
    const int old_type_code = rendition.GetWindowType();
    if (type != old_type_code) {
      rendition.SetWindowType(type, sse::kBestEffort);
      changed = true;
      changes.window_type = {true, old_type_code, type};
    }
    const DWORD old_color = rendition.GetScreenBackgroundColor();
    if (location.has_color && location.color != old_color) {
      rendition.SetScreenBackgroundColor(location.color, sse::kBestEffort);
      changed = true;
      changes.background_color = {true, old_color, location.color};
    }
    if (location.location == CMA_PlaybackLocationPage::kFloating) {
      const bool old_title_bar = rendition.HasFloatingWindowTitleBar();
      rendition.SetFloatingWindowTitleBar(location.title_bar, sse::kBestEffort);
      if (old_title_bar != location.title_bar) {
        changed = true;
        changes.title_bar = {true, location.title_bar};
      }
      const bool old_close = rendition.FloatingWindowHasCloseButton();
      const bool close = location.title_bar && location.close_button;
      if (close != old_close) {
        rendition.SetFloatingWindowCloseButton(close, sse::kBestEffort);
        changed = true;
        changes.user_may_close = {true, close};
      }
      std::vector<CKL_WideString> old_title;
      rendition.GetFloatingWindowTitle(old_title);
      const std::vector<CKL_WideString> title = {
          u"en", location.title_bar ? location.title : CKL_WideString()};
      rendition.SetFloatingWindowTitle(title, sse::kBestEffort);
      if (title != old_title) {
        changed = true;
        changes.title_texts = {true, old_title, title};
      }
      const int old_resize = rendition.GetFloatingWindowResizeType();
      const int resize = location.title_bar ? location.resize : 0;
      if (resize >= 0 && resize != old_resize) {
        rendition.SetFloatingWindowResizeType(resize, sse::kBestEffort);
        changed = true;
        changes.resize = {true, old_resize, resize};
      }
      const int old_position = rendition.GetFloatingWindowPosition();
      if (location.position >= 0 && location.position != old_position) {
        rendition.SetFloatingWindowPosition(location.position, sse::kBestEffort);
        changed = true;
        changes.position = {true, old_position, location.position};
      }
      const int old_relative = rendition.GetFloatingWindowRelativeType();
      if (location.relative_to >= 0 && location.relative_to != old_relative) {
        rendition.SetFloatingWindowRelativeType(location.relative_to, sse::kBestEffort);
        changed = true;
        changes.relative_to = {true, old_relative, location.relative_to};
      }
      const int old_offscreen = rendition.GetFloatingWindowOffscreen();
      if (location.offscreen >= 0 && location.offscreen != old_offscreen) {
        rendition.SetFloatingWindowOffscreen(location.offscreen, sse::kBestEffort);
        changed = true;
        changes.offscreen = {true, old_offscreen, location.offscreen};
      }
      int old_width = 0, old_height = 0;
      rendition.GetFloatingWindowSize(old_width, old_height);
      if (location.width != old_width || location.height != old_height) {
        rendition.SetFloatingWindowSize(location.width, location.height, sse::kBestEffort);
        changed = true;
        changes.dimensions = {true, {old_width, old_height}, {location.width, location.height}};
      }
    }
  }

  document_->SetChangeMark();
  if (changed)
    PushItem(item);
  else
    item->Release();
}
