// The numeric parameter field of every page: a line edit holding one raw
// device code with its limits, shown as text by its value type. A user edit
// is read back when the field loses the focus; the page hears of it through
// `command`, emitted at once (a sent WM_COMMAND), and reads the value with
// GetPos. Setting a value from code never notifies. The field paints over the
// page's skin and lights up while it has the focus.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "controls/fields/core/ValueTypes.h"
#include "controls/widgets/SliderBuddy.h"
#include "controls/widgets/WinDefs.h"

class CBitmapSlider;
class CNumSpin;
class CSpinBtn;
class FieldCharFilter;

class CNumEdit : public QLineEdit, public CSliderBuddy {
  Q_OBJECT
 public:
  explicit CNumEdit(QWidget* parent = nullptr);
  ~CNumEdit() override;

  // The embedded stepping button, shown over the field while it is read-only.
  void CreateSpin(int id);
  void LinkSpin(int id, CNumSpin* spin);
  CSpinBtn* SpinButton() const { return m_bSpinCreated ? m_SpinBtn : nullptr; }

  // A value outside the limits is ignored. Never notifies.
  void SetPos(int v);
  // The form for values loaded from the device or a file: clamped into the
  // limits without a word to the user (one line to the debug log).
  void LoadPos(int v);
  // Reads pending typed text first, without rewriting it or notifying.
  int GetPos();
  void SetRange(int min, int max);
  int GetMin() const { return m_state.min; }
  int GetMax() const { return m_state.max; }
  void SetStep(double step) { m_state.step = step; }
  void SetOffset(double offset) { m_state.offset = offset; }
  void SetValueType(int type, const QString& unit = QString());
  int GetValueType() const { return m_state.type; }
  int IsModified() const { return m_bModified; }
  void SetModified(int modified) { m_bModified = modified; }
  void SetTemperature(int code);
  void StepBy(int delta);
  // Commits a typed delay (types 0, 1, 2, 19) as a focus loss would.
  int CommitDelay();
  void SetActiveLook(bool on) override;
  bool IsHighlighted() const { return m_bHighlight != 0; }
  // Shows the current language's OFF text and delay units.
  void RefreshOffText();
  void SetLinkedSlider(CBitmapSlider* slider);
  static double RoundHalfUp(double x, int n) { return valuetypes::RoundHalfUp(x, n); }
  QString GetBlankText() const { return QString(); }
  int GetZero() const { return 0; }

  virtual int Refresh();
  // SW_HIDE or SW_SHOW, remembering the visibility asked for; any other show
  // command changes nothing.
  virtual int ShowWindow(int nCmdShow);
  virtual void EnableWindow(int enable);
  virtual void SetReadOnly(int readOnly);

  // Text and background the field paints with now.
  struct Colours {
    COLORREF text;
    COLORREF back;
    bool transparent;
  };
  Colours CtlColor() const;

  // A press on the stepping button reaches the field as its own press does:
  // the page is told and the field takes the focus.
  void PressFromChild();

  static constexpr COLORREF kEditColour = RGB(137, 172, 209);

 signals:
  // The change notification: the field's control id.
  void command(int ctrlId);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnSetfocus();
  void OnKillFocus(Qt::FocusReason reason);
  void OnUpdate();
  void OnPaint(QPaintEvent* e);

 private:
  void SendCommand();
  void SetWindowText(const QString& text);
  void ApplyColours();
  bool IsMixLevelField() const;

  QPointer<CBitmapSlider> m_pLinkedSlider;
  CSpinBtn* m_SpinBtn = nullptr;  // child widget, owned by the field
  int m_bSpinCreated = 0;
  NumFieldState m_state;
  int m_bModified = 0;
  int m_bHighlight = 0;
  int m_bVisible = 1;
  FieldCharFilter* m_filter = nullptr;
  Colours m_applied{0, 0, false};
  bool m_coloursApplied = false;
};
