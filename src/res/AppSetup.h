// Qt application set-up shared by the program and the tests: every size is a
// pixel at 96 dpi, "Arial" is Liberation Sans with WenQuanYi Micro Hei for
// Chinese, and the process-wide fonts and dialog brush are made once here.
#pragma once

#include <QBrush>
#include <QFont>
#include <memory>

class QApplication;

struct AppGraphics {
  QFont dialogFont16;  // noise-gate, delay and preset dialogs
  QFont hugeFont108;
  QFont pageFont14;    // output page and strips, mixer columns, small dialogs
  QFont smallFont12;   // output page and strips
  QFont mixerFont15;   // mixing-matrix labels
  QFont boldFont16;    // list header and list, matrix, several dialogs
  QFont listFont16;    // list header and list, link editor
  QFont heavyFont16;   // input page
  QFont boldFont24;
  QBrush dialogBrush;  // dialog backgrounds
  bool created = false;
};

// Held for the whole process and never destroyed, so no font outlives the
// application's font database at exit.
inline AppGraphics& g_AppGraphics = *new AppGraphics;

inline QFont& g_DialogFont16 = g_AppGraphics.dialogFont16;
inline QFont& g_HugeFont108 = g_AppGraphics.hugeFont108;
inline QFont& g_PageFont14 = g_AppGraphics.pageFont14;
inline QFont& g_SmallFont12 = g_AppGraphics.smallFont12;
inline QFont& g_MixerFont15 = g_AppGraphics.mixerFont15;
inline QFont& g_BoldFont16 = g_AppGraphics.boldFont16;
inline QFont& g_ListFont16 = g_AppGraphics.listFont16;
inline QFont& g_HeavyFont16 = g_AppGraphics.heavyFont16;
inline QFont& g_BoldFont24 = g_AppGraphics.boldFont24;
inline QBrush& g_DialogBrush = g_AppGraphics.dialogBrush;

// The names the controls and output pages use for the same fonts.
inline QFont& g_FontArial12 = g_AppGraphics.smallFont12;
inline QFont& g_FontArial14 = g_AppGraphics.pageFont14;
inline QFont& g_FontArial16 = g_AppGraphics.listFont16;
inline QFont& g_FontDialog16 = g_AppGraphics.dialogFont16;
inline QFont& g_FontArial16Bold = g_AppGraphics.boldFont16;

namespace appsetup {
// Before the QApplication exists: the desktop's scale factor, whole, and 96-dpi fonts.
void PrepareProcess();
// After it exists: style, font substitutes, default font and the
// process-wide fonts and brush.
void ConfigureApplication(QApplication& app);
// Creates (again) the process-wide fonts and brush.
void CreateGlobalObjects();
// The whole start of a Qt process, for the program, the tests, the tools and
// the benchmarks alike: PrepareProcess, the QApplication, ConfigureApplication,
// then the "C" numeric locale (the QApplication sets the user's), so numbers
// read and print with a point. offscreenByDefault picks the offscreen platform
// unless QT_QPA_PLATFORM names one. argc must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, bool offscreenByDefault = false);
}  // namespace appsetup
