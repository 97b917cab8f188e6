/*
 * Keeps at most one Chinese Qt base translator, held in a function-local static. It is installed
 * on request and removed when the language switches away or the process state is reset.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator>& Chinese() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

void Remove() {
  std::unique_ptr<QTranslator>& t = Chinese();
  if (t && QCoreApplication::instance()) QCoreApplication::removeTranslator(t.get());
  t.reset();
}

}  // namespace

bool QtTranslations::Apply(bool chinese) {
  if (!chinese) {
    Remove();
    return true;
  }
  // Already installed, so it returns true without loading again.
  if (Chinese()) return true;
  if (!QCoreApplication::instance()) return false;
  auto translator = std::make_unique<QTranslator>();
  // The translator is loaded from Qt's translations path. A failed load or install returns false,
  // and the unique_ptr then frees the translator.
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  Chinese() = std::move(translator);
  return true;
}

bool QtTranslations::Installed() { return Chinese() != nullptr; }

void QtTranslations::ResetProcessState() { Remove(); }
