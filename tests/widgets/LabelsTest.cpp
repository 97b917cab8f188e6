// The plain labels: transparent text, hyperlink, mute label.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "controls/widgets/HyLink.h"
#include "controls/widgets/MuteStatic.h"
#include "controls/widgets/TransparentStatic.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Gives the host a dark window colour, so transparent labels can be checked against it.
QWidget* Backdrop(QWidget* host, QSize size) {
  host->resize(size);
  host->setAutoFillBackground(true);
  QPalette pal;
  pal.setColor(QPalette::Window, QColor(40, 60, 90));
  host->setPalette(pal);
  return host;
}

TEST(TransparentStatic, SameTextTwiceSetsTheWindowTextOnce) {
  CTransparentStatic l;
  l.SetText("Ready");
  l.SetText("Ready");
  // Setting the same text again does not set the window text.
  EXPECT_EQ(l.WindowTextSets(), 1);
  l.SetText("ready");
  EXPECT_EQ(l.WindowTextSets(), 2) << "case-sensitive";
}

TEST(TransparentStatic, DrawsOnlyItsLettersOverTheParent) {
  QWidget host;
  Backdrop(&host, QSize(160, 30));
  auto* l = new CTransparentStatic(&host);
  l->setGeometry(0, 0, 160, 30);
  l->SetTextColor(RGB(255, 255, 255));
  l->SetText("Long status text");
  // Replaces a longer text, so any leftover pixels from the long text would show in the area
  // checked below.
  l->SetText("Ok");
  const QImage img = host.grab().toImage();
  // Background of the parent around the text, nothing of the longer text.
  EXPECT_EQ(wt::Pixel(img, 150, 25), wt::Rgb(40, 60, 90));
  // From x 40 to the right, every pixel must be the parent's colour.
  EXPECT_EQ(wt::CountOther(img, QRect(40, 0, 120, 30), wt::Rgb(40, 60, 90)), 0);
  EXPECT_TRUE(wt::HasNear(img, QRect(0, 0, 40, 30), wt::Rgb(255, 255, 255)));
}

