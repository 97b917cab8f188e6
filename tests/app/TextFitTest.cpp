// Every text the program shows, read as an installer reads it: the real view
// against the fake device, loaded with the widest values its fields can show
// (matrix levels at 100, every speaker-type name, five-digit frequencies,
// three-decimal Qs, the longest delays and gains), every screen it builds in
// both languages. Each visible widget is painted through a recording device
// and each text it paints (its own or a skin face's caption) must lie whole
// in its box, keep off its neighbours and off the other texts of its own
// widget (a graph's numbers, readouts and axis labels), sit on the row it
// names, and be large enough to read: ideographs 9 px high, Latin capitals
// 6 px; a greyed caption still stands 3:1 against its face. The texts the
// installer types are tried at the longest the program takes.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "AppTestSupport.h"
#include "app/DisplayDlg.h"
#include "controls/fields/ChEnEdit.h"
#include "controls/fields/FStatic.h"
#include "controls/widgets/BitButton.h"
#include "logic/FormLayout.h"
#include "logic/Prompts.h"
#include "logic/TarvexDoc.h"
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
#include "presets/machine/SaveDlg.h"
#include "res/core/CaptionFit.h"
#include "support/ScreenWalk.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"

namespace {

using textfit::PaintedText;

constexpr double kTextFitInkSlack = 0.5;       // antialiased edge of a glyph's ink
constexpr double kRowSlack = 3;         // a row label's centre off its row
constexpr double kMinIdeograph = captionfit::kMinIdeographHeight;
constexpr double kMinCapital = captionfit::kMinCapitalHeight;
// A greyed caption is dimmer, never unreadable (WCAG's floor for large text
// and for the parts of a control).
constexpr double kMinDisabledContrast = 3.0;

// WCAG relative luminance of a colour and the contrast of two.
double Luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face a text is drawn on: the commonest colour of the ring of pixels
// just outside its ink (in `shot`, device pixels), within `inside`.
std::optional<QColor> FaceAround(const QImage& shot, QRectF ink, QRectF inside) {
  const double ratio = shot.devicePixelRatio();
  const QRect outer = QRectF(ink.adjusted(-2, -2, 2, 2)).intersected(inside).toAlignedRect();
  const QRect inner = ink.toAlignedRect();
  std::map<QRgb, int> count;
  for (int y = outer.top(); y <= outer.bottom(); ++y)
    for (int x = outer.left(); x <= outer.right(); ++x) {
      if (inner.contains(x, y)) continue;
      const QPoint d(int(x * ratio), int(y * ratio));
      if (!shot.rect().contains(d)) continue;
      ++count[shot.pixel(d) | 0xFF000000u];
    }
  if (count.empty()) return std::nullopt;
  const auto best = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return QColor::fromRgb(best->first);
}

// Marks a graph stacks where the installer puts several points together
// (band numbers, H, L): short texts of one font, one lying over the other.
bool StackedMarks(const PaintedText& a, const PaintedText& b) {
  if (a.text.size() > 3 || b.text.size() > 3 || a.font != b.font) return false;
  const QRectF pa = a.ink.adjusted(-1, -1, 1, 1), pb = b.ink.adjusted(-1, -1, 1, 1);
  return pa.contains(b.ink) || pb.contains(a.ink);
}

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
    const QImage shot = top->grab().toImage();
    for (QWidget* w : widgets) {
      const QPointF at = w->mapTo(top, QPoint(0, 0));
      // What of the widget its parents leave on screen.
      const QRectF shown = w == top ? QRectF(w->rect()) : QRectF(w->visibleRegion().boundingRect());
      std::vector<PaintedText> own;
      for (PaintedText t : textfit::Record(w)) {
        t.box = t.box.intersected(shown);
        Placed p{w, t, t.ink.intersected(t.box).translated(at)};
        texts.push_back(p);
        own.push_back(t);
        Fit(top, w, t);
        Legible(top, w, t);
        if (!w->isEnabled() || t.disabledFace) Readable(top, w, t, shot, shown.translated(at), at);
      }
      Apart(top, w, own);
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
        if (over.width() > kTextFitInkSlack && over.height() > kTextFitInkSlack)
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
        if (r.left() < p.ink.right() - kTextFitInkSlack) continue;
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
      if (across && left > kTextFitInkSlack && t.box.left() <= kTextFitInkSlack) return;
      if (across && right > kTextFitInkSlack && t.box.right() >= w->width() - kTextFitInkSlack) return;
      if (down_ && up > kTextFitInkSlack && t.box.top() <= kTextFitInkSlack) return;
      if (down_ && down > kTextFitInkSlack && t.box.bottom() >= w->height() - kTextFitInkSlack) return;
    }
    const double worst = std::max({left, right, up, down});
    if (worst <= kTextFitInkSlack) return;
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

