// Push or two-state button whose faces are pictures with alpha, drawn over
// whatever the parent shows at that moment: Qt composes a child over its
// live parent, so a changed background or a picture loaded after the first
// paint shows at once. A face without a picture of its own shows the nearest
// earlier one (a button with only normal, hover and down pictures shows the
// down picture when checked or disabled). A second set of six faces serves the
// Chinese interface. Partner buttons light up together while the pointer is
// over any of them.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QTransform>
#include <array>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/PartnerPair.h"
#include "controls/widgets/core/PngStates.h"

class CBtnPng : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CBtnPng(QWidget* parent = nullptr);
  ~CBtnPng() override;

  // Fixes the draw mode from the template's button style: 0 paint, 2 the
  // system's button, 4 nothing.
  void PreSubclassWindow(unsigned style);

  // Sizes the button to the normal picture (a failed one keeps the size) and
  // raises it above its siblings: the speaker buttons overlap.
  void LoadImages(unsigned normal, unsigned hover, unsigned down);
  void LoadCheckedImages(unsigned normal, unsigned hover, unsigned down);
  void LoadImages6(unsigned normal, unsigned hover, unsigned down, unsigned checkedNormal,
                   unsigned checkedHover, unsigned checkedDown);
  // Sizes and raises as LoadImages does, from the disabled picture.
  void LoadDisabledImages(unsigned disabled, unsigned disabledChecked);
  // Rotate/flip code 0..7 applied to every picture before it is drawn.
  void SetRotateFlip(int code);
  static QTransform RotateFlipTransform(int code);

  void SetCheck(bool checked);
  bool GetCheck() const { return m_checked; }
  void SetTag(int tag) { m_tag = tag; }
  int GetTag() const { return m_tag; }
  void SetPartners(CBtnPng* first, CBtnPng* second);
  void SetHover(bool hover);
  bool GetHover() const { return m_tracker.Hover(); }
  bool IsPressed() const { return m_pressed; }
  void EnableHoverNotify(bool on) { m_tracker.EnableNotify(on); }
  // Hiding forgets both partners.
  virtual void ShowWindow(int nCmdShow);

  // The face the state shows, and the face whose picture it draws (-1: none).
  int CurrentState() const;
  int ShownImage() const;
  bool SecondSetLoaded() const { return m_secondSet; }
  int DrawMode() const { return m_drawMode; }

 signals:
  // The pointer moved to a new position over the button (hover notify on).
  void hoverPosition(unsigned keyFlags, int ctrlId);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void OnMouseMove(QPoint pos, unsigned keyFlags);
  void OnMouseHover();
  void OnMouseLeave();
  void OnLButtonDown();
  void OnLButtonUp();

 private:
  void Load(int first, std::initializer_list<unsigned> ids);
  void FitTo(int state);
  const QImage& Prepared(int state);

  CHoverTracker m_tracker;
  std::array<QImage, pngstate::kCount> m_images;    // as loaded
  std::array<QImage, pngstate::kCount> m_prepared;  // rotated or flipped, made on first draw
  bool m_secondSet = false;
  bool m_pressed = false;
  bool m_checked = false;
  int m_drawMode = 0;
  int m_rotateFlip = 0;
  int m_tag = -1;
  QSize m_faceSize;
  CPartnerPair<CBtnPng> m_partners;
};
