// Every screen the program shows, visited one after another in the language
// it is in, for checks that look at all of them: the form with its output
// page and its Mixer page, every dialog the view builds, its pages, the
// network dialog with link partners marked, the preset panel, and the
// panels the output page opens on their own (phase, levels and delays).
// GUI thread only; the program has started (CTarvexApp::InitInstance).
#pragma once

#include <QString>
#include <functional>

class CTarvexApp;
class IPrompts;
class QWidget;

class ScreenWalk {
 public:
  // A screen's name and its top widget, shown and laid out.
  using Visit = std::function<void(const QString& screen, QWidget* top)>;

  ScreenWalk(CTarvexApp& app, IPrompts& prompts) : m_app(app), m_prompts(prompts) {}

  // The form with the output page, then with the Mixer page; left on the
  // output page.
  void Form(const Visit& see);
  // The form's output page with its strips' L/R link on, which greys the
  // linked strips' names.
  void FormLinked(const Visit& see);
  // Everything the form opens or builds besides itself.
  void Others(const Visit& see);
  void All(const Visit& see) {
    Form(see);
    FormLinked(see);
    Others(see);
  }
  // Lets queued paints and layouts run.
  static void Idle();

 private:
  CTarvexApp& m_app;
  IPrompts& m_prompts;
};