  // A greyed caption against the face around it.
  void Readable(QWidget* top, QWidget* w, const PaintedText& t, const QImage& shot, const QRectF& shown,
                QPointF at) {
    const QRectF ink = t.ink.intersected(t.box).translated(at);
    if (ink.isEmpty()) return;
    const std::optional<QColor> face = FaceAround(shot, ink, shown);
    if (!face) return;
    const double c = Contrast(t.colour, *face);
    if (c < kMinDisabledContrast)
      Add(top, w, t.text,
          QStringLiteral("greyed at contrast %1:1 (text %2,%3,%4 on face %5,%6,%7)")
              .arg(c, 0, 'f', 2).arg(t.colour.red()).arg(t.colour.green()).arg(t.colour.blue())
              .arg(face->red()).arg(face->green()).arg(face->blue()));
  }

  // The texts one widget draws keep off each other; where marks stack, the
  // one picked out in a colour of its own is drawn over the rest.
  void Apart(QWidget* top, QWidget* w, const std::vector<PaintedText>& own) {
    for (size_t i = 0; i < own.size(); ++i)
      for (size_t k = i + 1; k < own.size(); ++k) {
        const PaintedText& a = own[i];
        const PaintedText& b = own[k];
        const QRectF over = a.ink.intersected(a.box).intersected(b.ink.intersected(b.box));
        if (over.width() <= kTextFitInkSlack || over.height() <= kTextFitInkSlack) continue;
        // The same text drawn again on its own place (a field's shadow or
        // its repaint) is one text.
        if (a.text == b.text && (a.ink.center() - b.ink.center()).manhattanLength() < 1.5) continue;
        // One line that the layout split by script ("高电平" and "1" of
        // "高电平1"): its pieces follow each other in one pen and font, and
        // a glyph's ink may touch the next piece's.
        if (std::abs(a.order - b.order) == 1 && a.colour == b.colour && a.font == b.font && over.width() <= 1.5)
          continue;
        if (!StackedMarks(a, b)) {
          Add(top, w, a.text,
              QStringLiteral("and \"%1\" are written over each other (%2x%3 px)")
                  .arg(b.text).arg(over.width(), 0, 'f', 1).arg(over.height(), 0, 'f', 1));
          continue;
        }
        if (a.colour == b.colour) continue;
        // The odd one out of the stack: a colour no other mark over it has.
        for (const PaintedText* odd : {&a, &b}) {
          bool alone = true, beneath = false;
          for (const PaintedText& o : own) {
            if (&o == odd || !StackedMarks(*odd, o)) continue;
            if (o.text == odd->text && (o.ink.center() - odd->ink.center()).manhattanLength() < 1.5)
              continue;
            if (o.colour == odd->colour) alone = false;
            if (o.order > odd->order) beneath = true;
          }
          if (alone && beneath)
            Add(top, w, odd->text,
                QStringLiteral("picked out in %1,%2,%3 but drawn beneath the marks stacked on it")
                    .arg(odd->colour.red()).arg(odd->colour.green()).arg(odd->colour.blue()));
        }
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

class TextFitTest : public apptest::ShownAppFixture {
 protected:
  CKTV_OutData* Out(int i) const { return app->Doc()->Tree().GetOutData(i); }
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
    // The factory values first: the graphs' numbers and readout where they
    // stand when the program starts.
    if (chinese == false) {
      if (view()->Bit(form::kPageSwap)->GetCheck()) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
      Idle();
      Audit("form/output-factory", chinese, frame());
    }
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
    // The graph with a band picked out: every band stacked on one frequency,
    // then the bands a third of an octave apart (from 20 Hz, 1000 Hz the
    // eighteenth) with the picked one lifted and its readout among them.
    constexpr int kPicked = 17;
    for (const bool stacked : {true, false}) {
      {
        std::lock_guard<std::recursive_mutex> model(ModelMutex());
        CKTVEQ& eq = Out(g_CurOutput)->GetEq();
        for (int b = 0; b < eq.GetSize(); ++b) {
          CFilter* f = eq.GetAt(b);
          f->SetFreq(stacked ? 20000 : static_cast<int>(std::lround(20 * std::pow(2.0, b / 3.0))),
                     0);
          f->SetGain(!stacked && b == kPicked ? 7.0 : 0.0);
        }
      }
      view()->OutputPage()->RefreshPage();
      view()->OutputPage()->Graph()->Redraw(kPicked);
      Idle();
      Audit(stacked ? "form/output-bands-stacked" : "form/output-bands-close", chinese, frame());
    }
    ScreenWalk walk(*app, prompts);
    const auto see = [&](const QString& screen, QWidget* top) { Audit(screen, chinese, top); };
    walk.FormLinked(see);
    walk.Others(see);
  }
  for (const std::string& f : m_findings) ADD_FAILURE() << f;
  std::printf("text findings: %zu\n", m_findings.size());
}

// What the installer types, at the longest the program takes: the preset
// name the form shows (the factory name, and 13 characters, the most the name
// dialog takes, of the widest glyphs and of a usual mix), the name typed into
// the name dialog, and the device address of the network dialog.
TEST_F(TextFitTest, TheLongestTextsAnInstallerTypesShowWhole) {
  StartShown();
  const std::string names[] = {"Custom", "WWWWWWWWWWWWW", "Bass_Boost_13", "MMMMMMMMMMMMM"};
  for (bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "zh" : "en");
    Language(chinese);
    if (view()->Bit(form::kPageSwap)->GetCheck()) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    for (const std::string& name : names) {
      // The factory name shows in Chinese as its translation.
      view()->ShowPresetName(name, name == "Custom" && chinese);
      Idle();
      ASSERT_FALSE(view()->PresetNameText().empty());
      Audit(QStringLiteral("form/preset-name \"%1\"").arg(QString::fromStdString(name)), chinese, frame());
      QWidget* shown = view()->Bit(form::kPresetName);
      shots::Save(frame()->grab(QRect(shown->mapTo(frame(), QPoint(0, 0)), shown->size())),
                  QStringLiteral("app/textfit_preset_name_%1_%2")
                      .arg(chinese ? "zh" : "en")
                      .arg(&name - names));
    }
    view()->ClearPresetDisplay();
    for (const char* name : {"WWWWWWWWWWWWW", "Bass_Boost_13"}) {
      CSaveDlg dlg;
      dlg.NameEdit()->setText(QString::fromLatin1(name));
      dlg.NameEdit()->setCursorPosition(0);
      dlg.show();
      Idle();
      Audit(QStringLiteral("preset-name-dialog \"%1\"").arg(QLatin1String(name)), chinese, &dlg);
    }
    {
      CAdv_Seting net(view()->SystemDialogs(), prompts, &app->Doc()->Tree(), view());
      net.AddressEdit()->setText(QStringLiteral("255.255.255.255"));
      net.AddressEdit()->setCursorPosition(0);
      net.show();
      Idle();
      Audit("network address", chinese, &net);
    }
  }
  for (const std::string& f : m_findings) ADD_FAILURE() << f;
  std::printf("typed-text findings: %zu\n", m_findings.size());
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
