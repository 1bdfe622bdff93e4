/*
 * Asks in a modal message box whether a burn should go ahead, and builds the hook a download calls
 * with its backup path. The hook previews the burn from the backup and its captured file, chunks
 * and template on whatever thread calls it. It then asks the question on the thread of the context
 * widget, blocking the caller until the answer comes when the threads differ. Once the context
 * widget is gone, the hook answers false.
 */
#include "ui/burn_question.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "ui/core_text.hpp"

namespace kestravin {

bool AskToBurn(QWidget* parent, const std::vector<DatabasePreview>& previews) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle.data(), kAppTitle.size()),
                  QString::fromStdString(BurnQuestion(previews)), QMessageBox::NoButton, parent);
  box.setObjectName("burnQuestion");
  box.setDetailedText(QString::fromStdString(BurnDetails(previews)));
  // Only the accept button's label depends on this test; either label accepts the burn.
  const bool same = BurnChangesNothing(previews);
  QPushButton* burn = box.addButton(same ? QObject::tr("Burn anyway") : QObject::tr("Burn"),
                                    QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(cancel);  // a burn is never what Enter does by accident
  box.setEscapeButton(cancel);
  box.exec();
  // Cancel, Enter on the default button and Escape all answer false; only a click on the accept
  // button returns true.
  return box.clickedButton() == burn;
}

std::function<bool(const std::string&)> BurnQuestionHook(QWidget* context, std::string file,
                                                         ChunkChoice chunks, RecordTemplate tmpl) {
  return [context = QPointer<QWidget>(context), file = std::move(file), chunks,
          tmpl = std::move(tmpl)](const std::string& backup) {
    const std::vector<DatabasePreview> previews = PreviewBurn(backup, file, chunks, tmpl);
    bool burn = false;
    // The box's parent is whatever modal window is active, possibly none. The references to burn
    // and previews stay valid because the caller waits until ask has run.
    const auto ask = [&] { burn = AskToBurn(QApplication::activeModalWidget(), previews); };
    // The QPointer turns null when the context widget is destroyed, and the burn is then refused
    // without asking.
    if (context == nullptr) return false;
    // On the context's own thread a blocking queued call would deadlock, so the question is asked
    // directly.
    if (QThread::currentThread() == context->thread()) {
      ask();
    } else {
      QMetaObject::invokeMethod(context, ask, Qt::BlockingQueuedConnection);
    }
    return burn;
  };
}

}  // namespace kestravin
