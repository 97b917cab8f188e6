// The mixing-matrix page: 12 columns (output 0..11) of 16 rows (mix input
// 0..15) over a fixed background, the row labels at its left edge with the
// highlighted row in red. It hubs the columns' notices: it highlights a row
// itself and passes "make this output current" (WM_USER+8032) and "this
// level changed" (WM_USER+8031) on to the view through IMatrixPageOwner, by
// value. It writes nothing into the tree; the columns do.
//
// The view owns the page as a member, creates its columns once
// (CreateColumns, which gives it the columns' rectangles), and calls the
// operations below when the current output, the tree, a speaker type, a
// strip's mix-input switch or the language change.
//
// UI thread only.
#pragma once

#include <QWidget>
#include <array>

#include "pages/input/matrix/core/MatrixTable.h"

class CKTV_Data;
class CRouteMixCom;
class IMatrixPageOwner;

class CMixInPutCom : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 965;
  static constexpr QRgb kLabelColour = 0xFF9C9C9C;      // RGB(156, 156, 156)
  static constexpr QRgb kHighlightColour = 0xFFFE0000;  // RGB(254, 0, 0)

  explicit CMixInPutCom(QWidget* parent = nullptr);
  ~CMixInPutCom() override;

  // Binds the view (may be null: nothing is passed on) and the tree, places
  // the 12 columns, tells the owner their rectangles and loads the levels.
  // Once.
  void CreateColumns(IMatrixPageOwner* owner, CKTV_Data* data);

  // Every column: tooltips in the current language.
  void UpdateTips();
  // Every column shows the tree's levels again.
  void ReloadLevels();
  // One column shows its output's levels again.
  void ReloadColumn(int output);
  // After the current output changed: every column (or one) takes its
  // faces again; only the columns whose faces differ are drawn again.
  void UpdateSkins();
  void UpdateSkin(int output);
  // The output's column (its rectangle) is painted again.
  void RepaintColumn(int output);
  // Output's mix levels to the defaults of the speaker type (0..30).
  void ApplySpeakerTypeLevels(int output, unsigned type);
  // A strip's mix-input switch `input` (0..15) of `output` went on or off.
  void OnStripMixInput(int output, int input, bool on);

  CRouteMixCom* Column(int output) const;
  int HighlightRow() const { return m_nHighlightRow; }

  // Handlers of the columns' notices.
  void OnHighlightRow(int row);
  void OnSelectColumn(int output);
  void OnMixLevelChanged(int output, int row, int level);

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;
  void OnPaint(const QRegion& region);

 private:
  static bool IsOutput(int output) { return output >= 0 && output < matrixtable::kColumns; }

  IMatrixPageOwner* m_pView = nullptr;
  CKTV_Data* m_pData = nullptr;
  std::array<CRouteMixCom*, matrixtable::kColumns> m_Columns{};
  int m_nHighlightRow = 0;
  bool m_created = false;
};
