#pragma once

#include <cstddef>
#include <utility>

#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace kavron::com {

// Holds one reference to a COM interface and releases it when it goes.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Shares p: takes a reference of its own.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Takes over a reference the caller owns, such as one from an out parameter.
  static ComPtr Attach(T* p) {
    ComPtr owned;
    owned.p_ = p;
    return owned;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Releases the held reference, if any.
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // For an out parameter: releases the held reference and gives the slot to fill.
  T** out() {
    Reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

// Asks object for interface iid (the "as" cast): an empty pointer for an empty object,
// kavron::Error with the failure's message when the object refuses.
template <class T>
ComPtr<T> QueryAs(IUnknown* object, const IID& iid) {
  ComPtr<T> result;
  if (object) OleCheck(object->QueryInterface(iid, reinterpret_cast<void**>(result.out())));
  return result;
}

}  // namespace kavron::com
