// Walking a dialog with Tab as the keyboard does, for the tests of its focus order.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>

namespace kestravin::testing {

inline std::string Describe(QWidget* widget) {
  QString text;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
  if (auto* box = qobject_cast<QLineEdit*>(widget)) text = box->text();
  if (auto* list = qobject_cast<QComboBox*>(widget)) text = list->currentText();
  return std::string(widget->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The widget's place in the dialog.
inline QRect PlaceIn(QWidget* dialog, QWidget* widget) {
  return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// The widgets Tab stops at in the shown dialog, once round, from the top left one.
inline QList<QWidget*> TabStops(QWidget* dialog) {
  dialog->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
  if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != dialog) {
    QTest::keyClick(dialog, Qt::Key_Tab);
  }
  QList<QWidget*> stops;
  for (int k = 0; k < 80; ++k) {
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr || stops.contains(at)) break;
    stops.append(at);
    QTest::keyClick(at, Qt::Key_Tab);
  }
  const auto first = std::ranges::min_element(stops, [dialog](QWidget* a, QWidget* b) {
    const QRect pa = PlaceIn(dialog, a), pb = PlaceIn(dialog, b);
    return std::pair(pa.top(), pa.left()) < std::pair(pb.top(), pb.left());
  });
  if (first != stops.end()) std::rotate(stops.begin(), first, stops.end());
  return stops;
}

// Tab stops at every box, drop-down list and button that takes input, in reading order:
// each stop lies below the one before, or beside it to the right on the same line.
inline void ExpectTabReadsTheDialog(QWidget* dialog) {
  const QList<QWidget*> stops = TabStops(dialog);
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    const bool input = qobject_cast<QLineEdit*>(widget) != nullptr ||
                       qobject_cast<QComboBox*>(widget) != nullptr ||
                       qobject_cast<QAbstractButton*>(widget) != nullptr;
    if (!input || !widget->isVisible() || !widget->isEnabled()) continue;
    if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) continue;  // its list's
    EXPECT_TRUE(stops.contains(widget)) << Describe(widget) << " is never reached";
  }
  for (qsizetype k = 1; k < stops.size(); ++k) {
    const QRect before = PlaceIn(dialog, stops[k - 1]);
    const QRect now = PlaceIn(dialog, stops[k]);
    const bool below = now.top() > before.center().y();
    const bool same_line = now.top() <= before.bottom() && now.bottom() >= before.top();
    EXPECT_TRUE(below || (same_line && now.left() > before.left()))
        << Describe(stops[k]) << " comes after " << Describe(stops[k - 1]);
  }
}

}  // namespace kestravin::testing
