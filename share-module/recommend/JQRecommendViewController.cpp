#include "share-module/recommend/JQRecommendViewController.h"

void JQRecommendViewController::selectApp(const std::shared_ptr<JQappModer>& record) {
  auto previous = selected_.lock();
  auto delegate = delegate_.lock();
  if (previous && previous != record) {
    previous->setIsSeleted(false);
    if (delegate) delegate->selectedAppDidChanged(previous);
  }
  selected_ = record;
  if (record) {
    record->setIsSeleted(true);
    if (delegate) delegate->selectedAppDidChanged(record);
  }
}

void JQRecommendViewController::back() {
  if (auto pop = popDelegate_.lock()) pop->popShareTarvik();
}
