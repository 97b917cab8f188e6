// Every text the program shows, read as an installer reads it: the real view
// against the fake device, loaded with the widest values its fields can show
// (matrix levels at 100, every speaker-type name, five-digit frequencies,
// three-decimal Qs, the longest delays and gains), every screen it builds in
// both languages. Each visible widget is painted through a recording device
// and each text it paints (its own or a skin face's caption) must lie whole
// in its box, keep off its neighbours, sit on the row it names, and be large
// enough to read: ideographs 9 px high, Latin capitals 6 px.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "AppTestSupport.h"
#include "app/DisplayDlg.h"
#include "logic/FormLayout.h"
#include "logic/Prompts.h"
#include "logic/TarvexDoc.h"
#include "controls/widgets/BitButton.h"
#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/system/AddSet_Dlg.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/output/NewDelayDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "res/core/CaptionFit.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"

namespace {

using apptest::AppFixture;
using textfit::PaintedText;

constexpr double kInkSlack = 0.5;       // antialiased edge of a glyph's ink
constexpr double kRowSlack = 3;         // a row label's centre off its row
constexpr double kMinIdeograph = captionfit::kMinIdeographHeight;
constexpr double kMinCapital = captionfit::kMinCapitalHeight;

bool HasIdeograph(const QString& s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF; });
}
bool HasLatin(const QString& s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

QString Describe(const QWidget* w, const QWidget* top) {
  const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += QLatin1Char('#') + w->objectName();
  return name + QStringLiteral("@%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The findings on one screen in one language, one line each.
class TextAudit {
 public:
  TextAudit(QString screen, bool chinese) : m_screen(std::move(screen)), m_lang(chinese ? "zh" : "en") {}

  void Check(QWidget* top) {
    struct Placed {
      QWidget* w;
      PaintedText t;
      QRectF ink;  // visible ink in the window's pixels
    };
    std::vector<QWidget*> widgets;
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisibleTo(top) && !w->isWindow() && w->width() > 0 && w->height() > 0) widgets.push_back(w);
    widgets.push_back(top);
    std::vector<Placed> texts;
    for (QWidget* w : widgets) {
      const QPointF at = w->mapTo(top, QPoint(0, 0));
      // What of the widget its parents leave on screen.
      const QRectF shown = w == top ? QRectF(w->rect()) : QRectF(w->visibleRegion().boundingRect());
      for (PaintedText t : textfit::Record(w)) {
        t.box = t.box.intersected(shown);
        Placed p{w, t, t.ink.intersected(t.box).translated(at)};
        texts.push_back(p);
        Fit(top, w, t);
        Legible(top, w, t);
      }
    }
    // A text running over a widget beside it (one that does not hold the
    // text's own widget as a background does).
    for (const Placed& p : texts) {
      if (p.ink.isEmpty()) continue;
      const QRectF own(p.w->mapTo(top, QPoint(0, 0)), p.w->size());
      for (QWidget* n : widgets) {
        if (n == p.w || n->isAncestorOf(p.w)) continue;
        const QRectF other(n->mapTo(top, QPoint(0, 0)), n->size());
        if (other.contains(own)) continue;
        // A child laid over the whole text is a place drawn for it; one over
        // part of it hides that part.
        if (p.w->isAncestorOf(n) && other.contains(p.ink)) continue;
        const QRectF over = p.ink.intersected(other);
        if (over.width() > kInkSlack && over.height() > kInkSlack)
          Add(top, p.w, p.t.text,
              QStringLiteral("runs %1x%2 px over %3").arg(over.width(), 0, 'f', 1).arg(over.height(), 0, 'f', 1).arg(Describe(n, top)));
      }
    }
    // A label that names a row (a widget whose tip is the label's text, to
    // its right) sits on that row. A label may come in pieces (an ideograph
    // run and a digit): pieces side by side on one line make one label.
    std::vector<Placed> labels;
    for (const Placed& p : texts) {
      if (!labels.empty()) {
        Placed& last = labels.back();
        const double gap = p.ink.left() - last.ink.right();
        if (last.w == p.w && std::abs(last.ink.center().y() - p.ink.center().y()) < 3 && gap >= -1 &&
            gap < last.ink.height()) {
          last.t.text += p.t.text;
          last.ink = last.ink.united(p.ink);
          continue;
        }
      }
      labels.push_back(p);
    }
    for (const Placed& p : labels) {
      QWidget* row = nullptr;
      QRectF rowRect;
      for (QWidget* n : widgets) {
        if (n == p.w || n->toolTip() != p.t.text) continue;
        const QRectF r(n->mapTo(top, QPoint(0, 0)), n->size());
        if (r.left() < p.ink.right() - kInkSlack) continue;
        if (std::abs(r.center().y() - p.ink.center().y()) > r.height()) continue;
        if (!row || r.left() < rowRect.left()) {
          row = n;
          rowRect = r;
        }
      }
      if (!row) continue;
      const double off = p.ink.center().y() - rowRect.center().y();
      if (std::abs(off) > kRowSlack)
        Add(top, p.w, p.t.text, QStringLiteral("sits %1 px off its row %2").arg(off, 0, 'f', 1).arg(Describe(row, top)));
    }
  }

  const std::vector<std::string>& Findings() const { return m_findings; }

 private:
  void Fit(QWidget* top, QWidget* w, const PaintedText& t) {
    const double left = t.box.left() - t.ink.left(), right = t.ink.right() - t.box.right();
    const double up = t.box.top() - t.ink.top(), down = t.ink.bottom() - t.box.bottom();
    // A list's viewport cuts the row or column that scrolls past its edge:
    // the installer scrolls to read it.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        area && area->viewport() == w) {
      // A list's header scrolls with the list.
      if (qobject_cast<const QHeaderView*>(area))
        if (const auto* list = qobject_cast<const QAbstractScrollArea*>(area->parentWidget())) area = list;
      const bool across = area->horizontalScrollBar()->maximum() > 0;
      const bool down_ = area->verticalScrollBar()->maximum() > 0;
      if (across && left > kInkSlack && t.box.left() <= kInkSlack) return;
      if (across && right > kInkSlack && t.box.right() >= w->width() - kInkSlack) return;
      if (down_ && up > kInkSlack && t.box.top() <= kInkSlack) return;
      if (down_ && down > kInkSlack && t.box.bottom() >= w->height() - kInkSlack) return;
    }
    const double worst = std::max({left, right, up, down});
    if (worst <= kInkSlack) return;
    QString where = worst == left ? "left" : worst == right ? "right" : worst == up ? "top" : "bottom";
    Add(top, w, t.text,
        QStringLiteral("cut %1 px at the %2 of its %3x%4 box (font %5 px)")
            .arg(worst, 0, 'f', 1).arg(where).arg(t.box.width()).arg(t.box.height())
            .arg(t.font.pixelSize() > 0 ? t.font.pixelSize() : t.font.pointSizeF(), 0, 'f', 1));
  }

  void Legible(QWidget* top, QWidget* w, const PaintedText& t) {
    if (HasIdeograph(t.text)) {
      const double h = textfit::IdeographHeight(t.font) * t.scale;
      if (h < kMinIdeograph - 0.01)
        Add(top, w, t.text, QStringLiteral("ideographs %1 px high").arg(h, 0, 'f', 1));
    }
    if (HasLatin(t.text)) {
      const double h = textfit::CapitalHeight(t.font) * t.scale;
      if (h < kMinCapital - 0.01) Add(top, w, t.text, QStringLiteral("capitals %1 px high").arg(h, 0, 'f', 1));
    }
  }

  void Add(QWidget* top, QWidget* w, const QString& text, const QString& what) {
    const QString line = QStringLiteral("%1 [%2] %3 \"%4\": %5").arg(m_screen, m_lang, Describe(w, top), text, what);
    if (m_seen.insert(line.toStdString()).second) m_findings.push_back(line.toStdString());
  }

  QString m_screen;
  QString m_lang;
  std::set<std::string> m_seen;
  std::vector<std::string> m_findings;
};

class TextFitTest : public AppFixture {
 protected:
  void TearDown() override {
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
  }
  void StartShown() {
    ASSERT_TRUE(Start());
    frame()->show();
    QApplication::setActiveWindow(frame());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
  }
  CKTV_OutData* Out(int i) const { return app->Doc()->Tree().GetOutData(i); }
  void Idle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  void Language(bool chinese) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    Idle();
  }
  // The widest values the fields show: levels 100, five-digit frequencies,
  // three-decimal Qs, the longest delay, the lowest gains; round picks the
  // speaker types 12 at a time so that every name comes on a strip.
  void LoadWidest(int round) {
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      for (int i = 0; i < 12; ++i) {
        CKTV_OutData* out = Out(i);
        for (int k = 0; k < 16; ++k) out->SetMixLevel(k, 100);
        const int type = (round * 12 + i) % speaker::kTypeCount;
        out->SetSpeakerTypeOnly(type);
        SpeakerTypeTable[speaker::kMapOffset + i] = static_cast<uint8_t>(type);
        out->SetDelay(kDelayCodeMax - 1);
        CKTVEQ& eq = out->GetEq();
        for (int b = 0; b < eq.GetSize(); ++b) {
          CFilter* f = eq.GetAt(b);
          f->SetFreq(b % 2 ? 20000 : 10000 + 1000 * (b % 10), 0);
          f->SetBandwidthFromSlider(b % 3 == 0 ? 0 : 40 + b);
        }
      }
    }
    view()->RefreshStrips();
    for (int i = 0; i < 12; ++i) view()->Strip(i)->UpdateSpeakerTypeLabel();
    view()->OutputPage()->RefreshPage();
    Idle();
  }
  void Audit(const QString& screen, bool chinese, QWidget* top) {
    TextAudit audit(screen, chinese);
    audit.Check(top);
    // The same place seen again with the next speaker types is one finding.
    for (const std::string& f : audit.Findings())
      if (m_seen.insert(f).second) m_findings.push_back(f);
  }
  std::set<std::string> m_seen;
  std::vector<std::string> m_findings;
};

