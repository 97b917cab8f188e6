// A language switch shows every table text and every paired face again, in
// windows shown or hidden, however deep the widget sits.
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

#include "controls/widgets/BitButton.h"
#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/HyLink.h"
#include "controls/widgets/MuteStatic.h"
#include "controls/widgets/ShowLink.h"
#include "controls/widgets/SxGroupBox.h"
#include "controls/widgets/TransparentStatic.h"
#include "controls/widgets/XPButton.h"
#include "res/Language.h"
#include "res/SkinManifest.h"
#include "res/core/StringTable.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Both helpers dereference the table entry without a check, so they serve only ids that
// CStringTable::Find returns an entry for.
QString Zh(int id) { return QString::fromUtf8(CStringTable::Find(id)->chinese); }
QString En(int id) { return QString::fromUtf8(CStringTable::Find(id)->english); }

// One widget that shows a table text: how to make it with a text id, and the
// text it shows.
struct TextWidget {
  const char* name;
  QSize size;
  // make creates the widget under the given parent, which then owns and deletes it; shown reads
  // the text as it is displayed, which for some widgets is not text().
  std::function<QWidget*(QWidget* parent, int id)> make;
  std::function<QString(QWidget*)> shown;
};

// The widgets whose SetTextId(id) shows the text as their text().
template <class W>
TextWidget Plain(const char* name, QSize size) {
  // The shown lambda casts back to W, so it must only be given a widget made by the same entry's
  // make.
  return {name, size,
          [](QWidget* p, int id) -> QWidget* {
            auto* w = new W(p);
            w->SetTextId(id);
            return w;
          },
          [](QWidget* w) { return static_cast<W*>(w)->text(); }};
}

const std::vector<TextWidget>& TextWidgets() {
  // Built once on first use and shared by every test; tests pair widgets[i] with TextWidgets()[i],
  // so widgets must be made in the same order as the entries.
  static const std::vector<TextWidget> kWidgets = {
      {"CBitButton", {120, 22},
       [](QWidget* p, int id) {
         auto* b = new CBitButton(p);
         b->SetTextColors(RGB(14, 14, 139), 0, 0, 0, 0, 0);
         b->SetTextId(id);
         return b;
       },
       [](QWidget* w) { return static_cast<CBitButton*>(w)->text(); }},
      {"CXPButton", {120, 22},
       [](QWidget* p, int id) {
         auto* b = new CXPButton(p);
         b->SetDisabled(true);  // no face: the caption over the system face
         b->SetTextId(id);
         return b;
       },
       [](QWidget* w) { return static_cast<CXPButton*>(w)->Caption(); }},
      Plain<CButtonRadio>("CButtonRadio", {160, 22}),
      Plain<CFontStatic>("CFontStatic", {160, 22}),
      Plain<CHyLink>("CHyLink", {160, 22}),
      Plain<CTransparentStatic>("CTransparentStatic", {160, 22}),
      Plain<CShowLink>("CShowLink", {180, 22}),
      {"CSxGroupBox", {160, 40},
       [](QWidget* p, int id) {
         auto* g = new CSxGroupBox(p);
         g->SetTextId(id);
         return g;
       },
       [](QWidget* w) { return static_cast<CSxGroupBox*>(w)->Title(); }},
      {"CMuteStatic", {160, 22},
       [](QWidget* p, int id) {
         auto* m = new CMuteStatic(p);
         // The second id belongs to another state; in the state it starts in, the widget is
         // expected to show the first id, as the first test checks.
         m->SetTextIds(id, strid::kPrompt);
         return m;
       },
       [](QWidget* w) { return static_cast<CMuteStatic*>(w)->ShownText(); }},
  };
  return kWidgets;
}

// A window that is never shown, with the widgets one level down, as a page
// holds them.
struct Window {
  QWidget top;
  // page is a child of top, so destroying the Window deletes the page and every widget made under
  // it; nothing is shown, so a switch must reach hidden widgets one level down.
  QWidget* page = new QWidget(&top);
  Window() {
    top.resize(400, 400);
    page->resize(400, 400);
  }
};

