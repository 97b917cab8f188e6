// The curve-overlay column at the right of the output page: one toggle per
// output (CH1..CH12) that draws that output's curve beside the current one
// on the page's graph. Each toggle writes one entry of g_CurveOverlay and
// nothing else; toggling another output than the current one reports
// overlayChanged so that the page shows the graph again.
// UI thread only.
#pragma once

#include <QWidget>
#include <array>

class CBitButton;

class CChangnal_Line : public QWidget {
  Q_OBJECT
 public:
  explicit CChangnal_Line(QWidget* parent = nullptr);
  CBitButton* Toggle(int output) const;
  void OnToggleClicked(int output);

 signals:
  void overlayChanged(int output);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OnPaint();

 private:
  std::array<CBitButton*, 12> m_toggles{};
};
