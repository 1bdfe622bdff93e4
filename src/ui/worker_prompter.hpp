// Messages from a transfer's worker thread: each is shown on the GUI thread, modal, while the
// worker waits for it, so they appear one after the other in the order the job said them.
#pragma once

#include <QObject>
#include <QPointer>

#include "support/prompter.hpp"

namespace kestravin {

class WorkerPrompter : public Prompter {
 public:
  // `gui` shows the boxes; `context` lives on the GUI thread.
  WorkerPrompter(Prompter& gui, QObject* context) : gui_(gui), context_(context) {}

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override;
  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override;
  bool Ask(std::string_view text, std::string_view title) override;

 private:
  // Runs `work` on the GUI thread and waits for it.
  template <typename Work>
  void OnGuiThread(Work work);

  Prompter& gui_;
  QPointer<QObject> context_;
};

}  // namespace kestravin
