// A library record (plan or filter state) destroyed with the test.
#pragma once

#include <cstdint>

template <typename T, int32_t (*Destroy)(T*)>
class OwnedRecord {
 public:
  OwnedRecord() = default;
  explicit OwnedRecord(T* record) : record_(record) {}
  OwnedRecord(const OwnedRecord&) = delete;
  OwnedRecord& operator=(const OwnedRecord&) = delete;
  ~OwnedRecord() {
    if (record_ != nullptr) Destroy(record_);
  }
  T** Out() { return &record_; }
  T* Get() const { return record_; }
  T* operator->() const { return record_; }

 private:
  T* record_ = nullptr;
};
