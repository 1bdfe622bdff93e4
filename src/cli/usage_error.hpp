// What kestravin-cli says about a command line it cannot parse.
#pragma once

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace kestravin::cli {

// Prints the help, the version or the error for `error` and returns the exit status: 0 for
// --help and --version, bad usage otherwise. A first word that names no command is said to be
// one, with the list of the commands.
int ReportParseError(CLI::App& app, const CLI::ParseError& error);

}  // namespace kestravin::cli
