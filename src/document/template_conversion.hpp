// The open lineup laid out by another template, into a default-database file of the new layout
// or into both databases of a flash image of the new receiver: first in memory, to see what is
// dropped and what does not fit, then written as Save writes it.
#pragma once

#include <string>

#include "database/lineup_conversion.hpp"
#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

struct ConversionTarget {
  std::string out;    // a *.df2 or *.ddf; with an image, the *.bin to write
  std::string image;  // a flash image of the new layout; empty for a default-database file
  bool cut = false;   // names too long for the new template are cut to fit
};

// Why the target was not opened with the new template.
enum class TargetProblem {
  None,
  NotAnImage,      // with an image, `out` is no *.bin
  OutIsImage,      // `out` names the image, which stays as it is
  NotADefaultDb,   // without an image, `out` is no *.df2 or *.ddf
  NoRoom,          // no empty default database could be made
  ImageNotOpened,  // the image did not open; its open flow said why when `spoke`
};

struct TemplateConversion {
  TargetProblem problem = TargetProblem::None;
  bool spoke = false;  // a message of the open flow said why the target did not open
  ConversionResult result;
  bool written = false;

  // The lineup was built with the new template: nothing is refused and every value fits.
  bool Ready() const { return problem == TargetProblem::None && result.built; }
};

// Converts `from` into the target opened with `tmpl`, in memory only: what is dropped, what
// does not fit (with cut, what is cut instead) and the counts. Nothing is written.
TemplateConversion PreviewConversion(ChannelDatabase& from, const RecordTemplate& tmpl,
                                     const ConversionTarget& target, Prompter& prompter);

// The same, then the result saved: a default-database file as Save writes it, or the image with
// both databases replaced, written to `out`. Nothing is written when a value does not fit.
TemplateConversion ConvertToTemplate(ChannelDatabase& from, const RecordTemplate& tmpl,
                                     const ConversionTarget& target, Prompter& prompter);

// "converted 14 satellites, 887 transponders, 1146 services"
std::string ConvertedLine(const ConversionResult& result);

}  // namespace kestravin
