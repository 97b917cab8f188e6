// The first-in-first-out queue of send records that the command channel owns.
//
// The UI thread appends while the link worker reads, rewinds and retires the
// head, so every operation takes the queue's own lock. Records are held by
// shared pointer: the worker keeps the head it is writing alive even when
// the UI thread clears the queue in the meantime.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/SendData.h"

class CSendDataQueue {
 public:
  using Record = std::shared_ptr<CSendData>;

  CSendDataQueue() = default;
  virtual ~CSendDataQueue() = default;
  CSendDataQueue(const CSendDataQueue&) = delete;
  CSendDataQueue& operator=(const CSendDataQueue&) = delete;

  // Appends at the tail; a missing record is ignored.
  void Append(std::unique_ptr<CSendData> record);
  Record Head() const;
  int Count() const;
  // The records for which `skip` is false, counted under one lock.
  int CountExcept(const std::function<bool(const CSendData&)>& skip) const;
  // Removes and returns the head, or null when the queue is empty.
  Record RemoveHead();
  // Removes and returns every record, head first.
  std::vector<Record> RemoveAll();

 private:
  mutable std::mutex mutex_;
  std::deque<Record> records_;
};
