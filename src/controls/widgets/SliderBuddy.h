// The field a fader lights up together with itself. The numeric field
// implements it; the slider holds only a weak token, so a buddy destroyed
// before its slider is never called.
#pragma once

#include <memory>

class CSliderBuddy {
 public:
  virtual void SetActiveLook(bool on) = 0;
  std::weak_ptr<CSliderBuddy*> BuddyToken() const { return m_token; }

 protected:
  CSliderBuddy() : m_token(std::make_shared<CSliderBuddy*>(this)) {}
  virtual ~CSliderBuddy() = default;
  // A derived destructor calls this first, so no slider reaches a half-gone buddy.
  void RetireBuddy() { m_token.reset(); }
  CSliderBuddy(const CSliderBuddy&) = delete;
  CSliderBuddy& operator=(const CSliderBuddy&) = delete;

 private:
  std::shared_ptr<CSliderBuddy*> m_token;
};
