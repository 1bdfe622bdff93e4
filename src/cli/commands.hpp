// Each kestravin-cli command adds itself to the application.
#pragma once

namespace CLI {
// A forward declaration, so this header does not include CLI11.
class App;
}

namespace kestravin::cli {

struct CliContext;

// A command adds its subcommand to app and captures ctx by reference in its callback, so ctx must
// outlive the parse and run of app.
void AddCheckCommand(CLI::App& app, CliContext& ctx);
void AddCrcCommand(CLI::App& app, CliContext& ctx);
void AddConvertCommand(CLI::App& app, CliContext& ctx);
void AddCsvCommand(CLI::App& app, CliContext& ctx);
void AddDiffCommand(CLI::App& app, CliContext& ctx);
void AddDownloadCommand(CLI::App& app, CliContext& ctx);
void AddChunksCommand(CLI::App& app, CliContext& ctx);
void AddExportCommand(CLI::App& app, CliContext& ctx);
void AddListCommand(CLI::App& app, CliContext& ctx);
void AddPortsCommand(CLI::App& app, CliContext& ctx);
void AddSampleCommand(CLI::App& app, CliContext& ctx);
void AddSaveCommand(CLI::App& app, CliContext& ctx);
void AddSummaryCommand(CLI::App& app, CliContext& ctx);
void AddTemplateCommand(CLI::App& app, CliContext& ctx);
void AddUploadCommand(CLI::App& app, CliContext& ctx);

}  // namespace kestravin::cli
