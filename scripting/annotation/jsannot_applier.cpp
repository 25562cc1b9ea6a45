#include "app/objects/document/creader_document.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_writers.h"

bool JSAnnot_WriteRecordValue(CReader_Document* document, const CJS_AnnotPropertyRecord& r) {
  CReader_Annot* a = r.annot;
  switch (r.propertyCode) {
    case kJSAnnotName:
      JSAnnot_PutName(document, a, r.name);
      return true;
    case kJSAnnotArrowBegin:
      JSAnnot_PutArrowBegin(document, a, r.arrowBegin);
      return true;
    case kJSAnnotArrowEnd:
      JSAnnot_PutArrowEnd(document, a, r.arrowEnd);
      return true;
    case kJSAnnotAttachIcon:
      JSAnnot_PutAttachIcon(document, a, r.attachIcon);
      return true;
    case kJSAnnotAuthor:
      JSAnnot_PutAuthor(document, a, r.author);
      return true;
    case kJSAnnotBorderEffectIntensity:
      JSAnnot_PutBorderEffectIntensity(document, a, r.borderEffectIntensity);
      return true;
    case kJSAnnotBorderEffectStyle:
      JSAnnot_PutBorderEffectStyle(document, a, r.borderEffectStyle);
      return true;
    case kJSAnnotCallout:
      if (r.callout) JSAnnot_PutCallout(document, a, *r.callout);
      return true;
    case kJSAnnotCaretSymbol:
      JSAnnot_PutCaretSymbol(document, a, r.caretSymbol);
      return true;
    case kJSAnnotContents:
      JSAnnot_PutContents(document, a, r.contents);
      return true;
    case kJSAnnotDash:
      if (r.dash) JSAnnot_PutDash(document, a, *r.dash);
      return true;
    case kJSAnnotFillColor:
      JSAnnot_PutFillColor(document, a, r.fillColor);
      return true;
    case kJSAnnotGestures:
      if (r.gestures) JSAnnot_PutGestures(document, a, *r.gestures);
      return true;
    case kJSAnnotHidden:
      JSAnnot_PutHidden(document, a, r.hidden);
      return true;
    case kJSAnnotLeaderExtend:
      JSAnnot_PutLeaderExtend(document, a, r.leaderExtend);
      return true;
    case kJSAnnotLeaderLength:
      JSAnnot_PutLeaderLength(document, a, r.leaderLength);
      return true;
    case kJSAnnotLineEnding:
      JSAnnot_PutLineEnding(document, a, r.lineEnding);
      return true;
    case kJSAnnotNoView:
      JSAnnot_PutNoView(document, a, r.hidden);
      return true;
    case kJSAnnotPoint:
      JSAnnot_PutPoint(document, a, r.pointX, r.pointY);
      return true;
    case kJSAnnotPopupOpen:
      JSAnnot_PutPopupOpen(document, a, r.popupOpen);
      return true;
    case kJSAnnotPopupRect:
      JSAnnot_PutPopupRect(document, a, r.popupRect[0], r.popupRect[1], r.popupRect[2],
                           r.popupRect[3]);
      return true;
    case kJSAnnotPrint:
      JSAnnot_PutPrint(document, a, r.print);
      return true;
    case kJSAnnotReadOnly:
      JSAnnot_PutReadOnly(document, a, r.readOnly);
      return true;
    case kJSAnnotRect:
      JSAnnot_PutRect(document, a, r.rect[0], r.rect[1], r.rect[2], r.rect[3]);
      return true;
    case kJSAnnotSoundIcon:
      JSAnnot_PutSoundIcon(document, a, r.soundIcon);
      return true;
    case kJSAnnotStrokeColor:
      JSAnnot_PutStrokeColor(document, a, r.strokeColor);
      return true;
    case kJSAnnotStyle:
      JSAnnot_PutStyle(document, a, r.style);
      return true;
    case kJSAnnotSubject:
      JSAnnot_PutSubject(document, a, r.subject);
      return true;
    case kJSAnnotTextFont:
      JSAnnot_PutTextFont(document, a, r.textFont);
      return true;
    case kJSAnnotTextSize:
      JSAnnot_PutTextSize(document, a, r.textSize);
      return true;
    case kJSAnnotWidth:
      JSAnnot_PutWidth(document, a, r.width);
      return true;
    case kJSAnnotAlignment:
      JSAnnot_PutAlignment(document, a, r.alignment);
      return true;
    case kJSAnnotVertices:
      if (r.vertices) JSAnnot_PutVertices(document, a, *r.vertices);
      return true;
    case kJSAnnotQuads:
      if (r.quads) JSAnnot_PutQuads(document, a, *r.quads);
      return true;
    case kJSAnnotNoteIcon:
      JSAnnot_PutNoteIcon(document, a, r.noteIcon);
      return true;
    case kJSAnnotOpacity:
      JSAnnot_PutOpacity(document, a, r.opacity);
      return true;
    default:
      return false;
  }
}

void JSAnnot_ApplyPropertyChange(CJS_DocumentImpl* document, CJS_PendingAnnotChange& change) {
  CReader_Document* reader = document ? document->GetReaderDocument() : nullptr;
  auto* record = dynamic_cast<CJS_AnnotPropertyRecord*>(&change);
  // The annotation may have been removed (by a script, the user or a
  // rebuild of the page's objects) since the change was queued.
  if (!reader || !record || !reader->IsLiveAnnot(record->annot, record->annotSerial)) return;
  JSAnnot_WriteRecordValue(reader, *record);
}