TEST_F(TextFitTest, EveryTextOnEveryScreenFitsItsBoxSitsOnItsRowAndCanBeRead) {
  StartShown();
  for (bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "zh" : "en");
    Language(chinese);
    for (int round = 0; round < 3; ++round) {
      LoadWidest(round);
      if (view()->Bit(form::kPageSwap)->GetCheck()) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
      Idle();
      Audit("form/output", chinese, frame());
      if (round == 0) {
        QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
        Idle();
        Audit("form/mixer", chinese, frame());
        QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
        Idle();
      }
    }
    // Every dialog the view builds, and those built though nothing opens them.
    const std::pair<ModalDialog, const char*> dialogs[] = {
        {ModalDialog::PresetLoad, "presets-load"},     {ModalDialog::PresetSaveAs, "presets-save-as"},
        {ModalDialog::PresetDelete, "presets-delete"}, {ModalDialog::AdvancedSettings, "advanced"},
        {ModalDialog::PowerUpSource, "power-up-source"}, {ModalDialog::SystemSettings, "system"},
        {ModalDialog::About, "version"},               {ModalDialog::AppAbout, "about"},
        {ModalDialog::FirmwareUpdate, "firmware"},     {ModalDialog::Report, "report"},
        {ModalDialog::FixedPassword, "login"}};
    for (const auto& [which, name] : dialogs) {
      std::unique_ptr<QDialog> dlg(view()->MakeDialog(which));
      ASSERT_NE(dlg, nullptr) << name;
      dlg->show();
      Idle();
      Audit(name, chinese, dlg.get());
      dlg->hide();
    }
    const std::pair<QWidget*, const char*> pages[] = {
        {view()->DelayPage(), "delay"}, {view()->InputPage(), "input"}, {view()->TransferWindow(), "transfer"}};
    for (const auto& [page, name] : pages) {
      ASSERT_NE(page, nullptr) << name;
      const bool shown = page->isVisible();
      page->show();
      Idle();
      Audit(name, chinese, page->window());
      if (!shown) page->hide();
    }
    {
      CAdv_Seting net(view()->SystemDialogs(), prompts, &app->Doc()->Tree(), view());
      net.show();
      Idle();
      Audit("network", chinese, &net);
    }
    {
      CAddSet_Dlg panel(view()->SystemDialogs(), prompts, view());
      panel.show();
      Idle();
      Audit("preset-panel", chinese, &panel);
    }
  }
  for (const std::string& f : m_findings) ADD_FAILURE() << f;
  std::printf("text findings: %zu\n", m_findings.size());
}

