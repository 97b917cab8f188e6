// Plays the installer at modal windows: each step runs on the next window
// that becomes the application's modal window, in order, from inside its
// modal loop. A modal window that no step is left for is closed and counted,
// and so is one that a step left open for longer than the bound, so a test
// that expects the wrong windows fails instead of hanging.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class ModalDriver {
 public:
  using Step = std::function<void(QWidget* modal)>;

  explicit ModalDriver(std::deque<Step> steps, int boundMs = 20000)
      : m_steps(std::move(steps)), m_boundMs(boundMs) {
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Tick(); });
    m_poll.start(5);
  }

  // Steps that ran.
  int Done() const { return m_done; }
  // Modal windows closed because no step was left or a step left them open.
  int Stray() const { return m_stray; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal == m_last) {
      if (m_since.elapsed() > m_boundMs) Close(modal);
      return;
    }
    m_last = modal;
    m_since.start();
    if (m_steps.empty()) {
      Close(modal);
      return;
    }
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_done;
    step(modal);
  }
  void Close(QWidget* modal) {
    ++m_stray;
    m_since.start();
    modal->close();
  }

  std::deque<Step> m_steps;
  int m_boundMs;
  QTimer m_poll;
  QPointer<QWidget> m_last;
  QElapsedTimer m_since;
  int m_done = 0;
  int m_stray = 0;
};