TEST(LanguageSwitch, EveryWidgetShowsItsTableTextInEachLanguage) {
  Window win;
  std::vector<QWidget*> widgets;
  for (const TextWidget& t : TextWidgets()) widgets.push_back(t.make(win.page, strid::kNotConnected));
  const struct {
    bool chinese;
    QString text;
  } steps[] = {{false, En(strid::kNotConnected)}, {true, Zh(strid::kNotConnected)},
               {false, En(strid::kNotConnected)}, {true, Zh(strid::kNotConnected)}};
  // The first step applies nothing: it checks the language the test starts in, expected to be
  // English, before switching back and forth twice.
  bool first = true;
  for (const auto& step : steps) {
    if (!first) language::Apply(step.chinese);
    first = false;
    EXPECT_EQ(language::Chinese(), step.chinese);
    // Every widget is checked after each switch, so a widget that follows only the first switch
    // fails on the next one.
    for (size_t i = 0; i < widgets.size(); ++i)
      EXPECT_EQ(TextWidgets()[i].shown(widgets[i]), step.text) << TextWidgets()[i].name << " zh " << step.chinese;
  }
}

TEST(LanguageSwitch, AWidgetMadeInChineseStartsInChinese) {
  language::Apply(true);
  Window win;
  for (const TextWidget& t : TextWidgets()) {
    QWidget* w = t.make(win.page, strid::kConnect);
    EXPECT_EQ(t.shown(w), Zh(strid::kConnect)) << t.name;
    language::Apply(false);
    EXPECT_EQ(t.shown(w), En(strid::kConnect)) << t.name;
    language::Apply(true);
  }
}

TEST(LanguageSwitch, APlainTextSetLaterIsLeftAlone) {
  Window win;
  CFontStatic* label = new CFontStatic(win.page);
  label->SetTextId(strid::kConnect);
  label->SetNumber(12);  // a number now: not the table's text
  CSxGroupBox* group = new CSxGroupBox(win.page);
  group->SetTextId(strid::kConnect);
  // Setting a plain text drops the bound id, so later switches must leave the title as it is.
  group->SetText("Band 3", true);
  for (bool zh : {true, false, true}) {
    language::Apply(zh);
    EXPECT_EQ(label->text(), "12");
    EXPECT_EQ(group->Title(), "Band 3");
  }
  // A fresh id is followed again.
  label->SetTextId(strid::kDelay);
  language::Apply(false);
  EXPECT_EQ(label->text(), En(strid::kDelay));
}

TEST(LanguageSwitch, TextsWithValuesAndOverrideCaptions) {
  Window win;
  CFontStatic* label = new CFontStatic(win.page);
  // A TextRef carries an id plus its arguments; the expected text is formatted from the same
  // TextRef in each language, and the argument 7 must appear in both.
  label->SetText(TextRef{textid::kMicLevel, {"7"}});
  CXPButton* b = new CXPButton(win.page);
  b->SetTextId(strid::kConnect);
  // The override id changes the caption shown, while text() keeps the id set before it; both must
  // follow every switch.
  b->SetCaptionOverrideId(strid::kResetOutput, true);
  CMuteStatic* mute = new CMuteStatic(win.page);
  mute->SetTextIds(strid::kConnected, strid::kNotConnected);
  // In state 0 the widget shows its second id, kNotConnected here.
  mute->SetState(0);
  for (bool zh : {true, false}) {
    language::Apply(zh);
    EXPECT_EQ(label->text(), QString::fromStdString(CStringTable::Text(TextRef{textid::kMicLevel, {"7"}}, zh)));
    EXPECT_TRUE(label->text().contains('7'));
    EXPECT_EQ(mute->ShownText(), zh ? Zh(strid::kNotConnected) : En(strid::kNotConnected));
    EXPECT_EQ(b->Caption(), zh ? Zh(strid::kResetOutput) : En(strid::kResetOutput));
    EXPECT_EQ(b->text(), zh ? Zh(strid::kConnect) : En(strid::kConnect)) << "kept under the override";
  }
}

