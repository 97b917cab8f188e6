/*
 * Checks the string table and the skin face manifest that the skin painter draws from. Strings are
 * looked up by id with a Chinese or English flag; the flag is either passed in or taken from the
 * current language, which wt::LanguageScope sets for its scope. Faces are keyed by resource kind
 * and id. They come from several tables merged into one sorted list that Find points into, and
 * they are painted at their listed size in either language. The last test renders every face into
 * a shot sheet.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "res/SkinManifest.h"
#include "res/SkinPainter.h"
#include "res/skins/SkinRows.h"
#include "res/core/StringTable.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

TEST(StringTable, LooksUpByLanguageFlag) {
  // An explicit flag picks the language, and true gives the Chinese text.
  EXPECT_EQ(CStringTable::Text(strid::kNotConnected, true), "未连接设备");
  EXPECT_EQ(CStringTable::Text(strid::kNotConnected, false), "Not connected devices");
  {
    wt::LanguageScope zh(true);
    EXPECT_EQ(CStringTable::Text(strid::kPrompt), "提示");
  }
  // Once the scope ends, the language falls back to English.
  EXPECT_EQ(CStringTable::Text(strid::kPrompt), "Prompting");
  // An unknown id, including a negative one, yields an empty string from Text and a null row from
  // Find.
  EXPECT_TRUE(CStringTable::Text(999999).empty());
  EXPECT_EQ(CStringTable::Find(-5), nullptr);
}

TEST(StringTable, EveryRowHasBothTexts) {
  for (const StringEntry& e : CStringTable::All()) {
    EXPECT_GT(std::string_view(e.chinese).size(), 0u) << e.id;
    EXPECT_GT(std::string_view(e.english).size(), 0u) << e.id;
  }
}

TEST(SkinManifest, UnknownIdsHaveNoFace) {
  for (SkinRes res : {SkinRes::Bitmap, SkinRes::Png})
    for (int id : {0, -1, 1, 77, 99999}) {
      // Id 0 and a negative id are included, so these also find no row; Face and FaceSize then
      // give a null pixmap and an invalid size.
      EXPECT_EQ(CSkinManifest::Find(res, id), nullptr) << id;
      EXPECT_TRUE(CSkinPainter::Face(res, id).isNull()) << id;
      EXPECT_FALSE(CSkinPainter::FaceSize(res, id).isValid()) << id;
    }
  // A bitmap id names no PNG: the two are separate spaces.
  EXPECT_NE(CSkinManifest::Find(SkinRes::Bitmap, 1011), nullptr);
  EXPECT_EQ(CSkinManifest::Find(SkinRes::Png, 1011), nullptr);
}

TEST(SkinManifest, EveryFaceDrawsAtItsSizeInBothLanguages) {
  for (const SkinFace& f : CSkinManifest::All()) {
    for (bool zh : {true, false}) {
      const QPixmap pm = CSkinPainter::Face(f.res, f.id, zh);
      ASSERT_FALSE(pm.isNull()) << f.id;
      EXPECT_EQ(pm.size(), QSize(f.width, f.height)) << f.id;
      // Not a blank rectangle: a face has an outline and usually a caption.
      const QImage img = pm.toImage().convertToFormat(QImage::Format_RGB32);
      // The reference colour is the top-centre pixel one row down. More than ten pixels must
      // differ from it, which a flat fill of the face would fail.
      EXPECT_GT(wt::CountOther(img, img.rect(), img.pixel(img.width() / 2, 1)), 10) << f.id;
    }
    // A face with a caption must point at a string the table really holds.
    if (f.textId) {
      EXPECT_NE(CStringTable::Find(f.textId), nullptr) << f.id;
    }
  }
}

TEST(SkinManifest, PairsDifferOnlyByLanguage) {
  // The Chinese and English members of a pair carry their own captions.
  const QImage zh = CSkinPainter::Face(SkinRes::Bitmap, 1011, true).toImage();
  // 1011 is the Chinese member and 1013 the English member of one pair. Equal sizes with different
  // pixels show that the two are drawn apart.
  const QImage en = CSkinPainter::Face(SkinRes::Bitmap, 1013, false).toImage();
  EXPECT_EQ(zh.size(), en.size());
  EXPECT_NE(zh, en);
  // A shared face follows the language it is asked for.
  EXPECT_NE(CSkinPainter::Face(SkinRes::Bitmap, 718, true).toImage(), CSkinPainter::Face(SkinRes::Bitmap, 718, false).toImage());
  // One-language faces look the same whatever the flag.
  EXPECT_EQ(CSkinPainter::Face(SkinRes::Bitmap, 1011, true).toImage(), CSkinPainter::Face(SkinRes::Bitmap, 1011, false).toImage());
}

TEST(SkinManifest, EveryTableSortedAndNoFaceInTwoTables) {
  size_t rows = 0;
  for (const CSkinManifest::Table& t : CSkinManifest::Tables()) {
    // Each table must be sorted on its own. Summing their rows lets the next check show that All
    // holds every row exactly once.
    EXPECT_TRUE(skinrows::SortedFaces(t.faces)) << t.name;
    rows += t.faces.size();
  }
  const std::vector<SkinFace>& all = CSkinManifest::All();
  EXPECT_EQ(all.size(), rows);
  // Strict SkinKeyLess between neighbours means All is sorted by (res, id) with no key repeated,
  // so a face listed in two tables fails here.
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_TRUE(SkinKeyLess(all[i - 1].res, all[i - 1].id, all[i].res, all[i].id))
        << "face " << all[i].id << " is in two tables";
  // Find must return a pointer into All itself, to the very row that lists the face.
  for (const SkinFace& f : all) EXPECT_EQ(CSkinManifest::Find(f.res, f.id), &f) << f.id;
}

TEST(SkinManifest, SystemFaceFillsPlainly) {
  QImage img(20, 10, QImage::Format_RGB32);
  // The black start means any pixel the system face leaves unpainted is counted.
  img.fill(Qt::black);
  QPainter p(&img);
  CSkinPainter::PaintSystemFace(p, img.rect());
  p.end();
  EXPECT_EQ(wt::CountOther(img, img.rect(), CSkinPainter::SystemFaceColor().rgb()), 0);
}

TEST(SkinManifest, ShotOfEveryFace) {
  // The raw faces, thumbs with their key-coloured corners among them.
  ShotSheet sheet("skins/manifest", 8, 2, shots::Kind::FaceCatalogue);
  for (const SkinFace& f : CSkinManifest::All())
    for (bool zh : {true, false})
      if (f.lang == SkinLang::Any || (f.lang == SkinLang::Chinese) == zh)
        sheet.Add((f.res == SkinRes::Png ? "png " : "") + QString::number(f.id) + (zh ? " zh" : " en"),
                  CSkinPainter::Face(f.res, f.id, zh));
  EXPECT_GT(sheet.Count(), 0u);
  sheet.Save();
}

}  // namespace
