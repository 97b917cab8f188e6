#include "controls/fields/core/BandTracker.h"

#include <algorithm>
#include <mutex>

#include "model/Filter.h"
#include "model/GlobalObjects.h"
#include "model/KTVEQ.h"
#include "model/ProcessState.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

void ClearFlags(CFilter* f) {
  if (f) f->Flags() = CFilter::InteractionFlags{};
}

}  // namespace

bool BandTracker::IsCrossover(const CFilter* f) {
  return f->GetKind() == CFilter::kHighPass || f->GetKind() == CFilter::kLowPass;
}

void BandTracker::SetChannel(CKTVEQ* eq, int kind) {
  DropActive();
  m_eq = eq;
  m_kind = kind;
  m_hot = false;
}

void BandTracker::Select(int band) {
  if (!m_eq) return;
  if (CFilter* f = m_eq->GetAt(band)) {
    m_active = f;
    m_bandCode = band;
  }
}

void BandTracker::DropActive() {
  // A band left with a drag flag would start dragging the next time it is
  // picked, without a button press.
  ClearFlags(m_active);
  m_active = nullptr;
  m_hot = false;
}

void BandTracker::OnMouseMove(GPoint p) {
  if (m_kind >= 1 && m_kind <= 4 && (g_GraphMode == 1 || g_GraphMode == 2)) TrackPointer(p);
}

void BandTracker::OnButtonDown(GPoint p) {
  if (m_kind >= 1 && m_kind <= 4) {
    // The press says where the pointer is: the handle under it is the one to
    // drag, whether or not a move before it told so. A drag whose release
    // went astray ends here rather than jumping to the press.
    EndDrag();
    OnMouseMove(p);
    BeginDrag(p);
  }
  m_released = false;
}

void BandTracker::OnButtonUp(GPoint p) {
  m_released = true;
  if (m_kind >= 1 && m_kind <= 4) {
    EndDrag();
    // The drag is over but the pointer stays where it was let go; over the
    // handle it still hovers it, ready for the next press.
    OnMouseMove(p);
  }
}

bool BandTracker::OnTick() {
  if (m_notifyPending) {
    m_notifyPending = false;
    return true;
  }
  return m_released;
}

void BandTracker::Changed(bool changed, bool redrawAnyway) {
  m_changed = changed;
  if (changed) m_notifyPending = true;
  // One redraw per move: each recomputes the channel's curves.
  if (changed || redrawAnyway) m_host.Redraw(-1);
}

bool BandTracker::TrackActive(GPoint p, bool handOffCrossovers) {
  CFilter* a = m_active;
  if (!a) return false;
  if (handOffCrossovers && IsCrossover(a)) {
    TrackCrossover(p);
    return true;
  }
  CFilter::InteractionFlags& fl = a->Flags();
  if (fl.pointDragged && !a->GetPointRect().Contains(p)) {
    int changed;
    {
      Lock lock(ModelMutex());
      changed = a->DragPoint(p);
    }
    Changed(changed != 0, true);
    m_hot = false;
    return true;
  }
  if (a->GetPointRect().Contains(p)) {
    fl.pointHovered = 1;
    fl.leftQHovered = 0;
    fl.rightQHovered = 0;
    if (fl.pointDragged) {
      int changed;
      {
        Lock lock(ModelMutex());
        changed = a->DragPoint(p);
      }
      Changed(changed != 0);
    }
    m_hot = a->GetPointRect().Contains(p);
    return true;
  }
  if (a->GetGeqMode()) return false;
  auto dragQ = [&] {
    int changed;
    {
      Lock lock(ModelMutex());
      changed = a->DragQHandle(p);
    }
    Changed(changed != 0);
  };
  if (fl.leftQDragged && !a->GetLeftQRect().Contains(p)) {
    dragQ();
    m_hot = false;
    return true;
  }
  if (a->GetLeftQRect().Contains(p)) {
    fl.pointHovered = 0;
    fl.leftQHovered = 1;
    fl.rightQHovered = 0;
    fl.rightQDragged = 0;
    if (fl.leftQDragged) dragQ();
    m_hot = a->GetLeftQRect().Contains(p);
    return true;
  }
  if (fl.rightQDragged && !a->GetRightQRect().Contains(p)) {
    dragQ();
    m_hot = false;
    return true;
  }
  if (a->GetRightQRect().Contains(p)) {
    fl.pointHovered = 0;
    fl.rightQHovered = 1;
    fl.leftQHovered = 0;
    fl.leftQDragged = 0;
    if (fl.rightQDragged) dragQ();
    m_hot = a->GetRightQRect().Contains(p);
    return true;
  }
  return false;
}

bool BandTracker::Search(GPoint p, int count) {
  for (int i = 0; i < count; ++i) {
    CFilter* f = m_eq->GetAt(i);
    if (f && f->GetPointRect().Contains(p)) {
      m_active = f;
      f->Flags().pointHovered = 1;
      m_hot = true;
      m_bandCode = i;
      m_host.Redraw(-1);
      return true;
    }
  }
  return false;
}