// The page-swap (Mixer) faces of each language: normal, hover, down, checked
// normal, checked hover, checked down.
struct Faces {
  // The field order matches the six arguments of SetBitmaps.
  unsigned n, h, d, cn, ch, cd;
};
constexpr Faces kMixerZh{1011, 1010, 1012, 1012, 1016, 1011};
constexpr Faces kMixerEn{1013, 1014, 1015, 1015, 1017, 1013};

TEST(LanguageSwitch, BitButtonRePicksItsPairedFacesEachTime) {
  Window win;
  CBitButton* b = new CBitButton(win.page);
  // The button is given the English faces only; after each Apply the expected ids are the current
  // language's set, so it must pick the partner faces again at every switch, not once.
  b->SetBitmaps(kMixerEn.n, kMixerEn.h, kMixerEn.d, kMixerEn.cn, kMixerEn.ch, kMixerEn.cd);
  for (bool zh : {true, false, true, false}) {
    language::Apply(zh);
    const Faces& f = zh ? kMixerZh : kMixerEn;
    b->SetCheck(false);
    EXPECT_EQ(b->CurrentFace(), f.n) << zh;
    wt::Hover(b);
    EXPECT_EQ(b->CurrentFace(), f.h) << zh;
    wt::Press(b);
    EXPECT_EQ(b->CurrentFace(), f.d) << zh;
    wt::Release(b);
    // Checking while still hovered gives the checked-hover face; leaving afterwards gives
    // checked-normal.
    b->SetCheck(true);
    EXPECT_EQ(b->CurrentFace(), f.ch) << zh;
    wt::Leave(b);
    EXPECT_EQ(b->CurrentFace(), f.cn) << zh;
  }
}

TEST(LanguageSwitch, XPButtonRePicksBothSetsAndItsCheckedFaces) {
  Window win;
  CXPButton* b = new CXPButton(win.page);
  // The connect button: connected set, then not-connected set.
  b->SetBitmaps(8743, 8752, 8752, 8753, 8742, 8742);
  b->SetCheckedBitmaps(8743, 8753);
  struct Step {
    bool chinese;
    unsigned selected, selectedHover, normal, normalHover, checkedNormal;
  };
  // Each step lists the faces expected after that switch: selected, selected with hover, normal,
  // normal with hover, and checked.
  const Step steps[] = {{true, 8741, 8750, 8751, 8740, 8751}, {false, 8743, 8752, 8753, 8742, 8753},
                        {true, 8741, 8750, 8751, 8740, 8751}};
  for (const Step& s : steps) {
    language::Apply(s.chinese);
    b->SetCheck(false);
    b->SetSelected(true);
    EXPECT_EQ(b->CurrentFace(), s.selected) << s.chinese;
    wt::Hover(b);
    EXPECT_EQ(b->CurrentFace(), s.selectedHover) << s.chinese;
    wt::Leave(b);
    b->SetSelected(false);
    EXPECT_EQ(b->CurrentFace(), s.normal) << s.chinese;
    wt::Hover(b);
    EXPECT_EQ(b->CurrentFace(), s.normalHover) << s.chinese;
    wt::Leave(b);
    b->SetCheck(true);
    EXPECT_EQ(b->CurrentFace(), s.checkedNormal) << s.chinese;
  }
}

