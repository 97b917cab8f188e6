/*
 * Builds the numeric fields' texts in both languages from the string table, and converts the spin
 * range error for Qt.
 */
#include "controls/fields/FieldTexts.h"

#include "res/core/StringTable.h"

namespace fieldtexts {

namespace {
FieldLangTexts Of(bool chinese) {
  auto text = [chinese](int id) { return std::string(CStringTable::Text(id, chinese)); };
  return {text(strid::kFieldOff), text(strid::kFieldUnitMs), text(strid::kFieldUnitCm),
          text(strid::kFieldUnitInch)};
}
}  // namespace

const FieldTexts& All() {
  // Built once on the first call, Chinese first, and never rebuilt, so later string-table changes
  // are not seen.
  static const FieldTexts texts{Of(true), Of(false)};
  return texts;
}

QString SetPosError(bool chinese) {
  return QString::fromUtf8(CStringTable::Text(strid::kSpinSetPosError, chinese).data(),
                           static_cast<qsizetype>(CStringTable::Text(strid::kSpinSetPosError, chinese).size()));
}

}  // namespace fieldtexts
