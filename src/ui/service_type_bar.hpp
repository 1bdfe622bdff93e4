// The TV / Radio strip above the service list: which service types the list shows.
#pragma once

#include <QSize>
#include <QWidget>

class QButtonGroup;

namespace kestravin {

class ServiceTypeBar : public QWidget {
  Q_OBJECT

 public:
  // The service type filter of each button: the "Service Type" values, and 2 for both.
  static constexpr int kRadio = 0;
  static constexpr int kTv = 1;
  static constexpr int kTvAndRadio = 2;

  explicit ServiceTypeBar(QWidget* parent = nullptr);

  int Filter() const { return filter_; }
  // Checks the button of `filter` without announcing it.
  void SetFilter(int filter);

  QSize sizeHint() const override { return {200, 30}; }

 signals:
  // The user picked a button other than the checked one.
  void filterChosen(int filter);

 private:
  void OnClicked(int filter);

  QButtonGroup* group_;
  int filter_ = kTvAndRadio;
};

}  // namespace kestravin