TEST(LanguageSwitch, EveryPairedFaceHasOnePartnerBothWays) {
  // Language-neutral faces must map to themselves in both languages; a face of one language must
  // map to itself in its own language.
  for (const SkinFace& f : CSkinManifest::All()) {
    if (f.lang == SkinLang::Any) {
      EXPECT_EQ(language::FaceFor(f.res, f.id, true), f.id);
      EXPECT_EQ(language::FaceFor(f.res, f.id, false), f.id);
      continue;
    }
    const bool chinese = f.lang == SkinLang::Chinese;
    EXPECT_EQ(language::FaceFor(f.res, f.id, chinese), f.id) << f.id;
    const int partner = language::FaceFor(f.res, f.id, !chinese);
    // The partner must be found in the manifest even when it is the face itself.
    const SkinFace* p = CSkinManifest::Find(f.res, partner);
    ASSERT_NE(p, nullptr) << f.id;
    if (partner == f.id) continue;  // a face of one language with no partner
    // A true partner is of the other language, with the same look, text id and size, and maps back
    // to this face, so pairs are one to one.
    EXPECT_EQ(p->lang, chinese ? SkinLang::English : SkinLang::Chinese) << f.id;
    EXPECT_EQ(p->look, f.look) << f.id;
    EXPECT_EQ(p->textId, f.textId) << f.id;
    EXPECT_EQ(QSize(p->width, p->height), QSize(f.width, f.height)) << f.id;
    EXPECT_EQ(language::FaceFor(f.res, partner, chinese), f.id) << f.id << " and " << partner << " pair both ways";
  }
  // Ids absent from the manifest, including zero and negatives, must pass through unchanged.
  for (int id : {0, -3, 99999}) EXPECT_EQ(language::FaceFor(SkinRes::Bitmap, id, true), id);
}

// A window closed by another's answer to the switch is skipped, not touched.
class ClosingWindow : public QWidget {
 public:
  // A QPointer, so once the other window deletes this one the pointer reads null and deleting it
  // again does nothing.
  QPointer<QWidget> victim;

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::LanguageChange) delete victim;
    QWidget::changeEvent(e);
  }
};

TEST(LanguageSwitch, AWindowClosedDuringTheSwitchIsSkipped) {
  // Two top-level windows each delete the other on the language change; whichever is notified
  // first closes the other, so the switch must not reach a window deleted during it.
  QPointer<ClosingWindow> a = new ClosingWindow;
  QPointer<ClosingWindow> b = new ClosingWindow;
  a->victim = b;
  b->victim = a;
  language::Apply(true);
  EXPECT_EQ(a.isNull() + b.isNull(), 1) << "the first to answer closed the other";
  EXPECT_TRUE(language::Chinese());
  // One of the two pointers is null by now, and deleting a null pointer does nothing.
  delete a.data();
  delete b.data();
}

TEST(LanguageSwitch, ShotsOfEveryWidgetInBothLanguages) {
  ShotSheet sheet("widgets/language", 4, 2);
  for (bool zh : {true, false}) {
    language::Apply(zh);
    Window win;
    // Made in the other language, then switched: what the picture shows was
    // drawn after the switch.
    language::Apply(!zh);
    std::vector<QWidget*> widgets;
    int y = 0;
    for (const TextWidget& t : TextWidgets()) {
      // Widgets stack down the page at their entry's size with 2 pixels between them, so each
      // picture shows one widget.
      QWidget* w = t.make(win.page, strid::kResetOutput);
      w->setGeometry(0, y, t.size.width(), t.size.height());
      y += t.size.height() + 2;
      widgets.push_back(w);
    }
    CBitButton* mixer = new CBitButton(win.page);
    mixer->SetBitmaps(kMixerEn.n, kMixerEn.h, kMixerEn.d, kMixerEn.cn, kMixerEn.ch, kMixerEn.cd);
    CXPButton* connect = new CXPButton(win.page);
    connect->SetBitmaps(8743, 8752, 8752, 8753, 8742, 8742);
    connect->SetSelected(false);
    language::Apply(zh);
    const QString lang = zh ? "zh " : "en ";
    for (size_t i = 0; i < widgets.size(); ++i) sheet.Add(lang + TextWidgets()[i].name, widgets[i]);
    sheet.Add(lang + "CBitButton faces", mixer);
    sheet.Add(lang + "CXPButton faces", connect);
  }
  // Two languages, each with every text widget plus the two face buttons.
  EXPECT_EQ(sheet.Count(), 2 * (TextWidgets().size() + 2));
  sheet.Save();
}

}  // namespace