// Pictures for people: the form full of the widest values with the output
// page and with the Mixer page, the strips and the band-bypass row, in both
// languages.
TEST_F(TextFitTest, ShotsOfTheWidestValues) {
  StartShown();
  for (bool chinese : {false, true}) {
    Language(chinese);
    LoadWidest(0);
    const QString lang = chinese ? "zh" : "en";
    if (view()->Bit(form::kPageSwap)->GetCheck()) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    Idle();
    const QPixmap output = frame()->grab();
    shots::Save(output, "app/textfit_output_" + lang);
    // The strips are the row of twelve along the bottom of the form.
    const QPoint strip0 = view()->Strip(0)->mapTo(frame(), QPoint(0, 0));
    const QPoint strip11 = view()->Strip(11)->mapTo(frame(), QPoint(view()->Strip(11)->width(), view()->Strip(11)->height()));
    shots::Save(output.copy(QRect(strip0, strip11)), "app/textfit_strips_" + lang);
    const QWidget* page = view()->OutputPage();
    const QPoint pageAt = page->mapTo(frame(), QPoint(0, 0));
    shots::Save(output.copy(QRect(pageAt + QPoint(0, page->height() - 260), QSize(page->width(), 260))),
                "app/textfit_bands_" + lang);
    QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    Idle();
    shots::Save(frame(), "app/textfit_mixer_" + lang);
    QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    Idle();
  }
}

}  // namespace
