// File > Load Template…: another template header at any time, compiled for the next starts.

#include <utility>

#include "app/main_window.hpp"
#include "document/template_setup.hpp"
#include "support/bundled_template.hpp"
#include "support/config_paths.hpp"
#include "ui/dialog_folders.hpp"
#include "ui/file_dialog.hpp"
#include "ui/service_list_view.hpp"
#include "ui/template_refusal.hpp"

namespace kestravin {

// The header is parsed before anything else changes: a header that does not parse, or Cancel
// to the question about saving, leaves the template and the open file as they were.
void MainWindow::OnLoadTemplate() {
  const bool chosen_before = !LastFolder(ChooserKind(false, kTemplateFilter)).isEmpty();
  const auto header = FileDialog::GetOpenFile(
      this, kTemplateFilter,
      chosen_before ? QString() : QString::fromStdString(BundledTemplatePath()));
  if (!header) return;
  RecordTemplate fresh;
  std::string reason;
  if (!ReadTemplateHeader(header->toStdString(), fresh, prompter_, reason)) {
    ShowTemplateRefusal(this, reason);
    return;
  }
  UseTemplate(std::move(fresh));
}

bool MainWindow::UseTemplate(RecordTemplate fresh) {
  // The records of an open file were read through the template they were written with.
  if (!doc_.File().Close()) return false;
  EnableFileCommands(false, false);
  doc_.Database().Template() = std::move(fresh);
  KeepCompiledTemplate(doc_.Database().Template(), prompter_, CompiledTemplateWritePath());
  doc_.List().BuildColumns(NodeKind::Service);
  RefreshTitle();
  return true;
}

}  // namespace kestravin
