// What the eye meets on the form's own places, measured from what they
// paint (the recorded texts, their pens and the face pixels under them):
// a disabled caption reads at 3:1 against its face (the strips' speaker
// names under the L/R Link, the skin's disabled faces); the preset name
// shows whole up to the longest name the name dialog takes; a speaker name
// keeps inside its button's rounded border; the twelve channel captions
// share one font and show whole. Each in both languages; pictures of each
// at scale 1 and 2.
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <mutex>

#include "AppTestSupport.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/WinDrawText.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/output/Changnal_Line.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "presets/machine/core/MachinePresetFlows.h"
#include "res/SkinManifest.h"
#include "res/SkinPainter.h"
#include "res/core/Contrast.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"

namespace {

using textfit::PaintedText;

constexpr double kInkSlack = 0.5;
constexpr int kSpeakerTypeButton = 2847;

contrast::Rgb Rgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// The mean colour of `image` (logical pixels `ratio` times denser) under
// `area`, given in logical pixels.
QColor MeanUnder(const QImage& image, const QRectF& area, qreal ratio) {
  const QRect device =
      QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect().intersected(image.rect());
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red();
      g += c.green();
      b += c.blue();
      ++n;
    }
  if (!n) return {};
  return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

// The widget as drawn now, at `ratio` device pixels per logical one.
QPixmap Render(QWidget* w, qreal ratio) {
  QPixmap pm(w->size() * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  w->render(&pm, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return pm;
}

// A caption's contrast against the face it lies on: the face is the
// button drawn without its caption.
double CaptionContrast(QAbstractButton* b, const PaintedText& t) {
  const QString text = b->text();
  b->setText(QString());
  const QImage face = Render(b, 1).toImage();
  b->setText(text);
  return contrast::Ratio(Rgb(t.colour), Rgb(MeanUnder(face, t.ink.intersected(QRectF(b->rect())), 1)));
}

class FormLook : public apptest::ShownAppFixture {
 protected:
  // Speaker types `round * 12 + i` on strip i, so that three rounds bring
  // every name onto a strip.
  void LoadSpeakerTypes(int round) {
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      for (int i = 0; i < 12; ++i) {
        const int type = (round * 12 + i) % speaker::kTypeCount;
        app->Doc()->Tree().GetOutData(i)->SetSpeakerTypeOnly(type);
        SpeakerTypeTable[speaker::kMapOffset + i] = static_cast<uint8_t>(type);
      }
    }
    for (int i = 0; i < 12; ++i) view()->Strip(i)->UpdateSpeakerTypeLabel();
    Idle();
  }
  // The strips' speaker-type buttons greyed as the L/R Link greys them: the
  // link locks the map, and a locked map disables them.
  void GreySpeakerTypes(bool grey) {
    g_MapLocked = grey ? 1 : 0;
    view()->OutputPageUpdateStripEnable();
    Idle();
  }
  QPixmap Strips(qreal ratio) {
    const QPoint from = view()->Strip(0)->mapTo(frame(), QPoint(0, 0));
    const QPoint to = view()->Strip(11)->mapTo(
        frame(), QPoint(view()->Strip(11)->width(), view()->Strip(11)->height()));
    const QRect area(from, to);
    QPixmap pm(area.size() * ratio);
    pm.setDevicePixelRatio(ratio);
    frame()->render(&pm, QPoint(), QRegion(area));
    return pm;
  }
  QPixmap FormTop(qreal ratio) {
    const QRect area(0, 0, 420, 60);
    QPixmap pm(area.size() * ratio);
    pm.setDevicePixelRatio(ratio);
    frame()->render(&pm, QPoint(), QRegion(area));
    return pm;
  }
  static QString Lang(bool chinese) { return chinese ? "zh" : "en"; }
  std::vector<std::string> findings;
  void Add(const QString& line) { findings.push_back(line.toStdString()); }
  void Report() {
    for (const std::string& f : findings) ADD_FAILURE() << f;
    std::printf("findings: %zu\n", findings.size());
  }
};

// Each strip's speaker name under the L/R Link, every name in both
// languages: drawn, and at 3:1 or more against the greyed face.
TEST_F(FormLook, SpeakerNamesGreyedByTheLinkReadAtThreeToOne) {
  StartShown();
  for (bool chinese : {false, true}) {
    Language(chinese);
    for (int round = 0; round < 3; ++round) {
      LoadSpeakerTypes(round);
      GreySpeakerTypes(true);
      for (int i = 0; i < 12; ++i) {
        CBitButton* b = view()->Strip(i)->Button(kSpeakerTypeButton);
        ASSERT_FALSE(b->isEnabled());
        const std::vector<PaintedText> texts = textfit::Record(b);
        if (texts.empty())
          Add(QStringLiteral("[%1] strip %2: no speaker name drawn").arg(Lang(chinese)).arg(i + 1));
        for (const PaintedText& t : texts) {
          // The name as a label shows it: "&&" is one ampersand.
          const QString name = wintext::StripPrefix(b->text(), 0);
          if (t.text != name)
            Add(QStringLiteral("[%1] strip %2: \"%3\" drawn for \"%4\"")
                    .arg(Lang(chinese))
                    .arg(i + 1)
                    .arg(t.text, name));
          const double ratio = CaptionContrast(b, t);
          if (ratio < contrast::kMinDisabled)
            Add(QStringLiteral("[%1] strip %2 \"%3\": %4:1 (pen %5 on its face)")
                    .arg(Lang(chinese))
                    .arg(i + 1)
                    .arg(t.text)
                    .arg(ratio, 0, 'f', 2)
                    .arg(t.colour.name()));
        }
      }
      if (round == 0) {
        shots::Save(Strips(1), "app/look_strips_linked_" + Lang(chinese));
        shots::Save(Strips(2), "app/look_strips_linked_x2_" + Lang(chinese));
      }
      GreySpeakerTypes(false);
    }
  }
  Report();
}

// Every disabled face of the skin that carries a caption: the caption's
// pen against the face's own pixels under it.
TEST_F(FormLook, TheSkinsDisabledCaptionsReadAtThreeToOne) {
  ASSERT_TRUE(Start());
  int faces = 0;
  for (const SkinFace& f : CSkinManifest::All()) {
    if (f.look != SkinLook::Disabled && f.look != SkinLook::DisabledChecked) continue;
    if (!f.textId && !f.glyph) continue;
    for (bool chinese : {false, true}) {
      const QRect r(0, 0, f.width, f.height);
      TextPaintDevice device(r.size());
      {
        QPainter p(&device);
        CSkinPainter::Paint(p, r, f, chinese);
      }
      // The face without its caption.
      SkinFace bare = f;
      bare.textId = 0;
      bare.glyph = nullptr;
      QImage face(r.size(), QImage::Format_ARGB32);
      face.fill(Qt::transparent);
      {
        QPainter p(&face);
        CSkinPainter::Paint(p, r, bare, chinese);
      }
      for (const PaintedText& t : device.Take()) {
        ++faces;
        const double ratio =
            contrast::Ratio(Rgb(t.colour), Rgb(MeanUnder(face, t.ink.intersected(QRectF(r)), 1)));
        if (ratio < contrast::kMinDisabled)
          Add(QStringLiteral("[%1] face %2 \"%3\": %4:1")
                  .arg(Lang(chinese))
                  .arg(f.id)
                  .arg(t.text)
                  .arg(ratio, 0, 'f', 2));
      }
    }
  }
  EXPECT_GT(faces, 0);
  Report();
}

// The preset name on the form: the factory name and the longest names the
// name dialog takes (its widest letters, a real name, ideographs) show
// whole inside the field, large enough to read, in both languages; the
// field keeps off its neighbours and inside the form.
TEST_F(FormLook, TheLongestPresetNameShowsWholeInsideItsField) {
  StartShown();
  const int longest = machinepresets::kCompareBytes;
  struct Case {
    QString name;
    bool custom;  // the factory name, in the language of the moment
  } cases[] = {
      {"Custom", false},
      {"", true},
      {QString(longest, QChar('W')), false},
      {QString(longest, QChar('M')), false},
      {QStringLiteral("Bass_Boost_Te"), false},
      {QString::fromUtf8("低音增强模式"), false},  // six ideographs, twelve bytes in two-byte code
  };
  CBitButton* field = view()->Bit(form::kPresetName);
  for (bool chinese : {false, true}) {
    Language(chinese);
    for (const Case& c : cases) {
      view()->ShowPresetName(c.name.toStdString(), c.custom);
      Idle();
      const QString shown = view()->PresetNameText().c_str() == std::string()
                                ? QString()
                                : QString::fromStdString(view()->PresetNameText());
      const QString name = c.custom ? shown : c.name;
      // The name's room: inside the face's right border.
      const QRectF room = QRectF(field->rect())
                              .adjusted(0, 0, -2, 0)
                              .intersected(QRectF(field->visibleRegion().boundingRect()));
      bool drawn = false;
      for (const PaintedText& t : textfit::Record(field)) {
        if (t.text != name) continue;
        drawn = true;
        const QRectF box = t.box.intersected(room);
        const double cut = std::max({box.left() - t.ink.left(), t.ink.right() - box.right(),
                                     box.top() - t.ink.top(), t.ink.bottom() - box.bottom()});
        if (cut > kInkSlack)
          Add(QStringLiteral("[%1] \"%2\": cut %3 px by its %4x%5 room")
                  .arg(Lang(chinese), name)
                  .arg(cut, 0, 'f', 1)
                  .arg(box.width())
                  .arg(box.height()));
        if (textfit::CapitalHeight(t.font) < 6 - 0.01)
          Add(QStringLiteral("[%1] \"%2\": capitals %3 px high")
                  .arg(Lang(chinese), name)
                  .arg(textfit::CapitalHeight(t.font), 0, 'f', 1));
      }
      if (!drawn) Add(QStringLiteral("[%1] \"%2\": not drawn").arg(Lang(chinese), name));
      if (c.name.size() == longest && c.name[0] == 'W') {
        shots::Save(FormTop(1), "app/look_preset_name_longest_" + Lang(chinese));
        shots::Save(FormTop(2), "app/look_preset_name_longest_x2_" + Lang(chinese));
      }
      if (!c.custom && c.name == "Custom")
        shots::Save(FormTop(1), "app/look_preset_name_custom_" + Lang(chinese));
    }
  }
  // The field inside the form and over no other control.
  const QRect at(field->mapTo(frame(), QPoint(0, 0)), field->size());
  if (!QRect(QPoint(0, 0), frame()->size()).contains(at))
    Add("the preset name field leaves the form");
  for (QWidget* w : frame()->findChildren<QWidget*>()) {
    if (w == field || !w->isVisible() || w->isAncestorOf(field) || w->isWindow()) continue;
    const QRect other(w->mapTo(frame(), QPoint(0, 0)), w->size());
    if (other.intersects(at))
      Add(QStringLiteral("the preset name field lies over %1 at %2,%3")
              .arg(w->metaObject()->className())
              .arg(other.x())
              .arg(other.y()));
  }
  Report();
}

// Every speaker name on its strip's button keeps inside the button's
// rounded border (one pixel, the corners rounded by three).
TEST_F(FormLook, SpeakerNamesKeepInsideTheirButtonsBorder) {
  StartShown();
  for (bool chinese : {false, true}) {
    Language(chinese);
    for (int round = 0; round < 3; ++round) {
      LoadSpeakerTypes(round);
      for (bool grey : {false, true}) {
        GreySpeakerTypes(grey);
        for (int i = 0; i < 12; ++i) {
          CBitButton* b = view()->Strip(i)->Button(kSpeakerTypeButton);
          const QRectF inside = QRectF(b->rect()).adjusted(2, 1, -2, -1);
          for (const PaintedText& t : textfit::Record(b)) {
            const double over =
                std::max({inside.left() - t.ink.left(), t.ink.right() - inside.right(),
                          inside.top() - t.ink.top(), t.ink.bottom() - inside.bottom()});
            if (over > kInkSlack)
              Add(QStringLiteral(
                      "[%1]%2 strip %3 \"%4\": %5 px over the border of its %6x%7 button")
                      .arg(Lang(chinese), grey ? " greyed" : "")
                      .arg(i + 1)
                      .arg(t.text)
                      .arg(over, 0, 'f', 1)
                      .arg(b->width())
                      .arg(b->height()));
          }
        }
      }
      GreySpeakerTypes(false);
      if (round == 1) {
        shots::Save(Strips(1), "app/look_strips_names_" + Lang(chinese));
        shots::Save(Strips(2), "app/look_strips_names_x2_" + Lang(chinese));
      }
    }
  }
  Report();
}

// The channel captions CH1 to CH12 of the overlay column: one font for all
// twelve, each whole inside its face, in each state.
TEST_F(FormLook, TheTwelveChannelCaptionsShareOneFontAndShowWhole) {
  StartShown();
  CChangnal_Line* column = view()->OutputPage()->OverlayColumn();
  ASSERT_NE(column, nullptr);
  for (bool chinese : {false, true}) {
    Language(chinese);
    for (bool checked : {false, true}) {
      double firstPx = 0;
      bool firstBold = false;
      for (int i = 0; i < 12; ++i) {
        CBitButton* b = column->Toggle(i);
        b->SetCheck(checked);
        const std::vector<PaintedText> texts = textfit::Record(b);
        const QString want = QStringLiteral("CH%1").arg(i + 1);
        if (texts.size() != 1 || texts[0].text != want) {
          Add(QStringLiteral("[%1] toggle %2: %3 texts, not \"%4\"")
                  .arg(Lang(chinese))
                  .arg(i + 1)
                  .arg(texts.size())
                  .arg(want));
          continue;
        }
        const PaintedText& t = texts[0];
        const double px = t.font.pixelSize() * t.scale;
        if (i == 0) {
          firstPx = px;
          firstBold = t.font.bold();
        }
        if (std::abs(px - firstPx) > 0.01 || t.font.bold() != firstBold)
          Add(QStringLiteral("[%1]%2 %3: %4 px%5, CH1 %6 px%7")
                  .arg(Lang(chinese), checked ? " checked" : "", want)
                  .arg(px)
                  .arg(t.font.bold() ? " bold" : "")
                  .arg(firstPx)
                  .arg(firstBold ? " bold" : ""));
        const QRectF box = t.box.intersected(QRectF(b->rect()).adjusted(1, 0, -1, 0));
        const double cut = std::max({box.left() - t.ink.left(), t.ink.right() - box.right()});
        if (cut > kInkSlack)
          Add(QStringLiteral("[%1] %2: cut %3 px").arg(Lang(chinese), want).arg(cut, 0, 'f', 1));
      }
      Idle();
      shots::Save(Render(column, 1), QStringLiteral("app/look_channel_captions_%1%2")
                                         .arg(checked ? "checked_" : "", Lang(chinese)));
      shots::Save(Render(column, 2), QStringLiteral("app/look_channel_captions_x2_%1%2")
                                         .arg(checked ? "checked_" : "", Lang(chinese)));
    }
  }
  Report();
}

}  // namespace
