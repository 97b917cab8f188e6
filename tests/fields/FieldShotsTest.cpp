// Pictures of the value fields for people to look at, in both languages:
// build/shots/fields/*.png.
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/MixColumnParent.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/fields/SpinBtn.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// A patch of skinned page behind one field, as the pages show it.
struct Patch : QWidget, MixColumnParent {
  explicit Patch(QSize size) {
    resize(size);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(38, 46, 60));
    setPalette(pal);
  }
  int output = 0;
  int MixColumnOutput() const override { return output; }
};

struct TypeCase {
  int type, min, max;
  double step, offset;
  const char* unit;
  int pos;
};

TEST(FieldShots, FieldsInEveryLookAndType) {
  const TypeCase types[] = {
      {0, 0, 1920, 0, 0, "MS", 960},      {1, 0, 1920, 0, 0, "CM", 960},    {2, 0, 1920, 0, 0, "INCH", 960},
      {4, 0, 100, 0, 0, "", 42},          {5, 0, 206, 0, 0, "", 3},         {6, 0, 1000, 0, 0, "ms", 250},
      {8, 20, 40000, 0, 0, "", 1000},     {10, 80, 320, 0.1, 20, "", 245},  {11, 0, 295, 0, 0, "", 60},
      {14, 0, 100, 0, 0, "s", 29},        {20, 0, 100, 1, 0, "s", 12},      {23, 0, 600, 0.1, 60, "", 3},
      {23, 0, 600, 0.1, 60, "", 20},      {23, 20, 80, 1, 120, "dBu", 50},  {24, 0, 420, 0.1, 30, "", 300},
      {25, 0, 66, 1, 60, "", 0},          {25, 0, 66, 1, 60, "", 50},       {26, 0, 60, 1, 60, "dB", 40},
      {30, 0, 420, 0.1, 30, "", 420},     {32, 0, 420, 0.1, 30, "", 250},   {33, 0, 100, 0, 0, "", 88},
      {34, 20, 200, 1, 0, "", 110},       {38, 0, 100, 1, 100, "%", 30},    {40, 1, 191, 0, 0, "", 16},
  };
  // Runs once per language, with the language held for the whole pass and each pass saving its own
  // sheet, so the labels get an "en " or "zh " prefix.
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    const QString l = zh ? "zh " : "en ";
    ShotSheet sheet(zh ? "fields/fields_zh" : "fields/fields_en", 6, 2);

    // Looks of one output-gain field.
    {
      Patch page(QSize(100, 26));
      CNumEdit f(&page);
      f.setFont(g_FontArial14);
      f.setGeometry(5, 4, 90, 18);
      f.SetRange(0, 600);
      f.SetStep(0.1);
      f.SetOffset(60);
      f.SetValueType(23);
      // Code 450 shows as "-15.0dB" in this configuration, as NumEditTest checks.
      f.SetPos(450);
      sheet.Add(l + "idle", &page);
      f.SetActiveLook(true);
      sheet.Add(l + "highlighted", &page);
      f.SetActiveLook(false);
      // The mixer looks need this id and a parent that reports an output: page output 3 with
      // g_CurOutput 0 gives the look for another output, and g_CurOutput 3 gives the field's own
      // output. g_CurOutput is global and stays at 3 after this block.
      SetDlgCtrlID(&f, 2822);
      page.output = 3;
      g_CurOutput = 0;
      sheet.Add(l + "mixer, other output", &page);
      g_CurOutput = 3;
      sheet.Add(l + "mixer, own output", &page);
    }
    // Read-only delay fields with their stepping buttons, each hot zone.
    for (int idle : {804, 800}) {
      // The two bitmap sets are drawn at different widths: 93 pixels for 804 and 66 for 800.
      const int width = idle == 804 ? 93 : 66;
      Patch page(QSize(width + 10, 26));
      CNumEdit f(&page);
      f.setFont(g_FontArial14);
      f.setGeometry(5, 4, width, 18);
      CNumSpin spin(&page);
      spin.SetBuddy(&f);
      f.SetValueType(1, "CM");
      spin.SetRange32(0, 1920);
      spin.SetMode(2);
      f.SetPos(960);
      f.CreateSpin(4016);
      f.LinkSpin(4013, &spin);
      // The four bitmaps are consecutive ids starting at the idle one.
      f.SpinButton()->SetBitmaps(idle, idle + 1, idle + 2, idle + 3);
      f.SetReadOnly(1);
      const char* zones[] = {"idle", "left", "middle", "right"};
      f.SpinButton()->SetActive(1);
      for (int z = 0; z < 4; ++z) {
        if (z == 0)
          f.SpinButton()->SetActive(0);
        else {
          f.SpinButton()->SetActive(1);
          // Moving the pointer to the centre of zone z brings up that zone's hover look before the
          // shot.
          wt::Move(f.SpinButton(), f.SpinButton()->Zone(z).center());
        }
        sheet.Add(l + QString("read-only %1 %2").arg(width).arg(zones[z]), &page);
      }
      // The disabled shot is taken last, after all four zones.
      f.EnableWindow(0);
      sheet.Add(l + QString("read-only %1 disabled").arg(width), &page);
    }
    // A visible spin, as the System dialog shows one.
    {
      Patch page(QSize(100, 26));
      CNumEdit f(&page);
      f.setFont(g_FontArial14);
      f.setGeometry(5, 4, 70, 18);
      CNumSpin spin(&page);
      // Unlike the read-only fields, whose spin comes from CreateSpin, this spin gets its own
      // geometry and is shown.
      spin.setGeometry(76, 4, 16, 18);
      spin.SetBuddy(&f);
      f.SetValueType(40);
      spin.SetRange32(1, 191);
      spin.SetPos(16);
      spin.show();
      sheet.Add(l + "visible spin", &page);
      // The press lands near the top of the 16×18 spin and is released after the shot, so nothing
      // is held when the page goes out of scope.
      wt::Press(&spin, QPoint(8, 3));
      sheet.Add(l + "spin up held", &page);
      wt::Release(&spin, QPoint(8, 3));
    }
    // One field per type the pages select.
    for (const TypeCase& t : types) {
      Patch page(QSize(100, 26));
      CNumEdit f(&page);
      f.setFont(g_FontArial14);
      f.setGeometry(5, 4, 90, 18);
      f.SetRange(t.min, t.max);
      f.SetStep(t.step);
      f.SetOffset(t.offset);
      f.SetValueType(t.type, t.unit);
      f.SetPos(t.pos);
      sheet.Add(l + QString("type %1: %2").arg(t.type).arg(t.pos), &page);
    }
    // Expected total: 4 looks, 5 shots for each of the 2 delay widths, 2 spin shots and 24 types,
    // which is 40.
    EXPECT_GT(sheet.Count(), 30u);
    sheet.Save();
  }
}

}  // namespace
