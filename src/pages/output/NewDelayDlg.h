// The delay page: the delays of all 12 outputs side by side, each on its
// own strip, and the clear button of the delay-link groups. The main view
// owns one for the whole run and runs it modally from its Delay command;
// every change goes to the model at once (there is no OK and no undo), the
// main view's strips follow through IDelayPageOwner, and the view's select
// handler keeps running while the page is open. Enter and Escape never
// close it; closing commits a field's typed text first.
// UI thread only.
#pragma once

#include <QDialog>
#include <array>

#include "controls/fields/FieldKeyRing.h"
#include "pages/output/core/DelayPageLogic.h"

class CBitButton;
class CDelayRoute;
class CKTV_Data;
class CNumEdit;
class IPrompts;

class CNewDelayDlg : public QDialog, public IDelayPageView {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 361;
  static constexpr int kIdClear = 2819;
  static constexpr int kWidth = 954, kHeight = 531;

  explicit CNewDelayDlg(IPrompts& prompts, QWidget* parent = nullptr);
  ~CNewDelayDlg() override;

  void AttachData(CKTV_Data* root) { m_logic.AttachData(root); }
  void SetOwner(IDelayPageOwner* owner) { m_logic.SetOwner(owner); }

  // Texts, faces and every strip from the model; each opening runs it.
  void OnInitDialog();
  int exec() override;
  void OnClearLinks();
  void done(int r) override;

  CDelayRoute* Strip(int i) const { return i >= 0 && i < delaypage::kOutputs ? m_strips[i] : nullptr; }
  CBitButton* ClearButton() const { return m_btnClear; }
  DelayPageLogic& Logic() { return m_logic; }

  // IDelayPageView
  void ShowDelay(int output, int code, bool slider) override;
  void SetSelected(int output, bool on) override;
  void ShowGroup(int output, int group) override;

  // A strip's key in a field: 39 on, 37 back, at once; the field left
  // commits first. `field` is the widget a key reached.
  void OnFieldNavigate(int index, int fieldId, int key, const QWidget* field = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint(const QRegion& region);
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // The field of a key-ring place (DelayPageLogic::PlaceOf), null before the
  // strips exist.
  CNumEdit* PlaceField(int place) const;

  DelayPageLogic m_logic;
  FieldKeyRing m_keyRing;
  CBitButton* m_btnClear = nullptr;
  std::array<CDelayRoute*, delaypage::kOutputs> m_strips{};
};
