// The program's language: one switch that sets g_Chinese and has every window
// show its texts and faces again, and the lookups the widgets make when they
// show a text or a face of the current language.
//
// The convention a widget follows (CFontStatic is an example):
//   - it keeps the string-table id of each text it shows, never the text
//     (SetTextId(int), CTableText in controls/widgets/TableText.h);
//   - faces that come as a Chinese/English pair it re-picks with
//     RepickFaces, so it shows the member of the new language;
//   - its changeEvent forwards QEvent::LanguageChange to OnLanguageChanged(),
//     which shows the kept texts again and refits to the new face.
#pragma once

#include <QString>
#include <initializer_list>

#include "model/TextIds.h"
#include "res/SkinManifest.h"

namespace language {

// Sets the language flag and sends QEvent::LanguageChange to every top-level
// widget, which Qt passes on to all of its children, so each widget shows its
// texts again before this returns. Safe before the QApplication exists (only
// the flag changes then).
void Apply(bool chinese);
// The current language flag.
bool Chinese();

// A string-table text in the current language; empty for an unknown id.
QString Text(int id);
// A text with its values filled in, in the current language.
QString Text(const TextRef& text);

// The member of a Chinese/English face pair that the language shows: for a
// face of one language, its partner of the other language when that is the
// language asked for (the face with the same kind, look, size and caption;
// the nearest id among several). Any other id comes back as it is, so a
// shared face (SkinLang::Any), an unpaired face and id 0 pass through.
int FaceFor(SkinRes res, int id, bool chinese);
// The same in the current language.
int FaceFor(SkinRes res, int id);
// Re-picks each face id in place for the current language: what a widget
// holding faces does when the language changes.
void RepickFaces(SkinRes res, std::initializer_list<unsigned*> ids);

}  // namespace language
