// The document of the main window: the open file with its channel database, and the service
// list shown beside the navigator.
#pragma once

#include "document/channel_document.hpp"
#include "listing/service_list.hpp"

namespace kestravin {

class EditorDocument {
 public:
  explicit EditorDocument(Prompter& prompter) : file_(prompter), list_(file_.Database()) {}

  ChannelDocument& File() { return file_; }
  ChannelDatabase& Database() { return file_.Database(); }
  ServiceList& List() { return list_; }

 private:
  ChannelDocument file_;
  ServiceList list_;
};

}  // namespace kestravin
