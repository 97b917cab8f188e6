// Qt's own texts in the program's language: its file dialog's "Look in",
// "File name", "Save" and "Cancel" come from Qt's translation of itself
// (Debian's qt6-translations-l10n), not from the string table. Without that
// file the program runs on with Qt's dialogs in English.
#pragma once

class QtTranslations {
 public:
  // Installs Qt's Chinese texts for Chinese, removes them for English; an
  // installed or removed translation sends every window a LanguageChange.
  // True when Qt's texts are in the language asked for.
  static bool Apply(bool chinese);
  // True while Qt's Chinese texts are installed.
  static bool Installed();
  // Removes them; the process's state as it started.
  static void ResetProcessState();
};
