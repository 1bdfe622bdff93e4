// template compile HEADER OUT, and template show: the layouts of the template in use.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin::cli {
namespace {

void ShowLayouts(const RecordTemplate& tmpl) {
  for (const NodeKind kind : kNodeKinds) {
    // Each kind in kNodeKinds is dereferenced as having a layout. Its line shows the record size
    // and field count, followed by one line per field with its raw layout numbers.
    const NodeLayout& layout = *tmpl.Layout(kind);
    std::printf("kind=%zu size=%d fields=%d\n", KindIndex(kind), layout.RecordSize(),
                layout.FieldCount());
    for (const FieldDef& f : layout.fields) {
      std::printf(
          "  %s valueKind=%d masked=%d pos=%d unitWidth=%d totalWidth=%d bitOffset=%d "
          "wordIndex=%d\n",
          f.name.c_str(), f.valueKind, f.masked, f.pos, f.unitWidth, f.totalWidth, f.bitOffset,
          f.wordIndex);
    }
    if (!HasColumnList(kind)) continue;
    std::string names;
    // ColumnField returns null past the last column, which ends the loop. Names are joined with
    // '|', so three columns print as a|b|c.
    for (int k = 0; const FieldDef* f = layout.ColumnField(k); ++k) {
      names += (k > 0 ? "|" : "") + f->name;
    }
    std::printf("  columns=%s\n", names.c_str());
  }
}

}  // namespace

void AddTemplateCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("template", "Compile or show a record template");
  cmd->require_subcommand(1);

  auto* compile = cmd->add_subcommand("compile", "Parse a template header and compile it");
  auto header = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  compile->add_option("HEADER", *header, "Template header (*.h)")->required();
  compile->add_option("OUT", *out, "Compiled template to write")->required();
  compile->callback([&ctx, header, out] {
    std::string reason;
    // ParseTemplate fills ctx.tmpl. The compiled form is written to OUT only when parsing
    // succeeds, so a parse failure writes no file.
    if (!ParseTemplate(*header, ctx.tmpl, ctx.prompter, &reason)) {
      ctx.prompter.ShowMessage("ParseTemplate failed!");
      return ctx.Fail(reason);
    }
    if (!SaveCompiledTemplate(*out, ctx.tmpl, ctx.prompter, &reason)) ctx.Fail(reason);
  });

  auto* show = cmd->add_subcommand("show", "Print the layouts of the template in use");
  show->callback([&ctx] {
    // show prints nothing unless the template loads, and then sets the failure status itself.
    if (ctx.LoadTemplate())
      ShowLayouts(ctx.tmpl);
    else
      ctx.status = kFailed;
  });
}

}  // namespace kestravin::cli
