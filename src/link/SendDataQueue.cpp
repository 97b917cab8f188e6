/*
 * Keeps a deque of shared record pointers behind one mutex per call. Append turns unique ownership
 * into shared. Head and RemoveHead hand out pointers that keep a record alive after it leaves the
 * queue.
 */
#include "link/SendDataQueue.h"

void CSendDataQueue::Append(std::unique_ptr<CSendData> record) {
  if (!record) return;
  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back(std::move(record));
}

CSendDataQueue::Record CSendDataQueue::Head() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.empty() ? nullptr : records_.front();
}

int CSendDataQueue::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(records_.size());
}

int CSendDataQueue::CountExcept(const std::function<bool(const CSendData&)>& skip) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  // skip runs under the queue's lock, so it must not call back into this queue.
  for (const Record& r : records_)
    if (!skip(*r)) ++n;
  return n;
}

CSendDataQueue::Record CSendDataQueue::RemoveHead() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (records_.empty()) return nullptr;
  Record head = std::move(records_.front());
  records_.pop_front();
  return head;
}

std::vector<CSendDataQueue::Record> CSendDataQueue::RemoveAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Record> all(std::make_move_iterator(records_.begin()),
                          std::make_move_iterator(records_.end()));
  records_.clear();
  return all;
}
