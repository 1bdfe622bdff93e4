// Answering the modal dialogs a GUI test opens, from the event loop, without sleeping.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace kestravin::testing {

using DialogStep = std::function<void(QWidget*)>;

// Answers the next modal dialogs one after the other, each with its own step. The check runs
// with every turn of the event loop until the dialog of the next step is there.
inline void AnswerInOrder(std::vector<DialogStep> steps) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout,
                   [timer, steps = std::move(steps), next = std::size_t{0},
                    last = QPointer<QWidget>()]() mutable {
                     QWidget* modal = QApplication::activeModalWidget();
                     if (modal == nullptr || !modal->isVisible() || modal == last) return;
                     last = modal;
                     const DialogStep step = steps[next];
                     if (++next == steps.size()) {
                       timer->stop();
                       timer->deleteLater();
                     }
                     step(modal);
                   });
  timer->start();
}

// Runs `answer` on the next modal dialog once it is shown.
inline void WhenModal(DialogStep answer) {
  AnswerInOrder({std::move(answer)});
}

// A step that records a message box's text and presses the button with `button_text`.
inline DialogStep Press(const QString& button_text, QString* text = nullptr) {
  return [text, button_text](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return;
    if (text != nullptr) *text = box->text();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove('&') == button_text) return button->click();
    }
    box->reject();
  };
}

inline void AnswerMessage(QString* text, const QString& button_text = "OK") {
  AnswerInOrder({Press(button_text, text)});
}

// Clicks the check boxes named by their texts, then accepts the dialog.
inline void AnswerChecks(const QStringList& click) {
  WhenModal([click](QWidget* modal) {
    for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
      if (click.contains(box->text())) box->click();
    }
    qobject_cast<QDialog*>(modal)->accept();
  });
}

}  // namespace kestravin::testing
