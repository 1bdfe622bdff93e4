/*
 * Three radio buttons in an exclusive group, their ids the filter values; filterChosen fires only
 * when the user picks a different button, and SetFilter checks a button without it.
 */
#include "ui/service_type_bar.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include <utility>

namespace kestravin {

ServiceTypeBar::ServiceTypeBar(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  const std::pair<QString, int> buttons[] = {
      {tr("TV"), kTv}, {tr("Radio"), kRadio}, {tr("TV/Radio"), kTvAndRadio}};
  for (const auto& [text, filter] : buttons) {
    auto* button = new QRadioButton(text, this);
    // The button's id is its filter, so idClicked gives the filter directly.
    group_->addButton(button, filter);
    layout->addWidget(button);
  }
  layout->addStretch();
  // Starts on kTvAndRadio, the default of filter_.
  SetFilter(filter_);
  connect(group_, &QButtonGroup::idClicked, this, &ServiceTypeBar::OnClicked);
}

void ServiceTypeBar::SetFilter(int filter) {
  QAbstractButton* button = group_->button(filter);
  // A filter with no button changes nothing.
  if (button == nullptr) return;
  filter_ = filter;
  button->setChecked(true);
}

void ServiceTypeBar::OnClicked(int filter) {
  if (filter == filter_) return;
  filter_ = filter;
  emit filterChosen(filter);
}

}  // namespace kestravin