TEST(TransparentStatic, TextFromAnotherThreadArrivesOnTheUiThread) {
  CTransparentStatic l;
  // SetText runs on a worker thread.
  QThread* t = QThread::create([&l] { l.SetText("Updating 50%"); });
  t->start();
  t->wait();
  delete t;
  // The text is delivered to the UI thread through its event queue, so it is still empty until
  // processEvents.
  EXPECT_TRUE(l.text().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(l.text(), "Updating 50%");
}

TEST(HyLink, HoverTurnsRedAndLeavingTurnsBlack) {
  QWidget host;
  host.resize(200, 40);
  auto* l = new CHyLink(&host);
  l->setGeometry(0, 0, 200, 20);
  l->setText("www.example.com");
  EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
  wt::Hover(l, QPoint(5, 5));
  EXPECT_TRUE(l->GetHover());
  // While hovered, the link holds the mouse capture, so it still sees the move that leaves it.
  EXPECT_TRUE(l->HasCapture());
  EXPECT_EQ(l->ShownTextColor(), RGB(255, 0, 0));
  // y 30 lies below the 20-pixel-high link, so hover and capture both end.
  wt::Move(l, QPoint(5, 30));
  EXPECT_FALSE(l->GetHover());
  EXPECT_FALSE(l->HasCapture());
  EXPECT_EQ(l->ShownTextColor(), RGB(0, 0, 0));
}

TEST(HyLink, ClickOpensTheTextOnlyWithNotifyStyle) {
  QStringList opened;
  // Replaces the opener so that clicks are recorded instead of acted on.
  CHyLink::SetOpener([&opened](const QString& t) { opened << t; });
  CHyLink l;
  l.resize(200, 20);
  l.setText("https://example.com/help");
  wt::Press(&l);
  wt::Release(&l);
  EXPECT_TRUE(opened.isEmpty());
  l.SetStyle(SS_NOTIFY);
  wt::Press(&l);
  wt::Release(&l);
  EXPECT_EQ(opened, QStringList{"https://example.com/help"});
  // The opener above captures opened by reference, so it is replaced before that list goes out of
  // scope.
  CHyLink::SetOpener([](const QString&) {});
}

TEST(HyLink, EmptyTextShowsOnlyTheGreyBackground) {
  CHyLink l;
  l.resize(80, 20);
  const QImage img = l.grab().toImage();
  // With no text, every pixel is the grey background (229,229,229).
  EXPECT_EQ(wt::CountOther(img, img.rect(), wt::Rgb(229, 229, 229)), 0);
}

TEST(MuteStatic, OnAndOffFaces) {
  CMuteStatic m;
  m.resize(50, 22);
  // The default state shows "On" on a dark face with white text.
  EXPECT_EQ(m.ShownText(), "On");
  QImage img = m.grab().toImage();
  EXPECT_EQ(wt::Pixel(img, 1, 1), wt::Rgb(100, 105, 109));
  EXPECT_TRUE(wt::HasColour(img, img.rect(), wt::Rgb(255, 255, 255)));
  // State 0 shows "OFF" on a light face with red text.
  m.SetState(0);
  EXPECT_EQ(m.ShownText(), "OFF");
  img = m.grab().toImage();
  EXPECT_EQ(wt::Pixel(img, 1, 1), wt::Rgb(200, 201, 205));
  EXPECT_TRUE(wt::HasColour(img, img.rect(), wt::Rgb(255, 0, 0)));
  // With an empty text for the off state, only the face colour is painted.
  m.SetTexts("On", "");
  img = m.grab().toImage();
  EXPECT_EQ(wt::CountOther(img, img.rect(), wt::Rgb(200, 201, 205)), 0);
  // In text mode 3, ShownText is "OFF" even though the off text is empty.
  m.SetTextMode(3);
  EXPECT_EQ(m.ShownText(), "OFF");
}

TEST(MuteStatic, ClickReachesTheParentWithHandCursor) {
  CMuteStatic m;
  m.resize(50, 22);
  // Turns on clicks to the parent and the hand cursor.
  m.PreSubclassWindow();
  EXPECT_EQ(m.cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy spy(&m, &CMuteStatic::clicked);
  wt::Press(&m);
  wt::Release(&m);
  EXPECT_EQ(spy.count(), 1);
  wt::Press(&m);
  // A release outside the widget emits no click.
  wt::Release(&m, QPoint(-10, -10));
  EXPECT_EQ(spy.count(), 1);
}

TEST(LabelShots, AllLabelsInBothLanguages) {
  ShotSheet sheet("widgets/labels", 4);
  for (bool zh : {true, false}) {
    const QString lang = zh ? "zh " : "en ";
    QWidget host;
    Backdrop(&host, QSize(170, 26));
    CTransparentStatic t(&host);
    t.setGeometry(4, 0, 166, 26);
    t.SetStyle(SS_CENTERIMAGE);
    t.SetTextColor(RGB(255, 255, 255));
    t.SetText(zh ? "请设置密码(6位):" : "Please set a password (6-Digit):");
    sheet.Add(lang + "transparent", &host);
    t.SetTextColor(RGB(255, 0, 0));
    t.SetText(zh ? "升级失败" : "Update failed");
    sheet.Add(lang + "transparent red", &host);

    CHyLink link;
    link.resize(170, 20);
    link.SetStyle(SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY);
    // The link text is fixed, so both languages show the same address.
    link.setText("www.quorvantelmix.com");
    sheet.Add(lang + "link", &link);
    wt::Hover(&link, QPoint(5, 5));
    sheet.Add(lang + "link hover", &link);

    CMuteStatic m;
    m.resize(50, 22);
    sheet.Add(lang + "mute on", &m);
    m.SetState(0);
    sheet.Add(lang + "mute off", &m);
  }
  sheet.Save();
}

}  // namespace
