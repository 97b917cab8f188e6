#include "res/Language.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/ProcessState.h"
#include "res/core/StringTable.h"

namespace {

QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What makes two faces the same face in two languages.
using PairKey = std::tuple<SkinRes, SkinKind, SkinLook, int, int, int, std::string_view, uint32_t>;

PairKey KeyOf(const SkinFace& f) {
  return {f.res, f.kind, f.look, f.width, f.height, f.textId, f.glyph ? std::string_view(f.glyph) : std::string_view(),
          f.accent};
}

// For every face of one language, its partner in the other, built once from
// the manifest: among the faces alike of the other language, the nearest id,
// as each pair is numbered together (one caption at one size may sit on two
// forms).
const std::map<std::pair<SkinRes, int>, int>& Partners() {
  static const auto partners = [] {
    std::map<PairKey, std::vector<const SkinFace*>> alike;
    for (const SkinFace& f : CSkinManifest::All())
      if (f.lang != SkinLang::Any) alike[KeyOf(f)].push_back(&f);
    std::map<std::pair<SkinRes, int>, int> m;
    for (const auto& [key, faces] : alike)
      for (const SkinFace* f : faces) {
        const SkinFace* best = nullptr;
        for (const SkinFace* g : faces)
          if (g->lang != f->lang && (!best || std::abs(g->id - f->id) < std::abs(best->id - f->id))) best = g;
        if (best) m[{f->res, f->id}] = best->id;
      }
    return m;
  }();
  return partners;
}

}  // namespace

namespace language {

void Apply(bool chinese) {
  g_Chinese = chinese ? 1 : 0;
  if (!qApp) return;
  // A window may close another while it answers; each is guarded.
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
  for (const QPointer<QWidget>& w : windows) {
    if (!w) continue;
    QEvent e(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &e);
  }
}

bool Chinese() { return g_Chinese != 0; }

QString Text(int id) { return FromView(CStringTable::Text(id)); }

QString Text(const TextRef& text) { return QString::fromStdString(CStringTable::Text(text)); }

int FaceFor(SkinRes res, int id, bool chinese) {
  const SkinFace* face = CSkinManifest::Find(res, id);
  if (!face || face->lang == SkinLang::Any) return id;
  if ((face->lang == SkinLang::Chinese) == chinese) return id;
  const auto& partners = Partners();
  auto it = partners.find({res, id});
  return it == partners.end() ? id : it->second;
}

int FaceFor(SkinRes res, int id) { return FaceFor(res, id, Chinese()); }

void RepickFaces(SkinRes res, std::initializer_list<unsigned*> ids) {
  const bool chinese = Chinese();
  for (unsigned* id : ids)
    if (id) *id = static_cast<unsigned>(FaceFor(res, static_cast<int>(*id), chinese));
}

}  // namespace language
