// The service list as a spreadsheet reads it: a header row with the column names, then one
// record per row with its cells as the list shows them.
#pragma once

#include <string>

#include "listing/service_list.hpp"

namespace kestravin {

// A row whose unreadable field took no cell gets empty fields at its end, so that every
// record has as many fields as the header.
std::string ServiceListCsv(const ServiceList& list);

}  // namespace kestravin
