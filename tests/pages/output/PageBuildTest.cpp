// The output pages' kept backgrounds: a picture taken from the cache is the
// one the widget would paint now, whatever changed since the last paint.
#include "pages/output/PageBuild.h"

#include <QPixmapCache>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/FaceSource.h"

namespace {

// An id no skin face uses, so that the registered face is the only one.
constexpr unsigned kFace = 64901;

class WellsHost : public QWidget {
 public:
  WellsHost() {
    setFixedSize(120, 60);
    field = new CNumEdit(this);
    field->setGeometry(20, 20, 40, 16);
  }
  CNumEdit* field;

 protected:
  void paintEvent(QPaintEvent*) override { pagebuild::PaintBackgroundWithWells(this, kFace); }
};

QPixmap Plain(QColor colour) {
  QPixmap face(120, 60);
  face.fill(colour);
  return face;
}

// The well's outline one pixel left of the field, where the field itself
// does not paint.
bool WellAt(const QImage& picture, const QRect& field) {
  return picture.pixelColor(field.left() - 1, field.center().y()).lightness() < 80;
}

class PageBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    QPixmapCache::clear();
    faces::RegisterBitmap(kFace, Plain(QColor(220, 220, 220)));
  }
  void TearDown() override {
    faces::RegisterBitmap(kFace, QPixmap());
    QPixmapCache::clear();
  }
};

}  // namespace

TEST_F(PageBuildTest, TheKeptBackgroundFollowsTheFieldsAndTheFace) {
  WellsHost w;
  const QRect first = w.field->geometry();
  EXPECT_TRUE(WellAt(w.grab().toImage(), first));

  // A hidden field has no well; shown again, it has it back.
  w.field->hide();
  EXPECT_FALSE(WellAt(w.grab().toImage(), first));
  w.field->show();
  EXPECT_TRUE(WellAt(w.grab().toImage(), first));

  // The well moves with its field.
  w.field->move(70, 30);
  const QImage moved = w.grab().toImage();
  EXPECT_FALSE(WellAt(moved, first));
  EXPECT_TRUE(WellAt(moved, w.field->geometry()));

  // Another face under the same id shows at once.
  faces::RegisterBitmap(kFace, Plain(QColor(200, 40, 40)));
  EXPECT_EQ(w.grab().toImage().pixelColor(2, 2), QColor(200, 40, 40));
}

TEST_F(PageBuildTest, EachSizeHasItsOwnPicture) {
  // A face larger than the small widget: the small one's picture holds only
  // its own corner of it.
  QPixmap face(160, 80);
  face.fill(QColor(40, 120, 200));
  faces::RegisterBitmap(kFace, face);
  WellsHost small;
  WellsHost large;
  large.setFixedSize(160, 80);
  EXPECT_EQ(small.grab().size(), QSize(120, 60));
  const QImage big = large.grab().toImage();
  ASSERT_EQ(big.size(), QSize(160, 80));
  EXPECT_EQ(big.pixelColor(150, 70), QColor(40, 120, 200));
}
