// A synthetic image opened through its user database with "All Services" shown, as the editor
// holds it after File > Open.
#pragma once

#include <memory>

#include "bench_images.hpp"
#include "document/channel_document.hpp"
#include "listing/service_list.hpp"

namespace kestravin::bench {

struct OpenedImage {
  QuietPrompter prompter;
  ChannelDocument doc{prompter};
  std::unique_ptr<ServiceList> list;

  bool Open(int services) {
    Db().Template() = SampleTemplate();
    Db().view.renumberOnRearrange = true;
    if (!doc.OpenImageUserChunk(ImageWith(services))) return false;
    list = std::make_unique<ServiceList>(Db());
    list->BuildColumns(NodeKind::Service);
    list->FillServiceList(AllServices());
    return list->RowCount() == services;
  }
  ChannelDatabase& Db() { return doc.Database(); }
  ItemId AllServices() { return Db().Navigator().FindRoot(TreeItemKind::AllServicesRoot); }
};

}  // namespace kestravin::bench
