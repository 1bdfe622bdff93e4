/*
 * Opens a second file, read-only, beside the document, and loads the template that file is read
 * with. Both report failure through a reason string. OpenSecondFile picks the open flow from the
 * path's lowercase extension.
 */
#include "document/second_file.hpp"

#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin {

bool LoadTemplateFile(const std::string& path, RecordTemplate& tmpl, Prompter& prompter,
                      std::string& reason) {
  // Only "h" is parsed as a header; any other extension is tried as a compiled template.
  if (LowerExtension(path) == "h") {
    if (ParseTemplate(path, tmpl, prompter, &reason)) return true;
    reason = "\"" + path + "\": " + reason;
    return false;
  }
  if (LoadCompiledTemplate(path, tmpl, prompter)) return true;
  reason = "\"" + path + "\" is no template";
  return false;
}

bool OpenSecondFile(ChannelDocument& doc, const std::string& path, bool user_chunk,
                    const RecordTemplate& tmpl, std::string& reason) {
  ChannelDatabase& db = doc.Database();
  db.Template() = tmpl;
  // Message count before the open. Comparing it after the open tells whether the open flow already
  // explained a failure.
  const std::size_t shown = db.Messages().MessagesShown();
  const std::string ext = LowerExtension(path);
  bool opened = false;
  if (ext == "bin") {
    if (user_chunk) {
      // Set only around the user-chunk open and cleared right after, so later rearranges in this
      // document do not renumber.
      db.view.renumberOnRearrange = true;
      opened = doc.OpenImageUserChunk(path);
      db.view.renumberOnRearrange = false;
    } else {
      opened = doc.OpenImageDefaultChunk(path);
    }
  } else if (ext == "ddf" || ext == "df2") {
    // True for *.ddf and false for *.df2.
    db.view.withoutOrder = ext == "ddf";
    opened = doc.OpenDefaultDbFile(path);
  } else {
    reason =
        "\"" + path + "\" is neither a flash image (*.bin) nor a default database (*.ddf, *.df2)";
    return false;
  }
  // The open flow's own message says why when it has one.
  if (!opened && db.Messages().MessagesShown() == shown) reason = "cannot open \"" + path + "\"";
  return opened;
}

}  // namespace kestravin
