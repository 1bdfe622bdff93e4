/*
 * Forwards each message or question to the GUI prompter on the context object's thread and waits
 * for it. Each method first copies its string_views into local strings. The blocking call keeps
 * those locals alive until the lambda, which captures them by reference, has run.
 */
#include "ui/worker_prompter.hpp"

#include <QMetaObject>
#include <QThread>

#include <string>

namespace kestravin {

template <typename Work>
void WorkerPrompter::OnGuiThread(Work work) {
  if (context_ == nullptr) return;
  // Already on the GUI thread, a blocking queued call would deadlock waiting on itself, so the
  // work runs directly.
  if (QThread::currentThread() == context_->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(context_, work, Qt::BlockingQueuedConnection);
}

void WorkerPrompter::Show(std::string_view text, std::string_view title, MessageIcon icon) {
  const std::string message(text);
  const std::string caption(title);
  OnGuiThread([&] { gui_.ShowMessage(message, caption, icon); });
}

void WorkerPrompter::ShowWithCause(std::string_view text, std::string_view cause,
                                   std::string_view title, MessageIcon icon) {
  const std::string message(text);
  const std::string why(cause);
  const std::string caption(title);
  OnGuiThread([&] { gui_.ShowFailure(message, why, caption, icon); });
}

bool WorkerPrompter::Ask(std::string_view text, std::string_view title) {
  const std::string question(text);
  const std::string caption(title);
  bool yes = false;
  OnGuiThread([&] { yes = gui_.AskYesNo(question, caption); });
  return yes;
}

}  // namespace kestravin
