#include "platform/ole_server/component.h"

#include <algorithm>

namespace kavron::ole_server {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) {
    owner_->components_.push_back(this);
    designing_ = owner_->designing_;
  }
}

TComponent::~TComponent() {
  // Each owned component takes itself off the list as it goes; newest last, so the
  // search from the back is immediate.
  while (!components_.empty()) delete components_.back();
  if (owner_) {
    auto& siblings = owner_->components_;
    const auto self = std::find(siblings.rbegin(), siblings.rend(), this);
    if (self != siblings.rend()) siblings.erase(std::next(self).base());
  }
}

void TComponent::SetDesigning(bool designing) {
  designing_ = designing;
  for (TComponent* component : components_) component->SetDesigning(designing);
}

void TComponent::Loaded() {}

}  // namespace kavron::ole_server