void BandTracker::TrackPointer(GPoint p) {
  if (!m_eq) return;
  int count = m_eq->GetSize();
  if (m_kind == 3) count = std::min(count, kMusicPickable);
  if (TrackActive(p, true)) return;
  if (!Search(p, count)) m_hot = false;
}

void BandTracker::TrackBandsOld(GPoint p) {
  if (!m_eq) return;
  int count = m_eq->GetSize();
  if (m_kind == 3) count = std::min(count, kMusicPickable);
  if (TrackActive(p, false)) return;
  if (!Search(p, count)) m_hot = false;
}

int BandTracker::CompactBandCount(int kind, int outputIndex) {
  if (kind == 3) return 7;
  if (kind != 4) return 0;
  const int number = outputIndex + 1;
  if (number == 1 || number == 2) return 6;
  if (number >= 3 && number <= 6) return 3;
  return 0;
}

void BandTracker::TrackCompact(GPoint p, int outputIndex) {
  if (!m_eq) return;
  if (TrackActive(p, true)) return;
  const int count = std::min(CompactBandCount(m_kind, outputIndex), m_eq->GetSize());
  if (Search(p, count)) return;
  if (m_kind == 4) {
    if (PickCrossover(p, m_eq->GetHPF(), CrossoverCode(true))) return;
    if (outputIndex == 5 && PickCrossover(p, m_eq->GetLPF(), CrossoverCode(false))) return;
  }
  m_hot = false;
}

int BandTracker::CrossoverCode(bool highPass) const {
  if (m_kind == 1 || m_kind == 2) return highPass ? kSmallHighPassCode : kSmallLowPassCode;
  const int size = m_eq ? m_eq->GetSize() : 0;
  return highPass ? size - 2 : size - 1;
}

bool BandTracker::PickCrossover(GPoint p, CFilter* f, int code) {
  if (!f || !f->GetPointRect().Contains(p)) return false;
  m_active = f;
  f->Flags().pointHovered = 1;
  m_bandCode = code;
  m_host.Redraw(-1);
  m_hot = true;
  return true;
}

void BandTracker::TrackCrossover(GPoint p) {
  if (!m_eq) return;
  CFilter* a = m_active;
  CFilter* hpf = m_eq->GetHPF();
  CFilter* lpf = m_eq->GetLPF();
  if (!a) {
    if (PickCrossover(p, hpf, CrossoverCode(true))) return;
    if (PickCrossover(p, lpf, CrossoverCode(false))) return;
    m_active = nullptr;
    m_hot = false;
    return;
  }
  // The partner is the channel's other crossover; without one, the far end
  // of the range stands in, so the dragged filter is limited by nothing.
  int partner;
  if (a->GetKind() == CFilter::kHighPass)
    partner = lpf && lpf != a ? lpf->GetFreq() : 40000;
  else
    partner = hpf && hpf != a ? hpf->GetFreq() : 20;
  const bool dragging = a->Flags().pointDragged != 0;
  auto drag = [&] {
    Lock lock(ModelMutex());
    return a->DragCrossover(p, partner) != 0;
  };
  if (!a->GetPointRect().Contains(p)) {
    if (!dragging) {
      // A crossover stays active only while the pointer is over it.
      ClearFlags(a);
      m_active = nullptr;
      m_hot = false;
      m_host.Repaint();
      return;
    }
    Changed(drag(), true);
    m_hot = true;
    return;
  }
  // Over its handle the crossover is hovered, so a press here drags it.
  a->Flags().pointHovered = 1;
  if (dragging) Changed(drag());
  m_hot = true;
}

void BandTracker::BeginDrag(GPoint p) {
  if (!m_active || !m_hot) return;
  CFilter::InteractionFlags& fl = m_active->Flags();
  if (fl.pointHovered) {
    fl.pointDragged = 1;
    Lock lock(ModelMutex());
    m_active->BeginPointDrag(p);
    return;
  }
  if (m_active->GetKind() != CFilter::kPeaking) return;
  if (fl.leftQHovered) {
    fl.leftQDragged = 1;
    Lock lock(ModelMutex());
    m_active->BeginQDrag(p);
  } else if (fl.rightQHovered) {
    fl.rightQDragged = 1;
    Lock lock(ModelMutex());
    m_active->BeginQDrag(p);
  }
}

void BandTracker::EndDrag() {
  // Hovering is the pointer's position, which the caller tracks again.
  ClearFlags(m_active);
  m_hot = false;
}

BandTracker::Cursor BandTracker::ChooseCursor() const {
  if (m_active && m_hot) {
    const CFilter::InteractionFlags& fl = m_active->Flags();
    if (fl.leftQHovered || fl.rightQHovered) return Cursor::kSizeWE;
    if (IsCrossover(m_active)) return Cursor::kSizeWE;
    if (m_active->GetGeqMode()) return Cursor::kSizeNS;
  }
  if (m_hot) return Cursor::kMove;
  return Cursor::kArrow;
}
